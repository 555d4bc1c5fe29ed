/*
 * Turns field values into the texts, dates and amounts that prints show, and opens the query a
 * print reads straight from a table file. The value helpers depend on their arguments alone and
 * keep no state. openFileQuery works on the connection and query it is handed and leaves both open
 * for the caller to read from. requireFields lets a caller stop with a clear error before it reads
 * a table that lacks a field.
 */
#include "common/documents/printtexts.h"

#include "common/textroutines.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>
#include <QFileInfo>
#include <QVariant>

#include <optional>

namespace documents {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString numberText(const QVariant &value)
{
    // A text that is no number converts to 0 and so gives "0"; only a null gives an empty text.
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QDate dateOr(const QVariant &value, const QDate &otherwise)
{
    return value.isNull() ? otherwise : value.toDate();
}

QString trimmedValue(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

QString paddedCode(qint64 code, int width)
{
    // The width is a minimum: 42 at width 6 gives "000042", while a longer code is kept whole.
    return QStringLiteral("%1").arg(code, width, 10, QLatin1Char('0'));
}

data::Money moneyOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return value.value<data::Money>();
    if (value.metaType() == QMetaType::fromType<double>())
        return data::Money::fromDouble(value.toDouble());
    // Integers come this way too, through their decimal text. The caller cannot tell a text that
    // fails to parse from a real zero.
    const std::optional<data::Money> parsed = data::Money::tryParse(value.toString().trimmed());
    return parsed ? *parsed : data::Money();
}

QString dateLine(const QDate &date, const QString &prefix, const QString &suffix)
{
    if (!date.isValid())
        return {};
    return prefix
        + QStringLiteral("%1 %2 %3")
              .arg(date.day(), 2, 10, QLatin1Char('0'))
              .arg(common::MonthNameGen(date.month()))
              .arg(date.year())
        + suffix;
}

void openFileQuery(sql::Connection &connection, sql::Query &query, const QString &path, const QString &selectHead,
                   const QString &tail)
{
    const QFileInfo file(path);
    // The SQL names the table by its bare file name, so the folder must reach the connection
    // before the query runs.
    connection.setFolder(file.absolutePath());
    connection.open();
    query.setConnection(&connection);
    QString text = selectHead + QLatin1Char('\n') + sql::quoteTableName(file.fileName());
    if (!tail.isEmpty())
        text += QLatin1Char('\n') + tail;
    query.setSql(text);
    query.open();
}

void requireFields(const data::MemTable &table, const QStringList &fields)
{
    for (const QString &field : fields) {
        if (table.fieldIndex(field) < 0)
            throw qz::Error(QStringLiteral("У даних для друку немає поля %1").arg(field));
    }
}

} // namespace documents
