#pragma once

// Not public API: the SQLite side of a Query, for the SQL layer's own code.

#include "platform/sql/query.h"

#include <functional>

struct sqlite3_stmt;

namespace sql {

// The value of a column of the row a statement stands on, as a Query keeps
// it: qint64, double, QString, QByteArray or null. The connection has no
// mutex (see Connection::open()), so the unprotected value SQLite gives for a
// column may be read through sqlite3_value calls.
QVariant columnValue(sqlite3_stmt *statement, int column);

struct QueryInternals {
    // For a reader that converts the rows itself (see loadMemTable()): runs
    // the statement as Query::open() does, but calls `row` with the statement
    // standing on each row in turn instead of keeping the rows. The columns
    // are known before the first call; the query is left open without rows.
    // Throws as open() does, and whatever `row` throws, leaving it closed.
    static void openEachRow(Query &query, const std::function<void(sqlite3_stmt *)> &row);
};

} // namespace sql
