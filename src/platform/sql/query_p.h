#pragma once

// Not public API: the SQLite side of a Query, for the SQL layer's own code.

#include "platform/sql/query.h"

#include <functional>

namespace sql {

// The value of a column of the row a statement stands on, as a Query keeps
// it: qint64, double, QString, QByteArray or null. The connection has no
// mutex (see Connection::open()), so the unprotected value SQLite gives for a
// column may be read through sqlite3_value calls.
QVariant columnValue(sqlite3_stmt *statement, int column);

struct QueryInternals {
    // The statement standing on the row, for a reader that converts the
    // values itself (see loadMemTable()).
    static sqlite3_stmt *statementOf(const QueryRow &row) { return row.m_statement; }
    // Runs the query with its parameters bound and gives the statement on
    // each row, keeping neither its rows nor its columns: for a reader of the
    // values as SQLite holds them, row after row. Throws SqlError as
    // execute() does, and whatever `row` throws.
    static void forEachStatementRow(Query &query, const std::function<void(sqlite3_stmt *)> &row);
};

} // namespace sql
