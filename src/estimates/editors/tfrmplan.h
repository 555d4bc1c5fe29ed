#pragma once

#include "documentwindows/monthlyplan.h"
#include "documentwindows/yearroweditor.h"

namespace estimates {

class EstimateRegister;

// The monthly plan row editor "Помісячний план": one plan row of the
// register's working table (SK 11, 12, 22 to 25), the fund deciding SK, the
// twelve months and their year total, with three running totals of SUTVR.
class TfrmPlan : public documentwindows::YearRowEditor, public documentwindows::MonthlyPlanPart {
    Q_OBJECT
public:
    TfrmPlan(EstimateRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmPlan() override;

    // A failure while filling ends the opening for editing too.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    void programmeLeft() override;
    void recipientLeft() override;
    // The SK of the register's kind and the fund.
    int fundSk(bool specialFund) const override;
    bool showsSpecialFund(qint64 sk) const override;

private:
    EstimateRegister &m_register;
};

// The plan row's SK of a kind of schedule and a fund.
int planSk(int kind, bool specialFund);

// Shows the plan editor modally and frees it; a failure while filling it is
// shown and nothing opens.
void ShowPlan(EstimateRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace estimates
