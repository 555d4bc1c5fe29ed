#pragma once

#include <QString>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

struct PlanCombination;

// The progress text of forming a form of `subject` for a combination:
// "КЕКВ: <kekvb>, КПК: <kpk>. Формування даних для звіту: <subject> ...",
// with "КФК: <kfk>" when the budget names its programmes by function
// ("ТКВМБ"), and then no blank before the dots of a yearly form.
QString formingGaugeText(const common::Tdm &dm, const QString &subject, bool yearly,
                         const PlanCombination &combination);

// The individual plans of the print menu: the yearly plan of use, the
// monthly plan of the general and of the special fund.
enum class IndividualPlan { Yearly, MonthlyGeneral, MonthlySpecial };

// Prints the plan of one spending unit, one form per combination of the
// fund's rows (SK 10, 11 or 12) of the working year's plan-of-use table,
// ascending: each formed and previewed in turn under the progress window,
// which is hidden at the end whatever happens. Only an individual estimate
// (Vrosp "інд.") prints, else "Установіть вид кошторису: індивідуальний в
// меню Налаштування" is shown; a table of several spending units shows the
// count in an error box; an empty one prints nothing. A failure shows
// "Неможливо загрузити файл\r помилкова структура або невірні дані!" and
// ends the run.
void printIndividualPlan(common::Tdm &dm, common::GaugeService &gauge, IndividualPlan plan);

} // namespace period_plans
