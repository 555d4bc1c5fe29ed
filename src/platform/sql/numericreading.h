#pragma once

// Not public API: how the dbf module tells which C fields SQLite may find
// equal to a number, and which numbers a text (dbfvtab.cpp, dbfkeyindex.cpp).

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace sql {

// The number SQLite makes of a text when it compares the text with a number
// (numeric affinity): blanks around a sign, digits with a point and an
// exponent ("05", " 5", "+5", "5.0", "5e0" are all 5); nothing for any other
// text, which equals no number. SQLite's own reading may differ from this one
// in the last bits of the double: compare through NumberNear.
std::optional<double> numericReading(QByteArrayView text);

// The integer SQLite makes of a text of digits alone, blanks around a sign
// allowed ("0350021" is 350021), when it compares the text with a number:
// exact, past 2^53 too; nothing for any other text and past 64 bits.
std::optional<qint64> integerReading(QByteArrayView text);

// The doubles a couple of steps either side of a number: a text SQLite reads
// as the number reads here as one of them.
struct NumberNear {
    double low = 0;
    double high = 0;

    explicit NumberNear(double number);
    bool holds(double reading) const { return reading >= low && reading <= high; }
    // Calls `each` with every double from low to high.
    template <typename Each>
    void forEach(Each each) const;
};

double nextAbove(double number);

template <typename Each>
void NumberNear::forEach(Each each) const
{
    for (double d = low;; d = nextAbove(d)) {
        each(d);
        if (d >= high) // past the largest double, infinity is its own next
            break;
    }
}

} // namespace sql
