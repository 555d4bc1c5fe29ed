#include "period_plans/core/planwriter.h"

#include "period_plans/core/plantables.h"

#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "documentwindows/currentrowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"

#include <algorithm>

namespace period_plans {

qz::Error noStoredRow(const QString &yearTable, const common::YearRowKey &key)
{
    return qz::Error(QStringLiteral("У файлі %1 немає запису %2").arg(yearTable, key.text()));
}

void insertPlanRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemPvdb_gg;
    const qint64 recordNumber =
        sql::insertRow(dm.ADOConnection2, yearTable, planOfUseFields(), table, table.currentRow());
    common::setRecordNumber(table, recordNumber);
}

void updatePlanRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber)
{
    data::MemTable &table = dm.dxMemPvdb_gg;
    sql::RowFields fields = planOfUseFields();
    std::erase_if(fields, [](const sql::RowField &field) { return field.name == u"BUDGET" || field.name == u"KVK"; });
    sql::Query qrUpR_Pvdb(&dm.ADOConnection2, QStringLiteral("qrUpR_Pvdb"));
    qrUpR_Pvdb.setSql(
        QStringLiteral("UPDATE\n%1\nSET %2\nwhere %3")
            .arg(kPlanOfUsePlaceholder, sql::assignmentList(fields), common::storedRowCondition(planKeyFields())));
    common::setYearTableLine(qrUpR_Pvdb, kPlanOfUsePlaceholder, yearTable);
    sql::bind(qrUpR_Pvdb, table, table.currentRow(), fields);
    oldKey.bindStored(qrUpR_Pvdb, recordNumber);
    if (qrUpR_Pvdb.execute() == 0)
        throw noStoredRow(yearTable, oldKey);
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
    const documentwindows::CurrentRowRemoval removal{
        .question = question,
        .removable = [](const data::MemTable &table, int row) { return table.value(row, u"KVK").toLongLong() != 0; },
        .removeStored =
            [&dm, &yearTable, kind](const data::MemTable &table, int row) {
                const common::YearRowKey key = planKeyOfRow(table, row, kind);
                const qint64 recordNumber = table.value(row, kRecordNumberField).toLongLong();
                const documents::RowDeleter deleter{
                    .file = yearTable,
                    .key = common::storedRowCondition(key.fields()),
                    .statusField = QStringLiteral("Kvk"),
                    .removedStatus = 0,
                    .markingCondition = QStringLiteral("Kvk <>0"),
                    .bindKey = [&](sql::Query &query) { key.bindStored(query, recordNumber); },
                };
                if (deleter.deleteRows(dm.ADOConnection2) == 0)
                    throw noStoredRow(yearTable, key);
            },
        .statusField = QStringLiteral("KVK"),
        .removedStatus = 0,
    };
    return documentwindows::removeCurrentRow(rows, removal);
}

bool removePlanRow(common::Tdm &dm, const QString &yearTable)
{
    return removeYearTableRow(dm, dm.dxMemPvdb_gg, yearTable,
                              QStringLiteral(
                                  "Ви бажаєте вилучити запис\r з бази плану використання бюджетних коштів ?"),
                              PlanTable::PlanOfUse);
}

} // namespace period_plans
