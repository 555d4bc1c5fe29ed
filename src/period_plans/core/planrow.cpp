/*
 * Builds the key that finds a period plan's row, from field descriptions alone or filled with a
 * working table row's codes.
 */
#include "period_plans/core/planrow.h"

#include "platform/data/memtable.h"

namespace period_plans {

common::KeyFields planKeyFields(PlanTable table)
{
    // A change shares these six codes; its TrimmedNumber kind adds NOM.
    const std::initializer_list<QStringView> codes = {u"KPOL", u"KPK", u"KFK", u"KEKVB", u"KEKV", u"SK"};
    return table == PlanTable::Change ? common::keyFields(codes, common::KeyField::Kind::TrimmedNumber)
                                      : common::keyFields(codes);
}

common::YearRowKey planKeyOfRow(const data::MemTable &table, int row, PlanTable kind)
{
    return {planKeyFields(kind), table, row};
}

} // namespace period_plans
