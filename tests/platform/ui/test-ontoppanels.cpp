/*
 * Checks that a registered on-top panel is hidden while a modal window is up and remains so
 * afterwards, whereas a modeless window leaves it visible. A table of cases opens windows through
 * the message service, the report preview and plain dialogs. A PanelWatch records lines that tell
 * the panel's state, and the test checks both these lines and the final visibility.
 */
#include "platform/ui/ontoppanels.h"

#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"
#include "support/panelwatch.h"
#include "support/samplepages.h"

#include <QApplication>
#include <QDialog>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A panel on top steps aside for whatever opens modally, through the
// services' seams as through the real windows, and stays hidden until its
// owner shows it again; a window that is not modal leaves it up.
TEST(OnTopPanels, HideAsAModalWindowOpens)
{
    struct Case {
        const char *name;
        std::function<void(testsupport::PanelWatch &)> open;
        bool staysUp;
    };
    const Case cases[] = {
        {"an error", [](auto &) { ui::messages().error(QStringLiteral("Помилка етапу №3")); }, false},
        {"a message", [](auto &) { ui::messages().message(QStringLiteral("Інформація відсутня !")); }, false},
        {"a question", [](auto &) { ui::messages().question(QStringLiteral("Продовжити?")); }, false},
        {"a choice",
         [](auto &) {
             const ui::ChoiceButton button{QStringLiteral("Так"), QString(), ui::MessageIcon::Information};
             ui::messages().choose(QStringLiteral("Виявлено помилки"), QString(), ui::MessageIcon::Warning,
                                   {button, button, button});
         },
         false},
        {"a preview", [](auto &) { ui::showReportPreview(testsupport::samplePages()); }, false},
        {"a dialog opened modally", [](auto &watch) { watch.showDialog(QStringLiteral("dialog")); }, false},
        {"a dialog run by exec",
         [](auto &watch) {
             QDialog dialog;
             dialog.setObjectName(QStringLiteral("dialog"));
             dialog.setWindowTitle(QStringLiteral("Вкажіть підставу"));
             // The answer is arranged before exec(), which does not return until the dialog is
             // closed.
             watch.answerDialogs(dialog.objectName(), QString());
             dialog.exec();
         },
         false},
        {"a window that is not modal",
         [](auto &) {
             QDialog dialog;
             dialog.show();
             // show() returns at once, so the events are processed here to let the window really
             // appear before it is destroyed at the end of the lambda.
             QApplication::processEvents();
         },
         true},
    };
    QWidget panel(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Registered once for all the cases. The loop shows the panel anew each time, because a modal
    // case leaves it hidden.
    ui::addOnTopPanel(&panel);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a fresh watch, so the recorded lines belong to that case alone; the lambda
        // lets it ask for the panel's state at the moment of recording.
        testsupport::PanelWatch watch([&panel] { return panel.isVisible(); });
        panel.show();

        c.open(watch);

        // The window has already closed by now, so a panel that came back by itself would fail the
        // modal cases.
        EXPECT_EQ(panel.isVisible(), c.staysUp);
        for (const QString &line : std::as_const(watch.seen)) {
            // Lines starting with "before " are exempt from the check; all the others must have
            // been recorded with the panel hidden.
            if (!line.startsWith(QStringLiteral("before "))) {
                EXPECT_TRUE(line.endsWith(QStringLiteral(" / panel hidden"))) << line.toStdString();
            }
        }
    }
}

} // namespace
