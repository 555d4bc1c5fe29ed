#pragma once

#include "dictionaries/dictionaryspec.h"

namespace common {
class Tdm;
}

namespace dictionaries {

// The descriptions of the dictionaries, over the data module's caches,
// connections and queries.
DictionarySpec RskDictionary(common::Tdm &dm);  // fund codes, Rsk.dbf
DictionarySpec KfkDictionary(common::Tdm &dm);  // functional codes, Klvid.dbf
DictionarySpec KpkDictionary(common::Tdm &dm);  // state programme codes, Pklvid.dbf
DictionarySpec KekvDictionary(common::Tdm &dm); // economic codes, KLstt.dbf
DictionarySpec BnkDictionary(common::Tdm &dm);  // banks, BNK.dbf

} // namespace dictionaries
