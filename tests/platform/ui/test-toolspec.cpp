/*
 * Tests how a table of tool specs becomes toolbar buttons, actions and drop-down menus. Two small
 * windows are built from such tables and record which runs were started; the tests click, trigger
 * or press keys and compare the record. Runs that throw are checked through RecordingMessages,
 * which holds the error text shown. The windows are activated and pending events processed before
 * keys are sent, since shortcuts work in the active window.
 */
#include "platform/core/error.h"
#include "platform/ui/toolspec.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window with one tool, run by F5, that counts its runs.
struct ToolWindow {
    ToolWindow()
    {
        // The columns begin with button name, action name, caption, hint and key; the run comes
        // after one more column, left empty here.
        const ui::ToolSpec tools[] = {
            {"tbExec", "acExec", u"Завантажити"_s, {}, QKeySequence(Qt::Key_F5), {}, [this] { ++runs; }},
        };
        button = ui::addTools(&toolBar, &window, tools).front();
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    // The order of the members matters: the window must exist before the bar takes it as parent,
    // and the bar is destroyed first, so it leaves the window's children before the window would
    // delete them.
    QWidget window;
    QToolBar toolBar{&window};
    QToolButton *button = nullptr;
    int runs = 0;
};

} // namespace

TEST(ToolSpec, TheKeyRunsAnEnabledActionAndTheButtonShowsItsEnabling)
{
    struct Case {
        const char *name;
        bool actionEnabled;
        bool buttonEnabled; // the window's own enabling of the button
        int keyRuns;
        bool buttonShown;
    };
    const Case cases[] = {
        {"an enabled action runs from its key", true, true, 1, true},
        {"a disabled action does not run from its key", false, true, 0, false},
        {"a button disabled alone leaves the key to its action", true, false, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ToolWindow w;
        QAction *action = w.window.findChild<QAction *>(u"acExec"_s);
        ASSERT_EQ(w.button->defaultAction(), action);
        action->setEnabled(c.actionEnabled);
        // The button is touched only to disable it. Calling setEnabled(true) would override the
        // state it takes from its action and spoil the case with the disabled action.
        if (!c.buttonEnabled)
            w.button->setEnabled(false);
        QTest::keyClick(&w.window, Qt::Key_F5);
        EXPECT_EQ(w.runs, c.keyRuns);
        EXPECT_EQ(w.button->isEnabled(), c.buttonShown);
        w.button->click();
        // click() does nothing on a disabled button, so the first case ends at 1 + 1 = 2 runs, the
        // second at 0, and the third stays at 1.
        EXPECT_EQ(w.runs, c.keyRuns + (c.buttonShown ? 1 : 0)) << "a click runs what the button shows enabled";
    }
}

TEST(ToolSpec, TheButtonShowsTheCaptionOrTheHintAndAFailedRunIsShown)
{
    testsupport::RecordingMessages messages;
    QWidget window;
    QToolBar toolBar(&window);
    // The first tool has no caption, so its hint serves as the text; the second has both, and its
    // hint becomes the tooltip.
    const ui::ToolSpec tools[] = {
        {"tbLoad", "acLoad", {}, u"Завантажити"_s, {}, {}, [] { throw qz::Error(u"Файл не знайдено"_s); }},
        {"", "acPrint", u"Друк"_s, u"Друк реєстру"_s, {}, {}, {}},
    };
    const std::vector<QToolButton *> buttons = ui::addTools(&toolBar, &window, tools);
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0]->objectName(), u"tbLoad"_s);
    EXPECT_EQ(buttons[0]->text(), u"Завантажити"_s);
    EXPECT_EQ(buttons[1]->text(), u"Друк"_s);
    EXPECT_EQ(buttons[1]->toolTip(), u"Друк реєстру"_s);

    // The error thrown by the run must not leave click(), or the test would end here; it has to
    // turn into one shown message.
    buttons[0]->click();
    EXPECT_EQ(messages.shown, QStringList{u"error: Файл не знайдено"_s});
}

