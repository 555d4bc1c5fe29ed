#include "platform/sql/memload.h"

#include "platform/data/dates.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/packedrows.h"
#include "platform/dbf/dbfheader.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query_p.h"

#include <QByteArrayView>
#include <QDate>

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace sql {

namespace {

// The kind of an expression column by its values: any double makes it money,
// integers an integer, anything else (the first such value decides) text.
data::MemField fieldOfValues(const QString &name, const std::vector<QVariant> &values)
{
    bool integer = false;
    for (const QVariant &value : values) {
        if (value.metaType().id() == QMetaType::Double)
            return {name, data::MemFieldKind::Money};
        if (value.metaType().id() == QMetaType::LongLong)
            integer = true;
        else if (!value.isNull())
            return {name, data::MemFieldKind::Text};
    }
    return {name, integer ? data::MemFieldKind::Integer : data::MemFieldKind::Text};
}

// How a column is read: straight into its field's kind when the value has
// the type the declared column gives, else as the query gives it (the table
// converts it then, as it would any value); an expression's values are kept
// until its kind is known.
enum class Reading { AsGiven, Text, Integer, Money, Date, Expression };

Reading readingOf(const std::optional<DeclaredField> &declared)
{
    if (!declared)
        return Reading::Expression;
    switch (declared->kind) {
    case data::MemFieldKind::Text:
        return Reading::Text;
    case data::MemFieldKind::Integer:
        return Reading::Integer;
    case data::MemFieldKind::Money:
        return Reading::Money;
    case data::MemFieldKind::Date:
        return Reading::Date;
    default:
        return Reading::AsGiven;
    }
}

// Packs a query's rows as they are read: a column straight from a table by
// its declared field, an expression by its values once all rows are read.
//
//     ColumnsPacker packer(query, table.name());
//     query.forEachRow([&](const QueryRow &row) { packer.read(statementOf(row)); });
//     table.replaceContent(packer.finish());
class ColumnsPacker {
public:
    ColumnsPacker(const Query &query, const QString &tableName)
        : m_rows(tableName, fieldsOf(query, m_readings))
    {
        m_expressions.resize(m_readings.size());
    }

    // The current row of the statement.
    void read(sqlite3_stmt *statement)
    {
        for (size_t c = 0; c < m_readings.size(); ++c)
            readValue(statement, c);
        m_rows.finishRow();
    }

    // A row the query holds as values.
    void add(const std::vector<QVariant> &row)
    {
        for (size_t c = 0; c < m_readings.size(); ++c)
            addValue(row[c], c);
        m_rows.finishRow();
    }

    data::PackedRows finish()
    {
        for (size_t c = 0; c < m_readings.size(); ++c) {
            if (m_readings[c] != Reading::Expression)
                continue;
            Expression &expression = m_expressions[c];
            const QString &name = m_rows.fields()[c].name;
            if (!expression.values) {
                m_rows.setLateField(c,
                                    {name,
                                     expression.integer ? data::MemFieldKind::Integer : data::MemFieldKind::Text});
                continue;
            }
            std::vector<QVariant> &values = *expression.values;
            data::MemField field = fieldOfValues(name, values);
            if (field.kind == data::MemFieldKind::Money) {
                for (QVariant &value : values) {
                    if (value.metaType().id() == QMetaType::Double)
                        value = QVariant::fromValue(data::Money::fromDouble(value.toDouble()));
                }
            }
            m_rows.setLateField(c, std::move(field), values);
            expression.values.reset();
        }
        return std::move(m_rows);
    }

private:
    // The columns' fields by their declared types, an expression's as an
    // integer until its values are read; the reading of each in `readings`.
    static std::vector<data::MemField> fieldsOf(const Query &query, std::vector<Reading> &readings)
    {
        std::vector<data::MemField> fields;
        for (int c = 0; c < query.columnCount(); ++c) {
            const std::optional<DeclaredField> declared = parseDeclaredType(query.columnType(c));
            readings.push_back(readingOf(declared));
            if (!declared)
                fields.push_back({query.columnName(c), data::MemFieldKind::Integer});
            else
                fields.push_back({query.columnName(c), declared->kind,
                                  declared->kind == data::MemFieldKind::Text ? declared->width : 0});
        }
        return fields;
    }

    void readValue(sqlite3_stmt *statement, size_t column)
    {
        const int c = int(column);
        sqlite3_value *value = sqlite3_column_value(statement, c);
        const int type = sqlite3_value_type(value);
        switch (m_readings[column]) {
        case Reading::Text:
            if (type == SQLITE_TEXT) {
                m_rows.setUtf8Text(column,
                                   QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                                  sqlite3_value_bytes(value)));
                return;
            }
            break;
        case Reading::Integer:
            if (type == SQLITE_INTEGER) {
                m_rows.setInteger(column, sqlite3_value_int64(value));
                return;
            }
            break;
        case Reading::Money:
            if (type == SQLITE_FLOAT) {
                m_rows.setMoneyUnits(column, data::Money::fromDouble(sqlite3_value_double(value)).units());
                return;
            }
            break;
        case Reading::Date:
            if (type == SQLITE_TEXT) {
                const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value));
                m_rows.setDate(column, data::dateFromIso(QByteArrayView(utf8, sqlite3_value_bytes(value))));
                return;
            }
            break;
        case Reading::Expression:
            if (m_expressions[column].values)
                m_expressions[column].values->push_back(type == SQLITE_NULL ? QVariant() : columnValue(statement, c));
            else if (type == SQLITE_INTEGER)
                putExpressionInteger(column, sqlite3_value_int64(value));
            else if (type != SQLITE_NULL)
                keepExpression(column, columnValue(statement, c));
            return;
        case Reading::AsGiven:
            break;
        }
        if (type != SQLITE_NULL)
            m_rows.setValue(column, columnValue(statement, c));
    }

    void addValue(const QVariant &value, size_t column)
    {
        switch (m_readings[column]) {
        case Reading::Money:
            if (value.metaType().id() == QMetaType::Double) {
                m_rows.setMoneyUnits(column, data::Money::fromDouble(value.toDouble()).units());
                return;
            }
            break;
        case Reading::Date:
            if (value.metaType().id() == QMetaType::QString) {
                m_rows.setDate(column, data::dateFromIso(*static_cast<const QString *>(value.constData())));
                return;
            }
            break;
        case Reading::Expression:
            if (m_expressions[column].values)
                m_expressions[column].values->push_back(value);
            else if (value.metaType().id() == QMetaType::LongLong)
                putExpressionInteger(column, *static_cast<const qint64 *>(value.constData()));
            else if (!value.isNull())
                keepExpression(column, value);
            return;
        default:
            break;
        }
        m_rows.setValue(column, value);
    }

    // An expression column's values go into the rows as integers while they
    // are integers or nulls; from its first other value on, they are kept
    // until all are read and its kind is known.
    struct Expression {
        bool integer = false;                        // an integer went into the rows
        std::optional<std::vector<QVariant>> values; // every row's value once kept
    };

    void putExpressionInteger(size_t column, qint64 value)
    {
        m_rows.setInteger(column, value);
        m_expressions[column].integer = true;
    }

    // Starts keeping an expression column's values at its first value other
    // than an integer or a null.
    void keepExpression(size_t column, const QVariant &value)
    {
        std::vector<QVariant> &values = m_expressions[column].values.emplace();
        values.reserve(m_rows.rowCount() + 1);
        for (size_t row = 0; row < m_rows.rowCount(); ++row)
            values.push_back(m_rows.value(row, column));
        values.push_back(value);
    }

    std::vector<Reading> m_readings;
    std::vector<Expression> m_expressions;
    data::PackedRows m_rows;
};

} // namespace

