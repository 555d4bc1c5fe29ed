#pragma once

#include "common/documents/leftoutcodes.h"

#include <QtGlobal>

namespace common {
class GaugeService;
class Tdm;
} // namespace common
namespace report {
struct LaidOutDocument;
}

namespace estimates {

// TfrmR_iplanPr2 "ПЛАН", the monthly plan of one spending unit for one
// programme, A4 landscape, from "ZdbmiTmp.dbf" as the individual plan
// forming left it: the approval block with the approved sum in words, the
// unit, budget and programme, the plan codes in table order with their
// months and year, the unit's totals, the codes the forming left out with
// their sums, and the signers.
//
//     const auto leftOut = acFormPlanI2(...);        // fills "ZdbmiTmp.dbf"
//     ShowR_iplanPr2(dm, gauge, kpk, kfk, *leftOut); // previews it
//
// Both copy "Klstt.Dbf" of NDI into the program folder for the names of
// the codes and leave it there (a failed copy goes unreported). layOut
// gives the pages, none when the table has no row of a departmental code,
// and throws what reading the tables throws. ShowR_iplanPr2 adds its line
// to the progress window and hides the window before the preview, whatever
// happens; no rows say "По КПК: <kpk>; КФК: <kfk> інформація відсутня !",
// a failure "Неможливо загрузити файл\r помилкова структура або невірні
// дані!".
report::LaidOutDocument layOutR_iplanPr2(common::Tdm &dm, const documents::LeftOutCodes &leftOut = {});
void ShowR_iplanPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk,
                    const documents::LeftOutCodes &leftOut);

} // namespace estimates
