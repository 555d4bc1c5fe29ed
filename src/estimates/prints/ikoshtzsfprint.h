#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// TfrmR_ikoshtzsfPr2 "Зведення показників спеціального фонду кошторису",
// the special-fund summary of one spending unit, A4 landscape: the official
// form of the programme the individual forming left in "ZdbriTmp.dbf": its
// rows of two- and four-digit codes in table order, with the heading of the
// unit, budget and programme, the signers and the notes (the refined
// summary: refined/refinedzsfprint.h). ShowR_ikoshtzsfPr2 hides the progress
// window the forming opened. The layOut function gives the pages without the
// preview, nothing when no row prints; it throws what reading the tables
// throws. The Show procedure previews them, or says "Інформація відсутня !"
// or the form's failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtzsfPr2(common::Tdm &dm);
void ShowR_ikoshtzsfPr2(common::Tdm &dm, common::GaugeService &gauge);

} // namespace estimates
