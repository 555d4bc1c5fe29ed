#pragma once

#include "estimate_change_editors/notices/noticeeditor.h"

#include "documentwindows/fundchoice.h"

#include <array>

namespace estimate_change_editors {

// The monthly notice editor "Довідка про зміни помісячного розпису ", the
// annual one's twin: a line carries one fund, chosen in cxRadioGroup1
// ("загальний" or "спеціальний"), which sets its SK (11/12, 22/23, 24/25 by
// the register's kind); the twelve months cxSUTV1 .. cxSUTV12 in thousands,
// their sum for the year cxSUTVR, which follows every change of a month and
// is what the save stores; the notice's total of the fund cxCurrencyEdit12
// "Всього по довідці ": what the notice table holds under the number for the
// departmental code and SK, plus the year typed. Each line is appended to
// dm.dxMemDvdmv_gg and stored by the register (saveMonthlyNotice); the fund
// stays from line to line.
class TfrmDovplanZmf : public NoticeEditor, public documentwindows::FundChoice {
    Q_OBJECT
public:
    TfrmDovplanZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent = nullptr);
    ~TfrmDovplanZmf() override;

    // Throws when the notice table cannot be read.
    void fill();

    void acSaveExecute() override;
    // The fund chosen: its SK, and the notice's stored total of it alone.
    // Throws when the notice table cannot be read; the total then stays.
    void cxRadioGroup1PropertiesChange();

    std::array<QLineEdit *, 12> cxSUTV; // cxSUTV1..cxSUTV12
    QLineEdit *cxSUTVR, *cxCurrencyEdit12;

protected:
    void showStoredTotals() override;
    void clearAmounts() override;

private:
    QLayout *buildAmounts();
    // SUTV1..SUTV12 as typed, then SUTVR, their sum.
    std::vector<std::pair<QString, data::Money>> amounts() const;
    void showYear();
};

// Shows the monthly notice editor modally over the register's monthly
// notices and frees it; a failure while filling it reaches the caller.
void ShowDovplanZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent = nullptr);

} // namespace estimate_change_editors
