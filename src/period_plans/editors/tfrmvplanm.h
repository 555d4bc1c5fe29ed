#pragma once

#include "period_plans/editors/planeditor.h"

#include "documentwindows/editortotals.h"

#include <array>
#include <optional>

class QGroupBox;
class QRadioButton;
class QStatusBar;

namespace period_plans {

// The wording that ends the duplicate text of the monthly plan editor.
inline constexpr const char16_t *kMonthlyPlanOfUseDuplicate =
    u" показники помісячного плану використання бюджетних коштів раніше внесені в базу!";

// The monthly plan row editor "Помісячний план використання бюджетних
// коштів": one row of the register's working table, the fund (cxRadioGroup1)
// deciding its SK (11 general, 12 special; a changed row of another code
// keeps it until a fund is chosen), its twelve months and their year sum
// cxSUTVR, with the three running totals of SUTVR by recipient, programme
// code and KVK (cxCurrencyEdit11, 13, 15). The row is saved with SUTVR the
// sum of its months, whatever the year box shows, and SUTVG, SUTVSG 0.
class TfrmVPlanm : public PlanEditor {
    Q_OBJECT
public:
    TfrmVPlanm(PlanRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmVPlanm() override;

    // Mode 1: a failure to read the KVK total or the network is thrown.
    // Mode 0: a failure leaves the window as far as it was filled.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;
    void cxRadioGroup1PropertiesChange();

    QGroupBox *cxRadioGroup1;
    QRadioButton *general, *special;
    std::array<QLineEdit *, 12> cxSUTV; // cxSUTV1..cxSUTV12
    QLineEdit *cxSUTVR;
    std::array<QLabel *, 3> totals; // "по КПОЛ", "по КПК", "по КВК"
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    void programmeLeft() override;
    void recipientLeft() override;

private:
    QWidget *buildFund();
    QWidget *buildAmounts();
    void fillForEditing();
    // What a field left or the fund select by: the budget's KVK, the codes
    // shown, the SK shown.
    documentwindows::EditorTotals::Key enteredKey() const;
    // Runs the total and shows its bare sum.
    void runTotal(int index, const documentwindows::EditorTotals::Key &key);
    // cxSUTVRPropertiesEditValueChanged: a new row's recipient and programme
    // totals are queried once (when their code is shown) with the year sum in
    // them, then stay; its KVK total follows the year sum. A changed row's
    // totals each follow the year sum less the stored one.
    void cxSUTVRPropertiesEditValueChanged();

    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_storedR;
};

// Shows the monthly editor modally over the register's working table and
// frees it (ShowVPlanm); a failure while filling a new row is shown and
// nothing opens.
void ShowVPlanm(PlanRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace period_plans
