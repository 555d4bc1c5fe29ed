#include "platform/data/money.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace data {

namespace {

constexpr qint64 kScale = 10000;
constexpr quint64 kPowers[] = {1, 10, 100, 1000, 10000};

enum class ParseOutcome { Ok, NotANumber, OutOfRange };

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x00A0;
}

// Reads "[sign]digits[.digits]" with blanks around into ten-thousandths,
// rounding at the fifth decimal. Works on UTF-16 text and on the ASCII text
// std::to_chars writes.
template <typename Char>
ParseOutcome parseUnits(const Char *p, const Char *end, qint64 &units)
{
    while (p != end && isBlank(char16_t(*p)))
        ++p;
    while (end != p && isBlank(char16_t(end[-1])))
        --end;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';

    quint64 magnitude = 0;
    bool overflow = false;
    auto push = [&](unsigned digit) {
        overflow = overflow || __builtin_mul_overflow(magnitude, 10u, &magnitude)
            || __builtin_add_overflow(magnitude, digit, &magnitude);
    };
    int digits = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++digits)
        push(unsigned(*p - '0'));
    int decimals = 0;
    bool roundUp = false;
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++digits, ++decimals) {
            if (decimals < 4)
                push(unsigned(*p - '0'));
            else if (decimals == 4)
                roundUp = *p >= '5';
        }
    }
    if (digits == 0 || p != end)
        return ParseOutcome::NotANumber;
    for (; decimals < 4; ++decimals)
        push(0);
    if (roundUp)
        overflow = overflow || __builtin_add_overflow(magnitude, 1u, &magnitude);
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (overflow || magnitude > limit)
        return ParseOutcome::OutOfRange;
    units = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return ParseOutcome::Ok;
}

QString notANumber(const QString &text)
{
    return QStringLiteral("Сума %1 не є числом").arg(qz::quotedValue(text));
}

QString outOfRange(const QString &what)
{
    return QStringLiteral("Сума %1 виходить за межі").arg(what);
}

quint64 magnitudeOf(qint64 units)
{
    return units < 0 ? 0 - quint64(units) : quint64(units);
}

void checkDecimals(int decimals)
{
    if (decimals < 0 || decimals > 4)
        throw MoneyError(QStringLiteral("Кількість знаків після крапки %1 поза межами 0–4").arg(decimals));
}

// `magnitude` in ten-thousandths rounded half away from zero to a whole
// number of 10^-decimals.
quint64 roundMagnitude(quint64 magnitude, int decimals)
{
    const quint64 step = kPowers[4 - decimals];
    quint64 steps = magnitude / step;
    if ((magnitude % step) * 2 >= step)
        ++steps;
    return steps;
}

// Registered once the library is linked in: the SQL layer binds a Money
// parameter as QVariant::toString().
const bool textConverterRegistered = QMetaType::registerConverter<Money, QString>(&Money::toExactString);

} // namespace

Money Money::fromUnits(qint64 units)
{
    return Money(units);
}

Money Money::fromInteger(qint64 value)
{
    qint64 units = 0;
    if (__builtin_mul_overflow(value, kScale, &units))
        throw MoneyError(outOfRange(QString::number(value)));
    return Money(units);
}

Money Money::parse(QStringView text)
{
    qint64 units = 0;
    const auto *begin = text.utf16();
    switch (parseUnits(begin, begin + text.size(), units)) {
    case ParseOutcome::Ok:
        return Money(units);
    case ParseOutcome::NotANumber:
        throw MoneyError(notANumber(text.toString()));
    case ParseOutcome::OutOfRange:
        break;
    }
    throw MoneyError(outOfRange(qz::quotedValue(text)));
}

std::optional<Money> Money::tryParse(QStringView text)
{
    qint64 units = 0;
    const auto *begin = text.utf16();
    if (parseUnits(begin, begin + text.size(), units) != ParseOutcome::Ok)
        return std::nullopt;
    return Money(units);
}

