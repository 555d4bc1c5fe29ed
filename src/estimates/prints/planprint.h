#pragma once

#include <memory>

namespace common {
class Tdm;
}
namespace report {
struct LaidOutDocument;
}
namespace sql {
class RowSource;
}

namespace estimates {

// The monthly plans of every spending unit of the main spending unit, A4
// landscape, by office and spending unit with their totals:
//
//     if (acFormPlan(dm, gauge, kind, QStringLiteral("SF")))
//         ShowR_planPr(dm);               // "ZdbmTmp.Dbf" as formed
//
// (the refined plan: refined/planuzprint.h). The Show procedures copy "Utrv.Dbf" of NDI into the program folder for the
// office names (a failed copy goes unreported), preview the pages, show
// "Інформація відсутня !" for no rows and their failure message for an
// error, and delete the copy again. The layOut functions give the pages
// (none for no rows) and throw what reading the tables throws.

// TfrmR_planPr over "ZdbmTmp.Dbf": summary rows first, then the offices.
report::LaidOutDocument layOutR_planPr(common::Tdm &dm);
// The same form over rows read elsewhere, with the fields and in the order
// of qrZdbmTmp (the print rows, then the unit's N_kpol and the office's
// N_utrv), as layOutR_planPr lays out its own.
report::LaidOutDocument layOutPlanRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows);
void ShowR_planPr(common::Tdm &dm);

} // namespace estimates
