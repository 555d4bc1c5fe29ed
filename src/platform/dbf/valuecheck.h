#pragma once

#include <QStringList>

namespace dbf {

class DbfTable;

// Refuses a table of another program holding a value the program would read
// as something else: in a live record, a number field (N, F) that is neither
// blank nor a number ("***", "0x1F", "-", "inf") or that holds a NUL, a date
// field (D) that is neither blank (or zeros) nor a possible date, a logical
// field (L) with a letter other than T, F, Y, N or "?". Throws DbfError naming
// the file, the record (from 1) and the field of the first such value. Only
// the fields named in `fields` are looked at, every field when it is empty; a
// blank field passes and reads as it always did.
//
//     dbf::checkValuesReadable(dbf::DbfTable(path));   // before anything is written
void checkValuesReadable(const DbfTable &table, const QStringList &fields = {});

} // namespace dbf
