#pragma once

#include "period_plans/editors/planeditor.h"

#include "documentwindows/monthlyplan.h"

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
class TfrmVPlanm : public PlanEditor, public documentwindows::MonthlyPlanPart {
    Q_OBJECT
public:
    TfrmVPlanm(PlanRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmVPlanm() override;

    // Mode 1: a failure to read the KVK total or the network is thrown.
    // Mode 0: a failure leaves the window as far as it was filled.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    void programmeLeft() override;
    void recipientLeft() override;
    // 11 general, 12 special.
    int fundSk(bool specialFund) const override;
    bool showsSpecialFund(qint64 sk) const override;

private:
    QWidget *buildAmounts();
};

// Shows the monthly editor modally over the register's working table and
// frees it (ShowVPlanm); a failure while filling a new row is shown and
// nothing opens.
void ShowVPlanm(PlanRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace period_plans
