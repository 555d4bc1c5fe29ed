#include "period_plans/commands.h"

#include "period_plans/periodplans.h"

namespace period_plans {

void registerPeriodPlanCommands(const documents::CommandSite &site, const BasisDialog &askBasis)
{
    site.setCommand(QStringLiteral("ShowR_PlanV"), [site] { ShowR_PlanV(site.dm, site.gauge, site.parent); });
    site.setCommand(QStringLiteral("ShowR_PlanvZm"),
                    [site, askBasis] { ShowR_PlanvZm(site.dm, site.gauge, site.parent, askBasis); });
}

} // namespace period_plans
