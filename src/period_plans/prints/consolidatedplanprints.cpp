#include "period_plans/prints/consolidatedplanprints.h"

#include "period_plans/forming/plancodes.h"
#include "period_plans/forming/yearlyforming.h"
#include "period_plans/prints/yearlyplanprint.h"

#include "common/gaugeservice.h"
#include "platform/core/error.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

namespace period_plans {

void acPrintPlanVrExecute(common::Tdm &dm, common::GaugeService &gauge)
{
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    try {
        for (const int kekvb : planCodes(dm, 10)) {
            acFormPlanVr(dm, gauge, kekvb);
            ShowR_PlanVrPr(dm, kekvb);
        }
    } catch (const qz::Error &) {
        ui::messages().message(QStringLiteral("Неможливо загрузити файл\r помилкова структура або невірні дані!"));
    }
}

void runConsolidatedPlanPrint(common::Tdm &dm, common::GaugeService &gauge, int item)
{
    if (item == 1)
        acPrintPlanVrExecute(dm, gauge);
}

} // namespace period_plans
