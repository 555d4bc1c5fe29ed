#pragma once

// The bands of the three distribution forms; not public API.

namespace common {
class Tdm;
}
namespace report {
class Report;
}

namespace distributions::printing {

// TfrmR_DistrPr: the main report over the file's rows, the summary report
// over dxMemR_RdS.
void declareLocalBudget(report::Report &main, report::Report &summary, common::Tdm &dm);
// TfrmR_DistrPrDbSF.
void declareOpenAllocations(report::Report &main, report::Report &summary, common::Tdm &dm);
// TfrmR_DistrPrDbMF: one report.
void declareTransfers(report::Report &main, common::Tdm &dm);

} // namespace distributions::printing
