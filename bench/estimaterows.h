#pragma once

namespace dbf {
class RecordBuffer;
}

// Record i of an estimate year table (Zvdb_26.dbf): units by 50, annual rows
// (SK 10) with their funds, plan rows (SK 11) with their months, one row in
// 97 of KVK 0.
void fillEstimateRow(dbf::RecordBuffer &row, int i);
