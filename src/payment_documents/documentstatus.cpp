/*
 * Builds the read-only image column that shows a row's `OP` as one of the documents' status
 * pictures.
 */
#include "payment_documents/documentstatus.h"

#include "platform/data/memtable.h"

namespace payment_documents {

ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages)
{
    ui::GridColumn column{.kind = ui::GridColumn::Kind::Image,
                          .field = QStringLiteral("OP"),
                          .caption = QStringLiteral("*"),
                          .width = 20,
                          .readOnly = true};
    column.images = formButtonImages;
    // Reads `OP` from the row being drawn, so a changed status needs no update of the column; a
    // null `OP` counts as 0.
    column.image = [](const data::MemTable &table, int row) {
        return documents::statusImage(table.value(row, QStringLiteral("OP")).toInt());
    };
    return column;
}

} // namespace payment_documents
