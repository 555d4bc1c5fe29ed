#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;

// The windows the change registers open that belong to the editors and
// prints of the changes, each given by the caller and named by its
// procedure; each takes the open register, its own arguments and the
// register's window. While one is missing, the buttons and menu items that
// would open it stay disabled.
struct ChangeRegisterWindows {
    // The row editors on the loaded tables, with the mode the register
    // stored in dm.EditMode: the annual and monthly change rows
    // (dm.dxMemZminv_gg), the annual and monthly notices (dm.dxMemDvdrv_gg,
    // dm.dxMemDvdmv_gg).
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowKoshtZmf{};
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowPlanZmf{};
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowDovKoshtZmf{};
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowDovplanZmf{};
    // The basis dialog of a certificate ("Вкажіть підставу").
    std::function<void(ChangeRegister &, QWidget *parent)> ShowR_iPlanPidstava{};
    // The deviation protocols of annual and monthly changes from a notice.
    std::function<void(ChangeRegister &, QWidget *parent)> ShowChZmDovRPr{};
    std::function<void(ChangeRegister &, QWidget *parent)> ShowChZmDovMPr{};
    // The registers of changes: consolidated (mode 1 or 2) and individual,
    // of the estimate, its special fund and the monthly plan.
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowR_koshtZmPr{};
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowR_koshtZmZsfPr{};
    std::function<void(ChangeRegister &, QWidget *parent)> ShowR_ikoshtZmPr{};
    std::function<void(ChangeRegister &, QWidget *parent)> ShowR_ikoshtZmZsfPr_DB{};
    std::function<void(ChangeRegister &, QWidget *parent)> ShowR_ikoshtZmZsfPr_MB{};
    std::function<void(ChangeRegister &, int mode, QWidget *parent)> ShowR_PlanZmPr{};
    std::function<void(ChangeRegister &, QWidget *parent)> ShowR_iPlanZmPr{};
    // The certificates of changes of one programme (KPK, KFK) with the mode
    // the register stored in dm.EditMode: the estimate's, the general-fund
    // plan's and the special-fund plan's; then the special-fund summary of
    // the estimate's certificate.
    std::function<void(ChangeRegister &, qint64 kpk, qint64 kfk, int mode, QWidget *parent)> ShowR_ikoshtZmPr2{};
    std::function<void(ChangeRegister &, qint64 kpk, qint64 kfk, int mode, QWidget *parent)> ShowR_iplanZmPr2{};
    std::function<void(ChangeRegister &, qint64 kpk, qint64 kfk, int mode, QWidget *parent)> ShowR_iplanZmPr2S{};
    std::function<void(ChangeRegister &, QWidget *parent)> ShowR_ikoshtZMzsfPr2{};
};

} // namespace estimate_change_registers
