/*
 * Reads an exchange file into a memory table and marks its records deleted in place.
 * OpenExchangeFile loads the file, then compares the result with the layout of its kind.
 * CanDeleteExchangeRecord and DeleteExchangeRecord find a row's records in the file by a key,
 * whose condition and values both come from the field list of keyFields. Each operation opens its
 * own connection on the folder of the file and uses the file name as the table name; only the
 * deletion opens it for writing.
 */
#include "payment_documents/exchange/exchangeviewer.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QFileInfo>
#include <QStringList>

namespace payment_documents {

namespace {

QStringList keyFields(ExchangeKind kind)
{
    if (kind == ExchangeKind::Instructions)
        return {QStringLiteral("ND")};
    return {QStringLiteral("NP"), QStringLiteral("RRAX"), QStringLiteral("DATER")};
}

// `IS` so that a blank key field (read as null) matches too.
QString keyCondition(ExchangeKind kind)
{
    // Obligations get NP IS :NP AND RRAX IS :RRAX AND DATER IS :DATER, instructions just ND IS
    // :ND. A single arg call replaces both %1, so each parameter carries the name of its field,
    // which is the name bindKey sets.
    QStringList terms;
    for (const QString &field : keyFields(kind))
        terms << QStringLiteral("%1 IS :%1").arg(field);
    return terms.join(QStringLiteral(" AND "));
}

void bindKey(ExchangeKind kind, sql::Query &query, const data::MemTable &table, int row)
{
    for (const QString &field : keyFields(kind))
        query.setParameter(field, table.value(row, field));
}

// What a field of the layout holds, as the refusal of another kind names it.
QString kindText(const dbf::FieldDef &field)
{
    // For N the decimals decide: a field with 2 is called an amount, one with 0 an integer. Types
    // other than D and N are described as text.
    switch (field.type) {
    case 'D':
        return QStringLiteral("дата (D)");
    case 'N':
        return field.decimals > 0 ? QStringLiteral("сума (N з десятковими)") : QStringLiteral("ціле число (N)");
    default:
        return QStringLiteral("текст (C)");
    }
}

// Why the loaded table is not a file of the kind: the first field of the
// layout it lacks or holds values of another kind in; empty when it is one.
QString layoutFault(ExchangeKind kind, const data::MemTable &table, const QString &fileName)
{
    for (const ExchangeField &field : ExchangeFields(kind)) {
        const int index = table.fieldIndex(field.def.name);
        if (index < 0)
            return QStringLiteral("У файлі %1 немає поля %2").arg(fileName, field.def.name);
        if (table.field(index).kind != sql::memFieldOf(field.def).kind) {
            return QStringLiteral("У файлі %1 поле %2 має бути типу %3")
                .arg(fileName, field.def.name, kindText(field.def));
        }
    }
    return QString();
}

// The status of the working row as it was: an empty one stays empty.
void restoreStatus(data::MemTable &table, int row, const QVariant &status)
{
    // edit and post work on the current row, so the row is made current first and stays so
    // afterwards. Passing the QVariant on unconverted keeps a null status null, where a conversion
    // to a number would give 0.
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(u"OP", status);
    table.post();
}

} // namespace

ExchangeOpenError::ExchangeOpenError(const QString &reason)
    : qz::Error(QStringLiteral("Неможливо загрузити файл\r помилкова структура або відсутній драйвер\r") + reason)
{
}

void OpenExchangeFile(ExchangeKind kind, const QString &path, data::MemTable &table)
{
    const QFileInfo file(path);
    table.close();
    try {
        sql::Connection connection(file.absolutePath(), sql::Connection::Access::ReadOnly);
        connection.open();
        sql::Query query(&connection);
        query.setSql(QStringLiteral("SELECT * FROM ") + sql::quoteTableName(file.fileName()));
        sql::loadMemTable(query, table);
        // Stands inside the try so that a value the check rejects is reported as an
        // ExchangeOpenError, like a failed load.
        dbf::checkValuesReadable(dbf::DbfTable(path));
    } catch (const qz::Error &e) {
        table.close();
        throw ExchangeOpenError(e.message());
    }
    // Checked after the try block because ExchangeOpenError is itself a qz::Error: thrown inside,
    // it would be caught there and wrapped again, with its opening text doubled.
    const QString fault = layoutFault(kind, table, file.fileName());
    if (!fault.isEmpty()) {
        table.close();
        throw ExchangeOpenError(fault);
    }
}

bool CanDeleteExchangeRecord(ExchangeKind kind, const QString &path, const data::MemTable &table, int row)
{
    const QVariant op = table.value(row, u"OP");
    if (op.isNull() || op.toLongLong() == documents::op::Stored)
        return true;
    // Other statuses are decided from the row alone; the file is opened just for a row that
    // already has status 3.
    if (op.toLongLong() != documents::op::Deleted)
        return false;
    try {
        const QFileInfo file(path);
        sql::Connection connection(file.absolutePath(), sql::Connection::Access::ReadOnly);
        connection.open();
        sql::Query query(&connection);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                         .arg(sql::quoteTableName(file.fileName()), keyCondition(kind)));
        bindKey(kind, query, table, row);
        query.open();
        // COUNT yields one row even when nothing matches, so the value can be read without testing
        // for an empty result.
        return query.value(0).toLongLong() > 0;
    } catch (const qz::Error &) {
        return false;
    }
}

void DeleteExchangeRecord(ExchangeKind kind, const QString &path, data::MemTable &table, int row)
{
    // Has to be read before the status changes, since the catch block writes it back. OP is not a
    // key field, so marking the row first does not alter the key bound later.
    const QVariant former = table.value(row, u"OP");
    documents::setStatus(table, row, u"OP", documents::op::Deleted);
    try {
        const QFileInfo file(path);
        sql::Connection connection(file.absolutePath());
        connection.open();
        const documents::RowDeleter deleter{
            .file = file.fileName(),
            .key = keyCondition(kind),
            .statusField = QStringLiteral("OP"),
            .removedStatus = documents::op::Deleted,
            .bindKey = [&](sql::Query &query) { bindKey(kind, query, table, row); },
        };
        const int removed = deleter.deleteRows(connection);
        // Thrown inside the try so that a key without records leaves by the same path as a failed
        // write: the status is restored and the error passed on.
        if (removed == 0)
            throw qz::Error(QStringLiteral("У файлі %1 немає цього запису").arg(file.fileName()));
    } catch (const qz::Error &) {
        restoreStatus(table, row, former);
        throw;
    }
}

} // namespace payment_documents
