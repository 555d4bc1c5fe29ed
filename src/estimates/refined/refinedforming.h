#pragma once

#include <QString>

namespace common {
class Tdm;
}

namespace estimates {

// The refined table of a kind of schedule (1 to 3) and the working year,
// without a window, so that the demo folder forms it as the register does:
//
//     if (formRefinedTable(dm, kind))   // rows with a negative sum
//         warn();

// "UZvdb_26.dbf" for kind 1 in 2026.
QString refinedTableName(const common::Tdm &dm, int kind);

// Forms the refined table from the estimate table of the kind, which must
// exist, and the ministry and main-unit change tables that exist: their rows
// of KVK not 0 gathered in "ZzdbUTmp.Dbf" (from "Zzdbu1.Dbf"; estimate rows
// dated 1 January of the working year, change rows by their DAT, a blank
// VTRV as 0), then summed by BUDGET, KVK, KPOL, UTRV, VTRV, KPK, KFK, KEKV,
// SK with the largest SRK and the latest date. The new table is written
// beside the old one (from "Zzdbu.Dbf") and replaces it only when whole; its
// rows with a negative sum go into "ZzdbUTmV.Dbf". True when there are any.
// Throws qz::Error for a working year that is no year and for what reading
// and writing the tables throw, the old table left as it was.
bool formRefinedTable(common::Tdm &dm, int kind);

} // namespace estimates
