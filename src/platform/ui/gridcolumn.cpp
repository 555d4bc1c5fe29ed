/*
 * Builds ready-made columns and footer summaries for a grid. The picture and year-table texts come
 * from closures that hold their own copies of the settings, so they keep working after the builder
 * has returned.
 */
#include "platform/ui/gridcolumn.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"

namespace ui {

GridColumn imageColumn(const QString &field, const QList<QIcon> &images,
                       std::function<int(const QVariant &value)> pictureOf)
{
    GridColumn column{
        .kind = GridColumn::Kind::Image, .field = field, .caption = QStringLiteral("*"), .width = 20, .readOnly = true};
    column.images = images;
    column.image = [field, pictureOf = std::move(pictureOf)](const data::MemTable &table, int row) {
        return pictureOf(table.value(row, field));
    };
    return column;
}

GridColumn moneyColumn(const QString &field, const QString &caption, int width, const QString &band)
{
    const QString format = QStringLiteral(",0.00;-,0.00");
    GridColumn column{.field = field, .caption = caption, .width = width, .format = format, .band = band};
    column.summary = {.kind = GridSummary::Kind::Sum, .format = format};
    return column;
}

std::function<QString(const QVariant &value)> yearTableAmount(const QString &sumK)
{
    // Both formats are parsed on the first call and shared by the later ones, so the lambda need
    // not capture them.
    static const data::NumberFormat whole = data::NumberFormat::parse(u",0;-,0");
    static const data::NumberFormat kopecks = data::NumberFormat::parse(u",0.00;-,0.00");
    const bool inKopecks = sumK == QStringLiteral("коп.");
    return [inKopecks](const QVariant &value) {
        // A value that does not convert is written as a default Money.
        const data::Money amount = value.canConvert<data::Money>() ? value.value<data::Money>() : data::Money();
        // With kopecks on, 12500 units leave 2500 over and take two decimals, while 20000 leave
        // nothing and print whole.
        return (inKopecks && amount.units() % 10000 != 0 ? kopecks : whole).apply(amount);
    };
}

GridSummary yearTableSum(const QString &sumK)
{
    return {.kind = GridSummary::Kind::Sum, .display = yearTableAmount(sumK)};
}

GridColumn hiddenColumn(GridColumn column)
{
    // The parameter is a copy, so a column the caller keeps stays as it was.
    column.visible = false;
    return column;
}

} // namespace ui
