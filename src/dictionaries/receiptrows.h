#pragma once

#include "dictionaries/otherreceipts.h"
#include "platform/data/memtable.h"

#include <QString>

#include <memory>
#include <utility>

namespace common {
class Tdm;
}
namespace sql {
class Query;
}

namespace dictionaries {

// What a list of other receipts keeps, whichever year table holds them (the
// estimate's or a change register's): the table, which its statements name
// by a placeholder line, the kind shown and the working table dxMemZvdbf_gg.
// The private part of OtherReceipts and of the change line's receipts.
struct ReceiptRows {
    ReceiptRows(common::Tdm &dm, const QString &table, const QString &placeholder);

    // A statement of the program folder, the table in place of the
    // placeholder line.
    std::unique_ptr<sql::Query> statement(const char *name, const QString &text) const;
    // A receipt's code as KFD and KFB store it by the kind: the other 0.
    std::pair<qint64, qint64> codeColumns(qint64 code) const;
    // VTRV of a new receipt: the district office of the fund manager `kpol`
    // in the network loaded, with a network of two or three levels; else 0.
    qint64 districtOffice(qint64 kpol) const;
    // The codes of `of` into dm.dxMemR_DF, on the first. Throws qz::Error
    // when they cannot be read.
    void loadCodes(ReceiptKind of) const;

    common::Tdm &dm;
    const QString table;
    const QString placeholder;
    ReceiptKind kind = ReceiptKind::Incomes;
    mutable data::MemTable rows;
};

} // namespace dictionaries
