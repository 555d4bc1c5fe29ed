#include "period_plans/core/planwriter.h"

#include "period_plans/core/plantables.h"

#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "documentwindows/yearrowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"

namespace period_plans {

void updateYearTableRow(common::Tdm &dm, data::MemTable &rows, const QString &yearTable,
                        const common::YearRowKey &oldKey, qint64 recordNumber, PlanTable kind, const QString &queryName)
{
    const common::YearTableRow row = kind == PlanTable::Change ? common::planChangeRow() : common::planOfUseRow();
    const int updated = sql::updateRows(dm.ADOConnection2, yearTable, row.rewritten(), rows, rows.currentRow(),
                                        oldKey.storedCondition(recordNumber), queryName);
    if (updated == 0)
        throw qz::Error(common::missingRowText(yearTable, oldKey.text()));
}

void insertPlanRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemPvdb_gg;
    const qint64 recordNumber =
        sql::insertRow(dm.ADOConnection2, yearTable, common::planOfUseRow().fields(), table, table.currentRow());
    common::setRecordNumber(table, recordNumber);
}

void updatePlanRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    updateYearTableRow(dm, dm.dxMemPvdb_gg, yearTable, oldKey, recordNumber, PlanTable::PlanOfUse,
                       QStringLiteral("qrUpR_Pvdb"));
}

int rowsWithKey(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &key, qint64 exceptRecord)
{
    sql::Query count(&dm.ADOConnection2, QStringLiteral("qrSelKey"));
    count.setSql(QStringLiteral("SELECT count(*) AS N from\n%1\nwhere rowid <> :RecNo and %2")
                     .arg(kPlanOfUsePlaceholder, common::keyCondition(key.fields())));
    common::setYearTableLine(count, kPlanOfUsePlaceholder, yearTable);
    key.bindStored(count, exceptRecord);
    count.open();
    return count.value(u"N").toInt();
}

bool removeYearTableRow(common::Tdm &dm, data::MemTable &rows, const QString &yearTable, const QString &question,
                        PlanTable kind)
{
    return documentwindows::removeYearTableRow(
        dm.ADOConnection2, rows, yearTable, question, [kind](const data::MemTable &table, int row) {
            const common::YearRowKey key = planKeyOfRow(table, row, kind);
            const qint64 recordNumber = table.value(row, kRecordNumberField).toLongLong();
            return documentwindows::StoredRowKey{key.storedCondition(recordNumber), key.text()};
        });
}

bool removePlanRow(common::Tdm &dm, const QString &yearTable)
{
    return removeYearTableRow(dm, dm.dxMemPvdb_gg, yearTable,
                              QStringLiteral(
                                  "Ви бажаєте вилучити запис\r з бази плану використання бюджетних коштів ?"),
                              PlanTable::PlanOfUse);
}

} // namespace period_plans
