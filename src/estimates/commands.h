#pragma once

#include "common/documents/commands.h"

namespace estimates {

// Gives the main window the commands of the estimates, by the names of their
// procedures ("ShowR_Kosht", "ShowR_KoshtUz", "ShowKoshtHlp"), through the
// site; their windows open over its parent.
void registerEstimateCommands(const documents::CommandSite &site);

} // namespace estimates
