#include "period_plans/commands.h"

#include "period_plans/periodplans.h"

namespace period_plans {

void registerPeriodPlanCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                const documents::SetCommand &setCommand, const BasisDialog &askBasis)
{
    setCommand(QStringLiteral("ShowR_PlanV"), [&dm, &gauge, parent] { ShowR_PlanV(dm, gauge, parent); });
    setCommand(QStringLiteral("ShowR_PlanvZm"),
               [&dm, &gauge, parent, askBasis] { ShowR_PlanvZm(dm, gauge, parent, askBasis); });
}

} // namespace period_plans
