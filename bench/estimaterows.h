#pragma once

#include <functional>
#include <vector>

class QString;

namespace dbf {
class RecordBuffer;
struct FieldDef;
} // namespace dbf

// Record i of an estimate year table (Zvdb_26.dbf): units by 50, annual rows
// (SK 10) with their funds, plan rows (SK 11) with their months, one row in
// 97 of KVK 0.
void fillEstimateRow(dbf::RecordBuffer &row, int i);

// Makes the table at `path` of `fields` (code page 866) with `rows` records,
// record i filled by fill(row, i).
void writeGeneratedTable(const QString &path, const std::vector<dbf::FieldDef> &fields, int rows,
                         const std::function<void(dbf::RecordBuffer &, int)> &fill);
