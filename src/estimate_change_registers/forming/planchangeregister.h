#pragma once

#include "estimate_change_registers/forming/certificatepick.h"

namespace estimate_change_registers {

class ChangeRegister;

// The register of changes to the monthly plan of one certificate, in
// "ZminmTmp.Dbf" (a copy of "Zzminm.Dbf") for the plan register prints:
//
//     if (acFormPlanZmZf(reg, dictionaries::PickNDov))
//         ShowR_PlanZmPr(...);
//
// The user picks a certificate line of the kind's monthly row codes (11 and
// 12, 22 and 23, 24 and 25) of the change table, so that a certificate of
// both funds is offered once a fund; the line's live rows (KVK other than
// 0) of that row code and number give the group keys of
// dm.settings.BudgetVidB in "KpkTmp.Dbf" (planGroupKeyPlan()) and the
// totals. The consolidated register (all the spending units) writes the
// grand total ("ТКВМБ"), the group totals, the programme totals, the
// programme and code totals, each with UTRVR -2, and the rows themselves;
// the individual one (the register's one unit) the group and programme
// totals with the largest identifying values of their rows, and the rows
// with the chosen line's NR, NOM and DAT. A total that matches no row
// writes none. Each gives true once the register is formed (also empty);
// false after a cancelled pick or on a failure, which shows
// common::loadFailureText() and leaves no row of the run in the register.
// dm.PickConfirmed is 0 until a pick confirms. The progress window is left
// open.
bool acFormPlanZmZf(ChangeRegister &reg, const CertificatePicker &pick);
bool acFormPlanZmZfI(ChangeRegister &reg, const CertificatePicker &pick);

} // namespace estimate_change_registers
