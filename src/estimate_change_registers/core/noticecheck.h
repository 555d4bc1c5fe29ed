#pragma once

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;
struct ChangeRegisterWindows;

// The work table a check of changes against a notice filled: the annual one
// ("ZmChRTmp.Dbf", row codes 10, 20 and 21) or the monthly one
// ("ZmChMTmp.Dbf", every other row code); none when there was nothing to
// compare.
enum class NoticeCheckTable { None, Annual, Monthly };

// The check of the ministry's register: the current change row of
// dm.dxMemZminv_gg gives SK, KVK, NOM and DAT; the notice of the kind's
// annual or monthly notice table with those SK, KVK, NMIN and DTSP is put
// into the work table, made afresh from its template ("ZmChR.Dbf",
// "ZmChM.Dbf"), with KPOL, UTRV, VTRV and SRK 0, NR empty and its amounts
// brought from thousands to hryvnias exactly, and after it the change
// table's rows of the same SK, KVK, NOM and DAT as they are. The table gets
// all its rows in one change: an error (a missing template or notice table,
// a failed statement) is thrown with the table as its template left it.
// Nothing loaded shows "Потрібно завантажити дані!", a notice that does not
// exist its message, and the table is not touched.
//
//     if (fillNoticeCheck(reg) == NoticeCheckTable::Annual)
//         windows.ShowChZmDovRPr(reg, parent);
NoticeCheckTable fillNoticeCheck(ChangeRegister &reg);

// acCheckZmRExecute: fillNoticeCheck(), then the deviation protocol that
// reads its table (ShowChZmDovRPr, ShowChZmDovMPr); an error is shown with
// its own text and no protocol opens.
void acCheckZmR(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent);

} // namespace estimate_change_registers
