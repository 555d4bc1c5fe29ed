#pragma once

#include "estimate_change_registers/core/changeregisterwindows.h"

#include "common/documents/commands.h"

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_registers {

// Gives the main window the two change registers, by the names of their
// procedures ("ShowKoshtZmRegister", "ShowKoshtZmGlRegister"), through
// `setCommand`; they open over `parent` with the editors and prints of
// `windows`.
void registerChangeRegisterCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                    const documents::SetCommand &setCommand, const ChangeRegisterWindows &windows);

} // namespace estimate_change_registers
