#pragma once

#include "common/documents/leftoutcodes.h"
#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class Tdm;
}

namespace period_plans {

// TfrmR_iPlanVmZmPr "ДОВІДКА про зміни до помісячного плану використання
// бюджетних коштів", the monthly changes of one combination and fund of a
// certificate, A4 landscape, from the lines formMonthlyChangeLines left in
// "ZmvmiTmp.Dbf" in their order, named from "Klstt.Dbf" copied from NDI
// first and deleted once the pages are laid out, whatever happens: the head,
// the heading with the working year, the empty number and date, the basis
// line (dm.BasisText with the first line's certificate after it), the unit,
// budget, department, programmes, KEKVB and fund of the first line, the lines
// with the year and its months, their totals "УСЬОГО", the signers and the
// footnotes; under the table, the codes the forming left out and their sums.
// Nothing when the table has no line; throws what the copy and reading the
// tables throw.
std::optional<report::LaidOutDocument> layOutR_iPlanVmZmPr(common::Tdm &dm,
                                                           const documents::LeftOutCodes &leftOut = {});

// Previews it, with the texts of ShowR_iPlanVrZmPr.
void ShowR_iPlanVmZmPr(common::Tdm &dm, qint64 kpk, qint64 kfk, const documents::LeftOutCodes &leftOut);

} // namespace period_plans
