#pragma once

#include <QString>
#include <QtContainerFwd>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace dbf {
struct FieldList;
}
namespace qz {
class Error;
}
namespace sql {
class Connection;
class Query;
} // namespace sql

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

// The record numbers (from 1, in file order) of the rows of the table
// `table` of `connection` (an import's copy of the chosen file) that
// `condition` selects, its parameters bound by `bind` when given.
std::vector<qint64> recordsWhere(sql::Connection &connection, const QString &table, const QString &condition,
                                 const std::function<void(sql::Query &)> &bind = {});

// Refuses the rows an import takes from the exchange file `path`, its
// records `records` (from 1), when a value of one does not fit its field of
// `layout`, before any is written: a text (C) longer than the field, or a
// number (N, F) wider than the field once laid out with the field's
// decimals, as the table would write it. Throws qz::Error naming the file,
// then one item a faulty record, a line for each such value by the record,
// the value as the file holds it; the first ten items and how many more:
//
//     Файл E:\Zminv_350021.dbf:
//     рядок 2: значення «Д-123456789012345» не вміщується в поле NOM C(15,0)
//
// A blank value, and one of another type (a date), always fits. Throws
// dbf::DbfError as dbf::DbfTable does, or when the file lacks a field of
// `layout` (checkExchangeFile refuses that first).
void checkValuesFit(const QString &path, const dbf::FieldList &layout, const std::vector<qint64> &records);

// The refusal of the rows an import takes from the exchange file `path`,
// every refusal of a row of an import in this one shape: "Файл <path>:",
// then one item of `faults` a faulty row, its lines "рядок N: …" by its
// record number in the file; the first ten items and a line of how many
// more (qz::cutList).
//
//     throw documents::rowFaultsError(path, faults);
qz::Error rowFaultsError(const QString &path, const QStringList &faults);

} // namespace documents
