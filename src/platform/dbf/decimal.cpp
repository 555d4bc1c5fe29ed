#include "platform/dbf/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace dbf {

namespace {

struct DecimalParts {
    bool negative = false;
    std::string_view integer;  // digits before the point
    std::string_view fraction; // digits after the point
};

// Splits "-12.50" into sign and digit runs; nothing for anything but a number.
std::optional<DecimalParts> splitDecimal(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    DecimalParts parts;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        parts.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    parts.integer = text.substr(0, point);
    parts.fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto allDigits = [](std::string_view s) {
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    };
    if (parts.integer.empty() && parts.fraction.empty())
        return std::nullopt;
    if (!allDigits(parts.integer) || !allDigits(parts.fraction))
        return std::nullopt;
    return parts;
}

// "-123.45" with blanks around and up to 18 digits, as a numeric field
// holds it, in one pass; nothing for anything else (NULs, stray bytes, a lone
// sign, more digits), which the exact parse decides. Right-aligned amounts are
// mostly leading blanks: they go eight at a time.
std::optional<Decimal> parsePlainNumber(std::string_view text)
{
    constexpr quint64 kBlanks = 0x2020202020202020ULL;
    const char *p = text.data();
    const char *const end = p + text.size();
    for (quint64 word; end - p >= 8 && (memcpy(&word, p, 8), word == kBlanks);)
        p += 8;
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    quint64 mantissa = 0; // wraps past 19 digits, unused then
    int digits = 0;
    int scale = 0;
    for (; p != end && unsigned(*p - '0') < 10; ++p, ++digits)
        mantissa = mantissa * 10 + quint64(*p - '0');
    if (p != end && *p == '.') {
        for (++p; p != end && unsigned(*p - '0') < 10; ++p, ++digits, ++scale)
            mantissa = mantissa * 10 + quint64(*p - '0');
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end || digits == 0 || digits > 18)
        return std::nullopt;
    return Decimal{negative ? -qint64(mantissa) : qint64(mantissa), scale};
}

} // namespace

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    if (const auto plain = parsePlainNumber(text))
        return plain;
    const char *p = text.data();
    const char *end = p + text.size();
    while (p != end && (*p == ' ' || *p == '\0'))
        ++p;
    while (end != p && (end[-1] == ' ' || end[-1] == '\0'))
        --end;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    qint64 mantissa = 0;
    int significant = 0;
    int digits = 0;
    int scale = 0;
    int zerosAfterPoint = 0; // zeros of the fraction not yet known to be followed by another digit
    bool point = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        ++digits;
        if (point && c == '0' && significant > 0) {
            ++zerosAfterPoint;
            continue;
        }
        for (; zerosAfterPoint > 0; --zerosAfterPoint, ++scale) {
            if (++significant > 18)
                return std::nullopt;
            mantissa *= 10;
        }
        if (point)
            ++scale;
        if ((significant > 0 || c != '0') && ++significant > 18)
            return std::nullopt;
        mantissa = mantissa * 10 + (c - '0');
    }
    if (digits == 0)
        return std::nullopt;
    // The zeros ending the fraction stay in the value as far as they fit.
    for (; zerosAfterPoint > 0 && significant < 18; --zerosAfterPoint, ++significant, ++scale)
        mantissa *= 10;
    return Decimal{negative ? -mantissa : mantissa, scale};
}

std::optional<Decimal> Decimal::ofDouble(double value)
{
    // Amounts have few decimals. Below 1e11 the product by 10^4 lies within a
    // small part of a unit of the decimal of up to four places the value
    // stands for, and no other such decimal gives the same double: when the
    // whole units give the value back, they are that decimal, and its
    // shortest form drops their trailing zeros. The rest go by the text.
    constexpr int kPlaces = 4;
    constexpr double kUnit = 1e4;
    if (std::fabs(value) < 1e11) {
        const double units = std::round(value * kUnit);
        if (units / kUnit == value) {
            Decimal decimal{qint64(units), kPlaces};
            for (; decimal.scale > 0 && decimal.mantissa % 10 == 0; --decimal.scale)
                decimal.mantissa /= 10;
            return decimal;
        }
    }
    const auto text = decimalTextOf(value);
    return text ? parse(*text) : std::nullopt;
}

