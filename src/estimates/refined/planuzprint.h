#pragma once

namespace common {
class Tdm;
}
namespace report {
struct LaidOutDocument;
}

namespace estimates {

// TfrmR_planUzPr, the refined monthly plans of every spending unit of the
// main spending unit, A4 landscape, by office and spending unit with their
// totals, over the refined table of the kind (1 to 3), the row code of the
// fund (1 general, 2 special) and the kind; dated qz::today():
//
//     ShowR_planUzPr(dm, kind, 2);        // the refined table's special fund
//
// ShowR_planUzPr copies "Utrv.Dbf" of NDI into the program folder for the
// office names (a failed copy goes unreported), previews the pages, shows
// "Інформація відсутня !" for no rows and its failure message for an error,
// and deletes the copy again. layOut gives the pages (none for no rows) and
// throws what reading the tables throws.
report::LaidOutDocument layOutR_planUzPr(common::Tdm &dm, int kind, int fund);
void ShowR_planUzPr(common::Tdm &dm, int kind, int fund);

} // namespace estimates
