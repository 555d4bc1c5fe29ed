#include "estimate_change_registers/core/changesaves.h"

#include "estimate_change_registers/core/changerows.h"

#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

namespace estimate_change_registers {

namespace {

// The number of stored rows of the key.
int rowsOfKey(common::Tdm &dm, const QString &table, const common::YearRowKey &key)
{
    sql::Query count(&dm.ADOConnection2);
    count.setSql(QStringLiteral("SELECT count(*) FROM %1\nwhere %2")
                     .arg(sql::quoteTableName(table), common::keyCondition(changeKeyFields())));
    key.bind(count);
    count.openFirstRow();
    return int(count.value(0).toLongLong());
}

void refuseHeldKey(common::Tdm &dm, const QString &table, const common::YearRowKey &key)
{
    if (rowsOfKey(dm, table, key) > 0)
        throw qz::Error(QStringLiteral("У файлі %1 уже є запис %2").arg(table, key.text()));
}

// Throws when an amount of the current row has more decimals than its field
// of `table` keeps: the layer would round it.
void refuseLostDecimals(common::Tdm &dm, const data::MemTable &rows, const QString &table, const QStringList &amounts)
{
    sql::Query layout(&dm.ADOConnection2);
    layout.setSql(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(amounts.join(u", "), sql::quoteTableName(table)));
    layout.open();
    for (int column = 0; column < layout.columnCount(); ++column) {
        const QVariant value = rows.fieldValue(amounts[column]);
        if (value.isNull())
            continue;
        const data::Money amount = value.value<data::Money>();
        const int decimals = layout.columnDecimals(column);
        if (amount.rounded(decimals) != amount)
            throw qz::Error(QStringLiteral("Сума %1 поля %2 не вміщається у файл %3: знаків після коми в ньому %4")
                                .arg(amount.toExactString(), amounts[column], table)
                                .arg(decimals));
    }
}

} // namespace

void insertChangeRow(common::Tdm &dm, const QString &table)
{
    data::MemTable &rows = dm.dxMemZminv_gg;
    refuseHeldKey(dm, table, changeKeyOfRow(rows, rows.currentRow()));
    common::setRecordNumber(rows,
                            sql::insertRow(dm.ADOConnection2, table, common::changeRow().fields(), rows,
                                           rows.currentRow()));
}

void updateChangeRow(common::Tdm &dm, const QString &table, const common::YearRowKey &oldKey, const QString &queryName)
{
    data::MemTable &rows = dm.dxMemZminv_gg;
    const int held = rowsOfKey(dm, table, oldKey);
    if (held == 0)
        throw qz::Error(common::missingRowText(table, oldKey.text()));
    if (held > 1)
        throw qz::Error(
            QStringLiteral("У файлі %1 кілька записів %2: змінити один з них не можна").arg(table, oldKey.text()));
    const common::YearRowKey newKey = changeKeyOfRow(rows, rows.currentRow());
    if (newKey != oldKey)
        refuseHeldKey(dm, table, newKey);
    sql::updateRows(dm.ADOConnection2, table, common::changeRow().rewritten(), rows, rows.currentRow(),
                    oldKey.condition(), queryName);
}

void insertNotice(common::Tdm &dm, data::MemTable &rows, const QString &table, const NoticeLine &line)
{
    refuseLostDecimals(dm, rows, table, line.amounts);
    sql::insertRow(dm.ADOConnection2, table, line.fields, rows, rows.currentRow());
}

} // namespace estimate_change_registers
