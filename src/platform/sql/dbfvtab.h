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

// Registers the module "dbf" (see dbfvtab.cpp) on a database handle. Every
// table created with it enters `registry` for its lifetime. Throws SqlError
// when SQLite refuses the module.
void registerDbfModule(sqlite3 *db, DbfVtabRegistry *registry);

// The column type a DBF field is declared with: CHAR(n) COLLATE UKR, INTEGER(w),
// REAL(w,d), DATETEXT, LOGICAL INTEGER, MEMO TEXT. Readers of a result take the
// field back from it (see declaredField()).
QString declaredType(char type, int width, int decimals);

} // namespace sql
