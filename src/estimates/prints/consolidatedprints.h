#pragma once

class QString;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The consolidated estimate print of the estimate register for the kind of
// schedule (1 to 3), only while Vrosp is "звед.": forms the estimate
// (acFormKoshtV2), then previews TfrmR_koshtPr and TfrmR_koshtzsfPr. A
// forming that failed has shown its message and nothing is previewed. An
// error shows "Дії: формування друкованої форми зведеного кошторису.\r\n"
// and the step it happened in; the progress window is closed whatever
// happens.
void acPrintKoshtExecute(common::Tdm &dm, common::GaugeService &gauge, int kind);

// The consolidated plan print of the estimate register for the kind of
// schedule (1 to 3) and fund ("ZF" or "SF"), only while Vrosp is "звед.":
// forms the plan (acFormPlan) and previews TfrmR_planPr. A forming that
// failed has shown its message and nothing is previewed. An error shows
// "Дії: формування друкованої форми помісячного плану.\r\n" and the step it
// happened in; the progress window is closed whatever happens.
void acPrintPlanExecute(common::Tdm &dm, common::GaugeService &gauge, int kind, const QString &fund);

// Items 1 to 3 of the estimate register's print menu for the kind:
// acPrintKoshtExecute, then acPrintPlanExecute of the general ("ZF") and the
// special fund ("SF"); another item does nothing.
void runConsolidatedPrint(common::Tdm &dm, common::GaugeService &gauge, int kind, int item);

} // namespace estimates
