#pragma once

namespace common {
class Tdm;
}

namespace estimates {

// The consolidated estimate of a kind of schedule (1 to 3) in the print
// table "ZdbrTmp.Dbf" of the job folder, which the consolidated estimate
// forms read:
//
//     if (acFormKoshtV2(dm, kind))
//         ShowR_koshtPr(dm);
//
// The annual rows of the kind (kinds 1 and 2: SK 10 of Zvdb_ and SK 20 of
// Zkdb_; kind 3: SK 21 of Zpdb_; rows of KVK 0 left out) are gathered in
// "ZdbrTm.Dbf"; their group keys by the classifier in "KpkTmp.Dbf" (from
// "ZKpk.Dbf" of NDI); then the print table gets the group subtotals, the
// programme totals, the programme and economic-code totals (UTRVR -2, so
// that they sort first) and every row itself. The print table is emptied
// before anything else, so that it never shows an earlier run. A failure
// shows "Неможливо загрузити файл\r помилкова структура або невірні дані!
// (#acFormKoshtV2_001)" with the step it failed in and gives false; the
// caller then previews nothing.
bool acFormKoshtV2(common::Tdm &dm, int kind);

} // namespace estimates
