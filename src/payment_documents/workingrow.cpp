/*
 * Saves one row of a working table and its stored counterpart as a unit: the row is filled and
 * posted, then written, and an exception on the way takes the working table back to its earlier
 * state.
 */
#include "payment_documents/workingrow.h"

#include "payment_documents/documentstatus.h"

#include "platform/data/memtable.h"
#include "platform/ui/messageservice.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <vector>

namespace payment_documents {

namespace {

// Values in field order; restoreRow() matches them by the same index.
std::vector<QVariant> rowValues(const data::MemTable &table)
{
    std::vector<QVariant> values;
    for (int i = 0; i < table.fieldCount(); ++i)
        values.push_back(table.value(table.currentRow(), i));
    return values;
}

void restoreRow(data::MemTable &table, const std::vector<QVariant> &values)
{
    // Drops an edit still pending; after a failed write there is none, as the row is already
    // posted.
    table.cancel();
    table.edit();
    for (int i = 0; i < table.fieldCount(); ++i)
        table.setFieldValue(table.field(i).name, values[i]);
    table.post();
}

void removeRow(data::MemTable &table, qint64 recId)
{
    // Searched by record id, since the current row may have moved since the append.
    table.cancel();
    for (int i = 0; i < table.rowCount(); ++i) {
        if (table.recId(i) == recId) {
            table.setCurrentRow(i);
            table.deleteCurrent();
            return;
        }
    }
}

} // namespace

bool WriteWorkingRow(data::MemTable &table, bool isNew, const std::function<void()> &fill,
                     const std::function<void()> &write)
{
    if (!table.isActive())
        table.open();
    std::vector<QVariant> before;
    qint64 appended = -1;
    try {
        if (isNew) {
            table.append();
            appended = table.recId();
            table.setFieldValue(u"OP", op::New);
        } else {
            before = rowValues(table);
            table.edit();
            table.setFieldValue(u"OP", op::Changed);
        }
        fill();
        table.post();
        write();
        return true;
    } catch (const std::exception &e) {
        // With neither an appended row nor saved values, there is only a pending edit to drop.
        if (appended >= 0)
            removeRow(table, appended);
        else if (!before.empty())
            restoreRow(table, before);
        else
            table.cancel();
        ui::messages().error(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace payment_documents
