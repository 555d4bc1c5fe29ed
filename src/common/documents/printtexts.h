#pragma once

#include <QString>

class QDate;
class QVariant;

namespace data {
class Money;
}

namespace documents {

// A field's value as the editors and the prints show it: a null as "", a
// number without decimals, a missing date as `otherwise`.
QString textOf(const QVariant &value);
QString numberText(const QVariant &value);
QDate dateOr(const QVariant &value, const QDate &otherwise);
// An amount of a row: Money, a number (a double rounded to the amount
// nearest) or its text; zero for a null or a text that is no amount.
data::Money moneyOf(const QVariant &value);

// The date line of the prints: "від 05 березня 2025" + suffix; nothing for no
// date.
QString dateLine(const QDate &date, const QString &suffix);

} // namespace documents
