/*
 * Splits a format into sections of literal text, whole places and a decimal count, then writes
 * values by them. A number first goes through plainDigits(), which rounds it to text such as
 * "-1234.50"; the sign and zero tests, the padding and the grouping all work on that text, so they
 * agree with what is shown. compose() then puts the section's own text around the digits. Values
 * that are not numbers go to defaultText() instead, and readBack() turns a shown amount into Money
 * without knowing its format.
 */
#include "platform/data/numberformat.h"
#include "platform/data/dates.h"

#include "platform/core/error.h"
#include "platform/data/money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace data {

namespace {

// parseSection() ends the prefix at the first of these characters, so the text before the places
// cannot hold one. A blank is not among them: whether it belongs to the places depends on what
// follows it.
bool isNumberPlace(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

bool isDigitPlace(QChar c)
{
    return c == u'0' || c == u'#';
}

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        // The id of Money is given at run time and cannot be a case label, so the type is compared
        // here.
        return value.metaType() == QMetaType::fromType<Money>();
    }
}

// "1234567" → "1 234 567".
QString grouped(QStringView whole)
{
    QString result;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // True where a multiple of three digits is still to come: of seven digits, at i = 1 (six
        // left) and i = 4 (three left), never before the first.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            result += u' ';
        result += whole[i];
    }
    return result;
}

// "1234567" by the places "### ##0" → "1234 567": a blank between places is
// written once a digit is written to its left.
QString placed(QStringView whole, QStringView places)
{
    QString reversed;
    qsizetype next = whole.size();
    // Runs from the right, so that the last digit meets the last place, and stops with the digits:
    // "123" by "### ##0" fills three places and never reaches the blank.
    for (qsizetype i = places.size() - 1; i >= 0 && next > 0; --i)
        reversed += isDigitPlace(places[i]) ? whole[--next] : places[i];
    while (next > 0)
        reversed += whole[--next];
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString moneyDigits(Money money, int decimals)
{
    // Money::toString() throws above four decimals and an amount holds no more, so the rest are
    // zeros: 1.5 with six decimals is "1.5000" and then "00".
    QString text = money.toString(std::min(decimals, 4));
    if (decimals > 4)
        text += QString(decimals - 4, u'0');
    return text;
}

// Plain "[-]digits[.decimals]" of a number rounded to `decimals` places.
QString plainDigits(const QVariant &value, int decimals)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return moneyDigits(value.value<Money>(), decimals);
    if (value.metaType().id() == QMetaType::Double) {
        // Within the range of Money a double rounds as the decimal it shows.
        const double number = value.toDouble();
        // Money reaches about 9.22e14, so fromDouble() cannot overflow below this bound. A NaN
        // fails the comparison too and is written by the line after, as the large numbers are.
        if (std::fabs(number) < 9e14)
            return moneyDigits(Money::fromDouble(number), decimals);
        return QString::number(number, 'f', decimals);
    }
    // Read as unsigned because a value above the qint64 maximum does not fit toLongLong(); the
    // other integer types do.
    QString text = value.metaType().id() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                                 : QString::number(value.toLongLong());
    if (decimals > 0)
        text += u'.' + QString(decimals, u'0');
    return text;
}

bool isZero(QStringView digits)
{
    return std::none_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// The sign follows the rounded digits, so -0.001 shows as 0.00.
bool isNegative(QStringView digits)
{
    return digits.startsWith(u'-') && !isZero(digits);
}

QStringView magnitude(QStringView digits)
{
    return digits.startsWith(u'-') ? digits.sliced(1) : digits;
}

} // namespace

NumberFormat NumberFormat::parse(QStringView format)
{
    // The split keeps empty sections and gives at least one, so both "" and "0.00;" reach
    // parseSection() with an empty section and fail there.
    const QList<QStringView> sections = format.split(u';');
    if (sections.size() > 2)
        throw qz::Error(QStringLiteral("Формат чисел «%1»: більше двох розділів").arg(format));
    NumberFormat result;
    result.m_positive = parseSection(sections[0], format);
    if (sections.size() == 2)
        result.m_negative = parseSection(sections[1], format);
    return result;
}

