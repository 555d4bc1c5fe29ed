#include "estimate_change_registers/commands.h"

#include "estimate_change_registers/register/tfrmr_koshtzm.h"

namespace estimate_change_registers {

void registerChangeRegisterCommands(const documents::CommandSite &site, const ChangeRegisterWindows &windows)
{
    site.setCommand(QStringLiteral("ShowKoshtZmRegister"),
                    [site, windows] { ShowKoshtZmRegister(site.dm, site.gauge, windows, site.parent); });
    site.setCommand(QStringLiteral("ShowKoshtZmGlRegister"),
                    [site, windows] { ShowKoshtZmGlRegister(site.dm, site.gauge, windows, site.parent); });
}

} // namespace estimate_change_registers
