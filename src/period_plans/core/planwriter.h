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

// The writes of a period plan's year table of `kind`, on dm.ADOConnection2,
// from the current row of its working table (planRows): the plan of use
// ("Pvdb_26.dbf", dm.dxMemPvdb_gg, common::planOfUseRow()) or its changes
// ("Zmpv_26.dbf", dm.dxMemZmPv_gg, common::planChangeRow(); NOM goes to the
// file as typed, in the code page the table's language byte names). They
// show nothing and throw whatever fails, with the file as it was.

// The working table of the year table of `kind`.
data::MemTable &planRows(common::Tdm &dm, PlanTable kind);

// Appends the current row, every field (qrInR_Pvdb, qrInR_ZmPv); the working
// row then holds its record number. A value wider than its field is
// refused, named by the layer.
void insertPlanRow(common::Tdm &dm, const QString &yearTable, PlanTable kind = PlanTable::PlanOfUse);

// Rewrites the stored row of `recordNumber`, found only while it holds
// `oldKey` (of a change row its certificate number among it), with the
// current row's fields but BUDGET and KVK (qrUpR_Pvdb, qrUpR_ZmPv). No such
// row: qz::Error naming the file and the key.
void updatePlanRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber,
                   PlanTable kind = PlanTable::PlanOfUse);

// The number of the year table's live rows holding `key`, the row of
// `exceptRecord` left out (0: none): the editors' test of a key taken by
// another row (of a change table, under the same certificate number).
int rowsWithKey(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &key, qint64 exceptRecord = 0);

// Removes the current row after the question "Ви бажаєте вилучити запис\r з
// бази плану використання бюджетних коштів ?" (of a change row: "… з бази
// змін планів використання бюджетних коштів ?")
// (documentwindows::removeYearTableRow): the stored row, found by its record
// number and its stored codes (a change row's certificate number among
// them, so that the same codes under another certificate stay), gets KVK 0
// (qrUpOp) and is deleted (qrDelR_Pvdb, qrDelR_ZmPv) in one change of the
// table. True when the row was removed.
bool removePlanRow(common::Tdm &dm, const QString &yearTable, PlanTable kind = PlanTable::PlanOfUse);

} // namespace period_plans
