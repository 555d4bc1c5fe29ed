#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// TfrmR_ikoshtUzPr "Уточнений кошторис", A4 portrait: the refined estimate
// of the one spending unit from the refined table of the kind of schedule
// (1 to 3), the rows of its annual code by programme and economic code, each
// with its general fund, special fund and both; totals of each programme
// and of the unit. The title names the unit from the network of its own
// office and the office from a fresh copy of NDI's "Utrv.Dbf", deleted
// again at the end. The layOut function gives the pages without the
// preview, nothing when there is no row; it throws what reading the tables
// throws. The Show procedure previews them, or says "Інформація відсутня !"
// or the form's failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtUzPr(common::Tdm &dm, int kind);
void ShowR_ikoshtUzPr(common::Tdm &dm, int kind);

} // namespace estimates
