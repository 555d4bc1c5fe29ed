/*
 * Formats a list of values into a text with "%" placeholders, using a decimal comma and grouped
 * thousands whatever the system's locale. FormatText walks the format, readPlaceholder parses each
 * placeholder, and valueText picks the conversion for its type letter. Fractional types first turn
 * the value into a Decimal, a string of digits with a point position, and all rounding is done on
 * those digits rather than in binary. A value that does not fit its placeholder, a malformed
 * placeholder or a missing value throws qz::Error.
 */
#include "excel_reports/openarrayproxy.h"

#include "excel_reports/routines.h"
#include "platform/core/error.h"
#include "platform/data/money.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace excel_reports {

namespace {

// The program's own number conventions, whatever the system's locale.
constexpr QChar decimalSeparator = u',';
// A no-break space, so that a grouped number is not split at the end of a line.
constexpr QChar thousandsSeparator = QChar(0x00A0);
const QString currencySuffix = QStringLiteral(" грн.");

// One placeholder "%[index:][-][width][.prec]type" as written.
struct Placeholder {
    // The placeholder as written, kept for the error messages.
    QString text;
    std::optional<int> index;
    bool leftAligned = false;
    int width = 0;
    // Its meaning depends on the type: decimals for f, n and m, significant digits for e and g,
    // least digits for d, u and x, most characters for s.
    std::optional<int> precision;
    QChar type;
};

// A number as decimal digits: the value is 0.digits × 10^pointAt, so
// pointAt digits stand before the decimal point. No digits is zero.
struct Decimal {
    bool negative = false;
    // Holds no zeros at either end once parsed or rounded, which is why an empty string can stand
    // for zero. 1200 is "12" with pointAt 4, and 0.05 is "5" with pointAt -1.
    QString digits;
    int pointAt = 0;
};

// Being noreturn, it can close a function that returns a value, as at the end of numberOf.
[[noreturn]] void mismatch(const Placeholder &placeholder, const QVariant &value)
{
    throw qz::Error(QStringLiteral("Значення %1 не підходить до заповнювача «%2»")
                        .arg(qz::quotedValue(value.toString()), placeholder.text));
}

// Reads the digits at `at` and moves it behind them; without a digit it returns nothing and `at`
// stays. The error text starts one character before the digits, so `at` must not be 0 on entry;
// the callers have always passed the "%" already.
std::optional<int> readNumber(const QString &format, qsizetype &at)
{
    const qsizetype start = at;
    while (at < format.size() && format[at].isDigit())
        ++at;
    if (at == start)
        return std::nullopt;
    bool ok = false;
    const int number = QStringView(format).mid(start, at - start).toInt(&ok);
    if (!ok)
        throw qz::Error(QStringLiteral("Завелике число в заповнювачі «%1»").arg(format.mid(start - 1, at - start + 1)));
    return number;
}

// Reads the placeholder whose "%" stands at `at`; `at` ends behind it.
Placeholder readPlaceholder(const QString &format, qsizetype &at)
{
    const qsizetype start = at++;
    Placeholder placeholder;
    // The first number is ambiguous until the next character is seen: with ":" it is the index,
    // otherwise the width. "%2:-10.3f" gives index 2, left alignment, width 10 and precision 3,
    // while "%10d" gives only width 10.
    std::optional<int> number = readNumber(format, at);
    if (number && at < format.size() && format[at] == u':') {
        placeholder.index = number;
        ++at;
        number.reset();
    }
    // Reached when no number was read or it was used up as the index. After a plain width a "-" is
    // not accepted and fails below as an unknown type.
    if (!number) {
        if (at < format.size() && format[at] == u'-') {
            placeholder.leftAligned = true;
            ++at;
        }
        number = readNumber(format, at);
    }
    placeholder.width = number.value_or(0);
    if (at < format.size() && format[at] == u'.') {
        ++at;
        // A point without digits means precision 0, so "%.f" prints no decimals.
        placeholder.precision = readNumber(format, at).value_or(0);
    }
    const QString types = QStringLiteral("dusfnegxm");
    // A format that ends inside a placeholder, such as a lone "%" at the end, fails here as well.
    if (at == format.size() || !types.contains(format[at].toLower())) {
        const QString text = format.mid(start, at - start + 1);
        throw qz::Error(QStringLiteral("Неправильний заповнювач «%1»").arg(text));
    }
    placeholder.type = format[at].toLower();
    ++at;
    placeholder.text = format.mid(start, at - start);
    return placeholder;
}

// Lists the accepted types explicitly; others, such as a boolean or an empty variant, are refused
// and not converted.
bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isDouble(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Zero keeps its sign here; the texts never show it.
void makeZero(Decimal &number)
{
    number.digits.clear();
    number.pointAt = 0;
}

// Drops the zeros after the last significant digit; no digit left is zero.
void dropTrailingZeros(Decimal &number)
{
    while (!number.digits.isEmpty() && number.digits.back() == u'0')
        number.digits.chop(1);
    if (number.digits.isEmpty())
        makeZero(number);
}

// "-123.45", "0.5", "1.5e-07" (as QString::number writes them).
Decimal parseDecimal(QStringView text)
{
    Decimal number;
    if (text.startsWith(u'-')) {
        number.negative = true;
        text = text.mid(1);
    }
    int exponent = 0;
    if (const qsizetype e = text.indexOf(u'e'); e >= 0) {
        exponent = text.mid(e + 1).toInt();
        text = text.left(e);
    }
    const qsizetype point = text.indexOf(u'.');
    // The point position is counted before the leading zeros are removed, and each removed zero
    // moves it left. "1.5e-07" gives 1 - 7 = -6 with digits "15", that is 0.15 × 10^-6; "0.5"
    // gives "05" with 1, then "5" with 0.
    number.pointAt = int(point < 0 ? text.size() : point) + exponent;
    for (QChar c : text) {
        if (c != u'.')
            number.digits += c;
    }
    while (!number.digits.isEmpty() && number.digits.front() == u'0') {
        number.digits.remove(0, 1);
        --number.pointAt;
    }
    dropTrailingZeros(number);
    return number;
}

// Integers and Money exactly; a double through its shortest decimal text, so
// 0.285 rounds as 0.285 and not as the 0.28499… the double holds.
Decimal numberOf(const Placeholder &placeholder, const QVariant &value)
{
    if (isInteger(value))
        return parseDecimal(value.toString());
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return parseDecimal(value.value<data::Money>().toExactString());
    if (isDouble(value)) {
        const double number = value.toDouble();
        // Infinity and NaN have no digits to print, so they are refused like a wrong type.
        if (!std::isfinite(number))
            mismatch(placeholder, value);
        return parseDecimal(QString::number(number, 'e', QLocale::FloatingPointShortest));
    }
    mismatch(placeholder, value);
}

// Keeps `count` digits (count may be 0 or below), rounded half away from zero.
void roundDigits(Decimal &number, int count)
{
    if (count >= number.digits.size())
        return;
    // A negative count means that the number lies more than one place below the last one kept, so
    // it cannot round up. 0.001 with one decimal has pointAt -2 and count -1, and becomes zero.
    if (count < 0) {
        makeZero(number);
        return;
    }
    // The first dropped digit alone decides. With count 0 the number is either lost or becomes a
    // single 1: 0.005 with two decimals is "5" with pointAt -2, and the carry makes it "1" with
    // pointAt -1, which is 0.01.
    const bool up = number.digits[count] >= u'5';
    number.digits.truncate(count);
    if (up) {
        // Carries through the nines. 9.995 with two decimals keeps "999", which turns to "000";
        // the 1 put in front and the moved point give 10.
        int i = count - 1;
        while (i >= 0 && number.digits[i] == u'9')
            number.digits[i--] = u'0';
        if (i >= 0) {
            number.digits[i] = QChar(number.digits[i].unicode() + 1);
        } else {
            number.digits.prepend(u'1');
            ++number.pointAt;
        }
    }
    dropTrailingZeros(number);
}

// Positions outside the stored digits read as zero, both before the first one, as in 0.05, and
// after the last, as in 1200. The callers need no range checks of their own because of this.
QString digitAt(const Decimal &number, int position)
{
    return position >= 0 && position < number.digits.size() ? QString(number.digits[position]) : QStringLiteral("0");
}

QString sign(const Decimal &number)
{
    // Looks at the digits left after rounding, so -0.001 with two decimals prints "0,00" without a
    // minus.
    return number.negative && !number.digits.isEmpty() ? QStringLiteral("-") : QString();
}

// Fixed point with `decimals` places; thousands grouped when asked.
QString fixedText(Decimal number, int decimals, bool grouped)
{
    if (number.digits.isEmpty())
        number.pointAt = 1;
    // Whole digits plus decimals is the number of digits to keep. Rounding may move pointAt, so
    // the loops below must read it afterwards.
    roundDigits(number, number.pointAt + decimals);
    QString whole;
    for (int i = 0; i < number.pointAt; ++i) {
        // Separators fall where the whole digits still to come are a multiple of three: with 7
        // whole digits before digits 1 and 4, giving 1 234 567.
        if (grouped && i > 0 && (number.pointAt - i) % 3 == 0)
            whole += thousandsSeparator;
        whole += digitAt(number, i);
    }
    // Numbers below 1 have no whole digits of their own.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction;
    // Starts at pointAt, which is negative for small numbers: 0.05 reads positions -1 and 0 and
    // yields "05".
    for (int i = 0; i < decimals; ++i)
        fraction += digitAt(number, number.pointAt + i);
    return sign(number) + whole + (decimals > 0 ? decimalSeparator + fraction : QString());
}

// "d,ddd…E+ddd": `significant` digits, the exponent signed and in three
// places at least; trailing zeros of the mantissa dropped when asked.
QString scientificText(Decimal number, int significant, bool trimZeros)
{
    roundDigits(number, significant);
    QString mantissa = digitAt(number, 0);
    QString fraction;
    for (int i = 1; i < significant; ++i)
        fraction += digitAt(number, i);
    if (trimZeros) {
        while (!fraction.isEmpty() && fraction.back() == u'0')
            fraction.chop(1);
    }
    if (!fraction.isEmpty())
        mantissa += decimalSeparator + fraction;
    // One digit stands before the comma, hence pointAt - 1. 1234.5 with three significant digits
    // becomes "123" with pointAt 4 and prints "1,23E+003". Zero gets exponent 0.
    const int exponent = number.digits.isEmpty() ? 0 : number.pointAt - 1;
    return sign(number) + mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
        + QStringLiteral("%1").arg(std::abs(exponent), 3, 10, QLatin1Char('0'));
}

// The shorter of fixed and scientific, as the general format of numbers:
// scientific below 0.00001 or with more whole digits than `significant`.
QString generalText(Decimal number, int significant)
{
    // Rounding comes before the choice of form, because a carry can add a whole digit: 999.6 with
    // three digits becomes 1000, which has four and goes to the scientific form.
    roundDigits(number, significant);
    if (number.digits.isEmpty())
        return QStringLiteral("0");
    if (number.pointAt > significant || number.pointAt < -4)
        return scientificText(number, significant, true);
    // Gives just the decimals that the digits need: "12345" with pointAt 3 needs 2, and "1" with
    // pointAt -4 needs 5, so 0.00001 is still written out in full.
    return fixedText(number, std::max(0, int(number.digits.size()) - number.pointAt), false);
}

QString integerText(const Placeholder &placeholder, const QVariant &value)
{
    if (!isInteger(value))
        mismatch(placeholder, value);
    QString digits;
    bool negative = false;
    if (placeholder.type == u'd') {
        if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
            digits = QString::number(value.toULongLong());
        } else {
            const qlonglong number = value.toLongLong();
            negative = number < 0;
            digits = QString::number(number);
            if (negative)
                digits.remove(0, 1);
        }
    } else {
        // u and x take the value's bits as an unsigned number.
        const quint64 bits = value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong
            ? value.toULongLong()
            : quint64(value.toLongLong());
        digits = placeholder.type == u'u' ? QString::number(bits) : QString::number(bits, 16).toUpper();
    }
    // The precision pads with zeros and does not count the sign: -42 with "%.5d" gives "-00042".
    const int minimum = placeholder.precision.value_or(0);
    if (digits.size() < minimum)
        digits.prepend(QString(minimum - digits.size(), u'0'));
    return (negative ? QStringLiteral("-") : QString()) + digits;
}

QString valueText(const Placeholder &placeholder, const QVariant &value)
{
    switch (placeholder.type.unicode()) {
    case u'd':
    case u'u':
    case u'x':
        return integerText(placeholder, value);
    case u's': {
        // Only strings are accepted here; a number given to "%s" is an error and is not converted.
        if (value.typeId() != QMetaType::QString)
            mismatch(placeholder, value);
        const QString text = value.toString();
        return placeholder.precision ? text.left(*placeholder.precision) : text;
    }
    case u'f':
        return fixedText(numberOf(placeholder, value), placeholder.precision.value_or(2), false);
    case u'n':
        return fixedText(numberOf(placeholder, value), placeholder.precision.value_or(2), true);
    case u'm':
        return fixedText(numberOf(placeholder, value), placeholder.precision.value_or(2), true) + currencySuffix;
    case u'e':
        // The precision counts all significant digits, including the one before the comma, and is
        // held between 1 and 18.
        return scientificText(numberOf(placeholder, value), std::clamp(placeholder.precision.value_or(15), 1, 18),
                              false);
    default: // g
        return generalText(numberOf(placeholder, value), std::clamp(placeholder.precision.value_or(15), 1, 18));
    }
}

} // namespace

