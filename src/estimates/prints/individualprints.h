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

// The individual plan print of the estimate register for the fund `sk` (11
// general, 12 special), only while Vrosp is "інд.": the spending unit of the
// fund's plan rows (with one or none no choice; `pick` chooses among several,
// 0 ends the print silently), then for each of its programmes in the order
// of KPK and KFK the forming (acFormPlanI2) and the preview of its plan form,
// one after the other. A failed forming has shown its message and ends the
// print; another failure shows "Неможливо загрузити файл\r помилкова
// структура або невірні дані!". The progress window is hidden however the
// print ends.
void acPrintPlanI2Execute(common::Tdm &dm, common::GaugeService &gauge, int sk, const KpolPicker &pick);

// Items 4 to 6 of the estimate register's print menu: acPrintKoshtI2Execute,
// then acPrintPlanI2Execute of the general (11) and the special fund (12);
// another item does nothing.
void runIndividualPrint(common::Tdm &dm, common::GaugeService &gauge, int item, const KpolPicker &pick);

} // namespace estimates
