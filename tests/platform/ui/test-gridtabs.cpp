#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridtabs.h"

#include <QTabWidget>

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
    const char *const footers[] = {"3.50", "10.00"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(tabs.widget(i), grids[size_t(i)]);
        EXPECT_EQ(tabs.tabText(i), rows[i].caption);
        EXPECT_EQ(grids[size_t(i)]->objectName(), QLatin1String(rows[i].name));
        EXPECT_EQ(grids[size_t(i)]->table(), rows[i].table);
        EXPECT_EQ(grids[size_t(i)]->footerText(u"S"), QLatin1String(footers[i]));
    }
}
