#pragma once

#include <QString>

#include <functional>

namespace sql {

class Connection;
class Query;

// The rows of one table appended to another, as the statement
//
//     INSERT INTO <target> SELECT <columns> FROM <source> WHERE <condition>
//
// writes them: the same records, in the same order, the same refusals, one
// change of the target kept whole or not at all (joining a sql::TableChange
// of the target as a statement would). When each column names a source field
// whose type the target's field at its place shares (text, number, date or
// logical), the records go from file to file without SQLite: a field whose
// bytes are already those its value would be written as passes as it is, any
// other is read and written as its value. Other copies run the statement.
//
//     sql::InsertSelect{.target = "fPvdb_1.dbf", .columns = "BUDGET, KVK, ...", .source = "Pvdb_26.dbf",
//                       .condition = "Kpol = :paKpol",
//                       .bind = [](sql::Query &q) { q.setParameter(u"paKpol", 12); }}
//         .run(connection);
struct InsertSelect {
    QString target;
    QString columns; // the select list, in the target's field order
    QString source;
    QString condition; // the where clause, its parameters bound by `bind`; empty: every row
    std::function<void(Query &)> bind{};

    // Throws SqlError as the statement would (a missing table, a value the
    // target cannot hold); the target is then as it was. A value refused
    // where the records go from file to file throws CopiedValueError, which
    // names the source's record too.
    void run(Connection &connection) const;
};

} // namespace sql
