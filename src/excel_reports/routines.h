#pragma once

#include <QString>

class QDate;
class QDateTime;
class QObject;

namespace excel_reports {

// "A1" form: the column as letters (1 "A" … 26 "Z", 27 "AA" … 702 "ZZ"),
// "$" before the letters or the row number when that part is absolute.
QString CellAddress(int row, int column, bool absoluteRow, bool absoluteColumn);
// Every CR LF pair becomes one blank; a lone LF or CR stays.
QString LineBreaksToSpaces(const QString &text);
// "dd.MM.yyyy hh:mm:ss".
QString DateTimeText(const QDateTime &moment);
// " 5 березня 2024 р.": the day right-aligned in two places, the month in the
// genitive, the year in four places.
QString DateInWords(const QDate &date);
// Drops the placeholders beyond the values there are: each "%" with the
// character after it counts as one value ("%%" stays and counts nothing);
// once highIndex + 1 values are used up, further pairs are removed whole. A
// "%" at the very end stays.
QString LimitPlaceholders(const QString &format, int highIndex);
// Whether `word` stands in `text` as a whole word: at the start or behind a
// control character or one of `before`, and followed by the end, a control
// character or one of `after`. Exact comparison; callers upper-case first.
bool ContainsWord(const QString &word, const QString &text, const QString &before, const QString &after);
// -1, 0 or 1 by the leading numbers of the trimmed texts; equal numbers give
// 1 when `required` ends there and `version` goes on. An unusable `required`
// throws qz::Error "versionY"; an unusable `version` gives -1.
int CompareVersions(const QString &version, const QString &required);
// The login name of the current user.
QString CurrentUserName();
// `base` when the owner has no child of that name, else base + "_" + n for the
// first free n from 1.
QString UniqueComponentName(const QObject *owner, const QString &base);

} // namespace excel_reports
