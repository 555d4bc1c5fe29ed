#pragma once

#include "common/documents/leftoutcodes.h"
#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class Tdm;
}

namespace period_plans {

// TfrmR_iPlanVmPr "ПОМІСЯЧНИЙ ПЛАН використання бюджетних коштів", the
// monthly plan of use of one combination and fund, A4 landscape, from the
// lines formMonthlyPlanLines left in "ZpvmiTmp.Dbf" in their order, named
// from "Klstt.Dbf" copied from NDI first (and left): the approval with the
// sum of the lines' year totals in figures and words, the fund, unit,
// budget, department and programmes of the first line, the lines with the
// year and its months, their totals "УСЬОГО", the signers and the
// footnote; under the table, the codes the forming left out and their sums.
// Nothing when the table has no line; throws what the copy and reading the
// tables throw.
std::optional<report::LaidOutDocument> layOutR_iPlanVmPr(common::Tdm &dm, const documents::LeftOutCodes &leftOut = {});

// Previews it, with the texts of ShowR_iPlanVrPr.
void ShowR_iPlanVmPr(common::Tdm &dm, qint64 kpk, qint64 kfk, const documents::LeftOutCodes &leftOut);

} // namespace period_plans
