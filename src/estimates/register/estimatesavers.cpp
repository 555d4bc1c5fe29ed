/*
 * Writes the current row of dm.dxMemZvdb_gg through to a year table as an insert, an update or a
 * removal mark. For the first two, one field list yields both the SQL text and the bound values,
 * so columns and parameters stay in step. Their text names a fixed table, which is replaced by the
 * year table before anything is bound. When such a write fails, the working row is taken out or
 * refilled from the file and the error goes on to the caller. A removal changes the file first and
 * the working row after it.
 */
#include "estimates/register/estimatesavers.h"

#include "estimates/register/estimaterow.h"

#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QStringList>

namespace estimates {

namespace {

// The table line every statement of the register is written with.
const QString kPlaceholder = QStringLiteral("Zvdb_gg.dbf");

// Written as 0 whatever the row holds.
const char *const kZeroAmounts[] = {"S100", "S200", "S204"};

// The fields of the estimate row an insert writes, in file order. The
// amounts after the key are shared with the update.
sql::RowFields amountFields()
{
    sql::RowFields fields;
    for (const char *name : {"SUTVG", "SUTVSG", "SUTVS", "S100", "S101", "S102", "S103", "S104", "SUTVD", "S200",
                             "S201", "S202", "S203", "S204", "S205", "SUTVI", "SUTVR"})
        fields.push_back(sql::RowField::amount(QString::fromLatin1(name)));
    // Adds SUTV1 to SUTV12, which makes 17 + 12 = 29 amounts in all.
    for (int month = 1; month <= 12; ++month)
        fields.push_back(sql::RowField::amount(QStringLiteral("SUTV%1").arg(month)));
    return fields;
}

sql::RowFields codeFields(bool blankVtrv)
{
    sql::RowField vtrv = sql::RowField::integer(u"VTRV");
    // For an insert a blank VTRV gets an empty substitute and so stays null; an update keeps the
    // default that RowField::integer sets.
    if (blankVtrv)
        vtrv.ifNull = QVariant();
    sql::RowFields fields = {sql::RowField::integer(u"SRK"), sql::RowField::integer(u"KPOL"),
                             sql::RowField::integer(u"UTRV"), vtrv};
    for (const char *name : {"KPK", "KFK", "KEKV", "SK"})
        fields.push_back(sql::RowField::integer(QString::fromLatin1(name)));
    return fields;
}

sql::RowFields insertFields()
{
    sql::RowFields fields = {sql::RowField::text(u"BUDGET"), sql::RowField::integer(u"SRK"),
                             sql::RowField::integer(u"KVK")};
    sql::RowFields codes = codeFields(true);
    // Skips the first code, SRK, which already stands before KVK; a column may be listed only once
    // in the INSERT. The result runs BUDGET, SRK, KVK, KPOL, UTRV and so on.
    fields.insert(fields.end(), codes.begin() + 1, codes.end());
    const sql::RowFields amounts = amountFields();
    fields.insert(fields.end(), amounts.begin(), amounts.end());
    return fields;
}

// BUDGET and KVK are left out, so an update cannot alter the budget or the removal mark of the
// stored row.
sql::RowFields updateFields()
{
    sql::RowFields fields = codeFields(false);
    const sql::RowFields amounts = amountFields();
    fields.insert(fields.end(), amounts.begin(), amounts.end());
    return fields;
}

// Binds the row's fields, the zero amounts as 0.
void bindRow(sql::Query &query, const data::MemTable &table, int row, const sql::RowFields &fields)
{
    // Fields are split in two: those in kZeroAmounts are bound to a zero amount at once, the
    // others are gathered and bound from the row together. An S204 of 150 in the row is thus
    // stored as 0.
    sql::RowFields fromRow;
    for (const sql::RowField &field : fields) {
        bool zero = false;
        for (const char *name : kZeroAmounts)
            zero = zero || field.name == QLatin1String(name);
        if (zero)
            sql::bind(query, field, QVariant::fromValue(data::Money()));
        else
            fromRow.push_back(field);
    }
    sql::bind(query, table, row, fromRow);
}

// Looks for the row by its id, since its index may have shifted. The pending edit is dropped
// first, and the loop ends with the deletion because the row count has changed. If no row has the
// id, nothing more happens.
void removeWorkingRow(data::MemTable &table, qint64 recId)
{
    table.cancel();
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.recId(row) == recId) {
            table.setCurrentRow(row);
            table.deleteCurrent();
            return;
        }
    }
}

void setRecordNumber(data::MemTable &table, qint64 recordNumber)
{
    // A working table without the field is left as it is.
    if (table.fieldIndex(kRecordNumberField) < 0)
        return;
    table.edit();
    table.setFieldValue(kRecordNumberField, recordNumber);
    table.post();
}

