/*
 * Checks that addGridTabs turns a list of tab descriptions into pages of a QTabWidget, and that
 * Ctrl+Tab and Ctrl+Shift+Tab turn those pages. The first test compares every page with the
 * description it came from, including the footer sum that shows the grid reads its own table. The
 * second puts the tabs in a window beside an edit field, moves the focus about and sends real key
 * events, so the shortcut is tested from inside a grid and from outside the tabs.
 */
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridtabs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::MemTable;
using namespace Qt::StringLiterals;

TEST(GridTabs, EachRowIsATabWithItsGridOverItsTable)
{
    MemTable legal(u"legal"_s);
    legal.replaceContent({{u"S"_s, MemFieldKind::Money}}, {{u"1.5"_s}, {u"2"_s}});
    MemTable payments(u"payments"_s);
    payments.replaceContent({{u"S"_s, MemFieldKind::Money}}, {{u"10"_s}});
    // The band name ties the column to a band declared in the same tab description: "doc" matches
    // the band of the second tab, while the empty name leaves the first tab's column without one.
    const auto sum = [](const char *band) {
        ui::GridColumn column{.field = u"S"_s, .caption = u"Сума"_s, .band = QString::fromLatin1(band)};
        column.summary = {.kind = ui::GridSummary::Kind::Sum, .format = u"0.00"_s};
        return column;
    };
    const ui::GridTab rows[] = {
        {"tvZU", u"Зобов'язання"_s, &legal, {sum("")}},
        {"tvZP", u"Інструкції"_s, &payments, {sum("doc")}, {{.name = u"doc"_s, .caption = u"Документ"_s}}},
    };

    QTabWidget tabs;
    const std::vector<ui::DataGrid *> grids = ui::addGridTabs(&tabs, rows);

    ASSERT_EQ(grids.size(), 2U);
    ASSERT_EQ(tabs.count(), 2);
    // The sums differ between the tabs, 1.5 + 2 = 3.50 and 10.00, so a grid tied to the wrong
    // table would show.
    const char *const footers[] = {"3.50", "10.00"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].name);
        // The grid itself is the page, with no widget between, and the returned list runs in the
        // order of the tabs.
        EXPECT_EQ(tabs.widget(i), grids[size_t(i)]);
        EXPECT_EQ(tabs.tabText(i), rows[i].caption);
        EXPECT_EQ(grids[size_t(i)]->objectName(), QLatin1String(rows[i].name));
        EXPECT_EQ(grids[size_t(i)]->table(), rows[i].table);
        EXPECT_EQ(grids[size_t(i)]->footerText(u"S"), QLatin1String(footers[i]));
    }
}

TEST(GridTabs, CtrlTabTurnsTheSheetsFromAnywhereInTheWindow)
{
    MemTable table(u"table"_s);
    table.replaceContent({{u"S"_s, MemFieldKind::Money}}, {{u"1"_s}});
    const ui::GridTab rows[] = {
        {"first", u"Перший"_s, &table, {{.field = u"S"_s}}},
        {"second", u"Другий"_s, &table, {{.field = u"S"_s}}},
        {"closed", u"Закритий"_s, &table, {{.field = u"S"_s}}},
        {"fourth", u"Четвертий"_s, &table, {{.field = u"S"_s}}},
    };
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *tabs = new QTabWidget(&window);
    layout->addWidget(field);
    layout->addWidget(tabs);
    const std::vector<ui::DataGrid *> grids = ui::addGridTabs(tabs, rows);
    // The disabled sheet lies between two enabled ones, so it has to be passed over in both
    // directions: 1 goes on to 3, and 3 goes back to 1.
    tabs->setTabEnabled(2, false);
    window.show();
    // Qt reports a focus widget only within the active window, so without this the focus check in
    // the loop would fail.
    QApplication::setActiveWindow(&window);
    struct Case {
        const char *name;
        QWidget *focus;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // With Shift held, Qt delivers the Tab key as Key_Backtab, so the backward cases send that key
    // together with both modifiers.
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"Ctrl+Tab in a grid", grids[0]->view(), 0, Qt::Key_Tab, Qt::ControlModifier, 1},
        {"a closed sheet is passed over", grids[1]->view(), 1, Qt::Key_Tab, Qt::ControlModifier, 3},
        {"round from the last to the first", grids[3]->view(), 3, Qt::Key_Tab, Qt::ControlModifier, 0},
        {"Ctrl+Shift+Tab turns back", grids[3]->view(), 3, Qt::Key_Backtab, back, 1},
        {"Ctrl+Shift+Tab round from the first", grids[0]->view(), 0, Qt::Key_Backtab, back, 3},
        {"Ctrl+Tab in a field above the sheets", field, 0, Qt::Key_Tab, Qt::ControlModifier, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet is turned before the focus is set, because a view on a hidden page cannot take
        // the focus.
        tabs->setCurrentIndex(c.from);
        c.focus->setFocus();
        // Stops here if the focus did not arrive, since the key would then prove nothing about the
        // place named by the case.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, c.key, c.modifiers);
        EXPECT_EQ(tabs->currentIndex(), c.to);
    }
}
