#include "estimate_change_registers/core/certificatelist.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/documents/certificatemarks.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/sql/query.h"

namespace estimate_change_registers {

QStringList certificateList(ChangeRegister &reg)
{
    common::Tdm &dm = reg.dm();
    sql::Query qrSelNom(&dm.ADOConnection2, QStringLiteral("qrSelNom"));
    if (!reg.profile().notices) {
        qrSelNom.setSql(QStringLiteral("SELECT DISTINCT trim(Nom) AS Nom FROM\n\"Zmglv_gg.dbf\"\nORDER BY Nom"));
        common::setYearTableLine(qrSelNom, QStringLiteral("Zmglv_gg.dbf"), reg.changeTable());
    } else {
        qrSelNom.setSql(QStringLiteral("SELECT DISTINCT trim(Nom) AS Nom FROM (\n"
                                       "SELECT Nmin AS Nom FROM\n\"Dvdrv_gg.dbf\"\n"
                                       "UNION ALL SELECT Nmin FROM\n\"Dvdmv_gg.dbf\"\n"
                                       "UNION ALL SELECT Nom FROM\n\"Zminv_gg.dbf\"\n"
                                       ")\nORDER BY Nom"));
        common::setYearTableLine(qrSelNom, QStringLiteral("Dvdrv_gg.dbf"), reg.annualNoticeTable());
        common::setYearTableLine(qrSelNom, QStringLiteral("Dvdmv_gg.dbf"), reg.monthlyNoticeTable());
        common::setYearTableLine(qrSelNom, QStringLiteral("Zminv_gg.dbf"), reg.changeTable());
    }
    return documents::certificateBoxItems(qrSelNom);
}

} // namespace estimate_change_registers
