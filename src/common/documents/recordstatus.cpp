/*
 * Keeps the status of working table rows in a numeric field the caller names, and marks or unmarks
 * rows through it. Changes go through setStatus, which moves the table's current row; markAll and
 * clearMarks therefore end by returning to the first row. Reads go through statusAt, which leaves
 * the current row alone.
 */
#include "common/documents/recordstatus.h"

#include "common/formbuttonicons.h"
#include "platform/data/memtable.h"

#include <QVariant>

namespace documents {

namespace {

void goFirst(data::MemTable &table)
{
    if (table.rowCount() > 0)
        table.first();
}

} // namespace

int statusImage(int status)
{
    switch (status) {
    case op::Deleted:
        return int(common::FormPicture::Removed);
    case op::Marked:
        return int(common::FormPicture::Select);
    default:
        return -1;
    }
}

int statusAt(const data::MemTable &table, int row, QStringView statusField)
{
    // A null converts to 0, which is op::Stored, so a row never given a status can be marked.
    return int(table.value(row, statusField).toLongLong());
}

std::vector<int> markedRows(const data::MemTable &table, QStringView statusField)
{
    std::vector<int> marked;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (statusAt(table, row, statusField) == op::Marked)
            marked.push_back(row);
    }
    return marked;
}

void setStatus(data::MemTable &table, int row, QStringView statusField, int status)
{
    // Editing works on the current row, so the row is made current first and stays so afterwards;
    // a caller that needs its old position must restore it.
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(statusField, qint64(status));
    table.post();
}

int toggleMark(data::MemTable &table, QStringView statusField)
{
    const int row = table.currentRow();
    if (!table.isActive() || row < 0 || table.isEof())
        return 0;
    switch (statusAt(table, row, statusField)) {
    case op::Stored:
        setStatus(table, row, statusField, op::Marked);
        return 1;
    case op::Marked:
        setStatus(table, row, statusField, op::Stored);
        return -1;
    // Changed, new and deleted rows keep their status, since a mark would overwrite it.
    default:
        return 0;
    }
}

int markAll(data::MemTable &table, QStringView statusField)
{
    if (!table.isActive())
        return 0;
    int marked = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        // The status is read before the change, so rows marked earlier count along with those
        // marked now: statuses 0, 4 and 3 give 2.
        const int status = statusAt(table, row, statusField);
        if (status == op::Stored)
            setStatus(table, row, statusField, op::Marked);
        if (status == op::Stored || status == op::Marked)
            ++marked;
    }
    goFirst(table);
    return marked;
}

void clearMarks(data::MemTable &table, QStringView statusField)
{
    if (!table.isActive())
        return;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (statusAt(table, row, statusField) == op::Marked)
            setStatus(table, row, statusField, op::Stored);
    }
    goFirst(table);
}

} // namespace documents
