/*
 * Turns a chosen print item into a run of forming and preview for consolidated estimates and
 * plans. runConsolidatedPrint picks the command; each command returns at once unless the settings
 * are in consolidated mode, forms the data, and opens its forms only when the forming gave true. A
 * qz::Error on the way is shown with the stage it came from.
 */
#include "estimates/prints/consolidatedprints.h"

#include "estimates/forming/consolidatedestimate.h"
#include "estimates/forming/planforming.h"
#include "estimates/prints/koshtprint.h"
#include "estimates/prints/koshtzsfprint.h"
#include "estimates/prints/planprint.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

namespace estimates {

void acPrintKoshtExecute(common::Tdm &dm, common::GaugeService &gauge, int kind)
{
    if (dm.settings.Vrosp != u"звед.")
        return;
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    // Set anew before each stage, so that the handler below names the one that threw.
    QString step = QStringLiteral("проблема під час формування даних");
    try {
        if (!acFormKoshtV2(dm, kind))
            return;
        step = QStringLiteral("проблема під час формування кінцевої форми кошторису");
        ShowR_koshtPr(dm, gauge);
        step = QStringLiteral("проблема під час формування кінцевої форми зведення показників спеціального фонду");
        ShowR_koshtzsfPr(dm);
    } catch (const qz::Error &) {
        ui::messages().error(QStringLiteral("Дії: формування друкованої форми зведеного кошторису.\r\n") + step);
    }
}

void acPrintPlanExecute(common::Tdm &dm, common::GaugeService &gauge, int kind, const QString &fund)
{
    if (dm.settings.Vrosp != u"звед.")
        return;
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    QString step = QStringLiteral("проблема під час формування даних");
    try {
        // False means acFormPlan has already shown its own message, so none is added here.
        if (!acFormPlan(dm, gauge, kind, fund))
            return;
        step = QStringLiteral("проблема під час формування друкованої форми");
        ShowR_planPr(dm);
    } catch (const qz::Error &) {
        ui::messages().error(QStringLiteral("Дії: формування друкованої форми помісячного плану.\r\n") + step);
    }
}

// Items other than 1 to 3 do nothing. Item 3 with kind 2 forms the special fund, row code 23 in
// planRowCode.
void runConsolidatedPrint(common::Tdm &dm, common::GaugeService &gauge, int kind, int item)
{
    if (item == 1)
        acPrintKoshtExecute(dm, gauge, kind);
    if (item == 2 || item == 3)
        acPrintPlanExecute(dm, gauge, kind, item == 2 ? QStringLiteral("ZF") : QStringLiteral("SF"));
}

} // namespace estimates
