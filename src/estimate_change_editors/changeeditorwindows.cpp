#include "estimate_change_editors/changeeditorwindows.h"

#include "estimate_change_editors/editors/tfrmkoshtzmf.h"

namespace estimate_change_editors {

estimate_change_registers::ChangeRegisterWindows changeRegisterWindows()
{
    estimate_change_registers::ChangeRegisterWindows windows;
    windows.ShowKoshtZmf = [](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent) {
        ShowKoshtZmf(reg, mode, {}, parent);
    };
    return windows;
}

} // namespace estimate_change_editors
