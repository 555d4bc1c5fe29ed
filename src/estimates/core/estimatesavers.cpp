/*
 * Stores the working table's current row in the year table, or removes it. After an insert or
 * update the working row takes over the fixed values that were stored, so grid and file agree
 * without a new load.
 */
#include "estimates/core/estimatesavers.h"

#include "estimates/core/estimaterow.h"

#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "documentwindows/yearrowremoval.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/rowstatement.h"

namespace estimates {

namespace {

// Every field of the estimate row, a blank VTRV of a new row left blank.
sql::RowFields insertFields()
{
    sql::RowFields fields = common::estimateRow().fields();
    for (sql::RowField &field : fields) {
        // An invalid QVariant makes a blank be stored as null. The change is made in this
        // function's list alone, so updates keep their own value for a blank VTRV.
        if (field.name == u"VTRV")
            field.ifNull = QVariant();
    }
    return fields;
}

} // namespace

void insertEstimateRow(common::Tdm &dm, const QString &yearTable)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    const qint64 recordNumber = sql::insertRow(dm.ADOConnection2, yearTable, insertFields(), table, table.currentRow());
    common::estimateRow().showFixedValues(table);
    // Without this number a later edit or removal in the same session could not find the row just
    // added.
    common::setRecordNumber(table, recordNumber);
}

void updateEstimateRow(common::Tdm &dm, const QString &yearTable, const EstimateKey &oldKey, qint64 recordNumber)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    const common::YearTableRow row = common::estimateRow();
    const int updated = sql::updateRows(dm.ADOConnection2, yearTable, row.rewritten(), table, table.currentRow(),
                                        oldKey.storedCondition(recordNumber), QStringLiteral("qrUpR_Zvdb"));
    // No match means the row is gone or no longer holds the old key. Throwing comes before
    // showFixedValues, so the working row is not touched here.
    if (updated == 0)
        throw qz::Error(common::missingRowText(yearTable, oldKey.text()));
    row.showFixedValues(table);
}

bool deleteEstimateRow(common::Tdm &dm, const QString &yearTable)
{
    return documentwindows::removeYearTableRow(
        dm.ADOConnection2, dm.dxMemZvdb_gg, yearTable,
        QStringLiteral("Ви бажаєте вилучити запис\r з бази кошторису та плану асигнувань ?"),
        [](const data::MemTable &table, int row) {
            // The condition and the readable text come from the same row, so they name the same
            // record.
            const EstimateKey key = keyOfRow(table, row);
            const qint64 recordNumber = table.value(row, kRecordNumberField).toLongLong();
            return documentwindows::StoredRowKey{key.storedCondition(recordNumber), key.text()};
        });
}

} // namespace estimates
