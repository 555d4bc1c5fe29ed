#pragma once

#include "estimate_change_editors/notices/noticeeditor.h"

namespace estimate_change_editors {

// The annual notice editor "Довідка про зміни річного розпису ": the lines
// of a received notice of changes to the annual schedule (SK 10, 20 or 21 by
// the register's kind), the general fund cxSUTVG and the special fund
// cxSUTVSG in thousands, their sum cxCurrencyEdit13, and the notice's totals
// "Всього по довідці " of both funds (cxCurrencyEdit10, cxCurrencyEdit11)
// and of the two together (cxCurrencyEdit12): what the notice table holds
// under the number for the departmental code, plus the line typed. Each line
// is appended to dm.dxMemDvdrv_gg and stored by the register
// (saveAnnualNotice).
class TfrmDovKoshtZmf : public NoticeEditor {
    Q_OBJECT
public:
    TfrmDovKoshtZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent = nullptr);
    ~TfrmDovKoshtZmf() override;

    // Throws when the notice table cannot be read.
    void fill();

    void acSaveExecute() override;

    QLineEdit *cxSUTVG, *cxSUTVSG, *cxCurrencyEdit13;
    QLineEdit *cxCurrencyEdit10, *cxCurrencyEdit11, *cxCurrencyEdit12;

protected:
    void showStoredTotals() override;
    void clearAmounts() override;

private:
    QLayout *buildAmounts();
    void showLineSum();
};

// Shows the annual notice editor modally over the register's annual notices
// and frees it; a failure while filling it reaches the caller.
void ShowDovKoshtZmf(estimate_change_registers::ChangeRegister &reg, QWidget *parent = nullptr);

} // namespace estimate_change_editors
