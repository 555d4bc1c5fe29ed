#include "platform/sql/memload.h"

#include "platform/data/dates.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbfheader.h"
#include "platform/sql/query.h"

#include <QDate>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace sql {

namespace {

// The field a declared column type (see declaredType()) stands for; nothing
// for a column that is an expression.
std::optional<data::MemField> fieldOfDeclaredType(const QString &name, const QString &type)
{
    static const QRegularExpression pattern(QStringLiteral("^(CHAR|INTEGER|REAL)\\((\\d+)(?:,(\\d+))?\\)$"));
    if (type == QLatin1String("DATETEXT"))
        return data::MemField{name, data::MemFieldKind::Date};
    if (type == QLatin1String("LOGICAL INTEGER"))
        return data::MemField{name, data::MemFieldKind::Boolean};
    if (type == QLatin1String("MEMO TEXT"))
        return data::MemField{name, data::MemFieldKind::Text};
    const QRegularExpressionMatch match = pattern.match(type);
    if (!match.hasMatch())
        return std::nullopt;
    const QString base = match.captured(1);
    if (base == QLatin1String("CHAR"))
        return data::MemField{name, data::MemFieldKind::Text, match.captured(2).toInt()};
    if (base == QLatin1String("INTEGER"))
        return data::MemField{name, data::MemFieldKind::Integer};
    return data::MemField{name, data::MemFieldKind::Money};
}

data::MemField fieldOfValues(const Query &query, int column)
{
    bool integer = false;
    for (int row = 0; row < query.rowCount(); ++row) {
        const QVariant value = query.value(row, column);
        if (value.metaType().id() == QMetaType::Double)
            return {query.columnName(column), data::MemFieldKind::Money};
        if (value.metaType().id() == QMetaType::LongLong)
            integer = true;
        else if (!value.isNull())
            return {query.columnName(column), data::MemFieldKind::Text};
    }
    return {query.columnName(column), integer ? data::MemFieldKind::Integer : data::MemFieldKind::Text};
}

} // namespace

data::MemField memFieldOf(const dbf::Field &field)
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
    default:
        return {field.name, data::MemFieldKind::Text};
    }
}

void fillMemTable(Query &query, data::MemTable &table)
{
    const int columns = query.columnCount();
    std::vector<data::MemField> fields;
    fields.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c)
        fields.push_back(fieldOfDeclaredType(query.columnName(c), query.columnType(c)).value_or(fieldOfValues(query, c)));
    std::vector<std::vector<QVariant>> rows = query.takeRows();
    for (std::vector<QVariant> &row : rows) {
        for (int c = 0; c < columns; ++c) {
            QVariant &value = row[size_t(c)];
            const data::MemFieldKind kind = fields[size_t(c)].kind;
            if (kind == data::MemFieldKind::Money && value.metaType().id() == QMetaType::Double)
                value = QVariant::fromValue(data::Money::fromDouble(value.toDouble()));
            else if (kind == data::MemFieldKind::Date && value.metaType().id() == QMetaType::QString)
                value = QVariant(data::dateFromIso(value.toString()));
        }
    }
    table.replaceContent(std::move(fields), std::move(rows));
}

} // namespace sql
