#pragma once

// Not public API: how the dbf module tells which C fields SQLite may find
// equal to a number (dbfvtab.cpp, dbfkeyindex.cpp).

#include <QByteArrayView>

#include <optional>

namespace sql {

// The number SQLite makes of a text when it compares the text with a number
// (numeric affinity): blanks around a sign, digits with a point and an
// exponent ("05", " 5", "+5", "5.0", "5e0" are all 5); nothing for any other
// text, which equals no number. SQLite's own reading may differ from this one
// in the last bits of the double: compare through NumberNear.
std::optional<double> numericReading(QByteArrayView text);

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