Money Money::fromDouble(double value)
{
    // The common case without the text below. Under 2^39 the spacing of
    // doubles is at most 2^-14 < 10^-4, so the reals that round to `value`
    // (an interval no wider than that spacing) hold at most one number of at
    // most four decimals. When n / 10^4, with n = value * 10^4 rounded to an
    // integer, rounds back to `value` (double(n) is exact, as |n| < 2^53, and
    // the division rounds correctly), that number is n / 10^4. The shortest
    // text of `value` is then n / 10^4 too: a text of more decimals is longer
    // (even across a power of ten, where n / 10^4 is that power), and two
    // texts of at most four decimals that both round to `value` are equal.
    // The text path reads that text as exactly n units.
    constexpr double kFastLimit = 549755813888.0; // 2^39
    if (std::fabs(value) < kFastLimit) {
        const double scaled = std::nearbyint(value * 1e4);
        if (scaled / 1e4 == value)
            return Money(qint64(scaled));
    }
    if (!std::isfinite(value))
        throw MoneyError(notANumber(QString::number(value)));
    // Fixed notation of the largest double has 309 digits, of the smallest
    // one 325 decimals.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    qint64 units = 0;
    if (written.ec != std::errc() || parseUnits(buffer, written.ptr, units) != ParseOutcome::Ok)
        throw MoneyError(outOfRange(QString::number(value)));
    return Money(units);
}

QString Money::toString(int decimals) const
{
    checkDecimals(decimals);
    const quint64 steps = roundMagnitude(magnitudeOf(m_units), decimals);
    const quint64 power = kPowers[decimals];
    QString text;
    if (m_units < 0 && steps != 0)
        text += u'-';
    text += QString::number(steps / power);
    if (decimals > 0)
        text += u'.' + QString::number(steps % power).rightJustified(decimals, u'0');
    return text;
}

QString Money::toExactString() const
{
    return QString::fromLatin1(toExactText());
}

std::string Money::toExactText() const
{
    // Written right to left: the decimals without their trailing zeros, the
    // whole units, the sign.
    char text[24];
    char *at = std::end(text);
    const quint64 magnitude = magnitudeOf(m_units);
    quint64 fraction = magnitude % kScale;
    if (fraction != 0) {
        int places = 4;
        for (; fraction % 10 == 0; fraction /= 10)
            --places;
        for (; places > 0; --places, fraction /= 10)
            *--at = char('0' + fraction % 10);
        *--at = '.';
    }
    quint64 whole = magnitude / kScale;
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (m_units < 0)
        *--at = '-';
    return std::string(at, std::end(text));
}

Money Money::rounded(int decimals) const
{
    checkDecimals(decimals);
    const quint64 step = kPowers[4 - decimals];
    quint64 magnitude = 0;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (m_units < 0 ? 1 : 0);
    if (__builtin_mul_overflow(roundMagnitude(magnitudeOf(m_units), decimals), step, &magnitude) || magnitude > limit)
        throw MoneyError(outOfRange(toString(decimals)));
    return Money(m_units < 0 ? qint64(0 - magnitude) : qint64(magnitude));
}

Money Money::operator-() const
{
    qint64 units = 0;
    if (__builtin_sub_overflow(qint64(0), m_units, &units))
        throw MoneyError(outOfRange(QStringLiteral("-(%1)").arg(toExactString())));
    return Money(units);
}

Money &Money::operator+=(Money other)
{
    qint64 units = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &units))
        throw MoneyError(outOfRange(QStringLiteral("%1 + %2").arg(toExactString(), other.toExactString())));
    m_units = units;
    return *this;
}

Money &Money::operator-=(Money other)
{
    qint64 units = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &units))
        throw MoneyError(outOfRange(QStringLiteral("%1 - %2").arg(toExactString(), other.toExactString())));
    m_units = units;
    return *this;
}

Money Money::operator*(qint64 factor) const
{
    qint64 units = 0;
    if (__builtin_mul_overflow(m_units, factor, &units))
        throw MoneyError(outOfRange(QStringLiteral("%1 × %2").arg(toExactString()).arg(factor)));
    return Money(units);
}

Money Money::divided(qint64 divisor, int decimals) const
{
    checkDecimals(decimals);
    if (divisor == 0)
        throw MoneyError(QStringLiteral("Сума %1 ділиться на нуль").arg(toExactString()));
    // Wide enough for a step times any divisor.
    using Wide = unsigned __int128;
    const Wide step = kPowers[4 - decimals];
    const Wide whole = step * magnitudeOf(divisor);
    const Wide magnitude = magnitudeOf(m_units);
    Wide steps = magnitude / whole;
    if ((magnitude % whole) * 2 >= whole)
        ++steps;
    const Wide result = steps * step;
    const bool negative = (m_units < 0) != (divisor < 0);
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (result > limit)
        throw MoneyError(outOfRange(QStringLiteral("%1 / %2").arg(toExactString()).arg(divisor)));
    return Money(negative ? qint64(0 - quint64(result)) : qint64(quint64(result)));
}

} // namespace data
