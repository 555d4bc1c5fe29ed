#pragma once

// Value readers the document editors share; not public API.

#include <QString>

class QDate;
class QVariant;

namespace data {
class MemTable;
class Money;
} // namespace data

namespace payment_documents::editors {

// A field's value as the editors show it: a null as "", a number without
// decimals, a missing date as `otherwise`, a missing amount as 0.
QString textOf(const QVariant &value);
QString numberText(const QVariant &value);
QDate dateOr(const QVariant &value, const QDate &otherwise);
data::Money moneyOf(const QVariant &value);

// A cache moved to its first row; a closed or empty one is left alone.
void moveFirst(data::MemTable &table);
// A cache locate as the editors make it: a closed cache or a miss changes
// nothing.
bool locateIn(data::MemTable &table, const QString &field, const QVariant &value);

} // namespace payment_documents::editors
