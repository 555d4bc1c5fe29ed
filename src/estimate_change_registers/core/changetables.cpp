/*
 * Switches a change register to another kind: the register takes the kind, its year tables are
 * made sure of, kinds 2 and 3 load their code list, and the rows loaded earlier are closed.
 */
#include "estimate_change_registers/core/changetables.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "common/yeartables.h"

namespace estimate_change_registers {

void chooseKind(ChangeRegister &reg, int kind)
{
    common::Tdm &dm = reg.dm();
    // Set before any table is made, because the names asked of the register below are those of its
    // current kind.
    reg.setKind(kind);
    common::makeSureExists(dm, QStringLiteral("Zmin.Dbf"), reg.changeTable());
    if (reg.profile().notices) {
        common::makeSureExists(dm, QStringLiteral("Zdvdr.Dbf"), reg.annualNoticeTable());
        common::makeSureExists(dm, QStringLiteral("Zdvdm.Dbf"), reg.monthlyNoticeTable());
    }
    if (kind == 1 && dm.settings.Vrosp == QStringLiteral("інд."))
        common::makeSureExists(dm, QStringLiteral("Zzminf.Dbf"), reg.otherReceiptsTable());
    if (kind == 2)
        common::ReloadCodeList(dm.qrSelKekvCr, dm.dxMemR_ZPK);
    else if (kind == 3)
        common::ReloadCodeList(dm.qrSelKekvCrP, dm.dxMemR_ZPK);
    // Closed so that rows of the earlier kind are not taken for the new one's.
    dm.dxMemDvdrv_gg.close();
    dm.dxMemDvdmv_gg.close();
    dm.dxMemZminv_gg.close();
}

} // namespace estimate_change_registers
