#include "period_plans/core/planrow.h"

#include "common/tablelayouts.h"
#include "platform/data/memtable.h"

namespace period_plans {

common::KeyFields planKeyFields(PlanTable table)
{
    const std::initializer_list<QStringView> codes = {u"KPOL", u"KPK", u"KFK", u"KEKVB", u"KEKV", u"SK"};
    return table == PlanTable::Change ? common::keyFields(codes, common::KeyField::Kind::TrimmedNumber)
                                      : common::keyFields(codes);
}

common::YearRowKey planKeyOfRow(const data::MemTable &table, int row, PlanTable kind)
{
    return {planKeyFields(kind), table, row};
}

sql::RowFields planOfUseFields()
{
    sql::RowFields fields;
    for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields)
        fields.push_back(sql::RowField::fromDbf(field));
    return fields;
}

} // namespace period_plans