TEST(ToolSpec, TheLetterAfterTheAmpersandRunsTheActionWithAlt)
{
    QWidget window;
    QToolBar toolBar(&window);
    int runs = 0;
    const ui::ToolSpec tools[] = {
        {"tbEdit", "acUpdate", u"&Edit"_s, {}, QKeySequence(Qt::CTRL | Qt::Key_Return), {}, [&runs] { ++runs; }},
    };
    ui::addTools(&toolBar, &window, tools);
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    // One run comes from Alt+E, the mnemonic in "&Edit", and one from Ctrl+Return.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(window.findChild<QAction *>(u"acUpdate"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
}

// A window whose tools drop menus down: "tbPrint" only opens its menu, "tbAdd"
// also adds on a click. The items count their runs; "acFail" fails, after a
// separator line.
struct MenuWindow {
    MenuWindow()
    {
        // Makes a run that appends its item's name. It keeps the bare pointer, which stays valid
        // because the names passed are string literals.
        const auto count = [this](const char *item) { return [this, item] { runs << QString::fromLatin1(item); }; };
        // The last column is the menu: its object name, then its items as name, caption, status
        // tip, key and run. An empty item stands for a separator, and a tool without this column
        // has no menu.
        const ui::ToolSpec tools[] = {
            {"tbPrint",
             "acPrint",
             {},
             u"Друк"_s,
             {},
             {},
             {},
             {"PopupMenuPrint",
              {{"acPrintKosht", u"Річний кошторис"_s, {}, QKeySequence(Qt::CTRL | Qt::Key_P), count("acPrintKosht")},
               {"miPlan", u"План"_s, u"План асигнувань"_s, {}, count("miPlan")},
               {},
               {"acFail", u"Збій"_s, {}, QKeySequence(Qt::Key_F7), [] { throw qz::Error(u"Немає форми"_s); }}}}},
            {"tbAdd", "acAdd", u"Додати"_s, {}, {}, {}, count("acAdd"), {"PopupMenuAdd", {{"miAdd", u"Рядок"_s}}}},
            {"", "acExit", u"Вихід"_s, {}, {}, {}, count("acExit")},
        };
        ui::addTools(&toolBar, &window, tools);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    // Searches the whole window, so it finds menu items as well as tools; an unknown name gives
    // null.
    QAction *action(const char *name) const { return window.findChild<QAction *>(QString::fromLatin1(name)); }

    QWidget window;
    QToolBar toolBar{&window};
    QStringList runs;
};

TEST(ToolSpec, AMenuColumnGivesTheButtonNamedItemsThatRunGuardedAndByTheirKeys)
{
    struct Case {
        const char *name;
        const char *item;
        bool enabled;
        Qt::Key key; // pressed with `modifier`; none: the item is triggered
        Qt::KeyboardModifier modifier;
        QStringList runs;
        QStringList shown;
    };
    const Case cases[] = {
        {"an item runs", "miPlan", true, Qt::Key_unknown, Qt::NoModifier, {u"miPlan"_s}, {}},
        {"an item's key runs it anywhere",
         "acPrintKosht",
         true,
         Qt::Key_P,
         Qt::ControlModifier,
         {u"acPrintKosht"_s},
         {}},
        {"a disabled item's key does not", "acPrintKosht", false, Qt::Key_P, Qt::ControlModifier, {}, {}},
        {"a failed run is shown", "acFail", true, Qt::Key_F7, Qt::NoModifier, {}, {u"error: Немає форми"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        MenuWindow w;
        QAction *item = w.action(c.item);
        ASSERT_NE(item, nullptr);
        item->setEnabled(c.enabled);
        if (c.key == Qt::Key_unknown)
            item->trigger();
        else
            QTest::keyClick(&w.window, c.key, c.modifier);
        EXPECT_EQ(w.runs, c.runs);
        EXPECT_EQ(messages.shown, c.shown);
    }
}

TEST(ToolSpec, AToolWithoutARunOnlyDropsItsMenuDownAndOneWithARunAlsoRuns)
{
    struct Case {
        const char *name; // of the button or of its action
        const char *menu;
        QToolButton::ToolButtonPopupMode mode;
        QStringList items;
    };
    // The lookup takes either name, the button's as in "tbPrint" or the action's as in "acAdd".
    const Case cases[] = {
        {"tbPrint", "PopupMenuPrint", QToolButton::InstantPopup, {u"acPrintKosht"_s, u"miPlan"_s, u"|"_s, u"acFail"_s}},
        {"acAdd", "PopupMenuAdd", QToolButton::MenuButtonPopup, {u"miAdd"_s}},
        {"acExit", "", QToolButton::DelayedPopup, {}},
    };
    MenuWindow w;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton *button = ui::toolButton(&w.toolBar, c.name);
        EXPECT_EQ(button->popupMode(), c.mode);
        QStringList items;
        if (button->menu()) {
            EXPECT_EQ(button->menu(), w.window.findChild<QMenu *>(QString::fromLatin1(c.menu)));
            for (QAction *item : button->menu()->actions())
                items << (item->isSeparator() ? u"|"_s : item->objectName());
        }
        EXPECT_EQ(items, c.items);
    }
    EXPECT_EQ(w.action("miPlan")->statusTip(), u"План асигнувань"_s);
    EXPECT_THROW(ui::toolButton(&w.toolBar, "tbNone"), std::logic_error);
}

TEST(ToolSpec, AToolThatDropsDownAtTimesHasItsMenuTakenAwayAndGivenBack)
{
    MenuWindow w;
    QToolButton *add = ui::toolButton(&w.toolBar, "tbAdd");
    // Kept to check below that the same menu comes back, not a new one.
    QMenu *menu = add->menu();
    ui::showToolMenu(add, false);
    EXPECT_EQ(add->menu(), nullptr);
    add->click();
    EXPECT_EQ(w.runs, QStringList{u"acAdd"_s});
    ui::showToolMenu(add, true);
    EXPECT_EQ(add->menu(), menu);
    EXPECT_EQ(add->popupMode(), QToolButton::MenuButtonPopup);
}

TEST(ToolSpec, AToolTheBarHasNoRoomForIsInTheOverflowMenuWithItsMenuAndItsRun)
{
    MenuWindow w;
    // Too narrow for the three tools, so Qt moves the later ones to its extension menu once the
    // layout events have run.
    w.toolBar.setFixedWidth(20);
    QApplication::processEvents();
    // This is the object name Qt gives its own extension button, an internal detail that may
    // change with Qt; hence the assertion on the result.
    auto *overflow = w.toolBar.findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
    ASSERT_NE(overflow, nullptr);
    ASSERT_NE(overflow->menu(), nullptr);
    const QList<QAction *> items = overflow->menu()->actions();
    // The bar keeps its first button, whatever its width.
    for (const char *tool : {"acAdd", "acExit"}) {
        SCOPED_TRACE(tool);
        EXPECT_FALSE(ui::toolButton(&w.toolBar, tool)->isVisible());
        EXPECT_TRUE(items.contains(w.action(tool)));
    }
    // The extension menu lists actions, not buttons, so a tool's menu must also hang on its action
    // to open from there.
    EXPECT_EQ(w.action("acPrint")->menu<QMenu *>(), w.window.findChild<QMenu *>(u"PopupMenuPrint"_s));
    EXPECT_EQ(w.action("acAdd")->menu<QMenu *>(), w.window.findChild<QMenu *>(u"PopupMenuAdd"_s));
    EXPECT_EQ(w.action("acExit")->menu<QMenu *>(), nullptr);
    // Index 1 is "miPlan", the item after "acPrintKosht".
    w.action("acPrint")->menu<QMenu *>()->actions().at(1)->trigger();
    ui::showToolMenu(ui::toolButton(&w.toolBar, "tbAdd"), false);
    EXPECT_EQ(w.action("acAdd")->menu<QMenu *>(), nullptr) << "the item runs the tool while it drops nothing down";
    w.action("acAdd")->trigger();
    EXPECT_EQ(w.runs, (QStringList{u"miPlan"_s, u"acAdd"_s}));
}
