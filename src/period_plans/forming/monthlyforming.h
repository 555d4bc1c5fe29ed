#pragma once

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// The consolidated monthly plan of use of the general (row code 11) or the
// special fund (12), one report per economic code the allocations are
// provided for:
//
//     for (const int kekvb : planCodes(dm, 11)) {
//         acFormPlanVm(dm, gauge, 11, kekvb);
//         ShowR_planVmPr(dm);
//     }

// Forms "ZpvdmTmp.Dbf" (from "Zzpvdbm.Dbf") for `kekvb` of the live rows of
// row code `sk` of the year table: the level keys of the rows of that code
// of every economic code into "KpkTmp.Dbf" (from "ZKpk.Dbf" of NDI), then the
// total rows (UTRVR -2) of the year and the twelve months: for a state
// budget the department total of the first key, for a local one the grand
// total; a subtotal of every further key, once each, in ascending order; the
// programme totals and the programme and economic-code totals; and the rows
// themselves. No level keys leave the table empty. Shows its progress text,
// hidden whatever happens; a failure throws qz::Error and leaves the report
// table as its template.
void acFormPlanVm(common::Tdm &dm, common::GaugeService &gauge, int sk, int kekvb);

} // namespace period_plans
