#pragma once

#include "dictionaries/dictionarydescription.h"
#include "dictionaries/otherreceipts.h"
#include "platform/data/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace estimate_change_editors {

// The annual change line whose other receipts are broken down: the budget
// and the certificate number trimmed, the codes as numbers.
struct ChangeReceiptLine {
    QString BUDGET, NOM;
    QDate DAT;
    qint64 SK = 0, NR = 0, UTRV = 0, SRK = 0, KVK = 0, KPOL = 0, KPK = 0, KFK = 0, KEKV = 0;

    // From the texts of BUDGET, SK, NR, NOM, UTRV, SRK, KVK, KPOL, KPK, KFK
    // and KEKV in this order, each trimmed, and the certificate's date.
    // Throws qz::Error naming a text that is not a whole number, or when
    // there are not eleven.
    static ChangeReceiptLine fromTexts(const QStringList &texts, const QDate &DAT);
};

// The year table of other receipts of the register the editor's mode belongs
// to: Zmnvg_ for the main spending unit's modes, else Zmnvf_.
QString changeReceiptsTable(const common::Tdm &dm, int mode);

// The month columns of a receipt: "Sutvf1" .. "Sutvf12".
QStringList receiptMonthFields();

// The other receipts of one change line in its register's year table, of one
// kind at a time, in the working table dxMemZvdbf_gg (Kvk, Kr, SUTVF,
// Sutvf1..Sutvf12, N_kr and the row state Tag, rowtag), with the kind's codes
// in dm.dxMemR_DF:
//
//     ChangeReceipts receipts(dm, changeReceiptsTable(dm, mode), line);
//     receipts.load(ReceiptKind::Incomes);   // throws when the table cannot be read
//     receipts.writer()->insert({{"Kr", 11010100}, {"Sutvf1", 500}, {"SUTVF", 500}});
//     receipts.raiseTotal(editorTotal);      // the largest receipt over the total
//
// A receipt is keyed by the line (SK, NOM, KPK, KFK, KEKV, KPOL) and its code
// in KFD (incomes, KFB 0) or KFB (financing, KFD 0). Its SUTVF is the sum of
// its months in the table as in the window.
class ChangeReceipts {
public:
    ChangeReceipts(common::Tdm &dm, const QString &table, const ChangeReceiptLine &line);
    ~ChangeReceipts();
    ChangeReceipts(const ChangeReceipts &) = delete;
    ChangeReceipts &operator=(const ChangeReceipts &) = delete;

    common::Tdm &dm() const;
    const ChangeReceiptLine &line() const;
    dictionaries::ReceiptKind kind() const;
    QString tableName() const;
    data::MemTable &rows() const;

    // The kind's receipts of the line into rows(), every one stored, on the
    // first row. Throws qz::Error when the table cannot be read; the rows
    // and the kind are as they were then.
    void load(dictionaries::ReceiptKind kind);
    // The codes of the kind into dm.dxMemR_DF. Throws qz::Error when they
    // cannot be read.
    void loadCodes();
    // The kind's receipts and then its codes, as a switch of the radio group
    // does. Throws qz::Error when either cannot be read; the rows, the codes
    // and the kind are as they were then.
    void switchTo(dictionaries::ReceiptKind kind);

    // SUTVF of a row: the sum of its months (a null month counts 0).
    static data::Money yearSum(const dictionaries::RowValues &row);
    // The refusals of the kind (empty: accepted): a pending row (Kr, SUTVF)
    // and a code typed into a stored row.
    QString rowRefusal(const dictionaries::RowValues &row) const;
    QString codeRefusal(const QVariant &code) const;
    // A month typed that is no amount: the amount's own conversion error.
    static QString monthRefusal(const QVariant &amount);
    QString duplicateText() const;
    // The name of the code in dm.dxMemR_DF, letters fixed; "" when none.
    QString codeName(const QVariant &code) const;

    // Writes the receipts of rows() into the table: insert after the table's
    // own duplicate search (refused with duplicateText()), the code of a
    // stored receipt after the same search, the removal (KVK 0, then
    // deleted), each under one lock of the table (sql::TableChange): whole
    // or not at all; a month of the current row of rows() together with its
    // new SUTVF in one statement.
    std::shared_ptr<dictionaries::RowWriter> writer() const;

    // The largest SUTVF of the line's certificate in the table, incomes and
    // financing together; 0 when there is none. Throws sql::SqlError when
    // the table cannot be read.
    data::Money largestReceipt() const;
    // Raises the total to the largest receipt when it is below it and shows
    // the warning naming that receipt; a table that cannot be read is shown
    // and the total stays.
    void raiseTotal(dictionaries::ReceiptsTotal &total) const;

private:
    class Private;
    class Writer;
    std::unique_ptr<Private> d;
};

} // namespace estimate_change_editors
