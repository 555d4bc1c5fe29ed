/*
 * Checks the focus and keyboard rules a window gets from formbehaviour.h: Enter moving on as Tab
 * does, checks run when a field is left, and keys left to the window's actions. Form is a dialog
 * wired with these checks and exemptions, and its counters tell what ran. A check waits for the
 * event loop after the focus has moved, so a test acts, processes events and only then compares
 * messages, focus and counters. The DesktopBehaviour tests build plain windows and call no ui
 * function, so they depend on what the running application has already set up for memos and
 * buttons.
 */
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

using testsupport::RecordingMessages;

namespace {

// first (checked: "ok" passes, trimmed; "elsewhere" sends the focus to spin), combo, spin, memo, last (checked:
// always refuses), bSave (counts its clicks), bCancel (exempt, closes), and two picks that put `picked` into
// first unless it is empty: bPick and the "…" of the field host.
class Form : public QDialog {
public:
    Form()
    {
        auto *layout = new QVBoxLayout(this);
        // Widgets are made in the order Tab and Enter are to follow, since Qt chains children as
        // they are created; moving one changes the expected steps of the tests.
        first = add<QLineEdit>("first");
        combo = add<QComboBox>("combo");
        // An editable combo box can add its text as an item on Enter, which the Enter test checks
        // does not happen.
        combo->setEditable(true);
        combo->addItems({QStringLiteral("1 один"), QStringLiteral("2 два")});
        spin = add<QSpinBox>("spin");
        memo = add<QPlainTextEdit>("memo");
        last = add<QLineEdit>("last");
        save = add<QPushButton>("bSave");
        cancel = add<QPushButton>("bCancel");
        pick = add<QPushButton>("bPick");
        host = add<ui::EllipsisEdit>("host");
        for (QWidget *widget :
             {static_cast<QWidget *>(first), static_cast<QWidget *>(combo), static_cast<QWidget *>(spin),
              static_cast<QWidget *>(memo), static_cast<QWidget *>(last), static_cast<QWidget *>(save),
              static_cast<QWidget *>(cancel), static_cast<QWidget *>(pick), static_cast<QWidget *>(host)})
            layout->addWidget(widget);
        // Counts a run even when picked is empty, which is how the tests play a pick the user
        // cancelled.
        const auto runPick = [this] {
            ++picks;
            if (!picked.isEmpty())
                first->setText(picked);
        };
        connect(pick, &QPushButton::clicked, this, runPick);
        connect(host, &ui::EllipsisEdit::ellipsisClicked, this, runPick);
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        ui::installEnterAsTab(this);
        // A check returns an empty string to accept and otherwise the message to show. It may
        // change the field first: here " ok " is trimmed, written back and then accepted.
        ui::setLeaveCheck(first, [this] {
            ++firstChecks;
            first->setText(first->text().trimmed());
            // Sends the focus to spin in place of the refused field; the value is refused all the
            // same, as it is not "ok".
            if (first->text() == QLatin1String("elsewhere"))
                ui::focusAfterRefusal(spin);
            return first->text() == QLatin1String("ok") ? QString() : QStringLiteral("Помилка в полі");
        });
        // A message of its own, so a test can tell which field's refusal was shown.
        ui::setLeaveCheck(last, [] { return QStringLiteral("Друге поле"); });
        // Exempt from the check of every field, while the two picks below are exempt only from the
        // check of first.
        ui::exemptFromLeaveChecks(cancel);
        ui::exemptFromLeaveCheck(first, pick);
        // The exemption goes to the inner button, the widget that is clicked, although the focus
        // is then reported for host.
        ui::exemptFromLeaveCheck(first, host->button());
        show();
        // focusWidget() reports a widget only in an active window, so the activation has to be
        // through before a test begins.
        activateWindow();
        QApplication::processEvents();
    }