TOpenArrayProxy::TOpenArrayProxy(std::vector<QVariant> values)
    : m_values(std::move(values))
{
}

// Is -1 for an empty list.
int TOpenArrayProxy::highIndex() const
{
    return int(m_values.size()) - 1;
}

const std::vector<QVariant> &TOpenArrayProxy::values() const
{
    return m_values;
}

// Copies the plain text and replaces the placeholders from left to right; each takes the value
// after the one used last, unless it names an index.
QString TOpenArrayProxy::FormatText(const QString &format) const
{
    const QString limited = LimitPlaceholders(format, highIndex());
    // With no values the text is returned as LimitPlaceholders leaves it, and a "%%" in it is not
    // reduced to "%" here.
    if (m_values.empty())
        return limited;
    QString result;
    std::size_t next = 0;
    qsizetype at = 0;
    while (at < limited.size()) {
        const qsizetype percent = limited.indexOf(u'%', at);
        if (percent < 0) {
            result += QStringView(limited).mid(at);
            break;
        }
        result += QStringView(limited).mid(at, percent - at);
        at = percent;
        // Tested before any parsing, as a second "%" is not a valid placeholder type.
        if (at + 1 < limited.size() && limited[at + 1] == u'%') {
            result += u'%';
            at += 2;
            continue;
        }
        const Placeholder placeholder = readPlaceholder(limited, at);
        // An index also moves the running position: with the values a, b and c, "%1:s %s" gives "b
        // c".
        if (placeholder.index)
            next = std::size_t(*placeholder.index);
        if (next >= m_values.size()) {
            throw qz::Error(QStringLiteral("Для заповнювача «%1» немає значення (значень: %2)")
                                .arg(placeholder.text, QString::number(m_values.size())));
        }
        QString text = valueText(placeholder, m_values[next++]);
        // The width is a minimum and covers the finished text, with sign, separators and currency;
        // longer texts are not cut.
        if (text.size() < placeholder.width) {
            const QString padding(placeholder.width - text.size(), u' ');
            text = placeholder.leftAligned ? text + padding : padding + text;
        }
        result += text;
    }
    return result;
}

} // namespace excel_reports
