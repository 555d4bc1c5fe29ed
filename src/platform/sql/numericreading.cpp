#include "platform/sql/numericreading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace sql {

namespace {

// SQLite's blanks around a number.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number of the grammar past the doubles as SQLite reads it: infinity
// when it is too large, 0 when it is too small.
double beyondDoubles(const char *at, const char *end)
{
    const char *mark = std::find_if(at, end, [](char c) { return c == 'e' || c == 'E'; });
    const char *point = std::find(at, mark, '.');
    const char *first = std::find_if(at, mark, [](char c) { return c >= '1' && c <= '9'; });
    // The power of ten of the first digit that is not 0.
    long long power = first < point ? point - first - 1 : point - first;
    if (mark < end) {
        const char *digits = mark + 1;
        const bool down = *digits == '-';
        if (*digits == '-' || *digits == '+')
            ++digits;
        long long exponent = 0;
        if (std::from_chars(digits, end, exponent).ec == std::errc::result_out_of_range)
            exponent = std::numeric_limits<int>::max(); // far beyond either end
        power += down ? -exponent : exponent;
    }
    return power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The steps either side that NumberNear takes in.
constexpr int kSteps = 2;

} // namespace

std::optional<double> numericReading(QByteArrayView text)
{
    const char *at = text.data();
    const char *end = at + text.size();
    while (at < end && isBlank(*at))
        ++at;
    while (end > at && isBlank(end[-1]))
        --end;
    // from_chars takes no '+'; the sign is put back on the result.
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '-' || *at == '+'))
        ++at;
    // The grammar first: from_chars also takes "inf", "nan" and hex digits.
    const char *p = at;
    int digits = 0;
    for (; p < end && isDigit(*p); ++p)
        ++digits;
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p)
            ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        if (p == end || !isDigit(*p))
            return std::nullopt;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p != end)
        return std::nullopt;
    double number = 0;
    const auto [stop, error] = std::from_chars(at, end, number, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        number = beyondDoubles(at, end); // from_chars left it as it was
    else if (error != std::errc() || stop != end)
        return std::nullopt;
    return negative ? -number : number;
}

double nextAbove(double number)
{
    return std::nextafter(number, std::numeric_limits<double>::infinity());
}

NumberNear::NumberNear(double number)
    : low(number),
      high(number)
{
    for (int i = 0; i < kSteps; ++i) {
        low = std::nextafter(low, -std::numeric_limits<double>::infinity());
        high = nextAbove(high);
    }
}

} // namespace sql
