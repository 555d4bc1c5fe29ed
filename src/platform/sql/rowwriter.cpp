#include "platform/sql/rowwriter.h"

#include "platform/dbf/dbftable.h"
#include "platform/dbf/record.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query_p.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/tablechange.h"

#include <sqlite3.h>

#include <algorithm>

namespace sql {

namespace {

Query &withText(Query &query, const QString &text)
{
    query.setSql(text);
    return query;
}

} // namespace

RowWriter::RowWriter(const TableChange &change, const data::MemTable &rows, const RowFields &fields,
                     const QString &name)
    : m_change(change),
      m_values(&change.connection(), name),
      m_binder(withText(m_values, QStringLiteral("SELECT ") + parameterList(fields)), rows, fields)
{
    for (const RowField &field : fields)
        m_columns.push_back(change.columnIndex(field.name));
}

// Runs `write` on the held table; a failure puts back the change, as the
// dbf module's rollback of a failed statement does.
template <typename Write>
void RowWriter::written(const Write &write) const
{
    dbf::DbfTable &table = m_change.table();
    try {
        write(table);
    } catch (const qz::Error &e) {
        try {
            table.rollback();
        } catch (const qz::Error &) {
            // The failed write is the error to report.
        }
        throw SqlError(e.message());
    }
}

qint64 RowWriter::append(int row) const
{
    m_binder.bind(row);
    qint64 rowid = 0;
    written([&](dbf::DbfTable &table) {
        dbf::RecordBuffer record = table.blankRecord();
        QueryInternals::forEachStatementRow(m_values, [&](sqlite3_stmt *values) {
            // The fields the insert does not name it writes as NULL.
            for (int i = 0; i < int(table.header().fields.size()); ++i)
                record.setBlank(i);
            for (size_t i = 0; i < m_columns.size(); ++i)
                storeValue(record, m_columns[i], sqlite3_column_value(values, int(i)));
        });
        rowid = table.append(record) + 1;
    });
    return rowid;
}

void RowWriter::update(qint64 rowid, int row) const
{
    m_binder.bind(row);
    written([&](dbf::DbfTable &table) {
        dbf::RecordBuffer record = table.blankRecord();
        QueryInternals::forEachStatementRow(m_values, [&](sqlite3_stmt *values) {
            for (size_t i = 0; i < m_columns.size(); ++i)
                storeValue(record, m_columns[i], sqlite3_column_value(values, int(i)));
        });
        // A number past either end is refused as the first one past the end.
        table.update(int(std::clamp<qint64>(rowid - 1, -1, table.recordCount())), record);
    });
}

} // namespace sql
