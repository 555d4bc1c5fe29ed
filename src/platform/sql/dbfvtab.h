#pragma once

#include <QString>

#include <map>

struct sqlite3;

namespace dbf {
class DbfTable;
}

namespace sql {

// The DBF tables a connection has attached, by their SQL names in lower case.
using DbfVtabRegistry = std::map<QString, dbf::DbfTable *>;

// The key of a table of that SQL name in the registry.
inline QString registryKey(const QString &name)
{
    return name.toLower();
}

// Registers the module "dbf" (see dbfvtab.cpp) on a database handle. Every
// table created with it enters `registry` for its lifetime. It takes the
// handle's statement trace (SQLITE_TRACE_STMT), to know each statement run
// from the next. Throws SqlError when SQLite refuses the module.
void registerDbfModule(sqlite3 *db, DbfVtabRegistry *registry);

} // namespace sql
