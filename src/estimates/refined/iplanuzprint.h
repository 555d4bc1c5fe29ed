#pragma once

namespace common {
class Tdm;
}
namespace report {
struct LaidOutDocument;
}

namespace estimates {

// TfrmR_iplanUzPr "Уточнений помісячний план ...", the refined monthly
// plan of the spending unit of the refined table of the kind (1 to 3), the
// row code of the fund (1 general, 2 special) and the kind, by programme
// with the totals of each and of the unit, zeros blank; dated qz::today().
// ShowR_iplanUzPr sets dm.EditMode to the fund, copies "Utrv.Dbf" of NDI
// into the program folder for the office name (a failed copy goes
// unreported) and deletes it again, and shows "Інформація відсутня !" for
// no rows or "Виникли помилки при формуванні друкованої форми !!!" for a
// failure. layOut gives no pages for no rows and throws what reading the
// tables throws.
report::LaidOutDocument layOutR_iplanUzPr(common::Tdm &dm, int kind, int fund);
void ShowR_iplanUzPr(common::Tdm &dm, int kind, int fund);

} // namespace estimates
