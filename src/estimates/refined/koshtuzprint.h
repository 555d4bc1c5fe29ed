#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// TfrmR_koshtUzPr "Уточнений розподіл показників зведених кошторисів", the
// refined consolidated estimate of the main spending unit, A4 portrait, by
// office and spending unit, each row with its general fund, special fund and
// both, from the refined table of the kind of schedule (1 to 3), the rows of
// its annual code. The form names the offices from a fresh copy of NDI's
// "Utrv.Dbf" and a spending unit from the network of its own office. The
// layOut function gives the pages without the preview, nothing when there is
// no row; it throws what reading the tables throws. The Show procedure
// previews them, or says "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_koshtUzPr(common::Tdm &dm, int kind);
void ShowR_koshtUzPr(common::Tdm &dm, int kind);

} // namespace estimates
