#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace common {
class Tdm;
struct Settings;
} // namespace common

namespace distributions {

// The recipients' accounts of the orders, from AccDisKr.dbf into
// dm.dxMemAccKr. Whatever select fills the cache, it keeps its ten fields
// Sk, Utrv, Vtrv, Mfop, Account, Naz, Kpk, Kpol, Kokpo and Tag; a column the
// select lacks stays empty.

// The patterns the register loads by: "344%", its IBAN form, "31%", "32%".
QStringList orderRecipientMasks(const common::Settings &settings);
// The patterns of the recipients of a KPOL: "353%", "354%", "31%", "32%" and
// the IBAN form of each.
QStringList kpolRecipientMasks(const common::Settings &settings);

// The register's load when the payer account changes. A failure is shown
// (LoadQueryToMem); false then, the cache as it was.
bool loadOrderRecipients(common::Tdm &dm);

// The editor's loads (qrSelAccKrDi: the distinct recipients, without their
// accounts; qrSelAccKr: the accounts of one KPOL). Throw sql::SqlError with
// the cache as it was.
void loadDistinctRecipients(common::Tdm &dm);
void loadRecipientsOfKpol(common::Tdm &dm, const QString &kpol);
// The reload of the register's "…" of a recipient account: every account of
// the KPOL patterns, the cache on its first row. Throws sql::SqlError with
// the cache as it was.
void loadKpolRecipientAccounts(common::Tdm &dm);

// An account of AccDisKr.dbf, looked up by its text.
struct RecipientAccount {
    QVariant kpk{};
    QVariant kpol{};
    QString kokpo{};
    QString naz{};
    QVariant utrv{};
    QVariant vtrv{};
};

// The first record of AccDisKr.dbf whose Account is `account` trimmed; none
// when there is no such record. Throws sql::SqlError.
std::optional<RecipientAccount> findRecipientAccount(common::Tdm &dm, const QString &account);

} // namespace distributions
