#include "platform/data/dates.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace data {

namespace {

// What both forms of dateFromIso() read, over characters of either width.
template <typename Char>
QDate parseIsoDate(const Char *text, qsizetype size)
{
    if (size != 10 || text[4] != Char('-') || text[7] != Char('-'))
        return QDate();
    auto number = [text](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const Char c = text[i];
            if (c < Char('0') || c > Char('9'))
                return -1;
            value = value * 10 + int(c - Char('0'));
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day); // invalid for a day that does not exist
}

} // namespace

QString isoDate(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString dottedDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QDate dateFromIso(QStringView text)
{
    return parseIsoDate(text.utf16(), text.size());
}

QDate dateFromIso(QByteArrayView utf8)
{
    return parseIsoDate(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size());
}

} // namespace data
