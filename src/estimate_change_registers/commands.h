#pragma once

#include "estimate_change_registers/core/changeregisterwindows.h"

#include "common/documents/commands.h"

namespace estimate_change_registers {

// Gives the main window the two change registers, by the names of their
// procedures ("ShowKoshtZmRegister", "ShowKoshtZmGlRegister"), through the
// site; they open over its parent with the editors and prints of `windows`.
void registerChangeRegisterCommands(const documents::CommandSite &site, const ChangeRegisterWindows &windows);

} // namespace estimate_change_registers
