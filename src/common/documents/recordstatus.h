#pragma once

#include <QStringView>

#include <vector>

namespace data {
class MemTable;
}

namespace documents {

// Record status of the document tables and of their working tables, kept in a
// numeric field the caller names ("OP" in most tables, "Op" in some). The
// tables only ever hold Stored and Deleted; the others live in the working
// tables between an editor and the register's writers.
namespace op {
inline constexpr int Stored = 0;
inline constexpr int Changed = 1;
inline constexpr int New = 2;
inline constexpr int Deleted = 3;
inline constexpr int Marked = 4;
} // namespace op

// The picture of a row's status among the form buttons' images: the
// removed-row picture for a deleted row, the select picture for a marked one,
// none (-1) else.
int statusImage(int status);

// Marks of the rows of a working table, which the deletion and the export act
// on; a row whose status is empty counts as stored.
//
//     documents::toggleMark(dm.dxMemR_ZP, u"OP");   // +1: the current row is marked
//
// Marks the current row when stored, unmarks it when marked: +1, -1 or 0.
int toggleMark(data::MemTable &table, QStringView statusField);
// Marks every stored row and goes to the first; the rows now marked.
int markAll(data::MemTable &table, QStringView statusField);
// Unmarks every marked row and goes to the first.
void clearMarks(data::MemTable &table, QStringView statusField);

// The status of a row; 0 (stored) when empty.
int statusAt(const data::MemTable &table, int row, QStringView statusField);
// The marked rows, in the table's order.
std::vector<int> markedRows(const data::MemTable &table, QStringView statusField);
// Gives the row the status: it becomes the current row, edited and posted.
void setStatus(data::MemTable &table, int row, QStringView statusField, int status);

} // namespace documents
