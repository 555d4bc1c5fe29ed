#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace common {
class GaugeService;
}
namespace data {
class MemTable;
}
namespace sql {
class Connection;
class Query;
} // namespace sql

namespace documents {

// The removal of a working table's marked rows, or of its current row when
// none is marked:
//
//     RowRemoval removal{.statusField = u"OP"_s,
//                        .questionMarked = u"Ви бажаєте вилучити відмічені записи ..."_s,
//                        .questionCurrent = u"Ви бажаєте вилучити запис ..."_s,
//                        .removeStored = [&](const data::MemTable &t, int row) { deleteMyRow(t, row); }};
//     const RemovalOutcome outcome = removeRows(dm.dxMemR_ZP, removal, gauge);
//
// The question of the case is asked first (ui::messages()); No removes
// nothing, and so does a current row already deleted. Each row is removed
// from its table by `removeStored` and then shown deleted in the working
// table, after which `afterRemoved` runs. A failure stops the removal and is
// told in an error box with the number of rows removed; the rows left keep
// their marks. The row last worked on becomes current.
struct RowRemoval {
    QString statusField{};
    QString questionMarked{};
    QString questionCurrent{};
    // The marked rows are shown on the progress bar when `gaugeCaption` is
    // set: its run counts `gaugeRows` steps, one a row with its `stepText`.
    QString gaugeCaption{};
    int gaugeRows = 0;
    std::function<QString(const data::MemTable &table, int row)> stepText{};
    std::function<void(const data::MemTable &table, int row)> removeStored{};
    std::function<void(const data::MemTable &table, int row)> afterRemoved{};
};

struct RemovalOutcome {
    bool asked = false;  // the question was answered Yes
    bool marked = false; // the marked rows were the ones removed
    int removed = 0;
};

RemovalOutcome removeRows(data::MemTable &table, const RowRemoval &removal, common::GaugeService &gauge);

// The removal of stored rows in two steps of one change of the table
// (sql::TableChange): the marking statement first gives the rows the key
// finds their removed status, then they are deleted. Both are kept or, when
// either fails or the program is killed before the change is committed,
// neither: the file holds the rows as they were.
//
//     const documents::RowDeleter deleter{
//         .file = QStringLiteral("QZ.dbf"),
//         .key = QStringLiteral("ND = :ND AND NLSA = :NLSA"),
//         .statusField = QStringLiteral("OP"),
//         .removedStatus = documents::op::Deleted,
//         .bindKey = [&](sql::Query &query) { ...binds ND and NLSA... },
//     };
//     const int marked = deleter.deleteRows(dm.ADOConnection2);
struct RowDeleter {
    QString file{}; // the table's file, as the connection names it
    QString key{};  // the condition that finds the rows, with its parameters
    QString statusField{};
    QVariant removedStatus{}; // what the marking writes
    // A further condition of the marking alone ("KVK <> 0"): the rows it
    // leaves out are deleted unmarked.
    QString markingCondition{};
    // Binds the parameters of `key` (called for each statement).
    std::function<void(sql::Query &)> bindKey{};

    // Returns the number of rows the marking changed. Throws sql::SqlError
    // from either statement.
    int deleteRows(sql::Connection &connection) const;
};

namespace testhooks {
// Called by RowDeleter::deleteRows after each step: 1 the rows given the deleted
// status, 2 the change with the rows deleted committed. Lets crash tests stop a
// removal between them.
extern void (*afterRemovalStep)(int step);
} // namespace testhooks

} // namespace documents
