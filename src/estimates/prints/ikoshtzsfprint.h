#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The special-fund summaries of one spending unit, A4 landscape:
// - TfrmR_ikoshtzsfPr2 "Зведення показників спеціального фонду кошторису",
//   the official form of the programme the individual forming left in
//   "ZdbriTmp.dbf": its rows of two- and four-digit codes in table order,
//   with the heading of the unit, budget and programme, the signers and the
//   notes. ShowR_ikoshtzsfPr2 hides the progress window the forming opened.
// - TfrmR_ikoshtzsfUzPr "Уточнені зведені показники спеціального фонду"
//   from the refined table of the kind of schedule (1 to 3), by programme.
// The layOut functions give the pages without the preview, nothing when no
// row prints; they throw what reading the tables throws. The Show procedures
// preview them, or say "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtzsfPr2(common::Tdm &dm);
void ShowR_ikoshtzsfPr2(common::Tdm &dm, common::GaugeService &gauge);
std::optional<report::LaidOutDocument> layOutR_ikoshtzsfUzPr(common::Tdm &dm, int kind);
void ShowR_ikoshtzsfUzPr(common::Tdm &dm, int kind);

} // namespace estimates
