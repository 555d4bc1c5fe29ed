#pragma once

#include "platform/report/pages.h"

#include <memory>
#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common
namespace sql {
class RowSource;
}

namespace estimate_change_editors {

// TfrmR_PlanZmPr, the consolidated register of changes to the monthly plans
// made by one certificate, A4 landscape, over the rows the consolidated
// forming left in "ZminmTmp.dbf": its consolidated rows first, then the
// change rows of each spending unit under its offices, each with the year
// and its twelve months, and the totals of each unit and office. It is the
// whole estimate's register (consolidatedregisters.h) with these amounts: a
// change row of KVK 0 is neither printed nor counted. The title names the
// plan by the row code SKR and the classifier; every year it prints is the
// working year OnYear. `mode` is the register's: the finance ministry's 2,
// the main spending unit's 1; it changes only the certificate line.
// layOutR_PlanZmPr gives the pages, nothing when there is no row; it throws
// what reading the tables throws, the progress window shown while the rows
// are read and closed after. ShowR_PlanZmPr leaves `mode` in dm.EditMode and
// previews the pages, or says "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_PlanZmPr(common::Tdm &dm, common::GaugeService &gauge, int mode);
void ShowR_PlanZmPr(common::Tdm &dm, common::GaugeService &gauge, int mode);
// The register over rows read elsewhere, with the fields and in the order
// of its own query (the rows, then the unit's N_kpol and the office's
// N_utrv).
report::LaidOutDocument layOutPlanZmRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows, int mode);

} // namespace estimate_change_editors
