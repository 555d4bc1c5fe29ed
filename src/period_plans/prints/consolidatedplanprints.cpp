/*
 * Runs a forming and a preview for every economic code of one row code, one code after the other.
 * The menu item selects the yearly or the monthly pair, and both pairs are passed as a callback to
 * one loop that owns the error handling. A failure in one code is therefore reported once, and the
 * codes after it are not printed.
 */
#include "period_plans/prints/consolidatedplanprints.h"

#include "period_plans/forming/monthlyforming.h"
#include "period_plans/forming/plancodes.h"
#include "period_plans/forming/toolargetotal.h"
#include "period_plans/forming/yearlyforming.h"
#include "period_plans/prints/monthlyplanprint.h"
#include "period_plans/prints/yearlyplanprint.h"

#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "platform/core/error.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

#include <functional>

namespace period_plans {

namespace {

// Forms and previews each code of the row code, until a failure.
void printEachCode(common::Tdm &dm, common::GaugeService &gauge, int sk, const std::function<void(int kekvb)> &print)
{
    // Set before planCodes runs, so a failure while reading the codes also hides the window. It
    // fires when the function ends, which is after a catch block has shown its message.
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    try {
        for (const int kekvb : planCodes(dm, sk))
            print(kekvb);
    } catch (const TooLargeTotal &tooLarge) {
        ui::messages().message(tooLarge.message());
    } catch (const qz::Error &) {
        ui::messages().message(common::loadFailureText());
    }
}

} // namespace

void acPrintPlanVrExecute(common::Tdm &dm, common::GaugeService &gauge)
{
    printEachCode(dm, gauge, 10, [&](int kekvb) {
        acFormPlanVr(dm, gauge, kekvb);
        ShowR_PlanVrPr(dm, kekvb);
    });
}

void acPrintPlanVmExecute(common::Tdm &dm, common::GaugeService &gauge, int sk)
{
    // The forming must come first: ShowR_planVmPr receives neither the row code nor the economic
    // code, only dm.
    printEachCode(dm, gauge, sk, [&](int kekvb) {
        acFormPlanVm(dm, gauge, sk, kekvb);
        ShowR_planVmPr(dm);
    });
}

void runConsolidatedPlanPrint(common::Tdm &dm, common::GaugeService &gauge, int item)
{
    if (item == 1)
        acPrintPlanVrExecute(dm, gauge);
    if (item == 2 || item == 3)
        acPrintPlanVmExecute(dm, gauge, item == 2 ? 11 : 12);
}

} // namespace period_plans
