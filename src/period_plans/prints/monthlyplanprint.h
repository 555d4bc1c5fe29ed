#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace period_plans {

// TfrmR_planVmPr, the consolidated monthly plan of use of one economic code
// the allocations are provided for, A4 landscape: the rows acFormPlanVm
// left in "ZpvdmTmp.Dbf", the total rows first, then each office and
// spending unit with their running totals of the rows with a year amount,
// the year and the twelve months; a local budget prints no office totals.
// The unit, office and economic-code names are joined from "fpo.dbf",
// "utrv.dbf" and "klstt.dbf". The layOut function gives the pages, nothing
// for no row, and throws what reading the tables throws. ShowR_planVmPr
// copies "Utrv.Dbf" and "Klstt.Dbf" of NDI into the program folder, lays out
// the pages, deletes the copies again, whatever happened, and then previews
// the pages, or says there is no information, or shows the failure.
std::optional<report::LaidOutDocument> layOutR_planVmPr(common::Tdm &dm);
void ShowR_planVmPr(common::Tdm &dm);

} // namespace period_plans
