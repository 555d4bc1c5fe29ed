#pragma once

struct sqlite3;

namespace sql {

// The functions the program's statements call as the file-based engine named
// them, registered on a database handle:
//   ALLTRIM(x)          x without leading and trailing blanks
//   STR(n[, len[, dec]]) n rounded half away from zero to dec places (0),
//                        right-aligned in len characters (10); "*" × len when
//                        it does not fit
//   INT(x)              x truncated toward zero
//   MOD(a, b)           a - b × floor(a / b): the sign follows the divisor;
//                        NULL for b = 0
//   NVL(a, b)           a, or b when a is NULL
//   SUM(x)              exact: integers add as integers, other numbers as
//                        decimals at their shortest form, so that amounts of
//                        two decimals never drift
// the program's own QZ_IN_LIST(x, list) (textlist.h), and the collation UKR:
// Ukrainian alphabetical order, equal only for identical texts. Throws
// SqlError when SQLite refuses one.
void registerFunctions(sqlite3 *db);

} // namespace sql
