#pragma once

#include "platform/report/pages.h"

#include <memory>
#include <optional>

namespace common {
class Tdm;
}
namespace sql {
class RowSource;
}

namespace estimate_change_editors {

// The consolidated registers of changes to the annual estimates made by one
// certificate, over the rows the consolidated forming left in
// "ZminrTmp.dbf": its consolidated rows first, then the change rows of each
// spending unit under its offices, with the totals of each unit and office.
// `mode` is the register's: the finance ministry's 2, the main spending
// unit's 1; it changes only the certificate line of the title.
// - TfrmR_koshtZmPr "РЕЄСТР ЗМІН", A4 portrait: the general fund, the
//   special fund and both; a change row of KVK 0 is neither printed nor
//   counted.
// - TfrmR_koshtZmZsfPr, A4 landscape: the eleven special-fund amounts, by
//   economic code before the programme; every change row printed and
//   counted.
// The offices are named from a fresh copy of NDI's "Utrv.Dbf", gone again
// once the pages are laid out. The layOut functions give the pages, nothing
// when there is no row; they throw what reading the tables throws. The Show
// procedures leave `mode` in dm.EditMode and preview the pages, or say
// "Інформація відсутня !" or the forms' failure.
std::optional<report::LaidOutDocument> layOutR_koshtZmPr(common::Tdm &dm, int mode);
void ShowR_koshtZmPr(common::Tdm &dm, int mode);
// The whole estimate's register over rows read elsewhere, with the fields
// and in the order of its own query (the rows, then the unit's N_kpol and
// the office's N_utrv).
report::LaidOutDocument layOutKoshtZmRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows, int mode);
std::optional<report::LaidOutDocument> layOutR_koshtZmZsfPr(common::Tdm &dm, int mode);
void ShowR_koshtZmZsfPr(common::Tdm &dm, int mode);

} // namespace estimate_change_editors