NumberFormat::Section NumberFormat::parseSection(QStringView text, QStringView format)
{
    qsizetype start = 0;
    while (start < text.size() && !isNumberPlace(text[start]))
        ++start;
    // The places run on over blanks that have a place after them.
    qsizetype end = start;
    for (qsizetype next = start; next < text.size();) {
        while (next < text.size() && text[next] == u' ')
            ++next;
        // `end` has not moved over the blanks just skipped, so in "0.00 kg" the blank stays with
        // the suffix, " kg".
        if (next == text.size() || !isNumberPlace(text[next]))
            break;
        end = ++next;
    }
    const QStringView places = text.sliced(start, end - start);
    if (!std::any_of(places.begin(), places.end(), isDigitPlace))
        throw qz::Error(QStringLiteral("Формат чисел «%1»: немає місця для цифр").arg(format));
    Section section;
    section.prefix = text.left(start).toString();
    section.suffix = text.mid(end).toString();
    const qsizetype point = places.indexOf(u'.');
    const QStringView whole = places.left(point < 0 ? places.size() : point);
    // One comma anywhere before the point turns grouping on. The commas are then left out of the
    // places, so ",0.00" keeps "0" and two decimals.
    section.grouped = whole.contains(u',');
    for (const QChar c : whole) {
        if (c != u',')
            section.places += c;
    }
    if (point >= 0) {
        const QStringView decimals = places.sliced(point);
        section.decimals = int(std::count_if(decimals.begin(), decimals.end(), isDigitPlace));
    }
    return section;
}

NumberFormat &NumberFormat::setBlankZero(bool blank)
{
    m_blankZero = blank;
    return *this;
}

NumberFormat &NumberFormat::setDecimalComma(bool comma)
{
    m_decimalComma = comma;
    return *this;
}

// `digits` is the magnitude, "1234.50"; `sign` goes before its first digit.
QString NumberFormat::compose(const Section &section, QStringView sign, QStringView digits) const
{
    // Tested on the rounded digits and before any text is added: 0.001 with two decimals gives an
    // empty string, without prefix or suffix.
    if (m_blankZero && isZero(digits))
        return QString();
    const qsizetype point = digits.indexOf(u'.');
    QString whole = digits.left(point < 0 ? digits.size() : point).toString();
    // The "0" places from the first one on are always written.
    const QStringView places = section.places;
    const qsizetype firstZero = places.indexOf(u'0');
    // Counts digit places only, and a "#" after the first "0" counts as well: "### ##0" needs one
    // digit, "#0#" two.
    const qsizetype zeros = firstZero < 0 ? 0 : std::count_if(places.begin() + firstZero, places.end(), isDigitPlace);
    // Padding comes before the blanks are set, so the added zeros are spaced like other digits: 7
    // by ",0000" becomes "0007" and then "0 007".
    if (whole.size() < zeros)
        whole.prepend(QString(zeros - whole.size(), u'0'));
    QString text = section.prefix;
    text += sign;
    // With grouping on, blanks among the places have no effect.
    text += section.grouped ? grouped(whole) : placed(whole, section.places);
    if (point >= 0) {
        text += m_decimalComma ? u',' : u'.';
        text += digits.sliced(point + 1);
    }
    return text + section.suffix;
}

QString NumberFormat::apply(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (!isNumber(value))
        return defaultText(value);
    // The positive section's decimals decide the sign: by "0.0;(0.00)", -0.04 rounds to "0.0" and
    // is written by the positive section.
    const QString digits = plainDigits(value, m_positive.decimals);
    if (!isNegative(digits))
        return compose(m_positive, {}, magnitude(digits));
    if (!m_negative)
        return compose(m_positive, u"-", magnitude(digits));
    // Rounded again from the value, not from `digits`, as the sections may differ in decimals: by
    // "0.00;(0.0)", -1.25 gives "(1.3)".
    return compose(*m_negative, {}, magnitude(plainDigits(value, m_negative->decimals)));
}

QString NumberFormat::apply(Money amount) const
{
    return apply(QVariant::fromValue(amount));
}

// A text with both separators gives nothing: "1,234.50" becomes "1.234.50", which tryParse()
// refuses. So does one with a prefix or suffix left in it, other than blanks or a sign.
std::optional<Money> NumberFormat::readBack(QStringView text)
{
    QString plain;
    for (const QChar c : text) {
        if (c == u',')
            plain += u'.';
        else if (c != u' ' && c != QChar(0x00A0))
            plain += c;
    }
    if (plain.isEmpty())
        return std::nullopt;
    return Money::tryParse(plain);
}

QString defaultText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toString(2);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dottedDate(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::Double:
        // The shortest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

} // namespace data
