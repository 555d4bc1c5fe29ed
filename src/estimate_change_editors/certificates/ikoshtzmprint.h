#pragma once

#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_editors {

// TfrmR_ikoshtZmPr2 "Додаток 11", the certificate of changes to the estimate
// of one programme of one spending unit, A4 portrait: the lines the forming
// of the change registers left in "ZmnriTmp.dbf" in their record order (but
// those of KEKVR 11 and 16), each with the change of the general fund, the
// special fund and both; the heading read from the first line, the basis by
// dm.EditMode and dm.BasisText, the signers of the settings. The layOut
// function gives the pages, nothing when no line prints; it throws what
// reading the tables throws. ShowR_ikoshtZmPr2 adds its line to the progress
// window, hides it once the lines are read and previews the pages, or says
// that the programme KPK/KFK has no lines, or the form's failure.
std::optional<report::LaidOutDocument> layOutR_ikoshtZmPr2(common::Tdm &dm);
void ShowR_ikoshtZmPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk);

} // namespace estimate_change_editors
