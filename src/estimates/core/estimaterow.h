#pragma once

#include "common/yeartablerow.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace data {
class MemTable;
}

namespace estimates {

// The year tables' row key and the working tables' record number, as the
// estimate's own code names them.
using EstimateKey = common::YearRowKey;
using common::kRecordNumberField;

// The key of the table's row (common::estimateKeyFields; a blank code reads 0).
EstimateKey keyOfRow(const data::MemTable &table, int row);

} // namespace estimates
