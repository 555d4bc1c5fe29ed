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
#include <utility>
#include <vector>

namespace estimate_change_registers {

namespace {

constexpr std::array<const char *, 7> kKeyCodes = {"KPOL", "KPK", "KFK", "KEKV", "UTRV", "SK", "NR"};

using MergeKey = std::tuple<std::array<qint64, kKeyCodes.size()>, QString>;

// The stored rows of each key of the file, by record number; none for a key
// no live row has.
using StoredRows = std::map<MergeKey, std::vector<qint64>>;

// The key as stored: the codes (a blank one 0, `code(i)` the value of
// kKeyCodes[i]) and the number in the table's letter forms without its
// trailing blanks.
template <class CodeOf>
MergeKey keyOf(const CodeOf &code, QString number)
{
    std::array<qint64, kKeyCodes.size()> codes{};
    for (std::size_t i = 0; i < kKeyCodes.size(); ++i)
        codes[i] = code(i);
    QString trimmed = std::move(number);
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    return {codes, trimmed};
}

// The live rows of the keys `stored` holds, in one read of the table rather
// than a search for each key; a key of no file row is passed over, not kept.
void findLiveRows(common::Tdm &dm, const QString &yearTable, StoredRows &stored)
{
    sql::Query qrSelZdbP(&dm.ADOConnection2, QStringLiteral("qrSelZdbP"));
    // The codes in the order of kKeyCodes, then the number and the record.
    qrSelZdbP.setSql(QStringLiteral("SELECT Kpol, Kpk, Kfk, Kekv, Utrv, Sk, Nr, Nom, rowid FROM %1 WHERE Kvk <> 0")
                         .arg(sql::quoteTableName(yearTable)));
    constexpr int kNumber = int(kKeyCodes.size());
    qrSelZdbP.forEachRow([&stored](const sql::QueryRow &row) {
        const auto code = [&row](std::size_t i) { return row.integer(int(i)); };
        const auto found = stored.find(keyOf(code, row.text(kNumber)));
        if (found != stored.end())
            found->second.push_back(row.integer(kNumber + 1));
    });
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

    std::array<int, kKeyCodes.size()> codeFields{};
    for (std::size_t i = 0; i < kKeyCodes.size(); ++i)
        codeFields[i] = rows.fieldIndex(QString::fromLatin1(kKeyCodes[i]));
    const int numberField = rows.fieldIndex(u"NOM");

    StoredRows stored;
    std::vector<std::vector<qint64> *> recordsOfRow; // the entry of each row's key
    recordsOfRow.reserve(std::size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto code = [&rows, &codeFields, row](std::size_t i) {
            return rows.value(row, codeFields[i]).toLongLong();
        };
        recordsOfRow.push_back(&stored[keyOf(code, common::ToOemLetters(rows.value(row, numberField).toString()))]);
    }

    sql::TableChange change(dm.ADOConnection2, yearTable);
    findLiveRows(dm, yearTable, stored);
    for (int row = 0; row < rows.rowCount(); ++row) {
        std::vector<qint64> &records = *recordsOfRow[std::size_t(row)];
        if (records.empty()) {
            sql::bind(insert, rows, row, all);
            insert.execute();
            appended.openFirstRow();
            records.push_back(appended.value(0).toLongLong());
            appended.close();
            continue;
        }
        sql::bind(update, rows, row, amounts);
        for (const qint64 record : records) {
            update.setParameter(u"paRec", record, sql::Query::ParameterType::Integer);
            update.execute();
        }
    }
    change.commit();
}

} // namespace estimate_change_registers
