#pragma once

#include "common/documents/commands.h"

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// Gives the main window the commands of the estimates, by the names of their
// procedures ("ShowR_Kosht", "ShowR_KoshtUz", "ShowKoshtHlp"), through `setCommand`; their
// windows open over `parent`.
void registerEstimateCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                              const documents::SetCommand &setCommand);

} // namespace estimates
