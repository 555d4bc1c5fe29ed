#pragma once

#include "period_plans/editors/planeditor.h"

#include "documentwindows/editortotals.h"

#include <array>
#include <optional>

namespace period_plans {

// The yearly plan row editor "План використання бюджетних коштів": one row
// of SK 10 (a row of SK 20 or 21 changed here is stored as 10) of the
// register's working table, its general (cxSUTVG) and special (cxSUTVSG)
// fund, with the six running totals of the year table by KVK, programme
// code and recipient (cxCurrencyEdit10..15).
class TfrmVPlanR : public PlanEditor {
    Q_OBJECT
public:
    TfrmVPlanR(PlanRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmVPlanR() override;

    // Mode 1: a failure to read a total or the network is thrown. Mode 0:
    // a failure leaves the window as far as it was filled.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;

    QLineEdit *cxSUTVG, *cxSUTVSG;
    std::array<QLabel *, 6> totals; // in the order of documentwindows::annualTotals()

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    void programmeLeft() override;
    void recipientLeft() override;

private:
    QWidget *buildAmounts();
    void fillForEditing();
    void fillForAdding();
    // What the totals of a field left or of the clear step select by: the
    // budget's KVK, the codes shown, SK 10.
    documentwindows::EditorTotals::Key enteredKey() const;
    // Runs the totals from `first` to `last` and shows their sums.
    void runTotals(int first, int last, const documentwindows::EditorTotals::Key &key);
    // Shows the sums the totals from `first` to `last` hold, without the
    // amounts typed (0 for a total never queried).
    void showSums(int first, int last);
    // Shows the general (SUTVG) or special (SUTVSG) fund's three totals with
    // the fund's amount in them; a total never queried shows 0.
    void showTotals(bool general);

    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_storedG, m_storedSG;
};

// Shows the yearly editor modally over the register's working table and
// frees it (ShowVPlanR); a failure while filling a new row is shown and
// nothing opens.
void ShowVPlanR(PlanRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace period_plans
