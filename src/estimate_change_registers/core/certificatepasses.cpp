#include "estimate_change_registers/core/certificatepasses.h"

#include "estimate_change_registers/core/changeregister.h"

#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "dictionaries/dictionaries.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <exception>

namespace estimate_change_registers {

namespace {

const QString kPasses = QStringLiteral("SELECT max(Budget), max(Srk), max(Kvk), max(Utrv), max(Vtrv), Kpk, Kfk FROM\n"
                                       "\"Zminv_gg.dbf\"\n"
                                       "WHERE Sk = :paSk AND Nom = :paNom AND Kpol = :paKpol AND Kvk <> 0\n"
                                       "GROUP BY Kpk, Kfk\n"
                                       "ORDER BY Kpk, Kfk");

} // namespace

bool pickListRow(common::Tdm &dm, sql::Query &list, data::MemTable &rows, const CertificatePicker &pick)
{
    dm.PickConfirmed = 0;
    list.close();
    sql::loadMemTable(list, rows);
    list.close();
    if (rows.rowCount() == 0) {
        ui::messages().message(kNothingToPrint);
        return false;
    }
    pick(dm, rows);
    return dm.PickConfirmed == 1 && rows.rowCount() > 0;
}

std::optional<ChosenCertificate> pickCertificate(ChangeRegister &reg, const QString &table, int sk)
{
    return pickCertificate(reg, table, sk, dictionaries::PickNDovKpol);
}

std::optional<ChosenCertificate> pickCertificate(ChangeRegister &reg, const QString &table, int sk,
                                                 const CertificatePicker &pick)
{
    data::MemTable certificates(QStringLiteral("qrSelNdKpol"));
    if (!pickListRow(reg.dm(), reg.openNdKpol(table, sk, sk), certificates, pick))
        return std::nullopt;
    return ChosenCertificate{.nr = certificates.fieldValue(u"Nr").toInt(),
                             .nom = certificates.fieldValue(u"Nom").toString(),
                             .dat = certificates.fieldValue(u"Dat").toDate(),
                             .sk = certificates.fieldValue(u"Sk").toInt(),
                             .kpol = certificates.fieldValue(u"Kpol").toInt()};
}

bool formPickedCertificate(ChangeRegister &reg, int sk, const CertificatePicker &pick,
                           const std::function<void(const ChosenCertificate &)> &form)
{
    bool formed = false;
    try {
        if (const std::optional<ChosenCertificate> chosen = pickCertificate(reg, reg.changeTable(1), sk, pick)) {
            form(*chosen);
            formed = true;
        }
    } catch (const std::exception &) {
        reg.gauge().HideGauge();
        ui::messages().message(common::loadFailureText());
        return false;
    }
    reg.gauge().HideGauge();
    return formed;
}

std::vector<CertificatePass> certificatePasses(ChangeRegister &reg, const QString &table, int sk,
                                               const ChosenCertificate &chosen)
{
    sql::Query passes(&reg.dm().ADOConnection2, QStringLiteral("qrDiKpkKfk"));
    passes.setSql(kPasses);
    common::setYearTableLine(passes, QStringLiteral("Zminv_gg.dbf"), table);
    passes.setParameter(u"paSk", sk);
    passes.setParameter(u"paNom", chosen.nom);
    passes.setParameter(u"paKpol", chosen.kpol);
    passes.open();
    std::vector<CertificatePass> result;
    for (passes.first(); !passes.isEof(); passes.next())
        result.push_back({.budget = passes.value(0).toString(),
                          .srk = passes.value(1).toInt(),
                          .kvk = passes.value(2).toInt(),
                          .utrv = passes.value(3).toInt(),
                          .vtrv = passes.value(4).toInt(),
                          .kpk = passes.value(5).toInt(),
                          .kfk = passes.value(6).toInt()});
    return result;
}

QString passGaugeText(const common::Tdm &dm, const CertificatePass &pass, const QString &what)
{
    if (dm.settings.BudgetVidB == QStringLiteral("ТКВМБ"))
        return QStringLiteral("КФК: %1. %2").arg(pass.kfk).arg(what);
    return QStringLiteral("КПК: %1. %2").arg(pass.kpk).arg(what);
}

} // namespace estimate_change_registers
