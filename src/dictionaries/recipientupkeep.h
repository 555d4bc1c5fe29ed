#pragma once

class QString;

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
    Unchanged,      // known under that name
    Renamed,        // known, its name rewritten
    Added,          // a new recipient with Tag 0
    AccountRefused, // not known and its account is not accepted: nothing written
};

// What leaving the recipient's name does to the dictionary: a known account
// and code under another name gets the new name (POLUT, and NAME equal to
// it), an unknown pair is added when its account is accepted. The table is
// written first, then the cache. Throws sql::SqlError when "Otrim.dbf" cannot
// be written; the cache then stays as it was.
RecipientUpkeep KeepRecipient(common::Tdm &dm, const QString &mfo, const QString &account, const QString &code,
                              const QString &name);

} // namespace dictionaries
