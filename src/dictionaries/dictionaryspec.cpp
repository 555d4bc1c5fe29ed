/*
 * Builds pieces that descriptions share: the column marking deleted rows, popup items without
 * action, and the text for a missing file.
 */
#include "dictionaries/dictionaryspec.h"

#include "platform/data/memtable.h"

namespace dictionaries {

ui::GridColumn deletionImageColumn(const QString &tagField, const QList<QIcon> &images)
{
    ui::GridColumn column{.kind = ui::GridColumn::Kind::Image,
                          .field = tagField,
                          .caption = QStringLiteral("*"),
                          .width = 20,
                          .readOnly = true};
    column.images = images;
    // The Tag is read from the table on each call: 3 gives image 2, while 0, 50 or null give -1.
    // The field name is captured by value because the column outlives this call.
    column.image = [tagField](const data::MemTable &table, int row) {
        return table.value(row, tagField).toInt() == rowtag::Deleted ? 2 : -1;
    };
    return column;
}

void giveInertEditItems(DictionarySpec &spec)
{
    spec.popupItems = {{RowAction::Add, RowAction::Change}};
    spec.popupActs = false;
}

QString missingNdiFileText(const QString &fileName)
{
    return QStringLiteral("Файл ") + fileName
        + QStringLiteral(" не знайдено!\nПеревірте його існування в папці ...\\NDI");
}

} // namespace dictionaries
