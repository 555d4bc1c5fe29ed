#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// TfrmR_koshtzsfPr "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ", the consolidated
// special-fund summary of the main spending unit, A4 landscape, by regional
// and district office and spending unit, with the special fund broken down
// by its sources, from the consolidated work table "ZdbrTmp.dbf", its
// summary rows of the whole unit first (the refined summaries:
// refined/refinedzsfprint.h). It reads only the rows with a special-fund
// amount and names the offices from a fresh copy of NDI's "Utrv.Dbf".
// The layOut function gives the pages without the preview, nothing when no
// row prints; it throws what reading the tables throws. The Show procedure
// previews them, or says "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_koshtzsfPr(common::Tdm &dm);
void ShowR_koshtzsfPr(common::Tdm &dm);

} // namespace estimates
