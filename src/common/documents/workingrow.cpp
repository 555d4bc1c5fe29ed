/*
 * Takes an editor's row from its checks to the stored record. saveWorkingRow first tests the typed
 * texts and runs the caller's check, if asked inside a table change, and ends with a box when
 * either refuses. What passes goes to WriteWorkingRow, which posts the row in the working table
 * first and stores it second, so that a failed store can still be undone in memory. The table
 * change is committed after the store succeeds.
 */
#include "common/documents/workingrow.h"

#include "common/documents/recordstatus.h"

#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/messageservice.h"

#include <QVariant>

#include <algorithm>

#include <exception>
#include <optional>
#include <vector>

namespace documents {

namespace {

std::vector<QVariant> rowValues(const data::MemTable &table)
{
    std::vector<QVariant> values;
    for (int i = 0; i < table.fieldCount(); ++i)
        values.push_back(table.value(table.currentRow(), i));
    return values;
}

// The failure may come before or after the post, so a pending edit is cancelled first and the old
// values then go in through a fresh edit. Values are matched by field position, so they must come
// from rowValues of the same table, and the edited row must still be current.
void restoreRow(data::MemTable &table, const std::vector<QVariant> &values)
{
    table.cancel();
    table.edit();
    for (int i = 0; i < table.fieldCount(); ++i)
        table.setFieldValue(table.field(i).name, values[i]);
    table.post();
}

// Finds the row by its record id, not by its position. When the cancel has already dropped an
// unposted row, the loop finds nothing and no other row is deleted.
void removeRow(data::MemTable &table, qint64 recId)
{
    table.cancel();
    for (int i = 0; i < table.rowCount(); ++i) {
        if (table.recId(i) == recId) {
            table.setCurrentRow(i);
            table.deleteCurrent();
            return;
        }
    }
}

// Throws the refusal of the first typed text the document's table or its
// exchange files cannot store unchanged.
void checkTypedTexts(const WorkingRowSave &save)
{
    const data::MemTable &table = save.table;
    std::optional<qz::CodePage> tablePage; // asked for only when a text is checked
    for (const TypedText &typed : save.texts) {
        // With no current row, or a field the table lacks, the text counts as entered now and is
        // checked.
        const bool held = !save.isNew && table.currentRow() >= 0 && table.fieldIndex(typed.field) >= 0
            && table.fieldValue(typed.field).toString() == typed.text;
        if (held)
            continue; // the row's own text, not entered now
        if (!tablePage)
            tablePage = save.connection->codePage(save.file);
        for (const qz::CodePage page : {*tablePage, qz::CodePage::Cp1251})
            qz::checkEnteredText(page, typed.caption, typed.text, typed.lineBreaks);
    }
}

// One more than the largest running number of the table's rows.
qint64 nextRunningNumber(const data::MemTable &table, const QString &field)
{
    // An empty or closed table gives 1; numbers 3, 7 and 5 give 8.
    qint64 largest = 0;
    if (table.isActive()) {
        for (int row = 0; row < table.rowCount(); ++row)
            largest = std::max(largest, table.value(row, field).toLongLong());
    }
    return largest + 1;
}

} // namespace

bool WriteWorkingRow(data::MemTable &table, const QString &statusField, bool isNew, const std::function<void()> &fill,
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
            if (!statusField.isEmpty())
                table.setFieldValue(statusField, op::New);
        } else {
            before = rowValues(table);
            table.edit();
            if (!statusField.isEmpty())
                table.setFieldValue(statusField, op::Changed);
        }
        fill();
        table.post();
        write();
        return true;
    } catch (const std::exception &e) {
        // An id means the append went through, and kept values mean an edited row; with neither,
        // the failure came before there was anything to restore.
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

bool saveWorkingRow(const WorkingRowSave &save)
{
    try {
        checkTypedTexts(save);
    } catch (const std::exception &e) {
        ui::messages().error(QString::fromUtf8(e.what()));
        return false;
    }
    // Declared outside the try block so that the change opened for the check lives on until the
    // write lambda commits it.
    std::optional<sql::TableChange> change;
    QString refusal;
    try {
        if (save.checkReadsFile)
            change.emplace(*save.connection, save.file);
        refusal = save.check();
    } catch (const std::exception &e) {
        change.reset();
        if (save.unreadable.isEmpty())
            ui::messages().error(QString::fromUtf8(e.what()));
        else
            ui::messages().message(save.unreadable);
        return false;
    }
    if (!refusal.isEmpty()) {
        change.reset();
        ui::messages().error(refusal);
        return false;
    }
    const auto write = [&] {
        try {
            save.write();
            if (change)
                change->commit();
        } catch (...) {
            change.reset(); // the lock is let go before the failure is shown
            throw;
        }
    };
    if (!save.isNew || save.numberField.isEmpty())
        return WriteWorkingRow(save.table, save.statusField, save.isNew, save.fill, write);
    const qint64 number = nextRunningNumber(save.table, save.numberField);
    return WriteWorkingRow(
        save.table, save.statusField, true,
        [&save, number] {
            // Set after the caller's fill, so it replaces whatever that put in the field. The
            // number was taken before the append, so the new row is not counted in it.
            save.fill();
            save.table.setFieldValue(save.numberField, number);
        },
        write);
}

} // namespace documents
