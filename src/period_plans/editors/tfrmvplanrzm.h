#pragma once

#include "period_plans/editors/planchangeeditor.h"

#include "documentwindows/editortotals.h"

#include <array>
#include <optional>

namespace period_plans {

// The yearly change row editor "Зміни плану використання бюджетних коштів":
// one row of SK 10 of a certificate of changes in the change register's
// working table, its general (cxSUTVG) and special (cxSUTVSG) fund, with
// the certificate's two totals ("Всього по довідці ": cxCurrencyEdit10 of
// SUTVG, cxCurrencyEdit11 of SUTVSG; of the budget's KVK and SK 10), queried
// when the number is left (a new row opens with them only for a number
// shown), shown bare and then with the amounts typed (a changed row's less
// its stored ones); a total never queried shows 0.
class TfrmVplanRzm : public PlanChangeRowEditor {
    Q_OBJECT
public:
    TfrmVplanRzm(PlanRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmVplanRzm() override;

    // Mode 1: a failure to read the certificate, a total or the network is
    // thrown. Mode 0: a failure leaves the window as far as it was filled.
    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;

    QLineEdit *cxSUTVG, *cxSUTVSG;
    std::array<QLabel *, 2> totals; // cxCurrencyEdit10, cxCurrencyEdit11

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;

private:
    QWidget *buildAmounts();
    // Queries both totals for the certificate `number` of `kvk` and shows
    // their bare sums.
    void runTotals(qint64 kvk, const QString &number);
    // Shows the bare sums held (0 for a total never queried).
    void showSums();
    // Shows the general (SUTVG) or special (SUTVSG) fund's total with the
    // fund's amount in it.
    void showTotal(bool general);

    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_storedG, m_storedSG;
};

// Shows the yearly change editor modally over the register's working table
// and frees it (ShowVplanRzm); a failure while filling a new row is shown
// and nothing opens.
void ShowVplanRzm(PlanRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace period_plans
