#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace estimates {

// The working tables' field that keeps each row's record number in its year
// table (the SQL layer's rowid), by which the savers find the stored row.
inline constexpr QStringView kRecordNumberField = u"RecNo";

// The key of an estimate row: one row of a year table per key. KPOL is
// unique only within a regional office, so UTRV belongs to it.
struct EstimateKey {
    qint64 KPOL = 0;
    qint64 UTRV = 0;
    qint64 KPK = 0;
    qint64 KFK = 0;
    qint64 KEKV = 0;
    qint64 SK = 0;

    // "КПОЛ 350021, ГУТРВ 26, КПК 3501010, КФК 0, КЕКВ 2210, вид 10", for messages.
    QString text() const;
};

// The key of the table's row (a blank code reads 0).
EstimateKey keyOfRow(const data::MemTable &table, int row);

// Binds the key as :paKpol, :paUtrv, :paKpk, :paKfk, :paKekv and :paSk.
void bindKey(sql::Query &query, const EstimateKey &key);

// The condition that finds the stored row of a record number holding a key,
// and its binding: the record number as :RecNo, the key as bindKey does.
QString storedRowCondition();
void bindStoredRow(sql::Query &query, const EstimateKey &key, qint64 recordNumber);

// Whether the row is a removed one: KVK 0 (or blank).
bool isRemovedRow(const data::MemTable &table, int row);

} // namespace estimates
