#pragma once

#include "period_plans/core/planrow.h"

#include <QString>
#include <QtGlobal>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace period_plans {

// The writes of the plan-of-use register into its year table
// ("Pvdb_26.dbf"), from the current row of dm.dxMemPvdb_gg, on
// dm.ADOConnection2, through common::planOfUseRow(). They show nothing and
// throw whatever fails, with the file as it was.

// Appends the current row, every field (qrInR_Pvdb); the working row then
// holds its record number. A value wider than its field is refused, named
// by the layer.
void insertPlanRow(common::Tdm &dm, const QString &yearTable);

// Rewrites the stored row of `recordNumber`, found only while it holds
// `oldKey`, with the current row's fields but BUDGET and KVK (qrUpR_Pvdb).
// No such row: qz::Error naming the file and the key.
void updatePlanRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber);

// The number of the year table's live rows holding `key`, the row of
// `exceptRecord` left out (0: none): the editors' test of a key taken by
// another row (of a change table, under the same certificate number).
int rowsWithKey(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &key, qint64 exceptRecord = 0);

// Removes the current row after the question "Ви бажаєте вилучити запис\r з
// бази плану використання бюджетних коштів ?"
// (documentwindows::removeYearTableRow): the stored row, found by its record
// number and its stored codes, gets KVK 0 (qrUpOp) and is deleted
// (qrDelR_Pvdb) in one change of the table. True when the row was removed.
bool removePlanRow(common::Tdm &dm, const QString &yearTable);

// The writes of a year table of `kind` from the current row of `rows`, its
// working table: the update of updatePlanRow (the statement named
// `queryName`), the removal of removePlanRow after `question`.
void updateYearTableRow(common::Tdm &dm, data::MemTable &rows, const QString &yearTable,
                        const common::YearRowKey &oldKey, qint64 recordNumber, PlanTable kind,
                        const QString &queryName);
bool removeYearTableRow(common::Tdm &dm, data::MemTable &rows, const QString &yearTable, const QString &question,
                        PlanTable kind);

} // namespace period_plans
