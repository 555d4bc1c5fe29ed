#include "period_plans/core/changewriter.h"

#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"

#include <algorithm>

namespace period_plans {

sql::RowFields planChangeFields()
{
    sql::RowFields fields;
    for (const dbf::FieldDef &field : common::PlanChangeFieldList().fields)
        fields.push_back(sql::RowField::fromDbf(field));
    return fields;
}

void insertChangeRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemZmPv_gg;
    const qint64 recordNumber =
        sql::insertRow(dm.ADOConnection2, yearTable, planChangeFields(), table, table.currentRow());
    common::setRecordNumber(table, recordNumber);
}

void updateChangeRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    data::MemTable &table = dm.dxMemZmPv_gg;
    sql::RowFields fields = planChangeFields();
    std::erase_if(fields, [](const sql::RowField &field) { return field.name == u"BUDGET" || field.name == u"KVK"; });
    sql::Query qrUpR_ZmPv(&dm.ADOConnection2, QStringLiteral("qrUpR_ZmPv"));
    qrUpR_ZmPv.setSql(QStringLiteral("UPDATE\n%1\nSET %2\nwhere %3")
                          .arg(kPlanChangePlaceholder, sql::assignmentList(fields),
                               common::storedRowCondition(planKeyFields(PlanTable::Change))));
    common::setYearTableLine(qrUpR_ZmPv, kPlanChangePlaceholder, yearTable);
    sql::bind(qrUpR_ZmPv, table, table.currentRow(), fields);
    oldKey.bindStored(qrUpR_ZmPv, recordNumber);
    if (qrUpR_ZmPv.execute() == 0)
        throw noStoredRow(yearTable, oldKey);
}

bool removeChangeRow(common::Tdm &dm, const QString &yearTable)
{
    return removeYearTableRow(dm, dm.dxMemZmPv_gg, yearTable,
                              QStringLiteral(
                                  "Ви бажаєте вилучити запис\r з бази змін планів використання бюджетних коштів ?"),
                              PlanTable::Change);
}

} // namespace period_plans
