#pragma once

#include "period_plans/core/planrow.h"

#include <QString>
#include <QtGlobal>

namespace common {
class Tdm;
}

namespace period_plans {

// The writes of the change register into its year table ("Zmpv_26.dbf"),
// from the current row of dm.dxMemZmPv_gg, on dm.ADOConnection2, through
// common::planChangeRow(). They show nothing and throw whatever fails, with
// the file as it was. NOM goes to the file as typed, in the code page the
// table's language byte names.

// Appends the current row, every field (qrInR_ZmPv); the working row then
// holds its record number.
void insertChangeRow(common::Tdm &dm, const QString &yearTable);

// Rewrites the stored row of `recordNumber`, found only while it holds
// `oldKey` (its certificate number among it), with the current row's fields
// but BUDGET and KVK (qrUpR_ZmPv). No such row: qz::Error naming the file
// and the key.
void updateChangeRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber);

// Removes the current row as removePlanRow does, after the question "Ви
// бажаєте вилучити запис\r з бази змін планів використання бюджетних коштів
// ?", the stored row found by its certificate number too (qrUpOp,
// qrDelR_ZmPv): the same codes under another certificate stay.
bool removeChangeRow(common::Tdm &dm, const QString &yearTable);

} // namespace period_plans
