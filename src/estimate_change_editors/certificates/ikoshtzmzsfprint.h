#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimate_change_editors {

// TfrmR_ikoshtZMzsfPr2 "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ КОШТОРИСУ",
// the special-fund summary that goes with a certificate of changes to the
// estimate of one recipient, A4 landscape: the lines of two- and four-digit
// codes the forming of the change registers left in "ZmnriTmp.dbf", in
// their record order (but the captions 12, 14, 15, 17, 19 to 21), each with
// the change of the special fund, of the fees and of the other own revenues
// by code and of the other receipts; the heading read from the first line,
// the signers of the settings. The layOut function gives the pages, nothing
// when no line prints; it throws what reading the tables throws.
// ShowR_ikoshtZMzsfPr2 previews them, or says "Дані відсутні" or the form's
// failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtZMzsfPr2(common::Tdm &dm);
void ShowR_ikoshtZMzsfPr2(common::Tdm &dm);

} // namespace estimate_change_editors
