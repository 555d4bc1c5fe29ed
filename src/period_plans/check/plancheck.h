#pragma once

namespace period_plans {

class PlanRegister;

// The register's check "Перевірка плану використання" (acCheckPvExecute):
// fills "ZpvChTmp.Dbf" from the working year's plan of use
// (fillPlanOfUseCheck) and previews the protocol of the general fund
// (ShowPvZfCheckPr). Any failure shows "Неможливо загрузити файл\r помилкова
// структура або невірні дані!" and no protocol.
void acCheckPvExecute(PlanRegister &reg);

} // namespace period_plans
