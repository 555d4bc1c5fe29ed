#pragma once

class QString;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The consolidated plan of one fund, for the print of the estimate
// register's consolidated mode:
//
//     if (acFormPlan(dm, gauge, reg.kind, QStringLiteral("ZF")))
//         ShowR_planPr(dm);

// The row code of the plan rows of a kind of schedule (1 to 3) and fund
// ("ZF" general, "SF" special): 11/12, 22/23, 24/25. Throws qz::Error for
// another kind or fund.
int planRowCode(int kind, const QString &fund);

// Forms "ZdbmTmp.Dbf" from the plan rows of the row code in the kind's year
// table, rows of KVK 0 left out: the group keys into "KpkTmp.Dbf" (from
// "ZKpk.Dbf" of NDI) by the classifier BudgetVidB, then the group subtotals
// (for "ТКВМБ" the grand total first), the programme totals, the programme
// and economic-code totals and the plan rows. Both tables are emptied first,
// so that a failure never leaves an earlier run's rows to print. Shows its
// progress text, hidden whatever happens; a failure shows "Неможливо
// загрузити файл\r помилкова структура або невірні дані!" and gives false.
bool acFormPlan(common::Tdm &dm, common::GaugeService &gauge, int kind, const QString &fund);

} // namespace estimates
