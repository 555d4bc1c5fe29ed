#pragma once

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;
struct ChangeRegisterWindows;

// The sheets of a register: the ministry's annual and monthly notices and
// the changes (the main spending unit's register has the changes only).
enum class ChangeSheet { AnnualNotices, MonthlyNotices, Changes };

// The entry points that open the row editors through the windows given. Each
// stores the mode it opens an editor with in the register (ChangeRegister::
// editMode, which the editor's save acts on) and in dm.EditMode, and refills
// dm.dxMemR_ZPK with the codes the editor may offer for kind 1 (kinds 2 and
// 3 keep the credit codes the kind's choice loaded; a list that cannot be
// read shows its message and the editor still opens). An editor whose
// window is not given is not opened.

// A new annual (monthly) change row: the insert mode, the assignment codes
// (qrSelKekvA; the monthly plan's qrSelKekvSh), ShowKoshtZmf (ShowPlanZmf).
void acInsertItem(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);
void acInsertItem1(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

// The current change row by its SK: the update mode; for SK 10 the
// assignment codes, and for SK 10, 20 and 21 ShowKoshtZmf; then, by the SK
// the row holds after that editor, for SK 11 and 12 the monthly plan's
// codes, and for 11, 12 and 22 to 25 ShowPlanZmf. Any other SK (an empty
// sheet's reads 0) opens nothing; nothing loaded shows "Потрібно завантажити
// дані!"; a removed row (KVK 0) opens nothing and says "Запис вилучено".
void acUpdateItem(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

// A new notice line of the sheet (mode 1): the annual notices with the
// assignment codes and ShowDovKoshtZmf, the monthly notices with the monthly
// plan's codes and ShowDovplanZmf; nothing on the change sheet. An error
// while the editor is prepared or open is shown.
void acInsertItemDov(ChangeRegister &reg, const ChangeRegisterWindows &windows, ChangeSheet sheet, QWidget *parent);

// Removes the sheet's current row (changeremoval.h). True when it did.
bool acDelete(ChangeRegister &reg, ChangeSheet sheet);

} // namespace estimate_change_registers
