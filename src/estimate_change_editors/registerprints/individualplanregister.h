#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_editors {

// TfrmR_iPlanZmPr, the register of changes to the monthly plan of the one
// spending unit made by one certificate, A4 landscape: the approval block,
// the register of today's date, the plan, its second and year lines by the
// row code and the budget kind, the certificate, the department, the unit
// and its office read from the first row of "ZminmTmp.dbf"; a line a row by
// programme, functional and economic code with the change of the year and
// of each month, zeros shown; the signers on the page of the last line. The
// office names come from a fresh copy of NDI's "Utrv.Dbf", gone again
// before the preview opens. The layOut function adds its line to the
// progress window, hides it once the rows are read and gives the pages,
// nothing when there is no row; it throws what reading the tables throws.
// ShowR_iPlanZmPr previews the pages, or says "Інформація відсутня !" or
// the form's failure.
std::optional<report::LaidOutDocument> layOutR_iPlanZmPr(common::Tdm &dm, common::GaugeService &gauge);
void ShowR_iPlanZmPr(common::Tdm &dm, common::GaugeService &gauge);

} // namespace estimate_change_editors
