#pragma once

#include <QString>

class QVariant;

namespace dbf {
struct FieldDef;
struct FieldList;
} // namespace dbf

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

// Why `value`, read from a row of an exchange file, does not fit `field` of
// the table it is written to: its text (an amount with the field's
// decimals) is wider than the field. Empty when it fits; a null value
// always does.
//
//     valueFault({"NOM", 'C', 15, 0}, u"Д-123456789012345"_s)
//         == "значення «Д-123456789012345» не вміщується в поле NOM C(15)"
QString valueFault(const dbf::FieldDef &field, const QVariant &value);

} // namespace documents
