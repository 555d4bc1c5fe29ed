#pragma once

// Not public API: the SQLite side of a Connection, for the SQL layer's own
// code.

#include "platform/sql/connection.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// Finalizes a prepared statement.
struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionInternals {
    // The database handle; null while the connection is closed.
    static sqlite3 *handle(const Connection &connection);
    // Prepares one statement after attaching the tables it names; null for a
    // statement that does nothing ("SET NULL OFF"). Throws SqlError naming a
    // missing or malformed file, or with SQLite's message. With `readOnly`
    // (always on a read-only connection) the text must be one statement that
    // reads and gives rows, else RefusedStatementError.
    static Statement prepare(Connection &connection, const QString &sql, bool readOnly = false);
};

} // namespace sql
