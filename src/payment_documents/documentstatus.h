#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>

namespace data {
class MemTable;
}

namespace payment_documents {

// Record status `OP` of the document tables and of their working tables.
// The tables only ever hold Stored and Deleted; the others live in the
// working tables between an editor and the register's writers.
namespace op {
inline constexpr int Stored = 0;
inline constexpr int Changed = 1;
inline constexpr int New = 2;
inline constexpr int Deleted = 3;
inline constexpr int Marked = 4;
} // namespace op

// The picture of a row's status in the form buttons' images: the removed-row
// picture for a deleted row, the select picture for a marked one, none else.
int statusImage(int op);

// Marks of the rows of a working table, which the deletion and the export
// act on; a row whose OP is empty counts as stored.
// Marks the current row when stored, unmarks it when marked: +1, -1 or 0.
int toggleMark(data::MemTable &table);
// Marks every stored row and goes to the first; the rows now marked.
int markAll(data::MemTable &table);
// Unmarks every marked row and goes to the first.
void clearMarks(data::MemTable &table);

// The "*" column every document grid of the subsystem shows over `OP`.
ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages);

} // namespace payment_documents
