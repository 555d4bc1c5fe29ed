/*
 * Checks how a window is made to fit the available screen area, first through the placement
 * function alone and then through real dialogs. The dialog tests build an Editor, show it, wait
 * until it is exposed, and compare its frame and children with the screen. A dialog that is too
 * tall must gain a scroll area for its fields, while one that fits must keep its size and parents.
 * Geometry is read from the primary screen, so the numbers vary with the machine.
 */
#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QRect availableArea()
{
    return QApplication::primaryScreen()->availableGeometry();
}

// Puts a widget's rectangle in screen coordinates, so that widgets with different parents, such as
// a button and a scroll viewport, can be tested for containment.
QRect globalRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Fields in a form, "Зберегти" and "Закрити" in a row at the foot; `fields`
// line edits named field0, field1...
class Editor : public QDialog {
public:
    explicit Editor(int fields)
    {
        auto *form = new QFormLayout;
        for (int i = 0; i < fields; ++i) {
            auto *field = new QLineEdit(this);
            field->setObjectName(QStringLiteral("field%1").arg(i));
            form->addRow(QStringLiteral("Поле %1").arg(i), field);
            this->fields.push_back(field);
        }
        save = new QPushButton(QStringLiteral("Зберегти"), this);
        close = new QPushButton(QStringLiteral("Закрити"), this);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(save);
        buttons->addWidget(close);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addLayout(buttons);
    }

    std::vector<QLineEdit *> fields;
    QPushButton *save;
    QPushButton *close;
};

// Enough fields that the form needs more than the screen's height.
int fieldsTallerThanTheScreen()
{
    // A row need only average more than 15 pixels for the form to outgrow the screen: 750 pixels
    // of height give 50 fields, and at 20 pixels a row these take 1000.
    return availableArea().height() / 15;
}

} // namespace

TEST(PlacedWithin, MovesAFrameAsLittleAsItTakesToLieWithinTheArea)
{
    const QRect area(0, 0, 1366, 738);
    struct Case {
        const char *name;
        QRect frame;
        QPoint placed;
    };
    // On the right 1200 + 418 = 1618 lies 252 beyond 1366, so x becomes 948; at the bottom 600 +
    // 305 = 905 lies 167 beyond 738, so y becomes 433. A frame too large for the area cannot fit,
    // and its top left corner wins.
    const Case cases[] = {
        {"inside stays", QRect(100, 50, 418, 305), QPoint(100, 50)},
        {"past the right edge goes left", QRect(1200, 50, 418, 305), QPoint(1366 - 418, 50)},
        {"past the bottom goes up", QRect(100, 600, 418, 305), QPoint(100, 738 - 305)},
        {"above and left of the area comes in", QRect(-30, -10, 418, 305), QPoint(0, 0)},
        {"larger than the area keeps its top left corner on it", QRect(200, 100, 1500, 900), QPoint(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::placedWithin(c.frame, area), c.placed);
    }
}

TEST(ScreenFit, AWindowTallerThanTheScreenScrollsItsFieldsAndKeepsItsButtonsInView)
{
    Editor editor(fieldsTallerThanTheScreen());
    // Without this precondition the dialog might fit as built, and the scrolling checks would test
    // nothing.
    ASSERT_GT(editor.minimumSizeHint().height(), availableArea().height());
    QLineEdit *focused = editor.fields[3];
    focused->setFocus();

    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    const QRect area = availableArea();
    EXPECT_TRUE(area.contains(editor.frameGeometry()));
    EXPECT_LE(editor.minimumHeight(), area.height());
    const QRect client = globalRect(editor);
    for (QPushButton *button : {editor.save, editor.close}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(client.contains(globalRect(*button)));
    }
    // The last field comes into view as the focus reaches it.
    auto *scroll = editor.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QLineEdit *last = editor.fields.back();
    // The field must start outside the viewport, or the check after the focus change would pass
    // without scrolling.
    EXPECT_FALSE(globalRect(*scroll->viewport()).contains(globalRect(*last)));
    last->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(globalRect(*scroll->viewport()).contains(globalRect(*last)));

    // The focus and the tab order are as the window was built.
    focused->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), focused);
    std::vector<QWidget *> order;
    QWidget *widget = editor.fields.front();
    // The focus chain is a ring, so the walk ends when it comes back to the first field. Widgets
    // that Tab skips are left out.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != editor.fields.front());
    std::vector<QWidget *> built(editor.fields.begin(), editor.fields.end());
    built.push_back(editor.save);
    built.push_back(editor.close);
    EXPECT_EQ(order, built);
}

TEST(ScreenFit, AWindowThatFitsStaysAsItWasBuilt)
{
    Editor editor(3);
    editor.resize(400, 200);

    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    EXPECT_EQ(editor.findChild<QScrollArea *>(), nullptr);
    EXPECT_EQ(editor.size(), QSize(400, 200));
    EXPECT_EQ(editor.fields.front()->parentWidget(), &editor);
}

TEST(ScreenFit, AWindowPlacedOrSizedBeyondTheScreenComesWithinIt)
{
    const QRect area = availableArea();
    struct Case {
        const char *name;
        QRect geometry;
    };
    // right() is the last pixel inside the area: with a width of 1366 from 0 it is 1365, so the
    // window starts at 1265 and reaches 1664.
    const Case cases[] = {
        {"placed past the right edge", QRect(area.right() - 100, area.top() + 20, 400, 200)},
        {"placed past the bottom", QRect(area.left() + 20, area.bottom() - 50, 400, 200)},
        {"larger than the screen", QRect(area.left(), area.top(), area.width() * 2, area.height() * 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(3);
        editor.setGeometry(c.geometry);

        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

        EXPECT_TRUE(area.contains(editor.frameGeometry()));
    }
}
