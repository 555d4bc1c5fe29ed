#pragma once

class QByteArrayView;
class QDate;
class QString;
class QStringView;

namespace data {

// "2024-03-01"; "" for an invalid date.
QString isoDate(const QDate &date);
// "01.03.2024", as dates are shown and printed; "" for an invalid date.
QString dottedDate(const QDate &date);
// Exactly "YYYY-MM-DD" naming a real day; anything else gives an invalid date.
QDate dateFromIso(QStringView text);
// The same of UTF-8 bytes, as SQLite gives a text.
QDate dateFromIso(QByteArrayView utf8);

} // namespace data
