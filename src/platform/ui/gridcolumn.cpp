#include "platform/ui/gridcolumn.h"

#include "platform/data/memtable.h"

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

GridColumn hiddenColumn(GridColumn column)
{
    column.visible = false;
    return column;
}

} // namespace ui
