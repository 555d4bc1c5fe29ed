#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_editors {

// "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ" of the certificate of the one
// spending unit after its register, A4 landscape: the rows of
// "ZminrTmp.dbf" that change the special fund, by programme and economic
// code, each with the change of the special fund broken down by kind of own
// revenue (eleven amounts, zeros empty). The state budget's form
// (TfrmR_ikoshtZmZsfPr_DB) heads one title band with the department, the
// approval, the working year, the register, the certificate, the unit and
// its office, and signs by the chief accountant; the local budget's
// (TfrmR_ikoshtZmZsfPr_MB) spreads its title over child bands, names the
// budget, heads in one line and signs as the register does. The office
// names come from a fresh copy of NDI's "Utrv.Dbf", gone again before the
// preview opens. The layOut functions give the pages, nothing when there is
// no row; they throw what reading the tables throws. The Show procedures
// preview them, or say "Інформація відсутня !" or the register's failure;
// the state budget's shows the progress window while the rows are read.
std::optional<report::LaidOutDocument> layOutR_ikoshtZmZsfPr_DB(common::Tdm &dm, common::GaugeService &gauge);
std::optional<report::LaidOutDocument> layOutR_ikoshtZmZsfPr_MB(common::Tdm &dm);
void ShowR_ikoshtZmZsfPr_DB(common::Tdm &dm, common::GaugeService &gauge);
void ShowR_ikoshtZmZsfPr_MB(common::Tdm &dm);

} // namespace estimate_change_editors
