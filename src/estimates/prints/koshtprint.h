#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// TfrmR_koshtPr "РОЗПОДІЛ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ", the consolidated
// estimate of the main spending unit, A4 portrait, by office and spending
// unit, each row with its general fund, special fund and both, from the
// consolidated work table "ZdbrTmp.dbf", its summary rows of the whole unit
// first; the Show procedure says what it does in the progress window and
// hides it before the preview (the refined form: refined/koshtuzprint.h).
// The form names the offices from a fresh copy of NDI's "Utrv.Dbf" and a
// spending unit from the network of its own office. The layOut function
// gives the pages without the preview, nothing when there is no row; it
// throws what reading the tables throws. The Show procedure previews them,
// or says "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_koshtPr(common::Tdm &dm);
void ShowR_koshtPr(common::Tdm &dm, common::GaugeService &gauge);

} // namespace estimates
