#include "period_plans/core/changewriter.h"

#include "period_plans/core/planwriter.h"

#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "platform/data/memtable.h"
#include "platform/sql/rowstatement.h"

namespace period_plans {

void insertChangeRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemZmPv_gg;
    const qint64 recordNumber =
        sql::insertRow(dm.ADOConnection2, yearTable, common::planChangeRow().fields(), table, table.currentRow());
    common::setRecordNumber(table, recordNumber);
}

void updateChangeRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    updateYearTableRow(dm, dm.dxMemZmPv_gg, yearTable, oldKey, recordNumber, PlanTable::Change,
                       QStringLiteral("qrUpR_ZmPv"));
}

bool removeChangeRow(common::Tdm &dm, const QString &yearTable)
{
    return removeYearTableRow(dm, dm.dxMemZmPv_gg, yearTable,
                              QStringLiteral(
                                  "Ви бажаєте вилучити запис\r з бази змін планів використання бюджетних коштів ?"),
                              PlanTable::Change);
}

} // namespace period_plans
