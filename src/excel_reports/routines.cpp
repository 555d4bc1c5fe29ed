/*
 * Holds small text helpers for the report code: cell addresses, date texts, placeholder trimming,
 * whole-word search, version comparison and free names. They keep no state between calls, though
 * CurrentUserName reads the environment and UniqueComponentName an object tree. LimitPlaceholders
 * and CompareVersions walk their text with a moving position, which readNumberAt advances for the
 * latter.
 */
#include "excel_reports/routines.h"

#include "common/textroutines.h"
#include "platform/core/error.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <pwd.h>
#include <unistd.h>

#include <optional>

namespace excel_reports {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 32;
}

// The run of decimal digits at `position`, moving the position behind it;
// nothing when there is no digit there or the run does not fit an int.
std::optional<int> readNumberAt(const QString &text, qsizetype &position)
{
    qsizetype end = position;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    if (end == position)
        return std::nullopt;
    bool ok = false;
    const int value = QStringView(text).mid(position, end - position).toInt(&ok);
    // The position moves past the digits even when they overflow an int, though the result is then
    // empty.
    position = end;
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString CellAddress(int row, int column, bool absoluteRow, bool absoluteColumn)
{
    QString letters;
    // The letters have no zero digit, so 1 is taken off before each division. Column 28 gives 27 %
    // 26 = 1, "B", then 27 / 26 = 1 puts "A" in front: "AB". A column below 1 yields no letters.
    for (int rest = column; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    QString address;
    if (absoluteColumn)
        address += u'$';
    address += letters;
    if (absoluteRow)
        address += u'$';
    return address + QString::number(row);
}

QString LineBreaksToSpaces(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

QString DateTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString DateInWords(const QDate &date)
{
    return QStringLiteral("%1 %2 %3 р.")
        .arg(date.day(), 2)
        .arg(common::MonthNamesGen().value(date.month() - 1))
        .arg(date.year(), 4);
}

QString LimitPlaceholders(const QString &format, int highIndex)
{
    QString result;
    result.reserve(format.size());
    // The widening keeps highIndex + 1 from overflowing; -1 leaves no values, so each pair but
    // "%%" is dropped.
    qsizetype valuesLeft = qsizetype(highIndex) + 1;
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] != u'%' || i + 1 == format.size()) {
            result += format[i++];
            continue;
        }
        if (format[i + 1] == u'%') {
            result += QLatin1String("%%");
        } else if (valuesLeft > 0) {
            result += format[i];
            result += format[i + 1];
            --valuesLeft;
        }
        // Both characters are consumed whether kept or dropped: with highIndex 0, "%d of %d"
        // becomes "%d of ".
        i += 2;
    }
    return result;
}

bool ContainsWord(const QString &word, const QString &text, const QString &before, const QString &after)
{
    if (word.isEmpty())
        return false;
    // A hit inside a longer word does not end the search: for "SET" in "SETUSER SET" the hit at 0
    // fails on the "U" behind it and the one at 8 counts.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || isControl(text[at - 1]) || before.contains(text[at - 1]);
        const bool endsWord = end == text.size() || isControl(text[end]) || after.contains(text[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// Beyond the leading numbers (which is all the required "10" of the workbook
// layer's version asks for) one separator character is skipped on both sides
// and the next numbers are compared the same way.
int CompareVersions(const QString &version, const QString &required)
{
    const QString have = version.trimmed();
    const QString want = required.trimmed();
    qsizetype haveAt = 0;
    qsizetype wantAt = 0;
    while (true) {
        const std::optional<int> wantNumber = readNumberAt(want, wantAt);
        if (!wantNumber)
            throw qz::Error(QStringLiteral("versionY"));
        const std::optional<int> haveNumber = readNumberAt(have, haveAt);
        if (!haveNumber)
            return -1;
        if (*haveNumber != *wantNumber)
            return *haveNumber > *wantNumber ? 1 : -1;
        // "10.1" against "10" gives 1 here, and "10" against "10.1" gives -1 just below, once the
        // shared 10 is read.
        if (wantAt == want.size())
            return haveAt == have.size() ? 0 : 1;
        if (haveAt == have.size())
            return -1;
        ++haveAt;
        ++wantAt;
    }
}

QString CurrentUserName()
{
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    // Reached only when both variables are unset or empty; the account is that of the effective
    // user id.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString();
}

QString UniqueComponentName(const QObject *owner, const QString &base)
{
    const auto taken = [owner](const QString &name) {
        // Without an owner no name is taken, so the base comes back unchanged.
        return owner && owner->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    };
    if (!taken(base))
        return base;
    for (int n = 1;; ++n) {
        const QString name = base + u'_' + QString::number(n);
        if (!taken(name))
            return name;
    }
}

} // namespace excel_reports
