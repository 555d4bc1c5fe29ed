#pragma once

#include "platform/report/pages.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace common {
class Tdm;
}

namespace period_plans {

// The lines the local programme's name takes on the yearly form: one per
// 80 characters begun, at least 1, at most 2 for a state budget and 4
// otherwise.
int programmeNameLines(qsizetype length, bool stateBudget);

// TfrmR_iPlanVrPr "ПЛАН використання бюджетних коштів", the yearly plan of
// use of one combination, A4 portrait, from the lines formYearlyPlanLines
// left in "ZpvriTmp.Dbf" in their order: the approval by the head (the
// total line's sum in figures and words), the agreement, the unit, budget,
// department and programmes of the first line, the numbered lines with the
// two funds and their total in the styles of their codes, the signers and
// the footnotes. Nothing when the table has no line; throws what reading
// the tables throws.
std::optional<report::LaidOutDocument> layOutR_iPlanVrPr(common::Tdm &dm);

// Previews it; no lines say "По КПК: <kpk>; КФК: <kfk> інформація
// відсутня !", a failure "Неможливо загрузити файл\r помилкова структура
// або невірні дані!".
void ShowR_iPlanVrPr(common::Tdm &dm, qint64 kpk, qint64 kfk);

} // namespace period_plans
