#pragma once

#include <QtGlobal>

#include <optional>

class QString;

namespace data {
class Money;
}
namespace sql {
class Connection;
}

namespace payment_documents {

// What the obligation editors look up in the program folder's tables; each
// throws sql::SqlError.

// The remainder rule of obligations: `amount` may use up `remainder`, with
// `countedBack` (the document's own stored amount) returned to it, to the
// last kopeck.
bool RemainderCovers(const data::Money &remainder, const data::Money &countedBack, const data::Money &amount);

// The legal obligation `nDoc` of `account` under `kekv`: the amounts stored
// for it in "URZB.dbf" less its financial obligations in "FINZB.dbf".
data::Money LegalObligationRemainder(sql::Connection &folder, const QString &account, const QString &kekv,
                                     const QString &nDoc);

// The financial obligation `nDocF` of `account` under `kekv` to the creditor
// account `nlsk`: its amounts in "FINZB.dbf" less the instructions of
// "QZ.dbf" paying it, the amounts they carry in their four older amount
// fields (S1 under KEKV, S2..S4 under KEKV1..KEKV3) included.
data::Money FinancialObligationRemainder(sql::Connection &folder, const QString &account, const QString &kekv,
                                         const QString &nDocF, const QString &nlsk);

// The sequence number NP in its register of the first stored row of the
// legal obligation `nDoc` of `account` under `kekv`; nullopt when none.
std::optional<qint64> LegalObligationNp(sql::Connection &folder, const QString &account, const QString &kekv,
                                        const QString &nDoc);

} // namespace payment_documents
