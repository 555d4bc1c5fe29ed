#include "estimate_change_registers/commands.h"

#include "estimate_change_registers/register/tfrmr_koshtzm.h"

namespace estimate_change_registers {

void registerChangeRegisterCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                    const documents::SetCommand &setCommand, const ChangeRegisterWindows &windows)
{
    setCommand(QStringLiteral("ShowKoshtZmRegister"),
               [&dm, &gauge, parent, windows] { ShowKoshtZmRegister(dm, gauge, windows, parent); });
    setCommand(QStringLiteral("ShowKoshtZmGlRegister"),
               [&dm, &gauge, parent, windows] { ShowKoshtZmGlRegister(dm, gauge, windows, parent); });
}

} // namespace estimate_change_registers
