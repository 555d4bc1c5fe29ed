#include "estimate_change_registers/core/certificatelist.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/formingtables.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/sql/query.h"

namespace estimate_change_registers {

namespace {

// Runs `text`, whose line holding `placeholder` names the kind's `table`.
void runOnTable(common::Tdm &dm, const char *name, const QString &text, const QString &placeholder,
                const QString &table)
{
    sql::Query query(&dm.ADOConnection2, QLatin1String(name));
    query.setSql(text);
    common::setYearTableLine(query, placeholder, table);
    query.execute();
}

QStringList numbersOf(sql::Query &query)
{
    QStringList items = {kAllCertificates};
    query.open();
    for (query.first(); !query.isEof(); query.next())
        items << query.value(0).toString();
    query.close();
    return items;
}

} // namespace

QStringList certificateList(ChangeRegister &reg)
{
    common::Tdm &dm = reg.dm();
    sql::Query qrSelNom(&dm.ADOConnection2, QStringLiteral("qrSelNom"));
    if (!reg.profile().notices) {
        qrSelNom.setSql(QStringLiteral("SELECT DISTINCT trim(Nom) AS Nom FROM\n\"Zmglv_gg.dbf\"\nORDER BY Nom"));
        common::setYearTableLine(qrSelNom, QStringLiteral("Zmglv_gg.dbf"), reg.changeTable());
        return numbersOf(qrSelNom);
    }
    common::recreateWorkTable(dm, QStringLiteral("ZDvd.Dbf"), QStringLiteral("DvdTmp.Dbf"));
    runOnTable(dm, "qrInNminR",
               QStringLiteral("INSERT INTO \"Dvdtmp.dbf\" (Nom, Dat)\nSELECT DISTINCT Nmin AS Nom, Dtsp AS Dat FROM\n"
                              "\"Dvdrv_gg.dbf\""),
               QStringLiteral("Dvdrv_gg.dbf"), reg.annualNoticeTable());
    runOnTable(dm, "qrInNminM",
               QStringLiteral("INSERT INTO \"Dvdtmp.dbf\" (Nom, Dat)\nSELECT DISTINCT Nmin AS Nom, Dtsp AS Dat FROM\n"
                              "\"Dvdmv_gg.dbf\""),
               QStringLiteral("Dvdmv_gg.dbf"), reg.monthlyNoticeTable());
    runOnTable(dm, "qrInNom",
               QStringLiteral("INSERT INTO \"Dvdtmp.dbf\" (Nom, Dat)\nSELECT DISTINCT Nom, Dat FROM\n"
                              "\"Zminv_gg.dbf\""),
               QStringLiteral("Zminv_gg.dbf"), reg.changeTable());
    qrSelNom.setSql(QStringLiteral("SELECT DISTINCT trim(Nom) AS Nom FROM \"Dvdtmp.dbf\" ORDER BY Nom"));
    return numbersOf(qrSelNom);
}

} // namespace estimate_change_registers
