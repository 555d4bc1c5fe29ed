#pragma once

// The payer account of a distribution and what follows from it: its fund
// text and the recipients' accounts of its fund and programme.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace common {
class Tdm;
struct Settings;
} // namespace common

namespace distributions {

// The LIKE patterns of the accounts that begin with one of `prefixes`: each
// as an older number, then each in its IBAN form of the bank `mfoa`.
QStringList accountMasks(const QStringList &prefixes, const QString &mfoa);

// The LIKE patterns of the recipients' accounts, in the order of the
// select's parameters pa1NLSA..pa5NLSA, then pa1IBAN..pa5IBAN: the prefixes
// "351", "352" (other budget kinds than "ДБ": "353", "354"), "907", "31" and
// "32" as older numbers, then each in its IBAN form of the bank MFOA.
QStringList recipientAccountMasks(const common::Settings &settings);

// The regional and the district office of a recipient.
struct AccountOffices {
    qint64 utrv = 0;
    qint64 vtrv = 0;
};

// Loads dm.dxMemAccKr with the rows of AccDisKr.dbf whose account fits one
// of those patterns, of the fund `sk` and the programme `kpk` and, when
// given, of the two `offices`. A failure is shown (LoadQueryToMem) and
// leaves the cache as it was; false then.
bool loadRecipientAccounts(common::Tdm &dm, qint64 sk, qint64 kpk, std::optional<AccountOffices> offices = {});

// The account and the fund text ("1-Загальний фонд") of a distribution's
// parameters.
struct PayerAccount {
    QString account{};
    QString fundText{};
};

// Chooses the payer account anew in SelectAccD. A stored account other than
// the current one, once confirmed, gives the fund text of its fund (the
// current text when dm.dxMemR_SK lacks the fund) and loads dm.dxMemAccKr
// with the recipients' accounts of its fund and programme; the codes are
// those of the dm.dxMemAccD row of that account, whichever row the cache
// stands on. A cancelled or unchanged choice changes nothing.
PayerAccount choosePayerAccount(common::Tdm &dm, const PayerAccount &current, QWidget *parent = nullptr);

} // namespace distributions
