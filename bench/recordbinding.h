#pragma once

#include <vector>

struct sqlite3_stmt;

namespace dbf {
struct Field;
class RecordRef;
} // namespace dbf

// Binds a record's values to the statement's parameters 1.. in field order,
// as the DBF module reads them: N without decimals an integer, with decimals
// a double, D ISO text or NULL, C text; a number the field cannot hold NULL.
// For the native SQLite baselines of the benchmarks.
void bindRecord(sqlite3_stmt *statement, const std::vector<dbf::Field> &fields, const dbf::RecordRef &record);
