#pragma once

#include "estimate_change_registers/core/certificatepasses.h"

class QWidget;

namespace estimate_change_registers {

struct ChangeRegisterWindows;

// The certificate of changes to the general fund's assignment plan,
// "Довідка про зміни до плану асигнувань ЗФ" (acFormPlanZmZFI2, in the main
// unit's register acFormPlanZmZGI2), of one certificate of one spending
// unit the user picks through `pick` among the monthly general-fund changes
// (row code 11) of the assignments table of the register's family: for each
// of its programmes (KPK, KFK) in turn "ZminmTmp.Dbf" is made anew with one
// row per economic code of the form (dm.qrSelKekvSh, in its order): the
// programme's identity, the chosen line's NR, NOM and DAT, the code and the
// year and month sums of the programme's live rows (KVK other than 0) of
// that code, zeros when it has none. Then the basis dialog and the print
// ShowR_iplanZmPr2 are shown with dm.EditMode of the register's
// certificates. "Klstt.Dbf" of NDI reaches the program folder when newer
// (the ministry's register before each programme, the main unit's once).
//
// A cancelled pick ends silently; a failure shows common::loadFailureText()
// and forms no further programme. The progress window is closed in every
// case. True when every programme was formed and printed.
bool acFormPlanZmZFI2(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent,
                      const CertificatePicker &pick);

// The print menu's item: the forming with the pick list in individual mode
// (setting Vrosp "інд."); nothing otherwise.
void acPrintPlanZmZFI2Execute(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

} // namespace estimate_change_registers
