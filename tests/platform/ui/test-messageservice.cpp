/*
 * Checks the real message boxes of the message service: who owns them, that they stay on top, and
 * how a choice among three buttons can end. The service's calls block in a modal loop, so each
 * test first queues a zero timer, which fires inside that loop, finds the box as the active modal
 * widget, records what it needs and closes it. The assertions run after the call has returned, on
 * the recorded values, because the box is no longer open by then.
 */
#include "platform/ui/messageservice.h"
#include "platform/ui/ontoppanels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What the real box was like while it was open; the test answers it at once.
struct SeenBox {
    // Stays false when the timer finds no message box, which tells that case from a box with no
    // owner.
    bool shown = false;
    QWidget *owner = nullptr;
    bool staysOnTop = false;
    QString text;
};

// The timer has to be queued before error(), which does not return until the box is closed. The
// lambda fills the local result by reference, and everything is copied out of the box before
// done() ends it.
SeenBox showError(const QString &text)
{
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true, box->parentWidget(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), box->text()};
        box->done(QMessageBox::Ok);
    });
    ui::messages().error(text);
    return seen;
}

} // namespace

TEST(MessageBoxes, StandAboveEveryWindowOfTheProgram)
{
    struct Case {
        const char *name;
        // Opens the windows of the case; the one the box belongs to.
        std::function<QWidget *(std::vector<std::unique_ptr<QWidget>> &)> open;
    };
    const Case cases[] = {
        {"over the active window",
         [](auto &windows) {
             windows.push_back(std::make_unique<QWidget>());
             windows.back()->show();
             windows.back()->activateWindow();
             return windows.back().get();
         }},
        {"over a modal window above another",
         [](auto &windows) {
             windows.push_back(std::make_unique<QWidget>());
             windows.back()->show();
             // The dialog has the first window as its Qt parent and is also held by a unique_ptr.
             // It must therefore be destroyed before that window, or both would delete it; pushing
             // it last and emptying the list from the back keeps that order.
             auto dialog = std::make_unique<QDialog>(windows.back().get());
             dialog->open();
             dialog->activateWindow();
             windows.push_back(std::move(dialog));
             return windows.back().get();
         }},
        {"at start-up, with nothing active, of no window: the progress window steps aside",
         [](auto &windows) -> QWidget * {
             windows.push_back(std::make_unique<QWidget>());
             windows.back()->show();
             windows.push_back(
                 std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
             // The progress window is registered as an on-top panel before it is shown, so that
             // the error box can make it step aside.
             ui::addOnTopPanel(windows.back().get());
             windows.back()->show();
             QApplication::processEvents();
             // Clears the active window after the pending events have run, as one of them could
             // activate a window again. With nothing active the box is expected to have no owner,
             // hence the null result.
             QApplication::setActiveWindow(nullptr);
             return nullptr;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<QWidget>> windows;
        QWidget *owner = c.open(windows);
        // Lets the showing and activation of the windows take effect before the box looks for its
        // owner.
        QApplication::processEvents();
        const SeenBox seen = showError(QStringLiteral("Не знайдено папку NDI"));
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.owner, owner);
        EXPECT_TRUE(seen.staysOnTop);
        EXPECT_EQ(seen.text, QStringLiteral("Не знайдено папку NDI"));
        while (!windows.empty())
            windows.pop_back(); // the dialog before its parent
    }
}

TEST(MessageBoxes, ChoiceEndsOnlyByOneOfItsButtons)
{
    const std::array<ui::ChoiceButton, 3> buttons = {{
        {QStringLiteral("Go on"), QStringLiteral("Carry on regardless"), ui::MessageIcon::Information},
        {QStringLiteral("Refuse"), QStringLiteral("Stop the operation"), ui::MessageIcon::Error},
        {QStringLiteral("Quiet"), QStringLiteral("Show the list\r\nat the end"), ui::MessageIcon::Warning},
    }};
    // Runs the whole dialogue once for each button, so the answer is shown to be the index of the
    // button clicked in the order the buttons were passed.
    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE(chosen);
        QStringList labels;
        QStringList tips;
        bool closedByEscape = false;
        // Runs inside the loop of choose(): reads the captions and tips, tries to close the box by
        // Escape and by close(), and only then clicks the chosen button, which lets choose()
        // return.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons()) {
                labels << button->text();
                tips << button->toolTip();
            }
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            box->close();
            // Looked at after both attempts, so it is true if either Escape or close() hid the
            // box.
            closedByEscape = !box->isVisible();
            box->buttons().at(chosen)->click();
        });
        const int answer = ui::messages().choose(QStringLiteral("Something failed"), QStringLiteral("Error"),
                                                 ui::MessageIcon::Error, buttons);
        EXPECT_EQ(answer, chosen);
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Go on"), QStringLiteral("Refuse"), QStringLiteral("Quiet")}));
        ASSERT_EQ(tips.size(), 3);
        // The tip is rich text: the caption stands in bold, and the CR LF of the plain hint
        // becomes one <br>. The third button is the one whose hint has a line break.
        EXPECT_TRUE(tips[2].contains(QStringLiteral("<b>Quiet</b>")));
        EXPECT_TRUE(tips[2].contains(QStringLiteral("Show the list<br>at the end")));
        EXPECT_FALSE(closedByEscape);
    }
}
