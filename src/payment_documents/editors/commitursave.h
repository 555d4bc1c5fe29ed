#pragma once

#include "common/documents/workingrow.h"
#include "platform/data/money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>

namespace data {
class MemTable;
}

namespace payment_documents {

class DocumentRegister;

// What the legal-obligation editor shows: the checks and the save work on
// this, so that they run without the window.
struct CommitUrFields {
    bool isNew = true; // EditMode 1
    qint64 number = 0; // BaseNum: the number of the register of obligations
    // The register number the editor proposed to a new obligation: while
    // `number` is it, the writer takes the number by the same rule under the
    // table's lock (writeLegalObligation).
    qint64 proposedNumber = 0;
    QDate baseDate; // BaseDate
    QString aCode, aName, aAccount;
    QString budget, kvk, kpol, kpk, kfk;
    QString kekv;
    QDate dateDoc;
    QString nDoc;
    QDate datePoch, dateTerm;
    data::Money amount, prepayment; // Amount, cS1
    QString ozntn, note;
};

// The field an editor gives the focus to after its save refused.
enum class ObligationFocus { Stay, Mfo, Amount, Prepayment, NDocF };

// The first failing check of an obligation's save: its message, and where the
// focus goes. An empty text lets the obligation be written.
struct ObligationRefusal {
    ObligationRefusal() = default;
    ObligationRefusal(QString text, ObligationFocus focus = ObligationFocus::Stay)
        : text(std::move(text)),
          focus(focus)
    {
    }
    QString text;
    ObligationFocus focus = ObligationFocus::Stay;
};

// An obligation editor's save: documents::saveWorkingRow with `check` giving
// the refusal; on a refusal `focus`, when given, gets the refusal's focus.
bool saveObligation(documents::WorkingRowSave save, const std::function<ObligationRefusal()> &check,
                    ObligationFocus *focus);

// The kind of budget classification is the data module's BudgetVidB, as the
// register's writer stores the codes by it.
//
// The first failing check of the save. An edit whose register date, document date, KEKV and number are
// those of dm.dxMemR_ZU's current row is not checked for a duplicate.
// Throws sql::SqlError when "URZB.dbf" cannot be read.
ObligationRefusal CommitUrError(DocumentRegister &reg, const CommitUrFields &fields);

struct ObligationCodes {
    QString kvk, kpk, kfk, budget;
};

// Sets KVK, KPK, KFK and BUDGET of the obligation row being edited by the kind
// of budget classification; an unknown kind sets none of them. For "ДБ" the
// departmental code is the first three digits of the programme code of 7.
// Throws data::MemTableError for a value its field cannot hold.
void FillObligationCodes(data::MemTable &row, const QString &budgetKind, const ObligationCodes &codes);

// Fills the row of dm.dxMemR_ZU being appended or edited. Its fund is the
// register's. Throws qz::Error "Параметри рахунка не відповідають виду!" for
// a functional code of more than 6 characters, data::MemTableError for a
// value its field cannot hold.
void FillCommitUrRow(DocumentRegister &reg, const CommitUrFields &fields);

// The save: a typed text the tables cannot store unchanged refused by its
// field's caption (documents::saveWorkingRow), the first failing check in
// its box, nothing written; else the
// row of dm.dxMemR_ZU (appended when new, else the current one) filled and
// written by the register. A failure while filling or writing is shown and
// undone in the working table. True when the obligation was written; else
// `focus`, when given, says where the focus goes.
bool SaveCommitUr(DocumentRegister &reg, const CommitUrFields &fields, ObligationFocus *focus = nullptr);

} // namespace payment_documents
