#pragma once

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// The consolidated yearly plan print of the plan-of-use register: for each
// economic code of planCodes, ascending, the forming acFormPlanVr,
// then the preview ShowR_PlanVrPr. A failure ends the loop with "Неможливо
// загрузити файл\r помилкова структура або невірні дані!"; the progress
// window is hidden whatever happens.
void acPrintPlanVrExecute(common::Tdm &dm, common::GaugeService &gauge);

// Item 1 of the register's print menu: acPrintPlanVrExecute; another item
// does nothing.
void runConsolidatedPlanPrint(common::Tdm &dm, common::GaugeService &gauge, int item);

} // namespace period_plans
