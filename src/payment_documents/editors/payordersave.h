#pragma once

#include "platform/data/money.h"

#include <QDate>
#include <QString>

namespace payment_documents {

class DocumentRegister;

// Kinds of payment (`VZK`) the payment-instruction editor opens for.
inline constexpr int kKindOtherClients = 2;
inline constexpr int kKindTransfers = 5;
inline constexpr int kKindExpenditure = 6;
inline constexpr int kKindCash = 7;
inline constexpr int kKindRestoration = 9;
inline constexpr int kKindRemainderSent = 11;
inline constexpr int kKindRemainderReceived = 12;

// What the payment-instruction editor shows, and the state it keeps: the
// checks and the save work on this, so that they run without the window.
struct PayOrderFields {
    int kind = 0;      // PayOrderKind
    bool isNew = true; // EditMode 1
    qint64 number = 0; // cxBaseNum
    QDate baseDate;    // DA
    QDate operDate;    // DATERZ
    QString aName, aCode, aAccount, aNameFact, aCodeFact;
    QString bName, bCode, bAccount, bProvider, bNameFact, bCodeFact;
    data::Money sum;
    bool prepayment = false;
    QString kvk, kpk, kpol, kekv;
    QString dr; // PRM1
    QString purpose;
    QString admzne, refnb, tp, ctgy, ctgydtls, certid, addtlinf;
    data::Money taxAmount;
    QString nDoc; // the financial obligation paid
    QDate dateDoc;
    QString legalDocNo; // the legal obligation behind it
    QDate legalDocDate;
    // The sum and the obligation (NDOC, KEKV, NLSK) of the instruction when
    // the editor opened: the sum counts back into the remainder only while
    // the instruction still pays that obligation.
    data::Money oldSum;
    QString oldNdoc, oldKekv, oldNlsk;
};

// The remainder of the financial obligation the instruction pays under
// `kekv`: its sum in "FINZB.dbf" less the instructions of "QZ.dbf" paying it,
// both on the register's account. An empty payee account is told by its own
// error box first; the sums are still read. Throws sql::SqlError.
data::Money finRemainder(DocumentRegister &reg, const PayOrderFields &fields, const QString &kekv);

// Every check of the save in its order, each failure a line ending in "\r\n";
// empty when the instruction may be written. The programme-code question is
// asked through ui::messages(). `remainder` gets the remainder when the
// remainder check ran. Throws sql::SqlError when a table cannot be read.
QString PayOrderErrors(DocumentRegister &reg, const PayOrderFields &fields, data::Money &remainder);

// Fills the row of dm.dxMemR_ZP being appended or edited from the fields.
// Throws data::MemTableError for a value its field cannot hold.
void FillPayOrderRow(DocumentRegister &reg, const PayOrderFields &fields);

// The save: a typed text the tables cannot store unchanged refused by its
// field's caption (documents::saveWorkingRow), the checks (their list in one
// error box, nothing written; a table that cannot be read is told in its own
// box), then the row of
// dm.dxMemR_ZP (appended for a new instruction, else the current one) filled
// and written by the register. A failure while filling or writing is shown
// and undone in the working table: the appended row is removed, an edited
// row gets its values back. The purpose is trimmed in `fields` first. True
// when the instruction was written; a new one's `fields.number` is then the
// number it was stored under, and the register's NextNd proposes the one
// after it.
//
// A new instruction keeping the number the register proposed (NextNd) is not
// refused when another program stored that number meanwhile: it is stored
// under the account's next number (writeInstruction).
bool SavePayOrder(DocumentRegister &reg, PayOrderFields &fields, data::Money &remainder);

} // namespace payment_documents
