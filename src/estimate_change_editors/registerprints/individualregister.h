#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_editors {

// TfrmR_ikoshtZmPr, the register of changes of one certificate of the one
// spending unit, A4 portrait: the approval block, the register, the working
// year and the certificate, the department, the unit and its office read
// from the first row of "ZminrTmp.dbf"; a line a row by programme and
// economic code with the changes of the general and the special fund and
// their sum, zeros empty; the signers. The office names come from a fresh
// copy of NDI's "Utrv.Dbf", gone again before the preview opens. The layOut
// function gives the pages, nothing when there is no row; it throws what
// reading the tables throws. ShowR_ikoshtZmPr adds its line to the progress
// window, hides it once the rows are read and previews the pages, or says
// "Інформація відсутня !" or the form's failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtZmPr(common::Tdm &dm, common::GaugeService &gauge);
void ShowR_ikoshtZmPr(common::Tdm &dm, common::GaugeService &gauge);

} // namespace estimate_change_editors
