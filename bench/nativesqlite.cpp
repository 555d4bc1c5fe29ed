/*
 * Wraps plain sqlite3 calls so that a failure prints the connection's message and exits with
 * status 1, leaving callers no error paths.
 */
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

int runStatement(sqlite3 *db, const QString &text, const std::vector<QVariant> &parameters)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &statement, nullptr), db, "prepare");
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The UTF-8 bytes are a temporary that dies with this call, so SQLITE_TRANSIENT makes
        // SQLite take its own copy. Parameters count from 1.
        if (parameters[i].typeId() == QMetaType::QString)
            sqlite3_bind_text(statement, int(i) + 1, parameters[i].toString().toUtf8().constData(), -1,
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(statement, int(i) + 1, parameters[i].toLongLong());
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
    }
    // Finalizing returns the error of the last step, so a step that failed and ended the loop is
    // caught here.
    check(sqlite3_finalize(statement), db, "step");
    return sqlite3_changes(db);
}
