#pragma once

#include "common/documents/commands.h"

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace distributions {

// Gives the main window the commands of the distributions and orders, by the
// names of their procedures ("ShowR_Distrib"), through `setCommand`; their
// windows open over `parent`.
void registerDistributionCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                  const documents::SetCommand &setCommand);

} // namespace distributions
