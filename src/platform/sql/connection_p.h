#pragma once

// Not public API: the SQLite side of a Connection, for the SQL layer's own
// code.

#include "platform/sql/connection.h"

#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dbf {
class DbfTable;
}

namespace sql {

// Finalizes a prepared statement.
struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A statement kept to be run again: its text's tables and the state of the
// connection's tables it was prepared under (ConnectionInternals::ready()).
struct KeptStatement {
    Statement statement;
    QStringList tables;
    quint64 generation = 0;
};

struct ConnectionInternals {
    // The database handle; null while the connection is closed.
    static sqlite3 *handle(const Connection &connection);
    // Changes whenever the connection closes, attaches a table or drops one:
    // a statement prepared under another value is prepared again.
    static quint64 generation(const Connection &connection);
    // Prepares one statement after attaching the tables it names; null for a
    // statement that does nothing ("SET NULL OFF"). Throws SqlError naming a
    // missing or malformed file, or with SQLite's message. With `readOnly`
    // (always on a read-only connection) the text must be one statement that
    // reads and gives rows, else RefusedStatementError.
    static Statement prepare(Connection &connection, const QString &sql, bool readOnly = false);
    // As prepare(), for a text run again and again: `kept` holds the statement
    // of `sql` from an earlier run, or none. The tables are attached as for a
    // new statement (a file replaced since is read anew); the kept statement
    // is then reset, its parameters unbound, unless the connection's tables
    // changed since it was prepared: then, or without one, `sql` is prepared
    // into `kept`. The caller drops `kept` when the text or the read-only
    // rule changes. Null for a statement that does nothing.
    static sqlite3_stmt *ready(Connection &connection, KeptStatement &kept, const QString &sql, bool readOnly = false);
    // The table a statement names by file name (or an alias), attached as
    // for a statement; it lives until the connection drops it. Throws as
    // prepare() does.
    static dbf::DbfTable &attachedTable(Connection &connection, const QString &name);
    // The attached table of that name; null when there is none (the
    // connection closed or dropped it).
    static dbf::DbfTable *findTable(const Connection &connection, const QString &name);
    // The same by the table's key (registryKey() of its name), for a caller
    // that looks one table up again and again.
    static dbf::DbfTable *findTableByKey(const Connection &connection, const QString &key);
};

} // namespace sql
