/*
 * Forms the general fund's certificate for one picked line and shows it programme by programme.
 * The picked certificate is split into passes, and for each pass the plan register is rebuilt with
 * one row per economic code before the basis dialog and the print are shown. All passes use the
 * same register table, so a programme's windows have to be done with it before the next pass
 * begins.
 */
#include "estimate_change_registers/forming/generalfundcertificate.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/registerrows.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

#include <vector>

namespace estimate_change_registers {

namespace {

constexpr int kGeneralFundSk = 11;

const QString kGeneralFundGauge =
    QStringLiteral("Формування даних для звіту про зміни плану асигнувань загального фонду бюджету ...");

void refreshEconomicCodes(const common::Tdm &dm)
{
    common::CopyFromNdi(dm.folders, QStringLiteral("Klstt.Dbf"), common::NdiCopy::WhenMissingOrOlder);
}

// The economic codes of the form, in the dictionary's order.
std::vector<qint64> formCodes(common::Tdm &dm)
{
    // Closing and reopening makes the query read the codes afresh, as the dictionary may have been
    // copied anew since the last programme. The codes are collected first, so this query is closed
    // again before the inserts run.
    dm.qrSelKekvSh.close();
    dm.qrSelKekvSh.open();
    std::vector<qint64> codes;
    for (dm.qrSelKekvSh.first(); !dm.qrSelKekvSh.isEof(); dm.qrSelKekvSh.next())
        codes.push_back(dm.qrSelKekvSh.value(0).toLongLong());
    dm.qrSelKekvSh.close();
    return codes;
}

// qrInZdbmi: the rows of one programme, a code each.
void formGeneralFundProgramme(ChangeRegister &reg, const ChosenCertificate &chosen, const CertificatePass &pass)
{
    common::Tdm &dm = reg.dm();
    const RegisterTable &table = planRegister();
    common::WorkTableRebuild print(dm, QStringLiteral("Zzminm.Dbf"), table.name);
    QStringList sums;
    // SUM over no rows is NULL, and ifnull turns it into the zero that a code without changes
    // shall show.
    for (const char *amount : table.amounts)
        sums << QStringLiteral("ifnull(SUM(%1), 0)").arg(QLatin1String(amount));
    // Without GROUP BY the sums make one row also of no change row.
    sql::Query qrInZdbmi(&dm.ADOConnection2, QStringLiteral("qrInZdbmi"));
    // The identity comes from parameters and not from the change rows, so a code without changes
    // still gets a complete row. :Sk, :Nom, :Kpol, :Kpk, :Kfk and :Kekv serve both as values and
    // as filter. :Nr and :Dat are values alone, so rows of the same number with another date are
    // summed too.
    qrInZdbmi.setSql(common::insertSelectSql(
        table.name,
        QStringLiteral("SELECT :Budget, :Srk, :Nr, :Nom, :Dat, :Kvk, :Kpol, :Utrv, :Vtrv, :Kpk, :Kfk, "
                       ":Kekv, :Sk, %1\nFROM %2\nWHERE Sk = :Sk AND Nom = :Nom AND Kpol = :Kpol AND "
                       "Kpk = :Kpk AND Kfk = :Kfk AND Kekv = :Kekv AND %3")
            .arg(sums.join(QStringLiteral(", ")), sql::quoteTableName(reg.changeTable(1)), common::liveRows())));
    qrInZdbmi.setParameter(u"Budget", pass.budget);
    qrInZdbmi.setParameter(u"Srk", pass.srk);
    qrInZdbmi.setParameter(u"Nr", chosen.nr);
    qrInZdbmi.setParameter(u"Nom", chosen.nom);
    // Bound as ISO text, for example 2024-03-05.
    qrInZdbmi.setParameter(u"Dat", chosen.dat.toString(Qt::ISODate));
    qrInZdbmi.setParameter(u"Kvk", pass.kvk);
    qrInZdbmi.setParameter(u"Kpol", chosen.kpol);
    qrInZdbmi.setParameter(u"Utrv", pass.utrv);
    qrInZdbmi.setParameter(u"Vtrv", pass.vtrv);
    qrInZdbmi.setParameter(u"Kpk", pass.kpk);
    qrInZdbmi.setParameter(u"Kfk", pass.kfk);
    qrInZdbmi.setParameter(u"Sk", kGeneralFundSk);
    // Everything else stays bound, and the code alone changes from one insert to the next. If the
    // form lists 2111 and 2210 and the changes touch 2111 alone, the register gets the sums for
    // 2111 and a row of zeros for 2210.
    for (const qint64 code : formCodes(dm)) {
        qrInZdbmi.setParameter(u"Kekv", code);
        qrInZdbmi.execute();
    }
    // Reached after the last code's row is in, and before the caller opens the windows on the
    // register.
    print.commit();
}

void formGeneralFundCertificate(ChangeRegister &reg, const ChangeRegisterWindows &windows,
                                const ChosenCertificate &chosen, QWidget *parent)
{
    common::Tdm &dm = reg.dm();
    // Profiles are compared by address, so the register has to hold the very object that
    // ministryProfile() returns, not a copy.
    const bool ministry = &reg.profile() == &ministryProfile();
    const std::vector<CertificatePass> passes = certificatePasses(reg, reg.changeTable(1), kGeneralFundSk, chosen);
    if (!ministry)
        refreshEconomicCodes(dm);
    for (const CertificatePass &pass : passes) {
        reg.gauge().ShowGauge(0, 100, 33, passGaugeText(dm, pass, kGeneralFundGauge));
        if (ministry)
            refreshEconomicCodes(dm);
        formGeneralFundProgramme(reg, chosen, pass);
        dm.EditMode = reg.profile().certificateMode;
        // Either window may be unset. It is then passed over, and the programme is still formed.
        if (windows.ShowR_iPlanPidstava)
            windows.ShowR_iPlanPidstava(reg, parent);
        if (windows.ShowR_iplanZmPr2)
            windows.ShowR_iplanZmPr2(reg, pass.kpk, pass.kfk, dm.EditMode, parent);
    }
}

} // namespace

bool acFormPlanZmZFI2(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent,
                      const CertificatePicker &pick)
{
    return formPickedCertificate(reg, kGeneralFundSk, pick, [&](const ChosenCertificate &chosen) {
        formGeneralFundCertificate(reg, windows, chosen, parent);
    });
}

void acPrintPlanZmZFI2Execute(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    // The result is dropped: a cancelled pick and a failure both simply end the menu command.
    if (reg.dm().settings.Vrosp == u"інд.")
        acFormPlanZmZFI2(reg, windows, parent, dictionaries::PickNDovKpol);
}

} // namespace estimate_change_registers