    template <class W>
    W *add(const char *name)
    {
        auto *widget = new W(this);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    QLineEdit *first;
    QComboBox *combo;
    QSpinBox *spin;
    QPlainTextEdit *memo;
    QLineEdit *last;
    QPushButton *save;
    QPushButton *cancel;
    QPushButton *pick;
    ui::EllipsisEdit *host;
    QString picked;
    int firstChecks = 0;
    int saves = 0;
    int picks = 0;
};

// Gives a fixed text when nothing has the focus, as after the form has closed, so that this too
// can be an expected value.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// Sends the press straight to the focus widget, which must exist, and returns when it has been
// handled; a check put off by it is still waiting then.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Tab ? QString() : QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

} // namespace

TEST(FormBehaviour, EnterMovesToTheNextControlExceptInAMemo)
{
    Form form;
    ASSERT_TRUE(form.isActiveWindow());
    // A value the check accepts; a refused one would bring the focus back to first in the middle
    // of the cases.
    form.first->setText(QStringLiteral("ok"));
    struct Case {
        const char *from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *to;
    };
    const Case cases[] = {
        {"first", Qt::Key_Return, Qt::NoModifier, "combo"},
        {"combo", Qt::Key_Enter, Qt::KeypadModifier, "spin"},
        {"spin", Qt::Key_Return, Qt::NoModifier, "memo"},
        {"memo", Qt::Key_Return, Qt::NoModifier, "memo"}, // a line break instead
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        form.findChild<QWidget *>(QString::fromLatin1(c.from))->setFocus();
        ASSERT_EQ(focusName(), QString::fromLatin1(c.from));
        pressKey(c.key, c.modifiers);
        EXPECT_EQ(focusName().toStdString(), c.to);
    }
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(form.combo->count(), 2); // Enter did not add the text as an item
}

// A window may let Enter move on from its memos too, and keep it for fields
// of its choice.
TEST(FormBehaviour, EnterMovesOnFromAMemoWhenAskedButNotFromAKeptField)
{
    Form form;
    ASSERT_TRUE(form.isActiveWindow());
    // Comes on top of the call in the constructor: the new choice for memos must win, and one
    // Enter must still move one step, to last and not past it to bSave.
    ui::installEnterAsTab(&form, ui::MemoEnter::MovesOn);
    ui::keepEnter(form.last);
    form.first->setText(QStringLiteral("ok"));
    // The second row starts where the first ended; nothing sets the focus between them.
    const char *const path[][2] = {{"memo", "last"}, {"last", "last"}};
    form.memo->setFocus();
    for (const auto &[from, to] : path) {
        SCOPED_TRACE(from);
        ASSERT_EQ(focusName(), QString::fromLatin1(from));
        pressKey(Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(focusName().toStdString(), to);
    }
    EXPECT_EQ(form.memo->toPlainText(), QString());
}

TEST(FormBehaviour, LeaveCheckShowsItsRefusalOnceAndReturnsTheFocus)
{
    struct Case {
        const char *name;
        const char *text;
        std::function<void(Form &)> leave;
        QStringList shown;
        const char *focus;
        int firstChecks;
    };
    const QStringList refused{QStringLiteral("error: Помилка в полі")};
    // The fifth row leaves first for last, which refuses as well: only the first refusal may show,
    // or the two fields would pull the focus to and fro. The rows with no checks, Cancel and the
    // closed window, expect the value to stay unjudged.
    const Case cases[] = {
        {"refused on Tab", "bad", [](Form &) { pressKey(Qt::Key_Tab); }, refused, "first", 1},
        {"refused on Enter", "bad", [](Form &) { pressKey(Qt::Key_Return); }, refused, "first", 1},
        {"refused with the focus sent on", "elsewhere", [](Form &) { pressKey(Qt::Key_Tab); }, refused, "spin", 1},
        {"accepted and trimmed", " ok ", [](Form &f) { f.spin->setFocus(); }, {}, "spin", 1},
        {"the focus goes to a field that refuses too", "bad", [](Form &f) { f.last->setFocus(); }, refused, "first", 1},
        {"left twice before the check ran", "bad",
         [](Form &f) {
             // Leaves first twice with no event loop in between; both departures must end in one
             // check and one message.
             f.combo->setFocus();
             f.first->setFocus();
             f.combo->setFocus();
         },
         refused, "first", 1},
        {"the focus goes to Cancel", "bad", [](Form &f) { f.cancel->setFocus(); }, {}, "bCancel", 0},
        {"the window closes",
         "bad",
         [](Form &f) {
             // The check is waiting when the form closes and must then not run, as the window it
             // would return the focus to is gone.
             f.combo->setFocus();
             f.reject();
         },
         {},
         "<none>",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        Form form;
        form.first->setFocus();
        ASSERT_EQ(focusName(), QStringLiteral("first"));
        form.first->setText(QString::fromUtf8(c.text));
        c.leave(form);
        // The first pass runs the waiting check, the second whatever that pass has queued in turn.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(messages.shown.join(u'|').toStdString(), c.shown.join(u'|').toStdString());
        EXPECT_EQ(focusName().toStdString(), c.focus);
        EXPECT_EQ(form.firstChecks, c.firstChecks);
        if (c.firstChecks) {
            EXPECT_EQ(form.first->text(), QString::fromUtf8(c.text).trimmed());
        }
    }
}

TEST(FormBehaviour, InputThatWouldActOnARefusedValueIsDropped)
{
    const QString refused = QStringLiteral("error: Помилка в полі");
    struct Case {
        const char *name;
        const char *text;
        std::function<void(Form &)> act;
        QStringList shown;
        int saves;
        const char *focus;
        bool open;
    };
    // The check has to come before the button acts. With "bad" the click is thrown away, saves
    // stays 0 and the focus returns to first; with " ok " the check passes and the same click goes
    // through, so saves is 1.
    const Case cases[] = {
        {"a click on the button that takes the focus",
         "bad",
         [](Form &f) { QTest::mouseClick(f.save, Qt::LeftButton); },
         {refused},
         0,
         "first",
         true},
        {"every click leaves the refused value and is checked again",
         "bad",
         [](Form &f) {
             QTest::mouseClick(f.save, Qt::LeftButton);
             // Lets the first refusal bring the focus back, so the second click leaves the field
             // anew and earns a second message.
             QApplication::processEvents();
             QTest::mouseClick(f.save, Qt::LeftButton);
         },
         {refused, refused},
         0,
         "first",
         true},
        {"Enter on the button before the check ran",
         "bad",
         [](Form &f) {
             // Moves the focus without a click, so Return reaches bSave while the check of first
             // is still waiting.
             f.save->setFocus();
             QTest::keyClick(f.save, Qt::Key_Return);
         },
         {refused},
         0,
         "first",
         true},
        {"a click into another field",
         "bad",
         [](Form &f) { QTest::mouseClick(f.last, Qt::LeftButton); },
         {refused},
         0,
         "first",
         true},
        {"an accepted value lets the click act",
         " ok ",
         [](Form &f) { QTest::mouseClick(f.save, Qt::LeftButton); },
         {},
         1,
         "bSave",
         true},
        {"Cancel still closes",
         "bad",
         [](Form &f) { QTest::mouseClick(f.cancel, Qt::LeftButton); },
         {},
         0,
         "<none>",
         false},
        {"Escape still closes",
         "bad",
         [](Form &f) {
             // Escape comes while the check waits too, but it closes the form, so no message is
             // due.
             f.save->setFocus();
             QTest::keyClick(f.save, Qt::Key_Escape);
         },
         {},
         0,
         "<none>",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        Form form;
        form.first->setFocus();
        form.first->setText(QString::fromUtf8(c.text));
        c.act(form);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(messages.shown.join(u'|').toStdString(), c.shown.join(u'|').toStdString());
        EXPECT_EQ(form.saves, c.saves);
        EXPECT_EQ(focusName().toStdString(), c.focus);
        EXPECT_EQ(form.isVisible(), c.open);
    }
}

// A pick that fills a refused field runs; the field is checked on what the
// pick left once the focus moves on.
TEST(FormBehaviour, APickOfTheFieldRunsBeforeItsCheck)
{
    const QString refused = QStringLiteral("error: Помилка в полі");
    const auto clickPick = [](Form &f) { QTest::mouseClick(f.pick, Qt::LeftButton); };
    const auto clickEllipsis = [](Form &f) { QTest::mouseClick(f.host->button(), Qt::LeftButton); };
    struct Case {
        const char *name;
        const char *picked; // empty: the pick is cancelled
        std::function<void(Form &)> pick;
        std::function<void(Form &)> then;
        QStringList shown;
        int firstChecks;
        const char *focus;
        int saves;
    };
    // Both picks take the focus from first without its check. With picked "ok" the field holds
    // "ok" when the focus goes on to combo, and one check passes; with an empty one it still holds
    // "bad" and is refused. Going back into first or on to Cancel calls for no check at all, so
    // firstChecks stays 0.
    const Case cases[] = {
        {"a pick button fills the field", "ok", clickPick, [](Form &f) { f.combo->setFocus(); }, {}, 1, "combo", 0},
        {"a pick button cancelled", "", clickPick, [](Form &f) { f.combo->setFocus(); }, {refused}, 1, "first", 0},
        {"the … of another field fills it",
         "ok",
         clickEllipsis,
         [](Form &f) { f.combo->setFocus(); },
         {},
         1,
         "combo",
         0},
        {"the … of another field cancelled",
         "",
         clickEllipsis,
         [](Form &f) { f.combo->setFocus(); },
         {refused},
         1,
         "first",
         0},
        {"a click after a cancelled pick is dropped",
         "",
         clickPick,
         [](Form &f) { QTest::mouseClick(f.save, Qt::LeftButton); },
         {refused},
         1,
         "first",
         0},
        {"back in the field after the pick", "", clickPick, [](Form &f) { f.first->setFocus(); }, {}, 0, "first", 0},
        {"Cancel after the pick", "", clickPick, [](Form &f) { f.cancel->setFocus(); }, {}, 0, "bCancel", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        Form form;
        form.picked = QString::fromUtf8(c.picked);
        form.first->setFocus();
        form.first->setText(QStringLiteral("bad"));
        c.pick(form);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(form.picks, 1);
        EXPECT_EQ(form.firstChecks, 0); // not before the pick
        EXPECT_TRUE(focusName() == QLatin1String("bPick") || focusName() == QLatin1String("host"))
            << focusName().toStdString(); // the field was left
        c.then(form);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(messages.shown.join(u'|').toStdString(), c.shown.join(u'|').toStdString());
        EXPECT_EQ(form.firstChecks, c.firstChecks);
        EXPECT_EQ(focusName().toStdString(), c.focus);
        EXPECT_EQ(form.saves, c.saves);
    }
}

TEST(FormBehaviour, TheWindowsActionKeysActFromAFieldLeftToThem)
{
    struct Case {
        const char *name;
        QKeyCombination key;
        bool enabled;
        QString text; // of the field afterwards
        int runs;
    };
    // The cursor stands after "12", so a paste gives "12pasted"; a text still "12" shows that the
    // field did not use the key.
    const Case cases[] = {
        {"Ctrl+V adds instead of pasting", QKeyCombination(Qt::CTRL, Qt::Key_V), true, u"12"_qs, 1},
        {"Ctrl+Ins acts instead of copying", QKeyCombination(Qt::CTRL, Qt::Key_Insert), true, u"12"_qs, 1},
        {"a disabled action leaves the key to the field", QKeyCombination(Qt::CTRL, Qt::Key_V), false, u"12pasted"_qs,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(u"12"_qs, &window);
        auto *plain = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(plain);
        int runs = 0;
        auto *action = new QAction(&window);
        action->setShortcut(QKeySequence(c.key));
        action->setEnabled(c.enabled);
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [&runs] { ++runs; });
        // A line edit otherwise claims its editing keys before shortcuts are tried, and the action
        // would not see Ctrl+V.
        ui::leaveActionKeysToWindow(field);
        QApplication::clipboard()->setText(u"pasted"_qs);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        field->setCursorPosition(2);
        QTest::keyClick(field, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(runs, c.runs);

        // plain was not handed to leaveActionKeysToWindow, so Ctrl+V pastes there and the count
        // must not grow, whether or not the action is enabled.
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(runs, c.runs) << "another field keeps its own use of the key";
    }
}

TEST(DesktopBehaviour, TabMovesOnFromAMemo)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    // The texts are compared at the end: a Tab taken as a character, which is what Qt memos do by
    // default, would show up in them.
    auto *plain = new QPlainTextEdit(QStringLiteral("Загальноосвітня школа"), &window);
    auto *rich = new QTextEdit(QStringLiteral("№ 5"), &window);
    auto *after = new QLineEdit(&window);
    for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(plain), static_cast<QWidget *>(rich),
                            static_cast<QWidget *>(after)})
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    struct Case {
        const char *name;
        QWidget *from;
        Qt::Key key;
        QWidget *to;
    };
    const Case cases[] = {
        {"Tab in a plain memo", plain, Qt::Key_Tab, rich},
        {"Tab in a rich memo", rich, Qt::Key_Tab, after},
        {"Shift+Tab in a rich memo", rich, Qt::Key_Backtab, plain},
        {"Shift+Tab in a plain memo", plain, Qt::Key_Backtab, before},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.from->setFocus();
        QTest::keyClick(c.from, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
    }
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("Загальноосвітня школа"));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("№ 5"));
}

TEST(DesktopBehaviour, EnterOnAFocusedButtonClicksIt)
{
    // A plain widget and not a dialog, so the default button of QDialog has no part in the clicks.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *push = new QPushButton(QStringLiteral("Розподіли"), &window);
    auto *tool = new QToolButton(&window);
    layout->addWidget(push);
    layout->addWidget(tool);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    int pushClicks = 0;
    int toolClicks = 0;
    QObject::connect(push, &QPushButton::clicked, [&] { ++pushClicks; });
    QObject::connect(tool, &QToolButton::clicked, [&] { ++toolClicks; });
    struct Case {
        const char *name;
        QAbstractButton *button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int pushClicks;
        int toolClicks;
    };
    // Each row counts both buttons, so a press that lands on the wrong one fails too; Ctrl+Return
    // must click neither.
    const Case cases[] = {
        {"Return on a push button", push, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"Enter of the keypad on a push button", push, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {"Return on a tool button", tool, Qt::Key_Return, Qt::NoModifier, 0, 1},
        {"Ctrl+Return is not a press", push, Qt::Key_Return, Qt::ControlModifier, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pushClicks = toolClicks = 0;
        c.button->setFocus();
        QTest::keyClick(c.button, c.key, c.modifiers);
        EXPECT_EQ(pushClicks, c.pushClicks);
        EXPECT_EQ(toolClicks, c.toolClicks);
    }
}

// Also when no key has moved the focus yet, as a window opens.
TEST(DesktopBehaviour, AFocusedButtonShowsAPlainlyVisibleFrame)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *push = new QPushButton(QStringLiteral("Зберегти"), &window);
    auto *tool = new QToolButton(&window);
    // An auto-raised button has no frame of its own at rest, so the one found must come from the
    // focus.
    tool->setAutoRaise(true);
    tool->setFixedSize(32, 32);
    auto *radio = new QRadioButton(QStringLiteral("загальний"), &window);
    auto *check = new QCheckBox(QStringLiteral("Видалені"), &window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(push);
    layout->addWidget(tool);
    layout->addWidget(radio);
    layout->addWidget(check);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    // The middle of each side of the frame, two pixels in.
    const auto framed = [](QWidget *button) {
        const QImage image = button->grab().toImage();
        const QColor highlight = button->palette().color(QPalette::Highlight);
        const int w = image.width();
        const int h = image.height();
        // h - 3 mirrors 2 from the far edge: at 32 by 32 the points are (16, 2), (16, 29), (2, 16)
        // and (29, 16). A frame that misses a side gives fewer than 4.
        const QPoint sides[] = {{w / 2, 2}, {w / 2, h - 3}, {2, h / 2}, {w - 3, h / 2}};
        int found = 0;
        for (const QPoint &at : sides)
            found += QColor(image.pixel(at)) == highlight;
        return found;
    };
    // The list needs its type spelled out, as pointers to four different classes give none to
    // deduce.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{push, tool, radio, check}) {
        SCOPED_TRACE(button->metaObject()->className());
        // The focus goes elsewhere first: the frame has to be absent without the focus, or finding
        // it afterwards would prove nothing.
        other->setFocus();
        EXPECT_EQ(framed(button), 0);
        button->setFocus();
        EXPECT_EQ(framed(button), 4);
    }
}
