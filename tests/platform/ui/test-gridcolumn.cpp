/*
 * Checks what a data grid shows for the values of a table: formatted amounts, the text for an
 * empty value, pictures and a footer sum. Each test fills a MemTable, gives a DataGrid its columns
 * and then the table, and reads the cells back through the model of the grid's view. The table is
 * declared before the grid that is given its address, so it is destroyed after the grid.
 */
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridcolumn.h"

#include <QPixmap>
#include <QTableView>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::MemTable;
using namespace Qt::StringLiterals;

namespace {

// Each call paints a new pixmap, so two icons have different cache keys and the image test can
// tell them apart by key.
QIcon filled(Qt::GlobalColor colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

TEST(GridColumnKinds, AMoneyColumnWritesItsAmountsAndTheirSum)
{
    MemTable table(u"amounts"_s);
    table.replaceContent({{u"S"_s, MemFieldKind::Money}}, {{u"1234.5"_s}, {u"-2000"_s}, {QVariant()}});
    ui::DataGrid grid;
    grid.setColumns({ui::moneyColumn(u"S"_s, u"Сума"_s, 100)});
    grid.setTable(&table);

    const QAbstractItemModel &model = *grid.view()->model();
    EXPECT_EQ(model.index(0, 0).data().toString(), u"1 234.50"_s);
    EXPECT_EQ(model.index(1, 0).data().toString(), u"-2 000.00"_s);
    EXPECT_EQ(model.index(2, 0).data().toString(), QString());
    // 1234.5 - 2000 = -765.50: the row without a value adds nothing and does not spoil the sum.
    EXPECT_EQ(grid.footerText(u"S"), u"-765.50"_s);
}

TEST(GridColumnKinds, AnEmptyValueShowsTheColumnsNullText)
{
    MemTable table(u"amounts"_s);
    table.replaceContent({{u"S"_s, MemFieldKind::Money}}, {{u"12.5"_s}, {QVariant()}});
    ui::DataGrid grid;
    // The format has a part for positive and one for negative amounts, so 12.5 reads 12.50. The
    // null text is shown as given, without passing through the format: "0" and not "0.00".
    grid.setColumns({{.field = u"S"_s, .format = u"#0.00;-#0.00"_s, .nullText = u"0"_s}});
    grid.setTable(&table);

    const QAbstractItemModel &model = *grid.view()->model();
    EXPECT_EQ(model.index(0, 0).data().toString(), u"12.50"_s);
    EXPECT_EQ(model.index(1, 0).data().toString(), u"0"_s);
}

TEST(GridColumnKinds, AnImageColumnShowsThePictureOfEachValue)
{
    const QList<QIcon> images = {filled(Qt::green), filled(Qt::red)};
    struct Case {
        const char *name;
        QVariant value;
        int picture; // -1: none
    };
    const Case cases[] = {
        {"a stored row shows nothing", qint64(0), -1},
        {"a removed row its picture", qint64(3), 1},
        {"an empty value the first picture", QVariant(), 0},
    };
    MemTable table(u"statuses"_s);
    std::vector<std::vector<QVariant>> rows;
    for (const Case &c : cases)
        rows.push_back({c.value});
    table.replaceContent({{u"OP"_s, MemFieldKind::Integer}}, rows);
    ui::DataGrid grid;
    grid.setColumns({ui::imageColumn(u"OP"_s, images, [](const QVariant &value) {
        // Null is tested first because toInt() of a null value is 0, which would fall through to
        // -1 like a stored row. So null gives picture 0, 3 gives picture 1 and 0 gives none.
        return value.isNull() ? 0 : value.toInt() == 3 ? 1 : -1;
    })});
    grid.setTable(&table);

    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case &c = cases[row];
        SCOPED_TRACE(c.name);
        // The picture travels in the decoration role, and a value with no picture must give a null
        // variant there, not an empty icon.
        const QVariant shown = grid.view()->model()->index(row, 0).data(Qt::DecorationRole);
        if (c.picture < 0)
            EXPECT_TRUE(shown.isNull());
        else
            EXPECT_EQ(shown.value<QIcon>().cacheKey(), images[c.picture].cacheKey());
    }
}
