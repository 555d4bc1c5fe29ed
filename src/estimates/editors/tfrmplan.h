#pragma once

#include "documentwindows/editortotals.h"
#include "documentwindows/yearroweditor.h"

#include <array>

class QRadioButton;
class QButtonGroup;
class QGroupBox;

namespace estimates {

class EstimateRegister;

// The monthly plan row editor "Помісячний план": one plan row of the
// register's working table (SK 11, 12, 22 to 25), the fund deciding SK, the
// twelve months and their year total, with three running totals of SUTVR.
class TfrmPlan : public documentwindows::YearRowEditor {
    Q_OBJECT
public:
    TfrmPlan(EstimateRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmPlan() override;

    // A failure while filling ends the opening for editing too.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;
    void cxRadioGroup1PropertiesChange();

    QGroupBox *cxRadioGroup1;
    QRadioButton *general, *special;
    std::array<QLineEdit *, 12> cxSUTV; // cxSUTV1..cxSUTV12
    QLineEdit *cxSUTVR;
    std::array<QLabel *, 3> totals; // "по КПОЛ", "по КПК", "по КВК"

protected:
    void showEvent(QShowEvent *event) override;
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    void programmeLeft() override;
    void recipientLeft() override;

private:
    QWidget *buildAmounts();
    void cxSUTVRPropertiesEditValueChanged();
    // The SK of the kind and the fund chosen.
    int chosenSk() const;

    EstimateRegister &m_register;
    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_storedR;
};

// The plan row's SK of a kind of schedule and a fund.
int planSk(int kind, bool specialFund);

// Shows the plan editor modally and frees it; a failure while filling it is
// shown and nothing opens.
void ShowPlan(EstimateRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace estimates
