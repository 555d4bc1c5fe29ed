#pragma once

#include <QtGlobal>

class QString;

namespace common {
class Tdm;
}

namespace estimates {

struct EstimateKey;

// The writes of the estimate register into a year table of the program
// folder ("Zvdb_26.dbf"), from the current row of dm.dxMemZvdb_gg, on
// dm.ADOConnection2. The file is written first and the working row follows
// it: whatever fails leaves both as they were and is thrown on.
//
//     dm.dxMemZvdb_gg.append(); ...fill... dm.dxMemZvdb_gg.post();  // the editor
//     insertEstimateRow(dm, QStringLiteral("Zvdb_26.dbf"));

// Appends the current row, just posted by an editor, through the estimate
// row's field list (common::estimateRow): the 39 fields in file order, S100,
// S200 and S204 as 0, a blank VTRV left blank; the row then holds S100, S200
// and S204 as 0 and its record number, and "Запис внесено в базу
// кошторисів !" is shown. When the file refuses the row (a value wider than
// its field, named by the layer) the working row is removed.
void insertEstimateRow(common::Tdm &dm, const QString &yearTable);

// Rewrites the stored row of `recordNumber`, found only while it holds
// `oldKey`, with the current row's 37 fields (BUDGET and KVK stay, S100,
// S200 and S204 become 0, a blank VTRV 0), as the working row then holds
// them. No such row: qz::Error naming the file and the key. On a failure the
// working row takes back the stored row's values.
void updateEstimateRow(common::Tdm &dm, const QString &yearTable, const EstimateKey &oldKey, qint64 recordNumber);

// Removes the current row after the question "Ви бажаєте вилучити запис ...":
// nothing without a current row, on a removed row (KVK 0) or on No. The
// stored row gets KVK 0 and the deletion mark (documents::RowDeleter), then
// the working row KVK 0. True when the row was removed.
bool deleteEstimateRow(common::Tdm &dm, const QString &yearTable);

} // namespace estimates
