#pragma once

#include "period_plans/periodplans.h"

#include "common/documents/commands.h"

namespace period_plans {

// Gives the main window the commands of the period plans, by the names of
// their procedures ("ShowR_PlanV"), through the site; their windows open over
// its parent, the certificates of changes asking their basis through
// `askBasis`.
void registerPeriodPlanCommands(const documents::CommandSite &site, const BasisDialog &askBasis = {});

} // namespace period_plans
