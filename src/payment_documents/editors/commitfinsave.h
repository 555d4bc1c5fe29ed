#pragma once

#include "payment_documents/editors/commitursave.h"
#include "platform/data/money.h"

#include <QDate>
#include <QString>

namespace payment_documents {

class DocumentRegister;

// What the financial-obligation editor shows: the checks and the save work
// on this, so that they run without the window.
struct CommitFinFields {
    bool isNew = true;         // EditMode 1
    qint64 number = 0;         // BaseNum
    qint64 proposedNumber = 0; // as CommitUrFields::proposedNumber
    QDate baseDate;
    QString aCode, aName, aAccount;
    QString budget, kvk, kpol, kpk, kfk;
    QString kekv;
    QString nDoc; // the legal obligation
    QDate dateDoc;
    QString nDocF;
    QDate dateDocF;
    QString bMfo, bBank, bAccount, bCode, bName;
    data::Money amount, prepayment; // Amount, cS1
    QDate note, daterz;             // null when not set
    qint64 nprz = 0;
    bool qzPub = false, pkPerson = false; // chkQZPub, chkPKPerson
};

// "10", "01" ...: the FLAGS of the obligation by its two boxes.
QString CommitFinFlags(const CommitFinFields &fields);

// The first failing check of the save. The duplicate and the remainder of the legal obligation are read
// from the tables; an edit that keeps the key fields of dm.dxMemR_ZF's current
// row is not checked for a duplicate, and its stored amount counts back into
// the remainder only while it still belongs to the same legal obligation.
// Throws sql::SqlError when a table cannot be read.
ObligationRefusal CommitFinError(DocumentRegister &reg, const CommitFinFields &fields);

// Fills the row of dm.dxMemR_ZF being appended or edited; its fund is the
// register's. Throws data::MemTableError for a value its field cannot hold.
void FillCommitFinRow(DocumentRegister &reg, const CommitFinFields &fields);

// The save: a typed text the tables cannot store unchanged refused by its
// field's caption (documents::saveWorkingRow), the first failing check in
// its box, a table that cannot be read in a message box, nothing written
// then; else the row of dm.dxMemR_ZF
// (appended when new, else the current one) filled and written by the
// register. A failure while filling or writing is shown and undone in the
// working table. True when the obligation was written; else `focus`, when
// given, says where the focus goes.
bool SaveCommitFin(DocumentRegister &reg, const CommitFinFields &fields, ObligationFocus *focus = nullptr);

} // namespace payment_documents
