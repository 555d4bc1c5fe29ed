#pragma once

#include "common/documents/commands.h"

namespace distributions {

// Gives the main window the commands of the distributions and orders, by the
// names of their procedures ("ShowR_Distrib"), through the site; their
// windows open over its parent.
void registerDistributionCommands(const documents::CommandSite &site);

} // namespace distributions
