#pragma once

#include "estimates/exchange/estimateexport.h"

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The individual estimate print of the estimate register, only while Vrosp
// is "інд.": the spending unit of the assignments (`pick` chooses when the
// year table holds more than one; 0 ends the print), then for each of its
// programmes in the order of KPK and KFK the forming (acFormKoshtI2) and the
// previews of its estimate form (ShowR_ikoshtPr2) and of its special-fund
// summary (ShowR_ikoshtzsfPr2) one after the other. A failed forming has shown its
// message and ends the print, so that no form of partial rows is shown. An
// error shows "Дії: формування друкованої форми індивідуального
// кошторису.\r\n" and the step it happened in.
void acPrintKoshtI2Execute(common::Tdm &dm, common::GaugeService &gauge, const KpolPicker &pick);

} // namespace estimates