// Gives the working row the values its stored row holds, as far as the file
// can still be read.
void takeBackStoredRow(common::Tdm &dm, const QString &yearTable, qint64 recordNumber)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    table.cancel();
    try {
        sql::Query stored(&dm.ADOConnection2);
        stored.setSql(QStringLiteral("SELECT * FROM %1 WHERE rowid = :RecNo").arg(sql::quoteTableName(yearTable)));
        stored.setParameter(u"RecNo", recordNumber);
        stored.open();
        // The record is gone from the file, so there is nothing to take back and the row stays as
        // cancel left it.
        if (stored.isEmpty())
            return;
        table.edit();
        for (int column = 0; column < stored.columnCount(); ++column) {
            const QString name = stored.columnName(column);
            // Columns that the working table does not have are passed over.
            if (table.fieldIndex(name) >= 0)
                table.setFieldValue(name, stored.value(column));
        }
        table.post();
    } catch (const std::exception &) {
        // The error is swallowed on purpose: this runs while the failure of the update is being
        // handled, and a second exception would take its place.
        table.cancel();
    }
}

} // namespace

void insertEstimateRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    // Kept by id before anything can fail, so that the catch block removes this very row.
    const qint64 appended = table.recId();
    try {
        const sql::RowFields fields = insertFields();
        sql::Query insert(&dm.ADOConnection2, QStringLiteral("qrInR_Zvdb"));
        insert.setSql(QStringLiteral("INSERT INTO\n\"%1\"\n(%2)\nVALUES (%3)")
                          .arg(kPlaceholder, sql::columnList(fields), sql::parameterList(fields)));
        // Must follow setSql, as it changes the line of the text that names the table.
        common::setYearTableLine(insert, kPlaceholder, yearTable);
        bindRow(insert, table, table.currentRow(), fields);
        insert.execute();
    } catch (...) {
        removeWorkingRow(table, appended);
        throw;
    }
    // last_insert_rowid belongs to the connection, so it is asked on the same one and before any
    // other insert. It stands outside the try block because the row is stored by now, and a
    // failure here must not remove it from the working table.
    sql::Query stored(&dm.ADOConnection2);
    stored.setSql(QStringLiteral("SELECT last_insert_rowid()"));
    stored.open();
    setRecordNumber(table, stored.value(0).toLongLong());
    ui::messages().message(QStringLiteral("Запис внесено в базу кошторисів !"));
}

// The condition uses the key from before the edit, while SET takes the key fields from the row. If
// KEKV goes from 2210 to 2240, the record is found by 2210 and then holds 2240.
void updateEstimateRow(common::Tdm &dm, const QString &yearTable, const EstimateKey &oldKey, qint64 recordNumber)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    try {
        const sql::RowFields fields = updateFields();
        sql::Query update(&dm.ADOConnection2, QStringLiteral("qrUpR_Zvdb"));
        update.setSql(QStringLiteral("UPDATE\n\"%1\"\nSET %2\nwhere %3")
                          .arg(kPlaceholder, sql::assignmentList(fields), storedRowCondition()));
        common::setYearTableLine(update, kPlaceholder, yearTable);
        bindRow(update, table, table.currentRow(), fields);
        bindStoredRow(update, oldKey, recordNumber);
        // No row changed means that the record is gone or holds another key. Throwing inside the
        // try block sends this case through the same taking back as a failed statement.
        if (update.execute() == 0)
            throw qz::Error(QStringLiteral("У файлі %1 немає запису %2").arg(yearTable, oldKey.text()));
    } catch (...) {
        takeBackStoredRow(dm, yearTable, recordNumber);
        throw;
    }
}

// Returns true only when the row was marked as removed. No open table, no current row, a row
// removed already or a refusal by the user gives false and changes nothing; a record not found in
// the file throws.
bool deleteEstimateRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    if (!table.isActive() || table.currentRow() < 0)
        return false;
    const int row = table.currentRow();
    if (isRemovedRow(table, row))
        return false;
    if (!ui::messages().question(QStringLiteral("Ви бажаєте вилучити запис\r з бази кошторису та плану асигнувань ?")))
        return false;

    // The key and the record number are read into locals because the deleter binds them by
    // reference, so they must live until deleteRows returns.
    const EstimateKey key = keyOfRow(table, row);
    const qint64 recordNumber = table.value(row, kRecordNumberField).toLongLong();
    const documents::RowDeleter deleter{
        .table = sql::quoteTableName(yearTable),
        .key = storedRowCondition(),
        .statusField = QStringLiteral("Kvk"),
        .removedStatus = 0,
        .storedStatus = table.value(row, u"KVK"),
        .markingCondition = QStringLiteral("kvk <>0"),
        .bindKey = [&](sql::Query &query) { bindStoredRow(query, key, recordNumber); },
    };
    if (deleter.deleteRows(dm.ADOConnection2) == 0)
        throw qz::Error(QStringLiteral("У файлі %1 немає запису %2").arg(yearTable, key.text()));
    // Reached only after the file has been changed, so a failure above leaves the working row as
    // it was. KVK 0 is what isRemovedRow looks for, and it keeps the row from being removed twice.
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(u"KVK", 0);
    table.post();
    return true;
}

} // namespace estimates
