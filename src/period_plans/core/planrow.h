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

// The key of a period plan's row: one row of a year table per key.
struct PlanKey {
    qint64 KPOL = 0;
    qint64 KPK = 0;
    qint64 KFK = 0;
    qint64 KEKVB = 0;
    qint64 KEKV = 0;
    qint64 SK = 0;
    // A change row's certificate number, trimmed; empty in the plan of use.
    QString NOM{};

    // "КПОЛ 350021, КПК 3501010, КФК 0, КЕКВБ 2281, КЕКВ 2210, вид 10", and
    // ", довідка 12" of a change row, for messages.
    QString text() const;
};

// The key of the table's row, as stored (a blank code reads 0; NOM only
// of a table that has it).
PlanKey planKeyOfRow(const data::MemTable &table, int row);

using common::kRecordNumberField;

// The fields of the plan-of-use row (common::PlanOfUseFieldList) as its
// statements write them, in file order: BUDGET as typed, the codes as
// integers, the amounts as Money (the file keeps 2 decimals, rounded half
// away from zero).
sql::RowFields planOfUseFields();

// The year table a key is of: a change row is found by its certificate
// number too.
enum class PlanTable { PlanOfUse, Change };

// The condition that finds the rows holding a key, bound by
// bindStoredPlanRow.
QString planKeyCondition(PlanTable table = PlanTable::PlanOfUse);

// The condition that finds the stored row of a record number holding a key,
// and its binding: the record number as :RecNo, the key as :paKpol, :paKpk,
// :paKfk, :paKekvb, :paKekv and :paSk, and of a change row NOM as the text
// :paNom, compared with the trimmed stored number exactly.
QString storedPlanRowCondition(PlanTable table = PlanTable::PlanOfUse);
void bindStoredPlanRow(sql::Query &query, const PlanKey &key, qint64 recordNumber,
                       PlanTable table = PlanTable::PlanOfUse);

} // namespace period_plans
