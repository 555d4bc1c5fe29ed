#pragma once

#include "platform/core/error.h"

#include <QMetaType>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <string>

class QString;
class QStringView;

namespace data {

// Text that is not an amount, an amount out of range, an operation that
// overflows. The message names the text or the operation.
class MoneyError : public qz::Error {
public:
    using qz::Error::Error;
};

// An amount of money: a whole number of ten-thousandths (four decimals) in an
// int64, so sums are exact. Built only from exact text, units, whole numbers
// or, at the edge where a double arrives, through the double's shortest
// decimal form; it never turns back into a double.
//
//     Money total;
//     total += Money::parse(u"1234.505");
//     total.toString();   // "1234.51"
//
// In a QVariant its toString() is the exact text (toExactString).
class Money {
public:
    Money() = default;

    static Money fromUnits(qint64 units);
    static Money fromInteger(qint64 value); // throws MoneyError on overflow
    // "-12.5", " 7 ", ".5", "+3."; more than four decimals are rounded half
    // away from zero. Throws MoneyError for empty or other text and overflow.
    static Money parse(QStringView text);
    static std::optional<Money> tryParse(QStringView text);
    // 0.285 gives 0.2850, not the 0.28499... the double holds. Throws
    // MoneyError for NaN, infinities and values out of range.
    static Money fromDouble(double value);

    qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // Rounded half away from zero to `decimals` (0..4) places, "." before the
    // decimals, no grouping, no sign on a zero: "-1234.51", "0.00".
    QString toString(int decimals = 2) const;
    // The shortest exact text: "12.5", "-0.0001", "7".
    QString toExactString() const;
    std::string toExactText() const; // the same in ASCII, for a writer of bytes
    // Half away from zero; throws MoneyError when the result is out of range.
    Money rounded(int decimals) const;

    // All of them throw MoneyError on overflow.
    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    Money operator*(qint64 factor) const;
    // The quotient rounded half away from zero to `decimals` (0..4) places,
    // straight from the exact value (100.00 / 6 gives 16.67). Throws
    // MoneyError for a zero divisor or when the result is out of range.
    Money divided(qint64 divisor, int decimals) const;
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }

    friend auto operator<=>(const Money &, const Money &) = default;

private:
    explicit Money(qint64 units)
        : m_units(units)
    {
    }

    qint64 m_units = 0;
};

} // namespace data

Q_DECLARE_METATYPE(data::Money)
