#include "platform/sql/rowwriter.h"

#include "platform/core/variantnumbers.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbferror.h"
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

// Puts back the change of a failed write, as the dbf module's rollback of a
// failed statement does.
void rollBack(dbf::DbfTable &table)
{
    try {
        table.rollback();
    } catch (const qz::Error &) {
        // The failed write is the error to report.
    }
}

} // namespace

RowWriter::RowWriter(const TableChange &change, const RowFields &fields, const QString &name)
    : m_change(change),
      m_values(&change.connection(), name),
      m_fields(fields),
      m_written(fields.size())
{
    m_values.setSql(QStringLiteral("SELECT ") + parameterList(fields));
    const dbf::DbfHeader &header = change.table().header();
    for (const RowField &field : fields) {
        m_parameters.push_back(m_values.parameterPosition(field.name));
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
        else if (field.type == Query::ParameterType::Auto && type == 'C')
            direct = Direct::AutoText;
        else if (field.type == Query::ParameterType::Auto && type == 'D')
            direct = Direct::AutoDate;
        m_direct.push_back(direct);
    }
}

RowWriter::RowWriter(const TableChange &change, const data::MemTable &rows, const RowFields &fields,
                     const QString &name)
    : RowWriter(change, fields, name)
{
    m_binder.emplace(m_values, rows, fields);
}

// Runs `write` on the held table; a failure puts back the change.
template <typename Write>
void RowWriter::written(const Write &write) const
{
    dbf::DbfTable &table = m_change.table();
    try {
        write(table);
    } catch (const dbf::FieldValueError &) {
        rollBack(table);
        throw;
    } catch (const qz::Error &e) {
        rollBack(table);
        throw SqlError(e.message());
    }
}

// Stores the values `bound` gives (as bound, in the fields' order) into the
// record's fields as the statement hands them to the dbf module: each
// straight into its field while they are storedDirectly(), all of them
// through SQLite once one is not.
template <typename Bound>
void RowWriter::store(dbf::RecordBuffer &record, const Bound &bound) const
{
    bool direct = true;
    for (size_t i = 0; i < m_written.size(); ++i) {
        m_written[i] = bound(i);
        direct = direct && storedDirectly(record, i);
    }
    if (direct)
        return;
    for (size_t i = 0; i < m_written.size(); ++i)
        m_values.setParameter(m_parameters[i], m_written[i], m_fields[i].type);
    QueryInternals::forEachStatementRow(m_values, [&](sqlite3_stmt *values) {
        for (size_t i = 0; i < m_columns.size(); ++i)
            storeValue(record, m_columns[i], sqlite3_column_value(values, int(i)));
    });
}

// Case for case the record call storeValue() makes for the value the binding
// gives SQLite (query.cpp): a null NULL, a text its UTF-8 (the same text back
// when it is valid UTF-16), an integer itself, an amount its exact decimal
// text, a date its ISO text ("" for an invalid one or a year past 0 to
// 9999). False, with nothing stored, for a value of another kind (or bound
// as it is, of a kind its field does not hold).
bool RowWriter::storedDirectly(dbf::RecordBuffer &record, size_t field) const
{
    const QVariant &value = m_written[field];
    const int column = m_columns[field];
    if (!value.isValid() || value.isNull()) {
        record.setBlank(column);
        return true;
    }
    const Direct direct = m_direct[field];
    switch (direct) {
    case Direct::Never:
        return false;
    case Direct::Text:
    case Direct::AutoText: {
        if (direct == Direct::AutoText && value.metaType().id() != QMetaType::QString)
            return false;
        const QString text = value.toString();
        if (!QStringView(text).isValidUtf16())
            return false;
        record.setText(column, text);
        return true;
    }
    case Direct::Integer:
        record.setNumber(column, qint64(value.toLongLong()));
        return true;
    case Direct::Amount: {
        if (const auto integer = qz::integerOf(value)) {
            record.setNumber(column, *integer);
            return true;
        }
        if (value.metaType() != QMetaType::fromType<data::Money>())
            return false;
        const std::string text = value.value<data::Money>().toExactText();
        if (const auto number = dbf::Decimal::parse(text))
            record.setNumber(column, *number);
        else
            record.setText(column, QString::fromStdString(text));
        return true;
    }
    case Direct::Date:
    case Direct::AutoDate: {
        if (direct == Direct::AutoDate && value.metaType().id() != QMetaType::QDate)
            return false;
        const QDate date = value.toDate();
        record.setDate(column, date.isValid() && date.year() >= 0 && date.year() <= 9999 ? date : QDate());
        return true;
    }
    }
    return false;
}

template <typename Bound>
qint64 RowWriter::appended(const Bound &bound) const
{
    qint64 rowid = 0;
    written([&](dbf::DbfTable &table) {
        // Blank, as the insert writes the fields it does not name; every row
        // writes all the fields it names, so the record serves them all.
        if (!m_appended)
            m_appended.emplace(table.blankRecord());
        store(*m_appended, bound);
        rowid = table.append(*m_appended) + 1;
    });
    return rowid;
}

qint64 RowWriter::append(int row) const
{
    return appended([&](size_t i) { return m_binder->value(row, i); });
}

qint64 RowWriter::append(const std::function<QVariant(size_t index)> &valueOf) const
{
    return appended([&](size_t i) { return boundValue(m_fields[i], m_fields[i].fixed ? QVariant() : valueOf(i)); });
}

std::optional<qint64> RowWriter::appendLaidOut(const std::function<bool(dbf::RecordBuffer &record)> &layOut) const
{
    std::optional<qint64> rowid;
    written([&](dbf::DbfTable &table) {
        if (!m_appended)
            m_appended.emplace(table.blankRecord());
        if (layOut(*m_appended))
            rowid = table.append(*m_appended) + 1;
    });
    return rowid;
}

void RowWriter::update(qint64 rowid, int row) const
{
    written([&](dbf::DbfTable &table) {
        dbf::RecordBuffer record = table.blankRecord();
        store(record, [&](size_t i) { return m_binder->value(row, i); });
        // A number past either end is refused as the first one past the end.
        table.update(int(std::clamp<qint64>(rowid - 1, -1, table.recordCount())), record);
    });
}

} // namespace sql
