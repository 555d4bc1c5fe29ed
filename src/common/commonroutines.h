#pragma once

#include <QtContainerFwd>

class QChar;
class QDate;
class QString;
class QStringView;
class QVariant;

namespace data {
class MemTable;
class Money;
} // namespace data

namespace common {

struct Settings;

// Small routines every window uses: null defaults, amounts as text and in
// words, blanks and padding, dates, the Ukrainian letter forms, the parts of
// the budget text and the names of codes looked up in the dictionary caches.

// The value, or `fallback` when it is null.
QVariant NullTo(const QVariant &value, const QVariant &fallback);

// "### ### ### ### ##0.00" when SumK is "коп.", else "### ### ### ### ##0".
QString SumMask(const Settings &settings);
// The amount by SumMask: groups of three digits separated by one blank, no
// leading blanks, "-" before the first digit, rounded half away from zero.
QString FormatSum(data::Money amount, const Settings &settings);
// The amount in Ukrainian words, hryvnias and kopecks: "Два мільйони ... грн. 05 коп.".
// Throws qz::Error for an amount below zero once rounded to kopecks.
QString MoneyToWords(data::Money amount);

QString RemoveSpaces(const QString &text);
QString PadLeft(const QString &text, int length, QChar character);
QString PadRight(const QString &text, int length, QChar character);
QString TrimLeadingChar(const QString &text, QChar character);
bool IsDigits(QStringView text); // true for ""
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

// Characters 3 and 4 of the working year: "2025" gives "25".
QString YearSuffix(const QString &onYear);
// The regional office code of the servicing office: cxObl itself when it is
// shorter than three characters, else its first two characters after filling
// it with "0" on the left to four.
QString RegionalOfficeCode(const QString &cxObl);

// The letter forms of the tables (see the .cpp for the rules).
QString ToOemLetters(const QString &text);
QString FixUkrLetters(const QString &text);
QString FixUkrLettersPrint(const QString &text);
QString ToLegacyLetters(const QString &text);

// Names of codes from the dictionary caches (empty when not found, "******"
// for KvkName); the caches are those of the data module, passed in.
struct NameCaches {
    const data::MemTable *tbBudgets = nullptr;
    const data::MemTable *tbKpkAll = nullptr;
    const data::MemTable *tbKpkMb = nullptr;
    const data::MemTable *tbTKpkMB = nullptr;
    const data::MemTable *tbKFK = nullptr;
    const data::MemTable *tbKvkMb = nullptr;
};
QString BudgetName(const NameCaches &caches, const QString &budgetCode);
QString KpkName(const NameCaches &caches, qint64 kpk, const QString &budgetCode);
QString KfkName(const NameCaches &caches, qint64 kfk);
QString ClassificationName(const NameCaches &caches, qint64 kpk, qint64 kfk, const QString &budgetCode);
QString KvkName(const NameCaches &caches, qint64 kvk, const QString &budgetCode);

// The error box with one OK button.
void ShowError(const QString &text);

// Returns when the folder exists; otherwise, without `create`, throws
// qz::Error "Відсутній каталог: " + folder; with it, makes the folder and its
// parents and throws "Помилка утворення каталогу: " + folder when it cannot.
void EnsureDir(const QString &folder, bool create);

} // namespace common
