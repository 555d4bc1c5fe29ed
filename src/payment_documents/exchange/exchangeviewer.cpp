#include "payment_documents/exchange/exchangeviewer.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "platform/data/memtable.h"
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

bool hasTheKindsLayout(ExchangeKind kind, const sql::Query &query)
{
    const std::vector<ExchangeField> &fields = ExchangeFields(kind);
    if (query.columnCount() != int(fields.size()))
        return false;
    for (const ExchangeField &field : fields) {
        if (query.columnIndex(field.def.name) < 0)
            return false;
    }
    return true;
}

// The status of the working row as it was: an empty one stays empty.
void restoreStatus(data::MemTable &table, int row, const QVariant &status)
{
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(u"OP", status);
    table.post();
}

} // namespace

ExchangeOpenError::ExchangeOpenError()
    : qz::Error(QStringLiteral("Неможливо загрузити файл\r помилкова структура або відсутній драйвер"))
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
        if (!hasTheKindsLayout(kind, query)) {
            table.close();
            throw ExchangeOpenError();
        }
    } catch (const qz::Error &) {
        table.close();
        throw ExchangeOpenError();
    }
}

bool CanDeleteExchangeRecord(ExchangeKind kind, const QString &path, const data::MemTable &table, int row)
{
    const QVariant op = table.value(row, u"OP");
    if (op.isNull() || op.toLongLong() == documents::op::Stored)
        return true;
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
        return query.value(0).toLongLong() > 0;
    } catch (const qz::Error &) {
        return false;
    }
}

void DeleteExchangeRecord(ExchangeKind kind, const QString &path, data::MemTable &table, int row)
{
    const QVariant former = table.value(row, u"OP");
    documents::setStatus(table, row, u"OP", documents::op::Deleted);
    try {
        const QFileInfo file(path);
        sql::Connection connection(file.absolutePath());
        connection.open();
        const int removed = documents::deleteStoredRows(connection, sql::quoteTableName(file.fileName()),
                                                        QStringLiteral("OP"), keyCondition(kind),
                                                        [&](sql::Query &query) { bindKey(kind, query, table, row); });
        if (removed == 0)
            throw qz::Error(QStringLiteral("У файлі %1 немає цього запису").arg(file.fileName()));
    } catch (const qz::Error &) {
        restoreStatus(table, row, former);
        throw;
    }
}

} // namespace payment_documents