std::optional<Decimal> Decimal::rounded(int decimals) const
{
    constexpr qint64 kMaxMantissa = 999'999'999'999'999'999;
    qint64 result = mantissa;
    if (decimals >= scale) {
        if (result > kMaxMantissa || result < -kMaxMantissa)
            return std::nullopt;
        for (int i = scale; i < decimals; ++i) {
            if (result > kMaxMantissa / 10 || result < -kMaxMantissa / 10)
                return std::nullopt;
            result *= 10;
        }
        return Decimal{result, decimals};
    }
    if (scale - decimals > 18)
        return Decimal{0, decimals};
    qint64 divisor = 1;
    for (int i = decimals; i < scale; ++i)
        divisor *= 10;
    result = mantissa / divisor;
    const qint64 rest = mantissa % divisor;
    if (rest >= divisor - rest)
        ++result;
    else if (-rest >= divisor + rest)
        --result;
    return Decimal{result, decimals};
}

std::string Decimal::toString() const
{
    // Negated as unsigned: the smallest mantissa has no positive counterpart.
    const quint64 magnitude = mantissa < 0 ? 0 - quint64(mantissa) : quint64(mantissa);
    std::string digits = std::to_string(magnitude);
    if (scale > 0) {
        if (int(digits.size()) <= scale)
            digits.insert(0, size_t(scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(scale), 1, '.');
    }
    if (mantissa < 0)
        digits.insert(0, 1, '-');
    return digits;
}

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

} // namespace

double Decimal::toDouble() const
{
    constexpr qint64 kExact = qint64(1) << 53;
    if (scale >= 0 && scale <= 18 && mantissa < kExact && mantissa > -kExact)
        return double(mantissa) / kPowersOfTen[scale];
    double value = 0;
    const std::string text = toString();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return roundDecimalText(a.toString(), std::max(a.scale, b.scale))
        == roundDecimalText(b.toString(), std::max(a.scale, b.scale));
}

FieldNumber fieldNumberOf(std::string_view bytes, int decimals)
{
    // Amounts never entered are blank: they are told apart before the
    // exact parse, which would only refuse them after another pass.
    auto value = parsePlainNumber(bytes);
    if (!value) {
        const bool blank = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\0'; });
        value = blank ? Decimal{0, decimals} : Decimal::parse(bytes);
    }
    FieldNumber result;
    if (value && value->scale == 0 && decimals == 0) {
        result.kind = FieldNumber::Kind::Whole;
        result.whole = value->mantissa;
    } else if (value) {
        result.kind = FieldNumber::Kind::Fraction;
        result.fraction = value->toDouble();
    }
    return result;
}

std::optional<std::string> decimalTextOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::optional<std::string> roundDecimalText(std::string_view text, int decimals)
{
    const auto parts = splitDecimal(text);
    if (!parts)
        return std::nullopt;
    // Digits of the value at `decimals` places, most significant first.
    std::string digits(parts->integer);
    std::string fraction(parts->fraction);
    const bool roundUp = int(fraction.size()) > decimals && fraction[size_t(decimals)] >= '5';
    fraction.resize(size_t(decimals), '0');
    digits += fraction;
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i >= 0)
            ++digits[size_t(i)];
        else
            digits.insert(0, 1, '1');
    }
    // Split back, dropping leading zeros of the integer part.
    const size_t integerLength = digits.size() - size_t(decimals);
    const size_t firstSignificant = std::min(digits.find_first_not_of('0'), integerLength);
    std::string result;
    if (parts->negative && digits.find_first_not_of('0') != std::string::npos)
        result += '-';
    if (firstSignificant == integerLength)
        result += '0';
    result.append(digits, firstSignificant, integerLength - firstSignificant);
    if (decimals > 0) {
        result += '.';
        result.append(digits, integerLength, size_t(decimals));
    }
    return result;
}

} // namespace dbf
