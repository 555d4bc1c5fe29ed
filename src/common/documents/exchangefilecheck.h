#pragma once

#include <QString>

namespace dbf {
struct FieldList;
}

namespace documents {

// Refuses a file chosen from outside for an import that reads the fields of
// `layout` by name, before the import writes anything: throws qz::Error
// naming the file and each field of `layout` it lacks or holds as another
// type or with more decimals (dbf::fieldFault; the first ten and how many
// more), else dbf::DbfError naming the file, the record and the field of the
// first value of those fields the program cannot read
// (dbf::checkValuesReadable). A blank value passes. Other fields, the order
// and the widths are the import's: it reads by name and checks that a value
// fits where it is written. A file that is not a table throws as
// dbf::DbfTable does.
//
//     documents::checkExchangeFile(path, common::ChangeRowFieldList());
void checkExchangeFile(const QString &path, const dbf::FieldList &layout);

} // namespace documents
