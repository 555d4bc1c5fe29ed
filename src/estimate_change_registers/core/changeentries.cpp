#include "estimate_change_registers/core/changeentries.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/core/changeremoval.h"

#include "common/dataaccess.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <QString>

#include <exception>

namespace estimate_change_registers {

namespace {

void setEditMode(ChangeRegister &reg, int mode)
{
    reg.editMode = mode;
    reg.dm().EditMode = mode;
}

// The assignment codes of an annual row or the monthly plan's codes, for
// kind 1 only.
void reloadCodes(ChangeRegister &reg, bool monthly)
{
    common::Tdm &dm = reg.dm();
    if (reg.kind() == 1)
        common::ReloadCodeList(monthly ? dm.qrSelKekvSh : dm.qrSelKekvA, dm.dxMemR_ZPK);
}

void open(const std::function<void(ChangeRegister &, int, QWidget *)> &editor, ChangeRegister &reg, int mode,
          QWidget *parent)
{
    if (editor)
        editor(reg, mode, parent);
}

// The SK of the current change row; 0 without one.
qint64 currentSk(const data::MemTable &table)
{
    return table.isActive() && table.currentRow() >= 0 ? table.fieldValue(u"SK").toLongLong() : 0;
}

} // namespace

void acInsertItem(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    reloadCodes(reg, false);
    setEditMode(reg, reg.profile().insertMode);
    open(windows.ShowKoshtZmf, reg, reg.editMode, parent);
}

void acInsertItem1(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    reloadCodes(reg, true);
    setEditMode(reg, reg.profile().insertMode);
    open(windows.ShowPlanZmf, reg, reg.editMode, parent);
}

void acUpdateItem(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    const data::MemTable &table = reg.dm().dxMemZminv_gg;
    if (!table.isActive()) {
        ui::messages().message(QStringLiteral("Потрібно завантажити дані!"));
        return;
    }
    if (documentwindows::refuseRemovedRow(table))
        return;
    const int mode = reg.profile().updateMode;
    setEditMode(reg, mode);
    qint64 sk = currentSk(table);
    if (sk == 10)
        reloadCodes(reg, false);
    if (common::isAnnualRowCode(sk))
        open(windows.ShowKoshtZmf, reg, mode, parent);
    sk = currentSk(table);
    if (sk == 11 || sk == 12)
        reloadCodes(reg, true);
    if (common::isMonthlyRowCode(sk))
        open(windows.ShowPlanZmf, reg, mode, parent);
}

void acInsertItemDov(ChangeRegister &reg, const ChangeRegisterWindows &windows, ChangeSheet sheet, QWidget *parent)
{
    if (sheet == ChangeSheet::Changes)
        return;
    try {
        setEditMode(reg, 1);
        const bool monthly = sheet == ChangeSheet::MonthlyNotices;
        reloadCodes(reg, monthly);
        open(monthly ? windows.ShowDovplanZmf : windows.ShowDovKoshtZmf, reg, 1, parent);
    } catch (const std::exception &error) {
        ui::reportUnhandledError(error);
    }
}

bool acDelete(ChangeRegister &reg, ChangeSheet sheet)
{
    switch (sheet) {
    case ChangeSheet::AnnualNotices:
        return removeAnnualNotice(reg);
    case ChangeSheet::MonthlyNotices:
        return removeMonthlyNotice(reg);
    case ChangeSheet::Changes:
        break;
    }
    return removeChange(reg);
}

} // namespace estimate_change_registers
