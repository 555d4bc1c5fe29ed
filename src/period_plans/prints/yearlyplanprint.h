#pragma once

#include "platform/report/pages.h"

#include <memory>
#include <optional>

namespace common {
class Tdm;
}

namespace sql {
class RowSource;
}

namespace period_plans {

// TfrmR_PlanVrPr, the consolidated yearly plan of use of one economic code
// the allocations are provided for, A4 portrait: the rows acFormPlanVr
// left in "ZpvdrTmp.Dbf" but those of office 0, the total rows first, then
// each office and spending unit with their running totals, the general and
// the special fund and both; the unit, office and economic-code names
// joined from "fpo.dbf", "utrv.dbf" and "klstt.dbf". The layOut function
// gives the pages, nothing for no row, and throws what reading the tables
// throws. ShowR_PlanVrPr copies "Utrv.Dbf" and "Klstt.Dbf" of NDI into the
// program folder, lays out the pages, deletes the copies again, whatever
// happened, and then previews the pages, or says that the code has no
// information, or shows the failure.
std::optional<report::LaidOutDocument> layOutR_PlanVrPr(common::Tdm &dm);
// The same form over rows read elsewhere, with the fields and in the order
// of qrZpvdrTmp (the report rows, then the unit's N_kpol, the office's
// N_utrv and the code's Nkekvr), as layOutR_PlanVrPr lays out its own.
report::LaidOutDocument layOutPlanVrRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows);
void ShowR_PlanVrPr(common::Tdm &dm, int kekvb);

} // namespace period_plans
