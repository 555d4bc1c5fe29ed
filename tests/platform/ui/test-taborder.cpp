/*
 * Tests that Tab follows the layout of a dialog instead of the order its controls were created in.
 * Scrambled creates its controls in one order, lays them out in another and then has the tabs
 * reordered; the tests send key presses to whichever widget has the focus and read back its object
 * name. Since there is a focus widget only in an active window, both tests wait for activation
 * before their first key.
 */
#include "platform/ui/taborder.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Controls made in an order of their own and laid out in another: a group of
// two radio buttons over a grid of two rows of two (filled from the bottom
// right), a form of two rows, then a button row; and a field no layout
// places.
class Scrambled : public QDialog {
public:
    Scrambled()
    {
        save = button("save");
        loose = field("loose");
        auto *grid = new QGridLayout;
        for (const char *name : {"d", "c", "b", "a"})
            cells.push_back(field(name));
        // cells holds d, c, b, a in that order, so cells[3], placed at row 0 and column 0, is "a",
        // and reading row by row gives a, b, c, d.
        grid->addWidget(cells[0], 1, 1);
        grid->addWidget(cells[1], 1, 0);
        grid->addWidget(cells[2], 0, 1);
        grid->addWidget(cells[3], 0, 0);
        auto *form = new QFormLayout;
        QLineEdit *f = field("f");
        QLineEdit *e = field("e");
        form->addRow(QStringLiteral("e"), e);
        form->addRow(QStringLiteral("f"), f);
        // Both radio buttons get the group as parent, which makes them exclusive of each other:
        // checking one unchecks the other.
        auto *group = new QGroupBox(this);
        second = radio(group, "second");
        first = radio(group, "first");
        auto *choices = new QHBoxLayout(group);
        choices->addWidget(first);
        choices->addWidget(second);
        first->setChecked(true);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(save);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(group);
        layout->addLayout(grid);
        layout->addLayout(form);
        layout->addLayout(buttons);
        loose->move(0, 0);
        // Comes last, as the order is taken from layouts that must already hold their controls.
        ui::orderTabsByLayout(this);
    }

    QLineEdit *field(const char *name)
    {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    }
    QPushButton *button(const char *name)
    {
        auto *push = new QPushButton(this);
        push->setObjectName(QLatin1String(name));
        return push;
    }
    static QRadioButton *radio(QWidget *parent, const char *name)
    {
        auto *choice = new QRadioButton(parent);
        choice->setObjectName(QLatin1String(name));
        return choice;
    }

    QPushButton *save;
    QLineEdit *loose;
    QRadioButton *first, *second;
    std::vector<QLineEdit *> cells;
};

QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

TEST(TabOrder, FollowsTheLayoutFromTheFirstControlAndEntersARadioGroupAtItsChoice)
{
    Scrambled window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The starting focus plus eight Tabs gives nine names. "second" is not among them, because the
    // group is one stop, entered at its checked button.
    QStringList visited{focused()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    EXPECT_EQ(visited,
              (QStringList{QStringLiteral("first"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("save"),
                           QStringLiteral("loose")}));

    // Chosen the second, Shift+Tab from the grid goes back to it.
    window.second->setChecked(true);
    window.cells[3]->setFocus();
    QTest::keyClick(window.cells[3], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("second"));
}

TEST(TabOrder, ArrowKeysMoveTheChoiceOfARadioGroupEitherWayRound)
{
    struct Case {
        Qt::Key key;
        const char *chosen;
    };
    // The cases share one window, so each starts where the one before ended: from first, Down goes
    // to second, the next Down wraps to first, and Up wraps back to second.
    const Case cases[] = {
        {Qt::Key_Down, "second"}, {Qt::Key_Down, "first"},  {Qt::Key_Up, "second"},
        {Qt::Key_Right, "first"}, {Qt::Key_Left, "second"}, {Qt::Key_Up, "first"},
    };
    Scrambled window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.first->setFocus();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(focused(), QLatin1String(c.chosen));
        // The choice must move along with the focus. A widget without a "checked" property would
        // give false here.
        EXPECT_TRUE(QApplication::focusWidget()->property("checked").toBool());
    }
}

} // namespace
