#pragma once

#include "dictionaries/dictionarydescription.h"

namespace common {
class Tdm;
struct Settings;
} // namespace common
namespace data {
class MemTable;
}

namespace dictionaries {

// The descriptions of the dictionaries, over the data module's caches,
// connections and queries.
DictionarySpec RskDictionary(common::Tdm &dm);  // fund codes, Rsk.dbf
DictionarySpec KfkDictionary(common::Tdm &dm);  // functional codes, Klvid.dbf
DictionarySpec KpkDictionary(common::Tdm &dm);  // state programme codes, Pklvid.dbf
DictionarySpec KekvDictionary(common::Tdm &dm); // economic codes, KLstt.dbf
DictionarySpec BnkDictionary(common::Tdm &dm);  // banks, BNK.dbf
// Expenditure accounts, Accounts.dbf; ShowAcc reloads the cache with the rows
// whose account matches one of the masks.
DictionarySpec AccountsDictionary(common::Tdm &dm);
QStringList accountMasks(const common::Settings &settings);
// The LIKE pattern of the credit accounts of a prefix in IBAN form: an IBAN
// of the bank `mfoa` whose account number is "0" and 18 characters or more
// beginning with the prefix.
QString creditAccountIbanPattern(const QString &mfoa, const QString &prefix);
// Budgets, Budget.dbf, over the current budget's cache: a window not closed
// by choosing a stored row leaves the cache on the row it opened on.
DictionarySpec BudgetDictionary(common::Tdm &dm);
// Recipients, Otrim.dbf; the reload query is the window's own, left to the
// procedures that open it.
DictionarySpec RecipientDictionary(common::Tdm &dm);

// Pick lists of the data module's caches.
DictionarySpec UtrvDictionary(common::Tdm &dm);  // regional offices
DictionarySpec VtrvDictionary(common::Tdm &dm);  // district offices of one regional office
DictionarySpec FpoDictionary(common::Tdm &dm);   // the network, Fpo.dbf of the program folder
DictionarySpec KfbDictionary(common::Tdm &dm);   // financing codes
DictionarySpec KkdDictionary(common::Tdm &dm);   // income codes
DictionarySpec BudMfDictionary(common::Tdm &dm); // budgets of the ministry's list
// Picks over a caller's rows.
DictionarySpec LegalObligationPick(data::MemTable &obligations, const QString &account);
DictionarySpec KpolPick(data::MemTable &managers);
DictionarySpec NDovPick(data::MemTable &notices);
DictionarySpec NDovKpolPick(data::MemTable &notices);
// NDovKpolPick with the fund of each certificate of the monthly plan changes
// after its date: SK 12 the special fund, any other the general.
DictionarySpec NDovKpolFundPick(data::MemTable &notices);
DictionarySpec NDovWPick(common::Tdm &dm, data::MemTable &notices); // marks notices, Op 0 and 4

// Classifications of local budgets.
DictionarySpec KpkMbDictionary(common::Tdm &dm); // programmes, PklvidMb.dbf
DictionarySpec KvkMbDictionary(common::Tdm &dm); // departments, Kvk_mb.dbf
// Typical programmes, TPklvkmb.dbf: the rows of dm.qrSelTPklvkmb, read into `rows`.
DictionarySpec TPklvkmbDictionary(common::Tdm &dm, data::MemTable &rows);

} // namespace dictionaries
