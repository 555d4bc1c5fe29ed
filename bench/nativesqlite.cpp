#include "nativesqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void die(const char *what, sqlite3 *db)
{
    std::fprintf(stderr, "%s: %s%s%s\n", program_invocation_short_name, what, db ? ": " : "",
                 db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(what, db);
}

void exec(sqlite3 *db, const QString &text)
{
    check(sqlite3_exec(db, text.toUtf8().constData(), nullptr, nullptr, nullptr), db, "exec");
}
