#include "platform/core/error.h"
#include "platform/ui/toolspec.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QApplication>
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
        const ui::ToolSpec tools[] = {
            {"tbExec", "acExec", u"Завантажити"_s, {}, QKeySequence(Qt::Key_F5), {}, [this] { ++runs; }},
        };
        button = ui::addTools(&toolBar, &window, tools).front();
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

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
        if (!c.buttonEnabled)
            w.button->setEnabled(false);
        QTest::keyClick(&w.window, Qt::Key_F5);
        EXPECT_EQ(w.runs, c.keyRuns);
        EXPECT_EQ(w.button->isEnabled(), c.buttonShown);
        w.button->click();
        EXPECT_EQ(w.runs, c.keyRuns + (c.buttonShown ? 1 : 0)) << "a click runs what the button shows enabled";
    }
}

TEST(ToolSpec, TheButtonShowsTheCaptionOrTheHintAndAFailedRunIsShown)
{
    testsupport::RecordingMessages messages;
    QWidget window;
    QToolBar toolBar(&window);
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
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(window.findChild<QAction *>(u"acUpdate"_s)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
}
