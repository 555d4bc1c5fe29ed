#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// The consolidated special-fund summaries of the main spending unit, A4
// landscape, by regional and district office and spending unit, with the
// special fund broken down by its sources:
// - TfrmR_koshtzsfPr "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ" from the
//   consolidated work table "ZdbrTmp.dbf", its summary rows of the whole
//   unit first;
// - TfrmR_koshtzsfUzPr "Уточнені зведені показники спеціального фонду" from
//   the refined table of the kind of schedule (1 to 3).
// Both read only the rows with a special-fund amount and name the offices
// from a fresh copy of NDI's "Utrv.Dbf" (the refined one deletes it again).
// The layOut functions give the pages without the preview, nothing when no
// row prints; they throw what reading the tables throws. The Show procedures
// preview them, or say "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_koshtzsfPr(common::Tdm &dm);
void ShowR_koshtzsfPr(common::Tdm &dm);
std::optional<report::LaidOutDocument> layOutR_koshtzsfUzPr(common::Tdm &dm, int kind);
void ShowR_koshtzsfUzPr(common::Tdm &dm, int kind);

} // namespace estimates
