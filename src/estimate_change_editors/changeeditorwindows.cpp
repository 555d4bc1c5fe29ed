/*
 * Connects the change registers with the editors, notices, certificates and register prints of
 * this module. changeRegisterWindows fills a table of callbacks through which a register opens its
 * windows. The adapters fit the register's fixed signatures to those of the Show functions: they
 * take dm and the gauge from the register at the time of the call and leave out arguments the
 * function does not need.
 */
#include "estimate_change_editors/changeeditorwindows.h"

#include "estimate_change_editors/certificates/ikoshtzmprint.h"
#include "estimate_change_editors/certificates/ikoshtzmzsfprint.h"
#include "estimate_change_editors/certificates/iplanzmprint.h"
#include "estimate_change_editors/certificates/iplanzmsprint.h"
#include "estimate_change_editors/certificates/tfrmr_iplanpidstava.h"
#include "estimate_change_editors/editors/tfrmkoshtzmf.h"
#include "estimate_change_editors/editors/tfrmplanzmf.h"
#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"
#include "estimate_change_editors/notices/tfrmdovplanzmf.h"
#include "estimate_change_editors/protocols/deviationprotocols.h"
#include "estimate_change_editors/receipts/tfrmsutvfzm.h"
#include "estimate_change_editors/registerprints/consolidatedplanregister.h"
#include "estimate_change_editors/registerprints/consolidatedregisters.h"
#include "estimate_change_editors/registerprints/individualplanregister.h"
#include "estimate_change_editors/registerprints/individualregister.h"
#include "estimate_change_editors/registerprints/individualspecialfund.h"

#include "estimate_change_registers/core/changeregister.h"

namespace estimate_change_editors {

estimate_change_registers::ChangeRegisterWindows changeRegisterWindows()
{
    // None of the lambdas captures anything, so the table returned may outlive this call; the
    // register passed in supplies the state.
    estimate_change_registers::ChangeRegisterWindows windows;
    windows.ShowKoshtZmf = [](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent) {
        // Inside the lambda the unqualified name means the function of this namespace, not the
        // member of the same name being assigned. The opener is made anew at each call, from this
        // register's dm and with the same parent.
        ShowKoshtZmf(reg, mode, sutvfZmOpener(reg.dm(), parent), parent);
    };
    windows.ShowPlanZmf = [](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent) {
        ShowPlanZmf(reg, mode, parent);
    };
    // The notice editors are entry forms only: the register opens them adding.
    windows.ShowDovKoshtZmf = [](estimate_change_registers::ChangeRegister &reg, int, QWidget *parent) {
        ShowDovKoshtZmf(reg, parent);
    };
    windows.ShowDovplanZmf = [](estimate_change_registers::ChangeRegister &reg, int, QWidget *parent) {
        ShowDovplanZmf(reg, parent);
    };
    windows.ShowChZmDovRPr = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowChZmDovRPr(reg.dm());
    };
    windows.ShowChZmDovMPr = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowChZmDovMPr(reg.dm());
    };
    // This dialog sets dm.BasisText, which the plan certificates copy when their report is built,
    // so it has to be opened before them.
    windows.ShowR_iPlanPidstava = [](estimate_change_registers::ChangeRegister &reg, QWidget *parent) {
        ShowR_iPlanPidstava(reg.dm(), parent);
    };
    // The unnamed int and the parent are dropped here and in the two plan certificates below;
    // those two read the mode from dm.EditMode instead.
    windows.ShowR_ikoshtZmPr2 = [](estimate_change_registers::ChangeRegister &reg, qint64 kpk, qint64 kfk, int,
                                   QWidget *) { ShowR_ikoshtZmPr2(reg.dm(), reg.gauge(), kpk, kfk); };
    windows.ShowR_iplanZmPr2 = [](estimate_change_registers::ChangeRegister &reg, qint64 kpk, qint64 kfk, int,
                                  QWidget *) { ShowR_iplanZmPr2(reg.dm(), reg.gauge(), kpk, kfk); };
    // No gauge is passed, since the special-fund certificate adds no progress line.
    windows.ShowR_iplanZmPr2S = [](estimate_change_registers::ChangeRegister &reg, qint64 kpk, qint64 kfk, int,
                                   QWidget *) { ShowR_iplanZmPr2S(reg.dm(), kpk, kfk); };
    windows.ShowR_ikoshtZMzsfPr2 = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowR_ikoshtZMzsfPr2(reg.dm());
    };
    // Here the mode is passed on as an argument, so the caller's value decides and not dm.EditMode
    // as in the plan certificates.
    windows.ShowR_koshtZmPr = [](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *) {
        ShowR_koshtZmPr(reg.dm(), mode);
    };
    windows.ShowR_koshtZmZsfPr = [](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *) {
        ShowR_koshtZmZsfPr(reg.dm(), mode);
    };
    windows.ShowR_ikoshtZmPr = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowR_ikoshtZmPr(reg.dm(), reg.gauge());
    };
    // The DB and MB prints are separate members, so the choice between them is left to the
    // register. The gauge goes to the DB one alone.
    windows.ShowR_ikoshtZmZsfPr_DB = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowR_ikoshtZmZsfPr_DB(reg.dm(), reg.gauge());
    };
    windows.ShowR_ikoshtZmZsfPr_MB = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowR_ikoshtZmZsfPr_MB(reg.dm());
    };
    windows.ShowR_PlanZmPr = [](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *) {
        ShowR_PlanZmPr(reg.dm(), reg.gauge(), mode);
    };
    windows.ShowR_iPlanZmPr = [](estimate_change_registers::ChangeRegister &reg, QWidget *) {
        ShowR_iPlanZmPr(reg.dm(), reg.gauge());
    };
    return windows;
}

} // namespace estimate_change_editors
