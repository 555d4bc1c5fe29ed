#pragma once

// Not public API: the value rules MemTable applies to its fields.

#include "platform/data/memfield.h"

#include <QVariant>

#include <optional>

namespace data {

// The value a QVariant holds as the type it is known to hold, without a copy.
template <typename T>
const T &stored(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

// -1, 0 or 1 as `a` comes before, with or after `b`.
template <typename T>
int compareOrdered(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// `value` as the field kind stores it: a null for an invalid QVariant and for
// blank text in any kind but Text; nothing when it does not convert exactly.
std::optional<QVariant> convertToKind(const QVariant &value, MemFieldKind kind);

// `value` as the field of the named table stores it; throws MemTableError,
// naming the table, the field and the value, when it does not convert.
QVariant convertedForField(const QString &tableName, const MemField &field, const QVariant &value);

// True when the value already is as the kind stores it (no conversion needed).
bool storedAs(const QVariant &value, MemFieldKind kind);

// Orders two stored values of one kind; a null comes before everything.
int compareStored(const QVariant &a, const QVariant &b, MemFieldKind kind);

// The value as a message quotes it.
QString describeValue(const QVariant &value);

// "ціле число", "сума", ... for messages.
QString kindName(MemFieldKind kind);

} // namespace data
