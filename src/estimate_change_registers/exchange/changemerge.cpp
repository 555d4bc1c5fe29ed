#include "estimate_change_registers/exchange/changemerge.h"

#include "estimate_change_registers/core/changeprofile.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/yeartablerow.h"
#include "platform/data/memtable.h"
#include "platform/sql/rowwriter.h"
#include "platform/sql/tablechange.h"

#include <QHash>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace estimate_change_registers {

namespace {

constexpr std::array<const char *, 7> kKeyCodes = {"KPOL", "KPK", "KFK", "KEKV", "UTRV", "SK", "NR"};

// The codes (a blank one 0) in the order of kKeyCodes and the number in the
// table's letter forms without its trailing blanks.
struct MergeKey {
    std::array<qint64, kKeyCodes.size()> codes{};
    QString number;

    bool operator==(const MergeKey &) const = default;
    friend size_t qHash(const MergeKey &key, size_t seed = 0)
    {
        return qHashRange(key.codes.begin(), key.codes.end(), qHash(key.number, seed));
    }
};

// The stored rows of each key of the file, by record number; none for a key
// no live row has. The scan looks up the key of every stored row, and most
// are not there: Qt's hash table answers that from its small index, mostly
// without touching a key.
struct StoredRows {
    QHash<MergeKey, std::size_t> slotOfKey; // into `records`
    std::vector<std::vector<qint64>> records;

    // The slot of a key, made empty when it has none.
    std::size_t slotOf(MergeKey key)
    {
        const auto found = slotOfKey.constFind(key);
        if (found != slotOfKey.cend())
            return *found;
        slotOfKey.insert(std::move(key), records.size());
        records.emplace_back();
        return records.size() - 1;
    }
};

// The key as stored: `code(i)` the value of kKeyCodes[i], the number as it is
// kept without its trailing blanks.
template <class CodeOf>
MergeKey keyOf(const CodeOf &code, QString number)
{
    MergeKey key;
    for (std::size_t i = 0; i < kKeyCodes.size(); ++i)
        key.codes[i] = code(i);
    key.number = std::move(number);
    while (key.number.endsWith(QLatin1Char(' ')))
        key.number.chop(1);
    return key;
}

// The live rows (Kvk <> 0) of the keys `stored` holds, in one read of the
// table the change holds rather than a search for each key; a key of no file
// row is passed over, not kept.
void findLiveRows(const sql::TableChange &change, StoredRows &stored)
{
    std::array<int, kKeyCodes.size()> codeColumns{};
    for (std::size_t i = 0; i < kKeyCodes.size(); ++i)
        codeColumns[i] = change.columnIndex(QString::fromLatin1(kKeyCodes[i]));
    const int numberColumn = change.columnIndex(u"NOM");
    const int kindColumn = change.columnIndex(u"KVK");
    change.forEachRow([&](const sql::TableRow &row) {
        const QVariant kind = row.value(kindColumn);
        if (kind.isNull() || kind.toDouble() == 0)
            return;
        const auto code = [&row, &codeColumns](std::size_t i) { return row.integer(codeColumns[i]); };
        const auto found = stored.slotOfKey.constFind(keyOf(code, row.text(numberColumn)));
        if (found != stored.slotOfKey.cend())
            stored.records[*found].push_back(row.rowid());
    });
}

} // namespace

void mergeChangeRows(common::Tdm &dm, const QString &yearTable, const data::MemTable &rows,
                     const ChangeProfile &profile)
{
    std::array<int, kKeyCodes.size()> codeFields{};
    for (std::size_t i = 0; i < kKeyCodes.size(); ++i)
        codeFields[i] = rows.fieldIndex(QString::fromLatin1(kKeyCodes[i]));
    const int numberField = rows.fieldIndex(u"NOM");

    StoredRows stored;
    std::vector<std::size_t> slotOfRow; // the slot of each row's key
    slotOfRow.reserve(std::size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto code = [&rows, &codeFields, row](std::size_t i) {
            return rows.value(row, codeFields[i]).toLongLong();
        };
        slotOfRow.push_back(stored.slotOf(keyOf(code, common::ToOemLetters(rows.value(row, numberField).toString()))));
    }

    sql::TableChange change(dm.ADOConnection2, yearTable);
    const common::YearTableRow changeRow = common::changeRow();
    const sql::RowWriter insertRow(change, rows, changeRow.fields(), profile.importInsert);
    const sql::RowWriter updateRow(change, rows, changeRow.amounts(), profile.importUpdate);
    findLiveRows(change, stored);
    for (int row = 0; row < rows.rowCount(); ++row) {
        std::vector<qint64> &records = stored.records[slotOfRow[std::size_t(row)]];
        if (records.empty()) {
            records.push_back(insertRow.append(row));
            continue;
        }
        for (const qint64 record : records)
            updateRow.update(record, row);
    }
    change.commit();
}

} // namespace estimate_change_registers
