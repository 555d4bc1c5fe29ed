/*
 * Keeps a transaction open on one DBF table from construction until commit or destruction, and
 * reads the table's records without running a statement. The table is looked up by key at each use
 * instead of being held by pointer, and use is refused once its transaction has ended. Row scans
 * lend the callback a view over the current record, which decodes a field only when asked.
 */
#include "platform/sql/tablechange.h"

#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/dbfvtab.h"
#include "platform/sql/sqlerror.h"

#include <QDir>

namespace sql {

QVariant TableRow::value(int column) const
{
    return fieldValue(m_record, m_header.fields.at(size_t(column)), column, m_page);
}

qint64 TableRow::integer(int column) const
{
    const dbf::Field &field = m_header.fields.at(size_t(column));
    if (field.type != 'N' && field.type != 'F')
        return value(column).toLongLong();
    const QByteArrayView raw = m_record.raw(column);
    const dbf::FieldNumber number =
        dbf::fieldNumberOf(std::string_view(raw.data(), size_t(raw.size())), field.decimals);
    switch (number.kind) {
    case dbf::FieldNumber::Kind::Whole:
        return number.whole;
    case dbf::FieldNumber::Kind::Fraction:
        // QVariant rounds a double where a cast would truncate, so 2.7 gives 3, the same as
        // value(column).toLongLong().
        return QVariant(number.fraction).toLongLong();
    case dbf::FieldNumber::Kind::Nothing:
        break;
    }
    return 0;
}

QString TableRow::text(int column) const
{
    if (m_header.fields.at(size_t(column)).type != 'C')
        return value(column).toString();
    return dbf::decode(m_page, trimmed(m_record.raw(column)));
}

TableChange::TableChange(Connection &connection, const QString &table)
    : m_connection(connection),
      m_table(table),
      m_key(registryKey(table))
{
    dbf::DbfTable &file = ConnectionInternals::attachedTable(connection, table);
    try {
        file.begin();
    } catch (const qz::Error &e) {
        throw SqlError(e.message());
    }
    // Set only once the transaction has begun; from here the destructor is responsible for putting
    // it back.
    m_open = true;
}

TableChange::~TableChange()
{
    if (!m_open)
        return;
    if (dbf::DbfTable *file = ConnectionInternals::findTableByKey(m_connection, m_key)) {
        // An exception leaving a destructor would terminate the program, so a failed rollback is
        // swallowed.
        try {
            file->rollback();
        } catch (const qz::Error &) {
            // Nothing to report to: the change was abandoned by an error of its own.
        }
    }
}

dbf::DbfTable &TableChange::table() const
{
    dbf::DbfTable *file = ConnectionInternals::findTableByKey(m_connection, m_key);
    // A failed statement may already have ended the transaction. Without this test, later writes
    // would go to the table outside the change.
    if (!file || !file->inTransaction())
        throw SqlError(QStringLiteral("Зміну файлу %1 перервано помилкою: нічого не записано").arg(m_table));
    return *file;
}

int TableChange::columnIndex(QStringView name) const
{
    const dbf::DbfTable &file = table();
    try {
        return file.fieldIndex(name);
    } catch (const qz::Error &e) {
        throw SqlError(e.message());
    }
}

void TableChange::forEachRow(const std::function<void(const TableRow &)> &row) const
{
    const dbf::DbfTable &file = table();
    const dbf::CodePage page = file.codePage();
    // Records follow one another in the scan's memory: the bytes of one a
    // few records ahead are asked for while this one is read, so that their
    // cache misses overlap. A prefetch past the end is a no-op.
    constexpr int kAhead = 4;
    const int length = file.header().recordLength;
    for (auto scan = file.scan(); scan.next();) {
        const dbf::RecordRef record = scan.record();
        // With records of 100 bytes this points 400 bytes on, and the loop asks for the bytes at
        // 400 and 464, one per 64-byte step.
        const char *ahead = record.raw().data() + kAhead * length;
        for (int at = 0; at < length; at += 64)
            __builtin_prefetch(ahead + at);
        // The scan counts records from 0 and rowids start at 1. Deleted records are skipped but
        // keep their numbers, so rowids may have gaps.
        if (!record.isDeleted())
            row(TableRow(record, file.header(), page, scan.index() + 1));
    }
}

void TableChange::commit()
{
    // Cleared first, so the destructor leaves the table alone however this ends; a failed commit
    // is therefore rolled back here, before the error is passed on.
    m_open = false;
    dbf::DbfTable &file = table();
    try {
        file.commit();
    } catch (const qz::Error &e) {
        try {
            file.rollback();
        } catch (const qz::Error &) {
            // The failed write is the error to report.
        }
        throw SqlError(e.message());
    }
}

} // namespace sql
