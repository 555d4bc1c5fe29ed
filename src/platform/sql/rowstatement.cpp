/*
 * Builds INSERT and UPDATE statements from a list of field descriptions and binds row values to
 * them. One list yields both the column names and the parameters named after them, which keeps
 * text and binding in step. Values pass through boundValue(), which settles constants, nulls and
 * conversion before the query receives them with the field's type. The bind() functions look
 * parameters up by name on each call, while RowBinder resolves them once for many rows.
 */
#include "platform/sql/rowstatement.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

#include <sqlite3.h>

#include <utility>

namespace sql {

namespace {

template <typename Part>
QString joined(const RowFields &fields, Part part)
{
    QStringList parts;
    parts.reserve(qsizetype(fields.size()));
    for (const RowField &field : fields)
        parts << part(field.name);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The order matters: a constant wins over whatever the caller passes, then a null takes the
// field's replacement, and conversion comes last, so a replacement that is not null is converted
// too. A null in an integer() field becomes 0.
QVariant boundValue(const RowField &field, QVariant value)
{
    if (field.fixed)
        return *field.fixed;
    if (value.isNull())
        value = field.ifNull;
    if (field.convert && !value.isNull())
        value = field.convert(value.toString());
    return value;
}

RowField RowField::text(QStringView name, TextConversion convert)
{
    return {name.toString(), Query::ParameterType::Text, QString(), std::move(convert)};
}

RowField RowField::integer(QStringView name)
{
    return {name.toString(), Query::ParameterType::Integer, qint64(0)};
}

RowField RowField::amount(QStringView name)
{
    return {name.toString(), Query::ParameterType::Auto, QVariant::fromValue(data::Money())};
}

RowField RowField::date(QStringView name)
{
    return {name.toString(), Query::ParameterType::Date};
}

RowField RowField::constant(QStringView name, const QVariant &value)
{
    RowField field{name.toString()};
    field.fixed = value;
    return field;
}

// The conversion is used for a 'C' field only. An 'N' field with 2 decimals becomes an amount, one
// with 0 decimals an integer.
RowField RowField::fromDbf(const dbf::FieldDef &field, TextConversion convert)
{
    switch (field.type) {
    case 'C':
        return text(field.name, std::move(convert));
    case 'N':
    case 'F':
        return field.decimals > 0 ? amount(field.name) : integer(field.name);
    case 'D':
        return date(field.name);
    default:
        return {field.name};
    }
}

// Fields Kpk and Namep give (Kpk, Namep) VALUES (:Kpk, :Namep). The list must not be empty, as
// SQLite rejects empty parentheses here.
QString insertSql(const QString &table, const RowFields &fields)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteTableName(table), columnList(fields), parameterList(fields));
}

QString updateSql(const QString &table, const RowFields &fields, const QString &where)
{
    // The condition goes in as it stands. A parameter in it named like a field is the same
    // parameter as in SET, so both share one value.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoteTableName(table), assignmentList(fields), where);
}

QString columnList(const RowFields &fields)
{
    return joined(fields, [](const QString &name) { return name; });
}

QString parameterList(const RowFields &fields)
{
    return joined(fields, [](const QString &name) { return u':' + name; });
}

QString assignmentList(const RowFields &fields)
{
    return joined(fields, [](const QString &name) { return name + QStringLiteral(" = :") + name; });
}

void bind(Query &query, const data::MemTable &table, int row, const RowFields &fields)
{
    for (const RowField &field : fields)
        bind(query, field, field.fixed ? QVariant() : table.value(row, field.name));
}

void bind(Query &query, const RowFields &fields, const std::function<QVariant(size_t index)> &valueOf)
{
    // The index counts constants although valueOf is not called for them: with a constant in the
    // middle of three fields it receives 0 and 2.
    for (size_t i = 0; i < fields.size(); ++i)
        bind(query, fields[i], fields[i].fixed ? QVariant() : valueOf(i));
}

void bind(Query &query, const RowField &field, const QVariant &value)
{
    query.setParameter(field.name, boundValue(field, value), field.type);
}

// The query must have its text before this runs and keep it afterwards, because the parameter
// positions hold only until the text changes.
RowBinder::RowBinder(Query &query, const data::MemTable &table, RowFields fields)
    : m_query(query),
      m_table(table),
      m_fields(std::move(fields))
{
    for (const RowField &field : m_fields) {
        // The -1 of a constant is a placeholder that keeps m_columns parallel to m_fields; value()
        // does not read it.
        m_columns.push_back(field.fixed ? -1 : table.fieldIndex(field.name));
        m_parameters.push_back(query.parameterPosition(field.name));
    }
}

QVariant RowBinder::value(int row, size_t field) const
{
    const RowField &bound = m_fields[field];
    QVariant value;
    // Without a column position the table is asked by name, as bind() over a table does.
    if (!bound.fixed)
        value = m_columns[field] >= 0 ? m_table.value(row, m_columns[field]) : m_table.value(row, bound.name);
    return boundValue(bound, value);
}

void RowBinder::bind(int row) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_query.setParameter(m_parameters[i], value(row, i), m_fields[i].type);
}

// SQLite keeps this number per connection, so read it before another insert there. Without a
// handle the result is 0.
qint64 lastInsertRowid(const Connection &connection)
{
    sqlite3 *handle = ConnectionInternals::handle(connection);
    return handle ? sqlite3_last_insert_rowid(handle) : 0;
}

qint64 insertRow(Connection &connection, const QString &file, const RowFields &fields, const data::MemTable &table,
                 int row)
{
    Query insert(&connection);
    insert.setSql(insertSql(file, fields));
    bind(insert, table, row, fields);
    // A failed insert throws here, so the rowid of an earlier row is not returned in its place.
    insert.execute();
    return lastInsertRowid(connection);
}

int updateRows(Connection &connection, const QString &file, const RowFields &fields, const data::MemTable &table,
               int row, const Condition &where, const QString &name)
{
    Query update(&connection, name);
    update.setSql(updateSql(file, fields, where.text));
    // Binds the SET values; the condition then binds its own parameters, and both must be done
    // before execute().
    bind(update, table, row, fields);
    where.bind(update);
    return update.execute();
}

} // namespace sql
