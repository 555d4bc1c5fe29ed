#pragma once

// Not public: the pieces of the credit accounts' dictionary (AccDisKr.dbf)
// its tests reach.

#include "dictionaries/dictionarydescription.h"

namespace common {
class Tdm;
struct Settings;
} // namespace common

namespace dictionaries {

// The six LIKE patterns of the listed accounts, in the order of the select's
// parameters: an older number of at least 18 characters beginning with the
// prefix, and an IBAN of the bank MFOA whose number is "0" and the prefix;
// prefixes "901" ("344" for a budget kind other than "ДБ"), "31" and "32".
QStringList creditAccountMasks(const common::Settings &settings);
void setCreditAccountMasks(sql::Query &query, const common::Settings &settings);
// The select of the listed accounts, its parameters the masks.
QString creditAccountSelect();

// dm.dxMemR_Utrv from dm.qrSelUtrv (a failure is shown and passed over) and,
// at network levels 2 and 3, dm.dxMemR_Vtrv with the district offices of
// the configured regional office; false when those could not be loaded,
// after showing why in the error box.
bool loadCreditAccountOffices(common::Tdm &dm);

// The description over dm.dxMemAccKr; `select` reloads it when the window
// opens (nullptr: never).
DictionarySpec AccKrDictionary(common::Tdm &dm, sql::Query *select);
// The pick of a main spending unit's KPOL over the rows the caller put into
// dm.dxMemAccKr: only the code columns and the name, no popup menu.
DictionarySpec AccKrKpolDictionary(common::Tdm &dm);

} // namespace dictionaries
