#pragma once

#include <QString>

#include <functional>

namespace common {
class Tdm;
}

namespace dictionaries {

// The editors that take a recipient of payments keep the recipients
// dictionary ("Otrim.dbf" of NDI, cached in dm.dxMemR_OTR) up to date.

enum class MissingRecipients { Fail, FromTemplate };

// Loads into dm.dxMemR_OTR the recipients of bank `mfo`: those stored with
// that bank code and those stored with bank code 0 whose IBAN carries it; a
// bank code of "0" or "" loads those of bank code 0. With FromTemplate NDI's
// missing "Otrim.dbf" is first made from "ZOtrim.Dbf". Throws (qz::Error,
// sql::SqlError) when the table cannot be read; the cache then keeps its rows.
void RefillRecipients(common::Tdm &dm, const QString &mfo, MissingRecipients missing);

// An account not in the dictionary is accepted when it fits the bank code or
// carries right IBAN check digits.
bool RecipientAccountAccepted(const QString &mfo, const QString &account);

// Makes the recipient of `account` and `code` the cache's current row; false
// when the cache has none.
bool LocateRecipient(common::Tdm &dm, const QString &account, const QString &code);

enum class RecipientUpkeep {
    Unchanged,      // known with that tax id and name
    Updated,        // known, its row rewritten
    Added,          // a new recipient with Tag 0
    AccountRefused, // not known and its account is not accepted: nothing written
};

// A recipient as an editor has it entered.
struct RecipientEntry {
    QString mfo;     // the bank code
    QString account; // Scep
    QString code;    // Kokpo, the tax id
    QString name;    // Polut, as typed
};

// Rewrites in "Otrim.dbf" a known recipient that the entry gives another tax
// id or name. The cache's current row is the recipient as found, not yet
// changed; the entry's texts are trimmed. Throws when the table cannot be
// written.
using RecipientUpdate = std::function<void(common::Tdm &dm, const RecipientEntry &entry)>;

// The obligation editor's rewrite: POLUT and NAME (ToOemLetters of the name)
// through dm.qrUpOTR, of the row selected by the bank code it is stored with
// (a recipient of bank code 0 is listed among those of the bank its IBAN
// carries), its account and tax id.
void renameRecipient(common::Tdm &dm, const RecipientEntry &entry);

// How an editor keeps the dictionary: what it finds an entered recipient by,
// and how it rewrites a found one.
struct RecipientRule {
    enum class Key {
        AccountAndCode, // Scep and Kokpo
        Account,        // Scep alone
    };
    Key key = Key::AccountAndCode;
    RecipientUpdate update = renameRecipient;
};

// What leaving the recipient's name does to the dictionary. A recipient the
// rule finds in the cache is left alone when its tax id and name are the
// entered ones, else rewritten by the rule's update and then given the
// entered tax id and name in the cache. One not found is added (the name
// through ToOemLetters, Tag 0) when its account is accepted. The table is
// written first, then the cache. Throws sql::SqlError (or what the update
// throws) when "Otrim.dbf" cannot be written; the cache then stays as it was.
RecipientUpkeep KeepRecipient(common::Tdm &dm, const RecipientEntry &entry, const RecipientRule &rule = {});

} // namespace dictionaries