data::MemField memFieldOf(const dbf::FieldDef &field)
{
    switch (field.type) {
    case 'C':
        return {field.name, data::MemFieldKind::Text, field.width};
    case 'N':
    case 'F':
        return {field.name, field.decimals == 0 ? data::MemFieldKind::Integer : data::MemFieldKind::Money};
    case 'D':
        return {field.name, data::MemFieldKind::Date};
    case 'L':
        return {field.name, data::MemFieldKind::Boolean};
    case 'I':
        return {field.name, data::MemFieldKind::Integer};
    case 'Y':
        return {field.name, data::MemFieldKind::Money};
    case 'B':
        return {field.name, data::MemFieldKind::Float};
    case 'T':
        return {field.name, data::MemFieldKind::DateTime};
    default:
        return {field.name, data::MemFieldKind::Text};
    }
}

void fillMemTable(Query &query, data::MemTable &table)
{
    ColumnsPacker packer(query, table.name());
    for (const std::vector<QVariant> &row : query.takeRows())
        packer.add(row);
    table.replaceContent(packer.finish());
}

void loadMemTable(Query &query, data::MemTable &table)
{
    std::optional<ColumnsPacker> packer; // the columns are known once the statement ran
    query.forEachRow([&](const QueryRow &current) {
        if (!packer)
            packer.emplace(query, table.name());
        packer->read(QueryInternals::statementOf(current));
    });
    if (!packer)
        packer.emplace(query, table.name());
    table.replaceContent(packer->finish());
}

void putRowsInFields(const data::MemTable &loaded, std::vector<data::MemField> fields, data::MemTable &table,
                     QStringView runningNumberField)
{
    std::vector<int> sources; // the loaded column of each field; -1 for none
    int numbered = -1;        // the running number's field
    for (size_t i = 0; i < fields.size(); ++i) {
        sources.push_back(loaded.fieldIndex(fields[i].name));
        if (!runningNumberField.isEmpty() && fields[i].name.compare(runningNumberField, Qt::CaseInsensitive) == 0)
            numbered = int(i);
    }
    data::PackedRows rows(table.name(), std::move(fields));
    for (int row = 0; row < loaded.rowCount(); ++row) {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (int(i) == numbered)
                rows.setValue(i, qint64(row + 1));
            else if (sources[i] >= 0)
                rows.setValue(i, loaded.value(row, sources[i]));
        }
        rows.finishRow();
    }
    table.replaceContent(std::move(rows));
}

void loadKeepingFields(Query &query, data::MemTable &table, QStringView runningNumberField)
{
    data::MemTable loaded(table.name());
    loadMemTable(query, loaded);
    std::vector<data::MemField> fields;
    for (int i = 0; i < table.fieldCount(); ++i)
        fields.push_back(table.field(i));
    putRowsInFields(loaded, std::move(fields), table, runningNumberField);
}

} // namespace sql
