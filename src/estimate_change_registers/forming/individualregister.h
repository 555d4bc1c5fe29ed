#pragma once

#include "estimate_change_registers/forming/certificatepick.h"

namespace estimate_change_registers {

class ChangeRegister;

// The register of changes of one certificate of the register's single
// spending unit, in "ZminrTmp.Dbf" for the individual register prints:
//
//     if (acFormKoshtZmFI(reg, dictionaries::PickNDov))
//         ShowR_ikoshtZmPr(...);
//
// The user picks a certificate line of the annual row code of the kind (10,
// 20, 21) of the change table; its live rows (KVK other than 0) of that row
// code and number give the group keys of dm.settings.BudgetVidB in
// "KpkTmp.Dbf" (as the consolidated register's, without its grand total),
// the group totals and the programme totals, each with the largest
// identifying values of its rows, and the rows themselves. True once the
// register is formed (also empty); false after a cancelled pick or on a
// failure, which shows common::loadFailureText() and leaves no row of the
// run in the register. The progress window is left open.
bool acFormKoshtZmFI(ChangeRegister &reg, const CertificatePicker &pick);

} // namespace estimate_change_registers
