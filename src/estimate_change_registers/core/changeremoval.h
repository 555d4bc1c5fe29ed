#pragma once

namespace estimate_change_registers {

class ChangeRegister;

// The removal of the current row of a sheet of the register, after the
// sheet's question: nothing is asked without a current row or on a removed
// row (KVK 0), and No removes nothing. The stored rows of the row's key get
// KVK 0 and the deletion mark in one change of the table
// (documentwindows::removeYearTableRow); then the loaded row shows KVK 0 (the
// "*" picture) until the next load, and the certificate list stays as it is.
// A failure, or a key no live stored row holds, is shown and leaves the file
// and the loaded row as they were. True when the row was removed.

// The annual notices (dm.dxMemDvdrv_gg), by KPK, KFK, KEKV, SK and NMIN.
bool removeAnnualNotice(ChangeRegister &reg);
// The monthly notices (dm.dxMemDvdmv_gg), by the same fields: the stored KPK
// and KFK as they are, whatever the budget's kind.
bool removeMonthlyNotice(ChangeRegister &reg);
// The changes (dm.dxMemZminv_gg), by the row's key (changeKeyOfRow).
bool removeChange(ChangeRegister &reg);

} // namespace estimate_change_registers
