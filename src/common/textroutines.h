#pragma once

#include <QtContainerFwd>
#include <QtGlobal>

#include <optional>

class QChar;
class QDate;
class QString;
class QStringView;
class QVariant;

namespace common {

// Small text and period helpers: null defaults, blanks and padding, the parts
// of the budget text, month and quarter bounds, the year suffix.

// The value, or `fallback` when it is null.
QVariant NullTo(const QVariant &value, const QVariant &fallback);

QString RemoveSpaces(const QString &text);
QString PadLeft(const QString &text, int length, QChar character);
QString PadRight(const QString &text, int length, QChar character);
QString TrimLeadingChar(const QString &text, QChar character);
bool IsDigits(QStringView text); // true for ""
// The number a typed code stands for: its digits, blanks around them left
// out. Nothing for an empty text, one too long for qint64, or one with any
// other character between its ends (a sign, a NUL after the digits), which
// QString::toLongLong would read as the digits before it.
std::optional<qint64> typedCode(const QString &text);
bool IsOneOf(const QString &text, const QStringList &texts);
QString FirstDashPart(const QString &text);
QString SecondDashPart(const QString &text);

QDate MonthStart(const QDate &date);
QDate MonthEnd(const QDate &date);
// Invalid dates for a quarter outside 1 to 4.
QDate QuarterStart(int year, int quarter);
QDate QuarterEnd(int year, int quarter);
// "січня" ... "грудня" for months 1 to 12; empty for another number.
QString MonthNameGen(int month);
const QStringList &MonthNamesGen();
// "січень" ... "грудень", as the column headers of the monthly forms name them.
const QStringList &MonthNames();

// Characters 3 and 4 of the working year: "2025" gives "25".
QString YearSuffix(const QString &onYear);
// The regional office code of the servicing office, from cxObl trimmed: the
// code itself when it has one or two characters, else its first two
// characters after filling it with "0" on the left to four (an empty code
// gives "00"). Blanks around the setting never change the office ("12 " is
// office 12, " 601" office 06).
QString RegionalOfficeCode(const QString &cxObl);

} // namespace common
