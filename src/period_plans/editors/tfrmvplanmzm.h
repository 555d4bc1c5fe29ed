#pragma once

#include "period_plans/editors/planchangeeditor.h"

#include "documentwindows/monthlyplan.h"

namespace period_plans {

// The monthly change row editor "Зміни помісячного плану використання
// бюджетних коштів": one row of SK 11 (general fund) or 12 (special) of a
// certificate of changes in the change register's working table, its twelve
// months and their year sum cxSUTVR, with the certificate's total of SUTVR
// (cxCurrencyEdit15; MonthlyPlanPart's total of a certificate). The row is
// saved with SUTVR the sum of its months, and SUTVG, SUTVSG 0.
class TfrmVplanMzm : public PlanChangeRowEditor, public documentwindows::MonthlyPlanPart {
    Q_OBJECT
public:
    TfrmVplanMzm(PlanRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmVplanMzm() override;

    // Mode 1: a failure to read the certificate, the total or the network is
    // thrown. Mode 0: a failure leaves the window as far as it was filled.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    // 11 general, 12 special.
    int fundSk(bool specialFund) const override;
    bool showsSpecialFund(qint64 sk) const override;
    QString certificateNumber() const override;

private:
    QWidget *buildAmounts();
};

// Shows the monthly change editor modally over the register's working table
// and frees it (ShowVplanMzm); a failure while filling a new row is shown and
// nothing opens.
void ShowVplanMzm(PlanRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace period_plans
