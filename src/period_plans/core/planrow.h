#pragma once

#include "common/yeartablerow.h"
#include "platform/sql/rowstatement.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace data {
class MemTable;
}

namespace period_plans {

// The year table a key is of: a change row is found by its certificate
// number too.
enum class PlanTable { PlanOfUse, Change };

// The key of a period plan's row, one row of a year table per key: KPOL,
// KPK, KFK, KEKVB, KEKV, SK, and of a change row the certificate's number
// NOM, trimmed and compared with the stored one trimmed.
common::KeyFields planKeyFields(PlanTable table = PlanTable::PlanOfUse);

// The key of the table's row, as stored (a blank code reads 0).
common::YearRowKey planKeyOfRow(const data::MemTable &table, int row, PlanTable kind = PlanTable::PlanOfUse);

using common::kRecordNumberField;

} // namespace period_plans
