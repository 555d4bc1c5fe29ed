#include "platform/data/numberformat.h"

#include "platform/core/error.h"
#include "platform/data/money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace data {

namespace {

bool isNumberPlace(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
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
        return value.metaType() == QMetaType::fromType<Money>();
    }
}

// "-1234567.5" → "-1 234 567.5".
QString grouped(QStringView text)
{
    qsizetype end = text.indexOf(u'.');
    if (end < 0)
        end = text.size();
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    QString result = text.left(start).toString();
    for (qsizetype i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0)
            result += u' ';
        result += text[i];
    }
    result += text.mid(end);
    return result;
}

// Plain "[-]digits[.decimals]" of a number rounded to `decimals` places.
QString plainDigits(const QVariant &value, int decimals)
{
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money money = value.value<Money>();
        QString text = money.toString(std::min(decimals, 4));
        if (decimals > 4)
            text += QString(decimals - 4, u'0');
        return text;
    }
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', decimals);
    QString text = value.metaType().id() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                                 : QString::number(value.toLongLong());
    if (decimals > 0)
        text += u'.' + QString(decimals, u'0');
    return text;
}

// The sign follows the rounded digits, so -0.001 shows as 0.00.
bool isNegative(QStringView digits)
{
    return digits.startsWith(u'-')
        && std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QStringView magnitude(QStringView digits)
{
    return digits.startsWith(u'-') ? digits.sliced(1) : digits;
}

} // namespace

NumberFormat NumberFormat::parse(QStringView format)
{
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
    qsizetype end = start;
    bool digit = false;
    for (; end < text.size() && isNumberPlace(text[end]); ++end)
        digit = digit || text[end] == u'0' || text[end] == u'#';
    if (!digit)
        throw qz::Error(QStringLiteral("Формат чисел «%1»: немає місця для цифр").arg(format));
    Section section;
    section.prefix = text.left(start).toString();
    section.suffix = text.mid(end).toString();
    const QStringView places = text.sliced(start, end - start);
    const qsizetype point = places.indexOf(u'.');
    section.grouped = places.left(point < 0 ? places.size() : point).contains(u',');
    if (point >= 0)
        section.decimals = int(places.mid(point).count(u'0') + places.mid(point).count(u'#'));
    return section;
}

QString NumberFormat::compose(const Section &section, QStringView digits)
{
    return section.prefix + (section.grouped ? grouped(digits) : digits.toString()) + section.suffix;
}

QString NumberFormat::apply(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (!isNumber(value))
        return defaultText(value);
    const QString digits = plainDigits(value, m_positive.decimals);
    if (!isNegative(digits))
        return compose(m_positive, magnitude(digits));
    if (!m_negative)
        return compose(m_positive, digits);
    return compose(*m_negative, magnitude(plainDigits(value, m_negative->decimals)));
}

QString defaultText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toString(2);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

} // namespace data
