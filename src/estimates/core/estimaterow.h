#pragma once

#include "common/yeartablerow.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace estimates {

// The year tables' row key and the working tables' record number, as the
// estimate's own code names them.
using EstimateKey = common::YearRowKey;
using common::keyOfRow;
using common::kRecordNumberField;

// Binds the key as :paKpol, :paUtrv, :paKpk, :paKfk, :paKekv and :paSk.
void bindKey(sql::Query &query, const EstimateKey &key);

// The condition that finds the stored row of a record number holding a key,
// and its binding: the record number as :RecNo, the key as bindKey does.
QString storedRowCondition();
void bindStoredRow(sql::Query &query, const EstimateKey &key, qint64 recordNumber);

// Whether the row is a removed one: KVK 0 (or blank).
bool isRemovedRow(const data::MemTable &table, int row);

} // namespace estimates
