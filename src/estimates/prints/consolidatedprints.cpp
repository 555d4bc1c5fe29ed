#include "estimates/prints/consolidatedprints.h"

#include "estimates/forming/planforming.h"
#include "estimates/prints/planprint.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

namespace estimates {

void acPrintPlanExecute(common::Tdm &dm, common::GaugeService &gauge, int kind, const QString &fund)
{
    if (dm.settings.Vrosp != u"звед.")
        return;
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    QString step = QStringLiteral("проблема під час формування даних");
    try {
        if (!acFormPlan(dm, gauge, kind, fund))
            return;
        step = QStringLiteral("проблема під час формування друкованої форми");
        ShowR_planPr(dm);
    } catch (const qz::Error &) {
        ui::messages().error(QStringLiteral("Дії: формування друкованої форми помісячного плану.\r\n") + step);
    }
}

} // namespace estimates
