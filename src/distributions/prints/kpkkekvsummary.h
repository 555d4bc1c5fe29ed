#pragma once

namespace data {
class MemTable;
}

namespace distributions {

// Empties dxMemR_RdS and fills it with one row per programme code and KEKV
// of the rows of a distribution exchange file, summing S0 in Money: the
// programme code is KFK when it is there and not 0, else KPK. The summary
// has the fields KPK, KEKV and S0, sorted by KPK (rows of one KPK in the
// order met), its first row current. Throws qz::Error naming a field of KPK,
// KEKV, S0 and KFK that `rows` lacks.
void BuildKpkKekvSummary(const data::MemTable &rows, data::MemTable &dxMemR_RdS);

} // namespace distributions
