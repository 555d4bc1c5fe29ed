#pragma once

#include "common/yearrowkey.h"
#include "platform/sql/rowstatement.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace data {
class MemTable;
}

namespace estimate_change_registers {

// The key of a stored change row, one row of a change table per key: KPOL,
// KPK, KFK, KEKV, SK, the register number NR and the certificate's number
// NOM (right-trimmed, bound in the tables' letter forms).
common::KeyFields changeKeyFields();

// The key of the table's row (a blank code reads 0, the number right-trimmed).
common::YearRowKey changeKeyOfRow(const data::MemTable &table, int row);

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
