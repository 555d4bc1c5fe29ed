#pragma once

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// The consolidated plan prints of the plan-of-use register, each for every
// economic code of planCodes, ascending: the forming, then the preview. A
// total too large for its report field ends the loop with the message of
// TooLargeTotal, any other failure with "Неможливо загрузити файл\r
// помилкова структура або невірні дані!"; the progress window is hidden
// whatever happens.

// The yearly plan: acFormPlanVr, then ShowR_PlanVrPr.
void acPrintPlanVrExecute(common::Tdm &dm, common::GaugeService &gauge);
// The monthly plan of row code `sk`, 11 the general fund and 12 the
// special: acFormPlanVm, then ShowR_planVmPr.
void acPrintPlanVmExecute(common::Tdm &dm, common::GaugeService &gauge, int sk);

// Items 1 to 3 of the register's print menu: the yearly plan, the monthly
// plan of the general and of the special fund; another item does nothing.
void runConsolidatedPlanPrint(common::Tdm &dm, common::GaugeService &gauge, int item);

} // namespace period_plans
