#pragma once

#include "platform/sql/rowstatement.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace estimate_change_registers {

// The key of a stored change row: one row of a change table per key.
struct ChangeKey {
    qint64 KPOL = 0;
    qint64 KPK = 0;
    qint64 KFK = 0;
    qint64 KEKV = 0;
    qint64 SK = 0;
    qint64 NR = 0;
    QString NOM{};

    // "КПОЛ 350021, КПК 3501010, КФК 0, КЕКВ 2210, вид 10, № реєстру 1, довідка 15/3", for messages.
    QString text() const;
    bool operator==(const ChangeKey &) const = default;
};

// The row codes of annual change rows (10, 20, 21); the others are monthly.
bool isAnnualRowCode(qint64 sk);

// The key of the table's row (a blank code reads 0, the number right-trimmed).
ChangeKey changeKeyOfRow(const data::MemTable &table, int row);

// The condition that finds the stored rows of a key, and its binding (the
// key as :paKpol, :paKpk, :paKfk, :paKekv, :paSk, :paNr and :paNom).
QString changeKeyCondition();
void bindChangeKey(sql::Query &query, const ChangeKey &key);

// The change row of the year tables (ChangeRowFieldList): every field in
// file order, texts in the tables' letter forms, an empty field written
// blank; and the fields an update rewrites (BUDGET and KVK stay).
sql::RowFields changeRowFields();
sql::RowFields changeUpdateFields();

// A notice line as it is written: BUDGET, DATVV, NMIN, DTSP, the codes, then
// the amounts, in the order of its table, an empty field written blank.
struct NoticeLine {
    sql::RowFields fields;
    QStringList amounts; // the amounts' names
};
// SUTVG, SUTVSG.
NoticeLine annualNoticeLine();
// SUTVR, SUTV1 ... SUTV12.
NoticeLine monthlyNoticeLine();

} // namespace estimate_change_registers
