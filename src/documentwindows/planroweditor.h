#pragma once

#include "platform/ui/formbehaviour.h"

#include <QDialog>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace common {
class Tdm;
}
namespace data {
class Money;
}
namespace dbf {
struct FieldDef;
}
namespace ui {
class EllipsisEdit;
}

namespace documentwindows {

// The base of the editors of one row of a year table (the annual estimate,
// the monthly plan, the change lines, the period plans) and of the notice
// editors: what they share of building and checking. A year-table editor
// builds on YearRowEditor and saves through its register (saveThrough); a
// notice editor through its change register (NoticeEditor::saveNotice).
//
//     class TfrmKosht : public documentwindows::YearRowEditor {
//         ...
//         cxSUTVG = amountBox("cxSUTVG", 14, AmountEntry::Typed);
//         layout->addLayout(buttonRow());
//         finishBuilding();
//         ...
//         void acSaveExecute() override { saveThrough(); }
//     };
//
// The mode (1 a new row, 0 the current one, any other nothing) is read once,
// when the editor is made, and held: a window the editor opens (a
// dictionary) may change dm.EditMode without changing what the editor does.
// "&Зберегти" (bSave) runs acSaveExecute, also by F4 from any field (a combo
// box included); "Очистити" (bClear) acClearExecute; "Закрити" (bCancel)
// and Esc close the window without running a field's check.
class PlanRowEditor : public QDialog {
    Q_OBJECT
public:
    PlanRowEditor(common::Tdm &dm, int mode, QWidget *parent = nullptr);
    ~PlanRowEditor() override;

    common::Tdm &dm() const { return *m_dm; }
    int mode() const { return m_mode; }
    bool adding() const { return m_mode == 1; }

    virtual void acSaveExecute() = 0;
    virtual void acClearExecute() = 0;
    // Closes the window.
    void bCancelClick();

    QPushButton *bSave = nullptr;
    QPushButton *bClear = nullptr;
    QPushButton *bCancel = nullptr;

protected:
    // A right-aligned code box named `name` with its pick button: the pick
    // gets the box's text and gives the text to put in; `check` runs when the
    // box is left (the pick exempt from it).
    ui::EllipsisEdit *codeBox(const char *name, std::function<QString(const QString &)> pick, ui::LeaveCheck check);

    enum class AmountEntry { Typed, Computed };
    // An amount box named `name`, right-aligned, for a field of `wholeDigits`
    // whole digits: typed with two decimals when SumK is "коп." and whole
    // amounts otherwise, or computed (read only, no tab stop).
    QLineEdit *amountBox(const char *name, int wholeDigits, AmountEntry entry);
    // A typed amount box named `name` that takes what the number field
    // `field` holds, as amountBox() types it: its whole digits, one fewer
    // below zero (the sign takes a place), at most its decimals. A typed box
    // shows its amount as showAmount() does once it is left ("10.5" "10.50").
    QLineEdit *amountBox(const char *name, const dbf::FieldDef &field);
    // Shows an amount as the box's format does: ",0.00" for "коп." (and for an
    // amount with kopecks, which a whole format would lose), else ",0";
    // grouped in a computed box.
    void showAmount(QLineEdit *box, const data::Money &amount) const;
    // An amount as a computed box or a total shows it.
    QString amountText(const data::Money &amount) const;
    // The amount a box shows; 0 when it shows none.
    static data::Money amountOf(const QLineEdit *box);

    // The three buttons in a row, right-aligned.
    QHBoxLayout *buttonRow();
    // The status bar StatusBar1 of the window, which shows the status tip of
    // the control under the mouse or of the action run.
    QStatusBar *hintBar();

    bool event(QEvent *event) override;
    // Called once every control is laid out: the tab chain follows the
    // layout (the first field has the focus when the window opens), Enter
    // moves on, the focused field takes its colour, "Закрити" runs no check.
    void finishBuilding();

private:
    // Rewrites the amount of a typed box as showAmount() does when it is left.
    void formatWhenLeft(QLineEdit *box);
    common::Tdm *m_dm;
    int m_mode;
    QStatusBar *m_hints = nullptr;
};

} // namespace documentwindows
