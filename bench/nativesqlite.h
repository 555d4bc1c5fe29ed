#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3;

// Plain sqlite3 calls of the native baselines. A benchmark has no one to
// report a failure to: it ends the run with the statement's error.
[[noreturn]] void die(const char *what, sqlite3 *db = nullptr);
// Dies unless `rc` is SQLITE_OK, SQLITE_DONE or SQLITE_ROW.
void check(int rc, sqlite3 *db, const char *what);
void exec(sqlite3 *db, const QString &text);
// Runs one statement to its end with its parameters ?1 ... bound in turn (a
// text as text, anything else as an integer); the rows it changed.
int runStatement(sqlite3 *db, const QString &text, const std::vector<QVariant> &parameters = {});

// CREATE TABLE for the fields of a DBF layout, each column of the kind the
// DBF module gives (N without decimals INTEGER, with decimals REAL, else TEXT).
template <typename Field>
QString createTable(const char *name, const std::vector<Field> &fields)
{
    QStringList columns;
    for (const Field &f : fields) {
        const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
        columns << QStringLiteral("%1 %2").arg(f.name, QLatin1String(type));
    }
    return QStringLiteral("CREATE TABLE %1(%2)").arg(QLatin1String(name), columns.join(QStringLiteral(", ")));
}
