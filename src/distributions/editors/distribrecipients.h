#pragma once

// The recipients the row editors read and keep: the offices and the
// network of a regional office and its recipients, the recipients' accounts
// of a district office, and the upkeep of the recipients dictionary.

#include <QString>

#include <optional>

namespace common {
class Tdm;
}
namespace dictionaries {
struct RecipientEntry;
}

namespace distributions {

// Loads dm.dxMemR_Vtrv (the district offices) and dm.dxMemR_FPO (the
// network) of regional office `utrv`. False when either cannot be read; the
// cache that failed keeps its rows.
bool loadRegionalOffice(common::Tdm &dm, qint64 utrv);
// Loads dm.dxMemR_FPO alone; false, and the cache as it was, when it cannot
// be read.
bool loadOfficeNetwork(common::Tdm &dm, qint64 utrv);

// The recipient of a network row (dm.dxMemR_FPO) and the codes of its
// place: region, district, settlement.
struct NetworkRecipient {
    QString code; // the tax id
    QString name; // as the window shows it (FixUkrLetters)
    int kobl = 0, kraj = 0, ksel = 0;
};
// The recipient of network code `kpol`; the network then stands on its row.
std::optional<NetworkRecipient> findNetworkRecipient(common::Tdm &dm, const QString &kpol);

// The recipient dm.dxMemAccKr holds for an account.
struct CreditRecipient {
    QString kpol; // "0" when the row has none
    QString code;
    QString name; // as the window shows it (FixUkrLetters)
};
std::optional<CreditRecipient> findCreditRecipient(const common::Tdm &dm, const QString &account);

// The upkeep of the recipients dictionary on leaving the recipient's name:
// the recipient is found in dm.dxMemR_OTR by its account alone; a changed
// one is rewritten in "Otrim.dbf" by its bank code, account and former tax
// id, taking the entered tax id and name (also as NAME); a new one is added
// (dictionaries::KeepRecipient). A bank code that is not a number gives the
// refusal and writes nothing; empty when it went through. Throws when
// "Otrim.dbf" cannot be written.
QString keepDistribRecipient(common::Tdm &dm, const dictionaries::RecipientEntry &entry);

} // namespace distributions
