/*
 * Small helpers without lasting state that clean, pad, split and check text typed by users or read
 * from tables, and work out month and quarter bounds. Unusable input mostly comes back as an empty
 * text, an invalid date or no value instead of an error, so callers have to test the result.
 */
#include "common/textroutines.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace common {

// Only null is replaced: zero and an empty text count as values and are kept.
QVariant NullTo(const QVariant &value, const QVariant &fallback)
{
    return value.isNull() ? fallback : value;
}

// Also removes the no-break space (0x00A0), often used to group digits: "1 234,50" becomes
// "1234,50". Tabs stay.
QString RemoveSpaces(const QString &text)
{
    QString result = text;
    result.removeIf([](QChar c) { return c == u' ' || c == QChar(0x00A0); });
    return result;
}

// A text already longer than length comes back whole, not cut.
QString PadLeft(const QString &text, int length, QChar character)
{
    return text.rightJustified(length, character);
}

QString PadRight(const QString &text, int length, QChar character)
{
    return text.leftJustified(length, character);
}

// A text made only of that character becomes empty: "000" without "0" gives "", not "0".
QString TrimLeadingChar(const QString &text, QChar character)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == character)
        ++start;
    return text.mid(start);
}

// True for an empty text too, so callers have to test for that themselves.
bool IsDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<qint64> typedCode(const QString &text)
{
    const QString digits = text.trimmed();
    bool number = false;
    const qint64 code = digits.toLongLong(&number);
    // toLongLong alone would accept a sign, which IsDigits rejects; the number flag catches codes
    // too large for 64 bits.
    if (digits.isEmpty() || !IsDigits(digits) || !number)
        return std::nullopt;
    return code;
}

bool IsOneOf(const QString &text, const QStringList &texts)
{
    return texts.contains(text);
}

QString FirstDashPart(const QString &text)
{
    const qsizetype dash = text.indexOf(u'-');
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

// Both dashes are needed: "12 - 34 - 56" gives "34", but "12-34" gives an empty text.
QString SecondDashPart(const QString &text)
{
    const qsizetype first = text.indexOf(u'-');
    if (first < 0)
        return QString();
    const qsizetype second = text.indexOf(u'-', first + 1);
    if (second < 0)
        return QString();
    return text.mid(first + 1, second - first - 1).trimmed();
}

QDate MonthStart(const QDate &date)
{
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate MonthEnd(const QDate &date)
{
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate();
}

// Both give an invalid date for a quarter outside 1 to 4.
QDate QuarterStart(int year, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return QDate();
    // Quarters 1 to 4 give months 1, 4, 7 and 10.
    return QDate(year, 3 * quarter - 2, 1);
}

QDate QuarterEnd(int year, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return QDate();
    // The quarter's last month is 3, 6, 9 or 12, and MonthEnd finds its last day.
    return MonthEnd(QDate(year, 3 * quarter, 1));
}

// The genitive forms, as used after a day number; January has index 0.
const QStringList &MonthNamesGen()
{
    static const QStringList names{
        QStringLiteral("січня"),   QStringLiteral("лютого"), QStringLiteral("березня"),   QStringLiteral("квітня"),
        QStringLiteral("травня"),  QStringLiteral("червня"), QStringLiteral("липня"),     QStringLiteral("серпня"),
        QStringLiteral("вересня"), QStringLiteral("жовтня"), QStringLiteral("листопада"), QStringLiteral("грудня"),
    };
    return names;
}

const QStringList &MonthNames()
{
    static const QStringList names{
        QStringLiteral("січень"),   QStringLiteral("лютий"),   QStringLiteral("березень"), QStringLiteral("квітень"),
        QStringLiteral("травень"),  QStringLiteral("червень"), QStringLiteral("липень"),   QStringLiteral("серпень"),
        QStringLiteral("вересень"), QStringLiteral("жовтень"), QStringLiteral("листопад"), QStringLiteral("грудень"),
    };
    return names;
}

// Empty for a month outside 1 to 12.
QString MonthNameGen(int month)
{
    return month >= 1 && month <= 12 ? MonthNamesGen().at(month - 1) : QString();
}

// Expects a four-digit year: "2026" gives "26", while "26" gives an empty text.
QString YearSuffix(const QString &onYear)
{
    return onYear.mid(2, 2);
}

QString RegionalOfficeCode(const QString &cxObl)
{
    const QString code = cxObl.trimmed();
    if (code.size() == 1 || code.size() == 2)
        return code;
    // Three digits have lost a leading zero: "101" becomes "0101" and gives "01". An empty code
    // gives "00".
    return PadLeft(code, 4, u'0').left(2);
}

} // namespace common
