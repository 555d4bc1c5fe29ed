#pragma once

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;
struct ChangeRegisterWindows;

// The certificate of changes to the special-fund plan, "Довідка про зміни до
// плану СФ", of one certificate of one spending unit the user picks among the
// monthly special-fund changes (row code 12): for each of its programmes
// (KPK, KFK) the lines of the form are written into "ZmmsiTmp.Dbf", a copy of
// "Zzminmsi.Dbf", in print order (the other receipts with their income and
// financing codes, the credit repayment with its codes, the expenditure
// total, the economic-code groups and the credits granted), then the basis
// dialog and the print ShowR_iplanZmPr2S are shown with dm.EditMode of the
// register's certificates. Removed rows (KVK 0) count nowhere.
//
// A cancelled pick ends silently; a failure shows "Неможливо загрузити
// файл\r помилкова структура або невірні дані!" in both registers and forms
// no further programme. The progress window is closed in every case. True
// when every programme was formed and printed.
//
//     if (windows.ShowR_iplanZmPr2S)
//         acFormPlanZmSFI2(reg, windows, this);
bool acFormPlanZmSFI2(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

// The print menu's item: the forming in individual mode (setting Vrosp
// "інд."); nothing otherwise.
void printSpecialFundCertificate(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

} // namespace estimate_change_registers
