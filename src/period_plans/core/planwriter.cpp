/*
 * Inserts, rewrites, counts and removes rows of either year table over ADOConnection2. What
 * differs between the tables is looked up by kind through writesOf, so one set of functions serves
 * both. Insert and update take their values from the working table's current row, which the caller
 * must have filled first. Update and removal match the stored row by record number and key
 * together.
 */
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

namespace {

// What the writes of the two year tables differ by.
struct PlanTableWrites {
    // A pointer to member, because the working table belongs to whichever Tdm the call is given.
    data::MemTable common::Tdm::*rows;
    common::YearTableRow (*layout)();
    QStringView updateQuery;
    QStringView removeQuestion;
};

const PlanTableWrites &writesOf(PlanTable kind)
{
    static const PlanTableWrites planOfUse{&common::Tdm::dxMemPvdb_gg, &common::planOfUseRow, u"qrUpR_Pvdb",
                                           u"Ви бажаєте вилучити запис\r з бази плану використання бюджетних коштів ?"};
    static const PlanTableWrites change{
        &common::Tdm::dxMemZmPv_gg, &common::planChangeRow, u"qrUpR_ZmPv",
        u"Ви бажаєте вилучити запис\r з бази змін планів використання бюджетних коштів ?"};
    return kind == PlanTable::Change ? change : planOfUse;
}

} // namespace

data::MemTable &planRows(common::Tdm &dm, PlanTable kind)
{
    return dm.*writesOf(kind).rows;
}

void insertPlanRow(common::Tdm &dm, const QString &yearTable, PlanTable kind)
{
    data::MemTable &table = planRows(dm, kind);
    const qint64 recordNumber =
        sql::insertRow(dm.ADOConnection2, yearTable, writesOf(kind).layout().fields(), table, table.currentRow());
    // removePlanRow reads this field back to find the stored row.
    common::setRecordNumber(table, recordNumber);
}

void updatePlanRow(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &oldKey, qint64 recordNumber,
                   PlanTable kind)
{
    const PlanTableWrites &writes = writesOf(kind);
    data::MemTable &rows = planRows(dm, kind);
    const int updated =
        sql::updateRows(dm.ADOConnection2, yearTable, writes.layout().rewritten(), rows, rows.currentRow(),
                        oldKey.storedCondition(recordNumber), writes.updateQuery.toString());
    // Zero rows means the record is gone or no longer holds oldKey; throwing keeps the caller from
    // taking a lost edit for a saved one.
    if (updated == 0)
        throw qz::Error(common::missingRowText(yearTable, oldKey.text()));
}

int rowsWithKey(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &key, qint64 exceptRecord)
{
    sql::Query count(&dm.ADOConnection2, QStringLiteral("qrSelKey"));
    // The placeholder has a line to itself for setYearTableLine to replace. Changes are counted
    // through the plan-of-use placeholder too, since yearTable brings the real name and
    // key.fields() the matching condition.
    count.setSql(QStringLiteral("SELECT count(*) AS N from\n%1\nwhere rowid <> :RecNo and %2")
                     .arg(kPlanOfUsePlaceholder, common::keyCondition(key.fields())));
    common::setYearTableLine(count, kPlanOfUsePlaceholder, yearTable);
    key.bindStored(count, exceptRecord);
    count.open();
    return count.value(u"N").toInt();
}

bool removePlanRow(common::Tdm &dm, const QString &yearTable, PlanTable kind)
{
    return documentwindows::removeYearTableRow(
        dm.ADOConnection2, planRows(dm, kind), yearTable, writesOf(kind).removeQuestion.toString(),
        [kind](const data::MemTable &table, int row) {
            // The condition and the key's text come from the same row, so a message names the row
            // that was searched for.
            const common::YearRowKey key = planKeyOfRow(table, row, kind);
            const qint64 recordNumber = table.value(row, kRecordNumberField).toLongLong();
            return documentwindows::StoredRowKey{key.storedCondition(recordNumber), key.text()};
        });
}

} // namespace period_plans
