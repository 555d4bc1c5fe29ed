#pragma once

#include "estimate_change_registers/core/certificatepasses.h"

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;
struct ChangeRegisterWindows;

// acFormKoshtZmI2 (acFormKoshtZmGI2 in the main spending unit's register):
// forms "ZmnriTmp.Dbf", the estimate change certificate of the certificate
// chosen through `pick` among the unit certificates with assignment rows, for each of its programmes and functions in turn and shows
// the basis dialog, the certificate and its special-fund summary through
// `windows` with dm.EditMode 1 (11). dm.BasisText is cleared at the start
// and at the end. A cancelled pick ends the run silently. A failure ends
// the run with "Довідка про зміни кошторису: помилка етапу №" and the label
// of the failing step, its own text going to the diagnostic output; the
// progress window is closed in every case. Only the work tables are
// written. True when every pass was formed and shown.
bool acFormKoshtZmI2(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent,
                     const CertificatePicker &pick);

// The print menu's "Друк довідки про зміни індивід. кошторису (2)": the
// forming above with the pick list, in individual mode (Vrosp "інд.") only.
void acPrintKoshtZmI2Execute(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

} // namespace estimate_change_registers
