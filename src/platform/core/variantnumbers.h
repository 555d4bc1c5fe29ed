#pragma once

#include <QtGlobal>

#include <optional>

class QVariant;

namespace qz {

// The value of a QVariant of any integer type; nothing for other types and for
// an unsigned value beyond the qint64 range (never a wrapped-around number).
std::optional<qint64> integerOf(const QVariant &value);

// The value of a QVariant of a floating-point type; nothing for other types.
std::optional<double> floatOf(const QVariant &value);

} // namespace qz
