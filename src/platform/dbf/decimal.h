#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace dbf {

// An exact decimal number as a numeric field holds it: mantissa × 10^-scale.
// Amounts never pass through a double on their way in or out of a table.
struct Decimal {
    qint64 mantissa = 0;
    int scale = 0;

    // "-12.50", "7", ".5", "+3." with blanks around; nothing for any other text
    // and for more than 18 significant digits. Neither the zeros leading the
    // number nor those ending its fraction are significant: the latter stay
    // in the scale as far as 18 digits allow ("2.000000000000000000" is 2 at
    // 17 places).
    static std::optional<Decimal> parse(std::string_view text);

    // The decimal a double stands for at its shortest round-trip form
    // (0.285 gives 0.285); nothing for NaN, infinities and more than 18 digits.
    static std::optional<Decimal> ofDouble(double value);

    // Rounded half away from zero to `decimals` places, the scale then
    // `decimals`; nothing when that takes more than 18 digits.
    std::optional<Decimal> rounded(int decimals) const;

    std::string toString() const; // "-12.50", "0.05", "7"
    // The nearest double: an exact division when the mantissa fits a
    // double's 53 bits (IEEE division rounds correctly, as parsing the text
    // would), else through the text.
    double toDouble() const;

    // Equal values compare equal whatever their scales (1.50 == 1.5).
    friend bool operator==(const Decimal &a, const Decimal &b);
};

// The value of a numeric field's bytes for a reader of whole numbers and
// doubles: a whole number when neither the field nor its bytes have decimals,
// else the nearest double; a blank field reads as 0, bytes that hold no
// number (Decimal::parse) as nothing. Queries read every amount through here.
struct FieldNumber {
    enum class Kind { Nothing, Whole, Fraction };
    Kind kind = Kind::Nothing;
    qint64 whole = 0;
    double fraction = 0;
};
FieldNumber fieldNumberOf(std::string_view bytes, int decimals);

// The exact decimal text of a double at its shortest round-trip form
// (0.285 gives "0.285"); nothing for NaN and infinities.
std::optional<std::string> decimalTextOf(double value);

// `text` (a decimal number as Decimal::parse takes it, of any length) rounded
// half away from zero to `decimals` places, written with "." and without
// leading zeros or a sign on zero: ("0.285", 2) gives "0.29", ("-0.001", 2)
// gives "0.00". Nothing when the text is not a number.
std::optional<std::string> roundDecimalText(std::string_view text, int decimals);

} // namespace dbf
