#pragma once

#include <QString>

#include <functional>

class QApplication;
class QWidget;

namespace ui {

// Small behaviours the program's windows share.
//
//     ui::installEnterAsTab(this);
//     ui::setLeaveCheck(EDRPOU, [this] {
//         return CheckTaxId(EDRPOU->text()) ? QString() : QStringLiteral("Помилка в коді");
//     });
//     ui::exemptFromLeaveChecks(bCancel);
//     ui::exemptFromLeaveCheck(nDoc, SpeedButton1); // its pick fills nDoc

// What Enter does in a multi-line memo of a window with installEnterAsTab.
enum class MemoEnter { LineBreak, MovesOn };

// Return and Enter in a one-line field of `window` (QLineEdit, QComboBox,
// QAbstractSpinBox and their kinds) move the focus to the next control of the
// tab chain, as Tab does. A multi-line memo keeps Enter for its line breaks
// unless `memos` is MovesOn (no line break can then be typed), a button for
// pressing it, and a field passed to keepEnter its own use of it. Covers the
// fields that exist at the call.
void installEnterAsTab(QWidget *window, MemoEnter memos = MemoEnter::LineBreak);

// Enter in `field` does what the field does with it, also under
// installEnterAsTab.
void keepEnter(QWidget *field);

// The keys of the actions of `field`'s window (those enabled, with a
// shortcut) work while the field has the focus, instead of the field's own
// use of them: Ctrl+V adds a row rather than pasting, Ins and Ctrl+Ins act
// rather than toggle overwrite or copy.
void leaveActionKeysToWindow(QWidget *field);

// Every field of `window` takes the pale yellow background (R 252, G 250,
// B 221) while it has the focus and its own again when it loses it. Covers
// the fields that exist at the call.
void installFocusColour(QWidget *window);

// A check of a field run when it loses the focus: the text refusing the
// field's content, or an empty text to accept it. It may also tidy the field
// (trim it, copy it elsewhere).
using LeaveCheck = std::function<QString()>;

// Runs `check` after `field` has lost the focus to another control of its
// window. A refusal is shown through ui::messages().error, after which the
// focus returns to the field. The check runs once the focus change is over
// (queued to the event loop), so a message box never opens in the middle of
// one; but a click, key press or shortcut that reaches the window before that
// (the press of the button that took the focus, Enter on it) runs the check
// first and is dropped when the check refuses: the button never acts on a
// refused value. Escape and the exempt controls pass. No check runs
//  - while another check is running or its message is open, so the focus
//    moving to the message box or back to the field starts no other check;
//  - when the focus goes to another window, a popup or a control passed to
//    exemptFromLeaveChecks (the Cancel button), or when the window is hidden
//    or closing by the time the check would run: a check never holds a window
//    open;
//  - for the other fields that were left before a refusal (their checks are
//    dropped).
// Setting another check replaces the field's check; an empty one removes it.
void setLeaveCheck(QWidget *field, LeaveCheck check);

// A pick of `field` (a list button beside it, the "…" in another field) that
// fills it, and so needs no check of what is typed there before it runs:
// leaving the field for `pick`, or pressing `pick` while the field's check is
// due, lets the pick run first. The check then runs on what the pick left in
// the field once the focus moves on from where the pick left it, to any
// control but the field and the exempt ones. Call after setLeaveCheck.
void exemptFromLeaveCheck(QWidget *field, QWidget *pick);

// Called by a check that is about to refuse: after the message the focus goes
// to `control` instead of the field.
void focusAfterRefusal(QWidget *control);
// Leaving a field for `control` runs no check (the Cancel button).
void exemptFromLeaveChecks(QWidget *control);

// Runs the leave check of every field of `window` that has one, in the order
// of the tab chain, as a Save does before it writes: the first refusal is
// shown, the focus goes to its field and false is returned; true when every
// check accepts.
[[nodiscard]] bool runLeaveChecks(QWidget *window);

// The ways of the desktop every window of the program follows, installed once
// for the application (ui::Application does it):
//  - Tab and Shift+Tab in a multi-line text field move the focus on, as from
//    any other control (set as the field is first shown; a window whose memo
//    must take tab characters sets it back after that);
//  - Return and Enter on a focused push or tool button click it;
//  - the arrow keys on a button of a radio group choose the next or the
//    previous button in the order of the tab chain (round from the last to
//    the first), and Tab or Shift+Tab into the group (or a window opening
//    on it) lands on its chosen button;
//  - a button (a radio button and a check box too) with the focus shows it in
//    a plainly visible frame;
//  - a window fits the screen it shows on (ui::fitToScreen), every time it is
//    shown.
void installDesktopBehaviour(QApplication &application);

} // namespace ui
