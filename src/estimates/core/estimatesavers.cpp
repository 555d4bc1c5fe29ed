#include "estimates/core/estimatesavers.h"

#include "estimates/core/estimaterow.h"

#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "documentwindows/currentrowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

namespace estimates {

namespace {

// The table line the update is written with.
const QString kPlaceholder = QStringLiteral("Zvdb_gg.dbf");

// Every field of the estimate row, a blank VTRV of a new row left blank.
sql::RowFields insertFields()
{
    sql::RowFields fields = common::estimateRow().fields();
    for (sql::RowField &field : fields) {
        if (field.name == u"VTRV")
            field.ifNull = QVariant();
    }
    return fields;
}

// The fields after the key the update rewrites: BUDGET and KVK stay, a blank
// VTRV becomes 0.
sql::RowFields updateFields()
{
    return common::estimateRow().without({u"BUDGET", u"KVK"});
}

} // namespace

void insertEstimateRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    const qint64 recordNumber = sql::insertRow(dm.ADOConnection2, yearTable, insertFields(), table, table.currentRow());
    common::estimateRow().showFixedValues(table);
    common::setRecordNumber(table, recordNumber);
}

void updateEstimateRow(common::Tdm &dm, const QString &yearTable, const EstimateKey &oldKey, qint64 recordNumber)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    const sql::RowFields fields = updateFields();
    sql::Query update(&dm.ADOConnection2, QStringLiteral("qrUpR_Zvdb"));
    update.setSql(
        QStringLiteral("UPDATE\n\"%1\"\nSET %2\nwhere %3")
            .arg(kPlaceholder, sql::assignmentList(fields), common::storedRowCondition(common::estimateKeyFields())));
    common::setYearTableLine(update, kPlaceholder, yearTable);
    sql::bind(update, table, table.currentRow(), fields);
    oldKey.bindStored(update, recordNumber);
    if (update.execute() == 0)
        throw qz::Error(QStringLiteral("У файлі %1 немає запису %2").arg(yearTable, oldKey.text()));
    common::estimateRow().showFixedValues(table);
}

bool deleteEstimateRow(common::Tdm &dm, const QString &yearTable)
{
    const documentwindows::CurrentRowRemoval removal{
        .question = QStringLiteral("Ви бажаєте вилучити запис\r з бази кошторису та плану асигнувань ?"),
        .removable = [](const data::MemTable &table, int row) { return !isRemovedRow(table, row); },
        .removeStored =
            [&dm, &yearTable](const data::MemTable &table, int row) {
                const EstimateKey key = keyOfRow(table, row);
                const qint64 recordNumber = table.value(row, kRecordNumberField).toLongLong();
                const documents::RowDeleter deleter{
                    .file = yearTable,
                    .key = common::storedRowCondition(common::estimateKeyFields()),
                    .statusField = QStringLiteral("Kvk"),
                    .removedStatus = 0,
                    .markingCondition = QStringLiteral("kvk <>0"),
                    .bindKey = [&](sql::Query &query) { key.bindStored(query, recordNumber); },
                };
                if (deleter.deleteRows(dm.ADOConnection2) == 0)
                    throw qz::Error(QStringLiteral("У файлі %1 немає запису %2").arg(yearTable, key.text()));
            },
        .statusField = QStringLiteral("KVK"),
        .removedStatus = 0,
    };
    return documentwindows::removeCurrentRow(dm.dxMemZvdb_gg, removal);
}

} // namespace estimates
