#pragma once

#include <QString>
#include <QStringList>

class QDate;
class QVariant;

namespace data {
class MemTable;
class Money;
} // namespace data
namespace sql {
class Connection;
class Query;
} // namespace sql

namespace documents {

// A field's value as the editors and the prints show it: a null as "", a
// number without decimals, a missing date as `otherwise`.
QString textOf(const QVariant &value);
QString numberText(const QVariant &value);
QDate dateOr(const QVariant &value, const QDate &otherwise);
// A text value trimmed; a null as "".
QString trimmedValue(const QVariant &value);
// The code left-padded with "0" to `width` digits.
QString paddedCode(qint64 code, int width);
// An amount of a row: Money, a number (a double rounded to the amount
// nearest) or its text; zero for a null or a text that is no amount.
data::Money moneyOf(const QVariant &value);

// The date line of the prints: prefix + "05 березня 2025" + suffix, the
// month in the genitive; nothing for no date.
QString dateLine(const QDate &date, const QString &prefix, const QString &suffix);

// Points the read-only connection at the folder of the file at `path` and
// opens the query: `selectHead`, the quoted file name and `tail` (an order,
// say) on lines of their own. The file
// is read where it lies, its deleted records hidden, and never changed or
// copied. Throws what the SQL layer throws.
void openFileQuery(sql::Connection &connection, sql::Query &query, const QString &path, const QString &selectHead,
                   const QString &tail = {});

// Throws qz::Error naming the first field of `fields` the table lacks.
void requireFields(const data::MemTable &table, const QStringList &fields);

} // namespace documents
