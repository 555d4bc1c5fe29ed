/*
 * Picks names out of SQL text by walking it character by character, without parsing the grammar.
 * One scanner steps over literals, bracketed names and comments and hands what it finds to
 * callbacks, and each of the two listing functions passes just the callback it needs. The search
 * for the leading word shares the comment skipping but stops at that word. No state is kept
 * between calls.
 */
#include "platform/sql/sqltext.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace sql {

namespace {

bool isNameChar(QChar c)
{
    // Letters of any alphabet count, so a Cyrillic name is read whole.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of a comment starting at `i` ("-- …" to the line's end, "/* … */");
// `i` itself when none starts there.
qsizetype commentEnd(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (i + 1 >= n)
        return i;
    if (sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i + 2);
        // The newline is left for the caller to step over. An unclosed comment runs to the end of
        // the text, which ends the caller's loop.
        return end < 0 ? n : end;
    }
    if (sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// Calls `quoted` for every double-quoted identifier and `parameter` for every
// ":name", skipping string literals, [bracketed] names and comments.
void scan(const QString &sql, const std::function<void(const QString &)> &quoted,
          const std::function<void(const QString &)> &parameter)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            QString content;
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    // A doubled quote stands for one quote inside the name: "a""b" gives a"b.
                    if (i + 1 < n && sql[i + 1] == c) {
                        content += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                content += sql[i++];
            }
            // Steps past the closing quote. In an unclosed literal this leaves i at n + 1, which
            // still ends the outer loop.
            ++i;
            if (c == QLatin1Char('"') && quoted)
                quoted(content);
        } else if (c == QLatin1Char('[')) {
            while (i < n && sql[i] != QLatin1Char(']'))
                ++i;
            ++i;
        } else if (const qsizetype end = commentEnd(sql, i); end != i) {
            i = end;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1])) {
            // For ":paKpk)" at i = 0, j stops at 6 and the name is the 5 characters from 1.
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (parameter)
                parameter(sql.mid(i + 1, j - i - 1));
            i = j;
        } else {
            ++i;
        }
    }
}

} // namespace

QStringList quotedIdentifiers(const QString &sql)
{
    QStringList names;
    // Repeats are kept: a table named twice is listed twice.
    scan(sql, [&names](const QString &name) { names << name; }, {});
    return names;
}

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    scan(sql, {}, [&names](const QString &name) {
        // The first spelling wins: ":Kpk" followed by ":KPK" gives only "Kpk".
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    });
    return names;
}

QString firstWord(const QString &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || c == QLatin1Char(';') || c == QLatin1Char('(')) {
            ++i;
        } else if (const qsizetype end = commentEnd(sql, i); end != i) {
            i = end;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && isNameChar(sql[j]))
        ++j;
    // When no name character follows, j equals i and the result is empty.
    return sql.mid(i, j - i).toUpper();
}

QString quoteTableName(const QString &fileName)
{
    QString escaped = fileName;
    // Doubling inner quotes is what scan() undoes when it reads the name back.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace sql
