#pragma once

#include "platform/sql/rowstatement.h"

#include <QString>

#include <functional>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
}

namespace documentwindows {

// The stored row of a working row as a removal finds it: the condition of
// its key with the binding, and the key as messages name it.
struct StoredRowKey {
    sql::Condition condition;
    QString text;
};

// The removal of the current row of `rows`, a working table of the year
// table `file` of `connection`, after `question`; KVK 0 marks a removed row:
//
//     removeYearTableRow(dm.ADOConnection2, dm.dxMemZvdb_gg, u"Zvdb_26.dbf"_s, question,
//                        [](const data::MemTable &t, int row) { return StoredRowKey{...}; });
//
// Nothing is asked without a current row or on a removed row
// (common::isRemovedRow), and No removes nothing. The stored rows the key of
// the row (`keyOf`) finds get KVK 0 and the deletion mark in one change of
// the table (documents::RowDeleter; those already of KVK 0 are deleted
// unmarked); then the working row shows KVK 0. A failure, or a key no live
// stored row holds ("У файлі ... немає запису ..."), is shown and leaves the
// file and the working row as they were. True when the row was removed.
bool removeYearTableRow(sql::Connection &connection, data::MemTable &rows, const QString &file, const QString &question,
                        const std::function<StoredRowKey(const data::MemTable &table, int row)> &keyOf);

} // namespace documentwindows
