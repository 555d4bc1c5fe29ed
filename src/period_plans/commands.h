#pragma once

#include "period_plans/periodplans.h"

#include "common/documents/commands.h"

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// Gives the main window the commands of the period plans, by the names of
// their procedures ("ShowR_PlanV"), through `setCommand`; their windows open
// over `parent`, the certificates of changes asking their basis through
// `askBasis`.
void registerPeriodPlanCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                const documents::SetCommand &setCommand, const BasisDialog &askBasis = {});

} // namespace period_plans
