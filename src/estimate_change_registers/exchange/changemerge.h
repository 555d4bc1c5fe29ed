#pragma once

#include <QString>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace estimate_change_registers {

struct ChangeProfile;

// Merges change rows (the 42 fields of the change row, in file order) into
// the change table `yearTable` on dm.ADOConnection2 as one change under its
// lock (sql::TableChange). A row whose key (KPOL, KPK, KFK, KEKV, UTRV, SK,
// NOM, NR) no live row (KVK not 0) has is added with every field
// (profile.importInsert); otherwise its 29 amounts are written into every
// live row of that key (profile.importUpdate), the codes, BUDGET, SRK, DAT,
// KVK and VTRV of the stored rows staying. A row added is found by the rows
// after it. Throws qz::Error when a row cannot be written, the table then as
// it was.
void mergeChangeRows(common::Tdm &dm, const QString &yearTable, const data::MemTable &rows,
                     const ChangeProfile &profile);

} // namespace estimate_change_registers
