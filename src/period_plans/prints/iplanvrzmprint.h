#pragma once

#include "platform/report/pages.h"

#include <QtGlobal>

#include <optional>

namespace common {
class Tdm;
}

namespace period_plans {

// TfrmR_iPlanVrZmPr "ДОВІДКА про зміни до плану використання бюджетних
// коштів", the yearly changes of one combination of a certificate, A4
// portrait, from the lines formYearlyChangeLines left in "ZmvriTmp.Dbf" in
// their order: the approval by the head, the agreement, the heading with the
// working year, the empty number and date, the basis line (common::basisLine
// by dm.EditMode and dm.BasisText with the first line's NOMR and DATR), the
// unit, budget, department and programmes of the first line, the numbered
// lines with the two funds and their total in the styles of their codes, the
// signers and the footnotes. Nothing when the table has no line; throws what
// reading the tables throws.
std::optional<report::LaidOutDocument> layOutR_iPlanVrZmPr(common::Tdm &dm);

// Previews it; no lines say "По КПК: <kpk>; КФК: <kfk> інформація
// відсутня !", a failure "Неможливо загрузити файл\r помилкова структура
// або невірні дані!".
void ShowR_iPlanVrZmPr(common::Tdm &dm, qint64 kpk, qint64 kfk);

} // namespace period_plans
