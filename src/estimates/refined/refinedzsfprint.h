#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// The refined special-fund summaries "Уточнені зведені показники
// спеціального фонду", A4 landscape, from the refined table of the kind of
// schedule (1 to 3), with the special fund broken down by its sources:
// - TfrmR_koshtzsfUzPr of the main spending unit, by regional and district
//   office and spending unit;
// - TfrmR_ikoshtzsfUzPr of one spending unit, by programme.
// Both read only the rows with a special-fund amount and name the offices
// from a fresh copy of NDI's "Utrv.Dbf", deleted again at the end. The
// layOut functions give the pages without the preview, nothing when no row
// prints; they throw what reading the tables throws. The Show procedures
// preview them, or say "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_koshtzsfUzPr(common::Tdm &dm, int kind);
void ShowR_koshtzsfUzPr(common::Tdm &dm, int kind);
std::optional<report::LaidOutDocument> layOutR_ikoshtzsfUzPr(common::Tdm &dm, int kind);
void ShowR_ikoshtzsfUzPr(common::Tdm &dm, int kind);

} // namespace estimates
