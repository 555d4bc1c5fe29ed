#pragma once

#include "estimate_change_editors/notices/noticeline.h"

#include "documentwindows/certificatefields.h"
#include "documentwindows/editortotals.h"
#include "documentwindows/planroweditor.h"

#include "common/documents/workingrow.h"

#include <functional>

class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QStatusBar;

namespace estimate_change_registers {
class ChangeRegister;
}
namespace ui {
class EllipsisEdit;
}

namespace estimate_change_editors {

// What the annual and monthly notice editors share: an entry form only
// (mode 1) for the lines of a received notice of the ministry's register,
// each appended to a notice sheet of the register and stored by it in the
// notice table of the working year and kind. The window keeps the number,
// the dates and the programme or functional code from line to line. Amounts
// are in thousands with three decimals, as typed: no factor.
//
// Boxes: "КВК" cxkvk with the department's name Panel8, "Код виду розпису"
// cxSk, "Код бюджету" cxBudget with its name Panel2, "№ довідки" cxNmin,
// "від" cxDtsp, "Дата вводу" cxDatvv, "КПК" cxKpk (or "КФК" cxKfk for a local
// budget) with its name Panel3, "КЕКВ" cxKekv with Panel4; the editors add
// their amounts and totals.
class NoticeEditor : public documentwindows::PlanRowEditor {
    Q_OBJECT
public:
    NoticeEditor(estimate_change_registers::ChangeRegister &reg, const QString &noticeTable,
                 std::vector<documentwindows::EditorTotals::Spec> totals, QWidget *parent);
    ~NoticeEditor() override;

    // Fills a new line: the number and date of the last notice line of the
    // table with the notice's totals, today's entry date, the budget, its
    // departmental code and name, `sk` and the caption. Throws when the
    // notice table cannot be read.
    void fillNew(int sk, const QString &caption);

    void acClearExecute() override;

    QLineEdit *cxkvk, *cxSk, *cxBudget, *cxNmin;
    QLabel *Panel8, *Panel2, *Panel3, *Panel4;
    QDateEdit *cxDtsp, *cxDatvv;
    ui::EllipsisEdit *cxKpk, *cxKfk, *cxKekv;
    QStatusBar *StatusBar1;

protected:
    estimate_change_registers::ChangeRegister &noticeRegister() const { return m_register; }
    // The heading boxes in the order of the form.
    QGridLayout *headerGrid();
    // The programme (or functional) code and KEKV with their names.
    QGridLayout *codeGrid();
    // The status bar and the buttons' hints; then the focus order.
    void finishNoticeForm();

    // The code box of the budget's kind: cxKfk of a local budget, else cxKpk.
    ui::EllipsisEdit *programmeField() const;

    // An amount in thousands typed with three decimals, or read only.
    QLineEdit *thousandsBox(const char *name, int wholeDigits);
    QLineEdit *totalBox(const char *name);
    static void showThousands(QLineEdit *box, const data::Money &amount);

    // Runs the editor's totals for the notice number and SK shown (KVK of
    // the current budget). Throws when the notice table cannot be read.
    void runTotals();
    // The sum held of total `index` (0 when it never ran), plus `amount`.
    data::Money totalWith(int index, const data::Money &amount) const;

    // After the number was left and its totals ran: show them.
    virtual void showStoredTotals() = 0;
    // The amounts emptied by a clear.
    virtual void clearAmounts() = 0;

    // The save: the line checked (CheckNotice), appended to `rows` and
    // written by `save` (the register's door); then the window cleared. A
    // refusal or a failure leaves the window as it was and `rows` too.
    void saveNotice(data::MemTable &rows, std::vector<std::pair<QString, data::Money>> amounts,
                    const std::function<bool(documents::WorkingRowSave)> &save);

    void showEvent(QShowEvent *event) override;

private:
    NoticeInput shownInput() const;
    QString codeRefusal(ui::EllipsisEdit *box, const data::MemTable &table, const char *field, const QString &empty,
                        const QString &unknown, QLabel *name);

    estimate_change_registers::ChangeRegister &m_register;
    QString m_table;
    documentwindows::EditorTotals m_totals;
    documentwindows::CertificateBoxes m_notice; // cxNmin, cxDtsp
};

// Fills the notice editor and shows it modally; the window is freed when it
// closes. A failure while filling it reaches the caller, with nothing shown.
template <class Editor>
void showNoticeEditor(estimate_change_registers::ChangeRegister &reg, QWidget *parent)
{
    Editor window(reg, parent);
    window.fill();
    window.exec();
}

} // namespace estimate_change_editors
