#pragma once

#include "dictionaries/dictionarydescription.h"
#include "platform/data/money.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace dictionaries {

// The two kinds of other receipts, as the radio group numbers them.
enum class ReceiptKind { Incomes = 0, Financing = 1 };

// The estimate line whose other receipts are broken down: the budget code
// trimmed, the codes as numbers.
struct ReceiptLine {
    QString BUDGET;
    qint64 SK = 0, UTRV = 0, SRK = 0, KVK = 0, KPOL = 0, KPK = 0, KFK = 0, KEKV = 0;

    // From the texts of BUDGET, SK, UTRV, SRK, KVK, KPOL, KPK, KFK and KEKV in
    // this order, each trimmed. Throws qz::Error naming a text that is not a
    // whole number, or when there are not nine.
    static ReceiptLine fromTexts(const QStringList &texts);
};

// What every other-receipts list shares, whichever table its receipts live
// in: a code and an amount as a cell or a row holds them (an empty or
// unreadable text is 0), the refusals of the kind and the codes of the kind
// in dm.dxMemR_DF.
qint64 receiptCode(const QVariant &value);
data::Money receiptAmount(const QVariant &value);
// "Не вказано код ..." for code 0, "Не вірний код ..." for a code `codes`
// does not hold; "" when accepted.
QString receiptCodeRefusal(const data::MemTable &codes, ReceiptKind kind, const QVariant &code);
// The code's refusal, then "Відсутня сума ..." for a zero amount.
QString receiptRowRefusal(const data::MemTable &codes, ReceiptKind kind, const QVariant &code,
                          const data::Money &amount);
QString receiptAmountRefusal(ReceiptKind kind, const QVariant &amount);
// "Не вірний код класифікації доходів!" or "... фінансування!".
QString receiptBadCodeText(ReceiptKind kind);
// The name of the code in `codes` (Kr, Namep), letters fixed; null when none.
QString receiptCodeName(const data::MemTable &codes, const QVariant &code);
// qrSelDoh or qrSelFin of NDI: the kind's codes as Kr, Namep.
std::unique_ptr<sql::Query> receiptCodeQuery(common::Tdm &dm, ReceiptKind kind);

// The other-receipts total of the estimate line, as its editor holds it.
class ReceiptsTotal {
public:
    virtual ~ReceiptsTotal() = default;
    virtual data::Money total() const = 0;
    virtual void setTotal(const data::Money &total) = 0;
};

// The receipts of one estimate line in the year table Zvdbf_ of the program
// folder, of one kind at a time, in the working table dxMemZvdbf_gg (Kvk, Kr,
// SUTVF, N_kr and the row state Tag, rowtag), with the kind's codes in
// dm.dxMemR_DF:
//
//     OtherReceipts receipts(dm, ReceiptLine::fromTexts(texts));
//     receipts.load(ReceiptKind::Incomes);     // throws when the table cannot be read
//     receipts.writer()->insert({{"Kr", 11010100}, {"SUTVF", 1000}});
//     receipts.raiseTotal(editorTotal);        // the largest receipt over the total
//
// A receipt is keyed by the line (SK 10, KPK, KFK, KEKV, KPOL, BUDGET) and
// its code in KFD (incomes, KFB 0) or KFB (financing, KFD 0).
class OtherReceipts {
public:
    OtherReceipts(common::Tdm &dm, const ReceiptLine &line);
    ~OtherReceipts();
    OtherReceipts(const OtherReceipts &) = delete;
    OtherReceipts &operator=(const OtherReceipts &) = delete;

    common::Tdm &dm() const;
    const ReceiptLine &line() const;
    ReceiptKind kind() const;
    QString tableName() const; // "Zvdbf_25.dbf"
    data::MemTable &rows() const;

    // The kind's receipts of the line into rows(), every one stored, on the
    // first row. Throws qz::Error when the table cannot be read; the rows and
    // the kind are as they were then.
    void load(ReceiptKind kind);
    // The codes of the kind into dm.dxMemR_DF (RefreshMem: a failure is
    // shown and the codes stay as they were).
    void refreshCodes();
    // The kind's receipts and then its codes into dm.dxMemR_DF, as a switch
    // of the radio group does. Throws qz::Error when either cannot be read;
    // the rows, the codes and the kind are as they were then.
    void switchTo(ReceiptKind kind);

    // The refusals of the kind (empty: accepted). rowRefusal judges a pending
    // row (Kr, SUTVF), the others a value typed into a stored row.
    QString rowRefusal(const RowValues &row) const;
    QString codeRefusal(const QVariant &code) const;
    QString amountRefusal(const QVariant &amount) const;
    QString duplicateText() const;
    // The name of the code in dm.dxMemR_DF, letters fixed; "" when none.
    QString codeName(const QVariant &code) const;

    // Writes the receipts of rows() into the table: insert after the table's
    // own duplicate search (refused with duplicateText()), a code or an
    // amount of a stored receipt, the removal (KVK 0, then deleted). The
    // search and the insert or the change of a code run under one lock of
    // the table (sql::TableChange).
    std::shared_ptr<RowWriter> writer() const;

    // The largest receipt of the line in the table, incomes and financing
    // together; 0 when there is none.
    data::Money largestReceipt() const;
    // Raises the total to the largest receipt when it is below it and shows
    // the warning naming that receipt.
    void raiseTotal(ReceiptsTotal &total) const;

private:
    class Private;
    class Writer;
    std::unique_ptr<Private> d;
};

// The warning after a total was raised to `largest`: the amount in figures,
// "." before its kopecks, none for a whole amount.
QString raisedTotalText(const data::Money &largest);

} // namespace dictionaries
