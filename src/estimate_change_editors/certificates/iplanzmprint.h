#pragma once

#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_editors {

// TfrmR_iplanZmPr2, the certificate of changes to the plan of assignments
// of the general fund of one programme of one spending unit, A4 landscape:
// the lines the forming of the change registers left in "ZminmTmp.dbf" in
// their record order (but those without a department), each an economic
// code with its name from the program folder's "klstt.dbf" and its change of
// each month and of the year, "УСЬОГО" their sums; the heading read from the
// first line, the basis by dm.EditMode and dm.BasisText, the signers of the
// settings. The amount columns shrink by common::fitAmountColumns. The
// layOut function adds its line to the progress window and hides it once
// the lines are read; it gives the pages, nothing when no line prints, and
// throws what reading the tables throws. ShowR_iplanZmPr2 previews the
// pages, or says that the programme KPK/KFK has no lines, or the form's
// failure.
std::optional<report::LaidOutDocument> layOutR_iplanZmPr2(common::Tdm &dm, common::GaugeService &gauge);
void ShowR_iplanZmPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk);

} // namespace estimate_change_editors
