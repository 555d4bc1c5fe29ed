#pragma once

#include "estimates/core/estimaterow.h"

#include <QtGlobal>

class QString;

namespace common {
class Tdm;
}

namespace estimates {

// The writes of the estimate register into a year table of the program
// folder ("Zvdb_26.dbf"), from the current row of dm.dxMemZvdb_gg, on
// dm.ADOConnection2, through the estimate row's field list
// (common::estimateRow). They write the row an editor's save
// (documents::saveWorkingRow) has posted, and throw whatever fails, with the
// file as it was; the save takes the working row back.
//
//     dm.dxMemZvdb_gg.append(); ...fill... dm.dxMemZvdb_gg.post();  // the editor
//     insertEstimateRow(dm, QStringLiteral("Zvdb_26.dbf"));

// Appends the current row: the 39 fields of the estimate row in file order,
// S100, S200 and S204 as 0, a blank VTRV left blank; the working row then
// holds S100, S200 and S204 as 0 and its record number. It shows nothing: it
// runs under the table's lock (the register tells the editor what to say).
// A value wider than its field is refused, named by the layer.
void insertEstimateRow(common::Tdm &dm, const QString &yearTable);

// Rewrites the stored row of `recordNumber`, found only while it holds
// `oldKey`, with the current row's 37 fields (BUDGET and KVK stay, S100,
// S200 and S204 become 0, a blank VTRV 0), as the working row then holds
// them. No such row: qz::Error naming the file and the key.
void updateEstimateRow(common::Tdm &dm, const QString &yearTable, const EstimateKey &oldKey, qint64 recordNumber);

// Removes the current row after the question "Ви бажаєте вилучити запис ...":
// nothing without a current row, on a removed row (KVK 0) or on No. The
// stored row gets KVK 0 and the deletion mark (documents::RowDeleter), then
// the working row KVK 0. A failure is shown and leaves the file and the
// working row as they were (documentwindows::removeYearTableRow). True when the
// row was removed.
bool deleteEstimateRow(common::Tdm &dm, const QString &yearTable);

} // namespace estimates
