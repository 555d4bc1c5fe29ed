#pragma once

#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class Tdm;
}

namespace estimate_change_editors {

// TfrmR_iplanZmPr2S, the certificate of changes to the special-fund plan of
// one programme of one spending unit, A4 landscape: the lines the forming of
// the change registers left in "ZmmsiTmp.dbf" in their record order (but
// those without a department), each with its change for the year and each
// month; the heading read from the first line, the basis by dm.EditMode and
// dm.BasisText, the signers of the settings. The amount columns shrink by
// common::fitAmountColumns. "Klstt.Dbf" of NDI is copied over the program
// folder's first, a failed copy passed over. The layOut function gives the
// pages, nothing when no line prints; it throws what reading the tables
// throws. ShowR_iplanZmPr2S previews the pages, or says that the programme
// KPK/KFK has no lines, or the form's failure.
std::optional<report::LaidOutDocument> layOutR_iplanZmPr2S(common::Tdm &dm);
void ShowR_iplanZmPr2S(common::Tdm &dm, qint64 kpk, qint64 kfk);

} // namespace estimate_change_editors
