#include "estimate_change_registers/exchange/changemerge.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changerows.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace estimate_change_registers {

namespace {

constexpr std::array<const char *, 7> kKeyCodes = {"KPOL", "KPK", "KFK", "KEKV", "UTRV", "SK", "NR"};

using MergeKey = std::tuple<std::array<qint64, kKeyCodes.size()>, QString>;

// The stored rows of each live key, by record number.
using StoredRows = std::map<MergeKey, std::vector<qint64>>;

// The key as stored: the codes (a blank one 0) and the number in the table's
// letter forms without its trailing blanks.
template <class ValueOf>
MergeKey keyOf(const ValueOf &valueOf, const QString &number)
{
    std::array<qint64, kKeyCodes.size()> codes{};
    for (std::size_t i = 0; i < kKeyCodes.size(); ++i)
        codes[i] = valueOf(QString::fromLatin1(kKeyCodes[i])).toLongLong();
    QString trimmed = number;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    return {codes, trimmed};
}

// One read of the table's live rows, rather than a search for each row.
StoredRows liveRows(common::Tdm &dm, const QString &yearTable)
{
    sql::Query qrSelZdbP(&dm.ADOConnection2, QStringLiteral("qrSelZdbP"));
    qrSelZdbP.setSql(
        QStringLiteral("SELECT rowid AS Rec, Kpol, Kpk, Kfk, Kekv, Utrv, Sk, Nr, Nom FROM %1 WHERE Kvk <> 0")
            .arg(sql::quoteTableName(yearTable)));
    qrSelZdbP.open();
    StoredRows stored;
    for (; !qrSelZdbP.isEof(); qrSelZdbP.next()) {
        const auto valueOf = [&qrSelZdbP](const QString &field) { return qrSelZdbP.value(field); };
        stored[keyOf(valueOf, qrSelZdbP.value(u"Nom").toString())].push_back(qrSelZdbP.value(u"Rec").toLongLong());
    }
    return stored;
}

// The 29 amounts of the change row, its fields with decimals.
sql::RowFields amountFields()
{
    QStringList amounts;
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields) {
        if (field.decimals > 0)
            amounts << field.name;
    }
    sql::RowFields fields = changeRowFields();
    std::erase_if(fields, [&amounts](const sql::RowField &field) { return !amounts.contains(field.name); });
    return fields;
}

} // namespace

void mergeChangeRows(common::Tdm &dm, const QString &yearTable, const data::MemTable &rows,
                     const ChangeProfile &profile)
{
    const sql::RowFields all = changeRowFields();
    const sql::RowFields amounts = amountFields();
    sql::Query insert(&dm.ADOConnection2, profile.importInsert);
    insert.setSql(sql::insertSql(yearTable, all));
    sql::Query appended(&dm.ADOConnection2);
    appended.setSql(QStringLiteral("SELECT last_insert_rowid()"));
    sql::Query update(&dm.ADOConnection2, profile.importUpdate);
    update.setSql(sql::updateSql(yearTable, amounts, QStringLiteral("rowid = :paRec")));

    sql::TableChange change(dm.ADOConnection2, yearTable);
    StoredRows stored = liveRows(dm, yearTable);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto valueOf = [&rows, row](const QString &field) { return rows.value(row, field); };
        const MergeKey key = keyOf(valueOf, common::ToOemLetters(rows.value(row, u"NOM").toString()));
        const auto found = stored.find(key);
        if (found == stored.end()) {
            sql::bind(insert, rows, row, all);
            insert.execute();
            appended.open();
            stored[key].push_back(appended.value(0).toLongLong());
            appended.close();
            continue;
        }
        sql::bind(update, rows, row, amounts);
        for (const qint64 record : found->second) {
            update.setParameter(u"paRec", record, sql::Query::ParameterType::Integer);
            update.execute();
        }
    }
    change.commit();
}

} // namespace estimate_change_registers
