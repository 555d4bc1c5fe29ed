#include "payment_documents/documentstatus.h"

#include "platform/data/memtable.h"

namespace payment_documents {

int statusImage(int op)
{
    switch (op) {
    case op::Deleted:
        return 2;
    case op::Marked:
        return 3;
    default:
        return -1;
    }
}

namespace {

qint64 statusAt(const data::MemTable &table, int row)
{
    return table.value(row, u"OP").toLongLong();
}

void setStatus(data::MemTable &table, int row, int status)
{
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(u"OP", qint64(status));
    table.post();
}

void goFirst(data::MemTable &table)
{
    if (table.rowCount() > 0)
        table.first();
}

} // namespace

int toggleMark(data::MemTable &table)
{
    const int row = table.currentRow();
    if (!table.isActive() || row < 0 || table.isEof())
        return 0;
    switch (statusAt(table, row)) {
    case op::Stored:
        setStatus(table, row, op::Marked);
        return 1;
    case op::Marked:
        setStatus(table, row, op::Stored);
        return -1;
    default:
        return 0;
    }
}

int markAll(data::MemTable &table)
{
    if (!table.isActive())
        return 0;
    int marked = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        const qint64 status = statusAt(table, row);
        if (status == op::Stored)
            setStatus(table, row, op::Marked);
        if (status == op::Stored || status == op::Marked)
            ++marked;
    }
    goFirst(table);
    return marked;
}

void clearMarks(data::MemTable &table)
{
    if (!table.isActive())
        return;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (statusAt(table, row) == op::Marked)
            setStatus(table, row, op::Stored);
    }
    goFirst(table);
}

ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages)
{
    ui::GridColumn column{.kind = ui::GridColumn::Kind::Image,
                          .field = QStringLiteral("OP"),
                          .caption = QStringLiteral("*"),
                          .width = 20,
                          .readOnly = true};
    column.images = formButtonImages;
    column.image = [](const data::MemTable &table, int row) {
        return statusImage(table.value(row, QStringLiteral("OP")).toInt());
    };
    return column;
}

} // namespace payment_documents
