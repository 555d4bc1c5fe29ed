/*
 * Checks that a label beside a field with a minimum width gives up its own width in a narrow
 * window instead of widening it. Row builds the window and lets the layout settle, then the test
 * reads the shown text and the tool tip that a simulated hover brings up. text() keeps the whole
 * name in both cases; only shownText() is cut.
 */
#include "platform/ui/elidedlabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("Міністерство охорони навколишнього природного середовища та ядерної безпеки");

// A label beside a field of 200 pixels in a window of `width` pixels.
struct Row {
    explicit Row(int width)
    {
        auto *layout = new QHBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        field->setMinimumWidth(200);
        label = new ui::ElidedLabel(&window);
        label->setFrameShape(QFrame::StyledPanel);
        label->setText(kName);
        layout->addWidget(field);
        layout->addWidget(label, 1);
        window.resize(width, 40);
        window.show();
        QApplication::processEvents();
    }

    // The text of the tool tip a hover over the label shows.
    QString hoverTip()
    {
        // Clears a tip left by an earlier hover, so that a visible tip can only come from this
        // event.
        QToolTip::hideText();
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QWidget window;
    ui::ElidedLabel *label = nullptr;
};

TEST(ElidedLabel, GivesWayShowingTheBeginningAndTheWholeInItsToolTip)
{
    const struct {
        const char *name;
        int windowWidth;
        bool elided;
    } cases[] = {
        {"room for the whole name", 1200, false},
        {"a narrow window", 400, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Row row(c.windowWidth);
        EXPECT_EQ(row.label->text(), kName);
        // The two widths must fit in the width asked for, or the window has grown to hold the
        // name.
        EXPECT_LE(row.window.findChild<QLineEdit *>()->width() + row.label->width(), c.windowWidth);
        const QString shown = row.label->shownText();
        if (c.elided) {
            EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
            // chopped(1) takes off the ellipsis, leaving what must be the beginning of the name.
            EXPECT_TRUE(kName.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_EQ(row.hoverTip(), kName);
        } else {
            EXPECT_EQ(shown, kName);
            EXPECT_EQ(row.hoverTip(), QString()) << "no tool tip of its own";
        }
    }
}

} // namespace
