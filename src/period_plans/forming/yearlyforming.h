#pragma once

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// The consolidated yearly plan of use, one report per economic code the
// allocations are provided for:
//
//     for (const int kekvb : planCodes(dm, 10)) {
//         acFormPlanVr(dm, gauge, kekvb);
//         ShowR_PlanVrPr(dm, kekvb);
//     }

// Forms "ZpvdrTmp.Dbf" (from "Zzpvdbr.Dbf") for `kekvb`: the live yearly
// rows of the code into "ZpvdbTm.Dbf" (from "Zzpvdb.Dbf"), their level keys
// into "KpkTmp.Dbf" (from "ZKpk.Dbf" of NDI), then the total rows (UTRVR -2):
// for a state budget the department total of the first key, for a local one
// the grand total; a subtotal of every key of the lower level statement,
// once each, in ascending order; the programme totals and the programme and
// economic-code totals; and the rows themselves. No level keys leave the
// table empty. Shows its progress text, hidden whatever happens; a failure
// throws qz::Error and leaves the report table as its template.
void acFormPlanVr(common::Tdm &dm, common::GaugeService &gauge, int kekvb);

} // namespace period_plans
