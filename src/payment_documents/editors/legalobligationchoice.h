#pragma once

#include "platform/data/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace payment_documents {

// The lists of a financial obligation's legal obligations, with what is left
// of each. Both rebuild "UrzbTmp.Dbf" of the job folder from its empty
// template "ZUrzbf.Dbf" and fill `list` with the final rows, replacing its
// columns. Both throw (qz::Error, sql::SqlError) when the template is missing
// or a table cannot be read; `list` then keeps what it had.

// The legal obligations of `account` with economic code `kekv` and their
// financial obligations, summed per economic code, date and number: DateDocr,
// NDOC, Kekv, Sr, SOr (the legal amount and prepayment), zS, zSO (what is
// left of them). A financial obligation whose legal one is not stored makes a
// row of its own with a negative remainder.
void LoadLegalObligationsOfKekv(common::Tdm &dm, const QString &account, const QString &kekv, data::MemTable &list);

// Every legal obligation of `account`, summed per number, date and economic
// code, less the financial obligations that belong to it, ordered by date:
// DateDocr, NDOC, KEKV, SOr, Sr, Zs, Zso. Financial obligations without their
// legal one are left out.
void LoadLegalObligations(common::Tdm &dm, const QString &account, data::MemTable &list);

// A stored legal obligation, as the financial-obligation editor takes it over.
struct LegalObligation {
    QString nDoc;
    QDate dateDoc;
    QString kekv;
    data::Money amount, prepayment;
    QString creditorCode, creditorName; // EDRPOUK, POLUT
    QString kvk, kpol, kpk, kfk, budget;
    qint64 np = 0; // its sequence number in its register
};

// The first stored row of the account's legal obligation `nDoc` of `dateDoc`
// and economic code `kekv`; nullopt when there is none. Throws sql::SqlError.
std::optional<LegalObligation> FindLegalObligation(common::Tdm &dm, const QString &account, const QString &kekv,
                                                   const QString &nDoc, const QDate &dateDoc);

} // namespace payment_documents
