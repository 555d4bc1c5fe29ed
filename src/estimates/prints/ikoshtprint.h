#pragma once

#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// TfrmR_ikoshtPr2 "КОШТОРИС", the official estimate of the programme the
// individual forming left in "ZdbriTmp.dbf", A4 portrait: the approval of
// its sum in words and figures, the heading of the unit, budget and
// programme, the rows of the form in table order with the general fund, the
// special fund and both, the signers and the notes.
// layOutR_ikoshtPr2 gives the pages without the preview, nothing when no
// row prints; it throws what reading the table throws. ShowR_ikoshtPr2 says
// what it does in the progress window, hides it and previews the pages, or
// says that the programme `kpk`, `kfk` has no rows, or the form's failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtPr2(common::Tdm &dm);
void ShowR_ikoshtPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk);

} // namespace estimates
