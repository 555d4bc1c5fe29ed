#include "platform/sql/rowwriter.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query_p.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/tablechange.h"

#include <QDate>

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
      m_binder(withText(m_values, QStringLiteral("SELECT ") + parameterList(fields)), rows, fields),
      m_written(fields.size())
{
    const dbf::DbfHeader &header = change.table().header();
    for (const RowField &field : fields) {
        const int column = change.columnIndex(field.name);
        m_columns.push_back(column);
        const char type = header.fields.at(size_t(column)).type;
        const bool number = type == 'N' || type == 'F';
        // A constant is bound as it is: left to SQLite.
        Direct direct = Direct::Never;
        if (field.fixed)
            direct = Direct::Never;
        else if (field.type == Query::ParameterType::Text && type == 'C')
            direct = Direct::Text;
        else if (field.type == Query::ParameterType::Integer && number)
            direct = Direct::Integer;
        else if (field.type == Query::ParameterType::Auto && number)
            direct = Direct::Amount;
        else if (field.type == Query::ParameterType::Date && type == 'D')
            direct = Direct::Date;
        m_direct.push_back(direct);
    }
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

// Stores the values of the row into the record's fields as the statement
// hands them to the dbf module.
void RowWriter::store(dbf::RecordBuffer &record, int row) const
{
    if (storedDirectly(record, row))
        return;
    m_binder.bind(row);
    QueryInternals::forEachStatementRow(m_values, [&](sqlite3_stmt *values) {
        for (size_t i = 0; i < m_columns.size(); ++i)
            storeValue(record, m_columns[i], sqlite3_column_value(values, int(i)));
    });
}

// Case for case the record call storeValue() makes for the value the binding
// gives SQLite (query.cpp): a null NULL, a text its UTF-8 (the same text back
// when it is valid UTF-16), an integer itself, an amount its exact decimal
// text, a date its ISO text ("" for an invalid one or a year past 0 to 9999).
// False, with nothing stored, when a value is of another kind.
bool RowWriter::storedDirectly(dbf::RecordBuffer &record, int row) const
{
    for (size_t i = 0; i < m_direct.size(); ++i) {
        if (m_direct[i] == Direct::Never)
            return false;
        QVariant &value = m_written[i];
        value = m_binder.value(row, i);
        if (!value.isValid() || value.isNull())
            continue;
        if (m_direct[i] == Direct::Text && !QStringView(value.toString()).isValidUtf16())
            return false;
        if (m_direct[i] == Direct::Amount && value.metaType() != QMetaType::fromType<data::Money>())
            return false;
    }
    for (size_t i = 0; i < m_direct.size(); ++i) {
        const QVariant &value = m_written[i];
        const int column = m_columns[i];
        if (!value.isValid() || value.isNull()) {
            record.setBlank(column);
            continue;
        }
        switch (m_direct[i]) {
        case Direct::Text:
            record.setText(column, value.toString());
            break;
        case Direct::Integer:
            record.setNumber(column, qint64(value.toLongLong()));
            break;
        case Direct::Amount: {
            const std::string text = value.value<data::Money>().toExactText();
            if (const auto number = dbf::Decimal::parse(text))
                record.setNumber(column, *number);
            else
                record.setText(column, QString::fromStdString(text));
            break;
        }
        case Direct::Date: {
            const QDate date = value.toDate();
            record.setDate(column, date.isValid() && date.year() >= 0 && date.year() <= 9999 ? date : QDate());
            break;
        }
        case Direct::Never:
            break;
        }
    }
    return true;
}

qint64 RowWriter::append(int row) const
{
    qint64 rowid = 0;
    written([&](dbf::DbfTable &table) {
        dbf::RecordBuffer record = table.blankRecord();
        // The fields the insert does not name it writes as NULL.
        for (int i = 0; i < int(table.header().fields.size()); ++i)
            record.setBlank(i);
        store(record, row);
        rowid = table.append(record) + 1;
    });
    return rowid;
}

void RowWriter::update(qint64 rowid, int row) const
{
    written([&](dbf::DbfTable &table) {
        dbf::RecordBuffer record = table.blankRecord();
        store(record, row);
        // A number past either end is refused as the first one past the end.
        table.update(int(std::clamp<qint64>(rowid - 1, -1, table.recordCount())), record);
    });
}

} // namespace sql
