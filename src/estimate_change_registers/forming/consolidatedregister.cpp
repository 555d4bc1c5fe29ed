/*
 * Forms the consolidated register of a chosen certificate, first for the whole estimate and then,
 * on request, for the special fund alone. acFormKoshtZmFV2 gathers the year's change rows into a
 * selection table, lets the user choose a certificate from it and forms the register.
 * acFormKoshtZmFV2Sf gathers nothing: it reuses that selection table and the line kept in
 * FormedCertificate, so it has to follow the first forming. Both write the same register table
 * through formRegister, the later result replacing the earlier.
 */
#include "estimate_change_registers/forming/consolidatedregister.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/groupkeys.h"
#include "estimate_change_registers/forming/registerrows.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>
#include <QStringList>

namespace estimate_change_registers {

namespace {

const QString kSelection = QStringLiteral("ZminrTm.Dbf");
const QString kKeys = QStringLiteral("KpkTmp.Dbf");

// Each amount is tested by itself and not as a sum, so a row moving 500 from one column to another
// (+500 and -500) still counts as a change.
const QString kSpecialFundRows =
    QStringLiteral("Sutvsg <> 0 or Sutvs <> 0 or S100 <> 0 or S101 <> 0 or S102 <> 0 or S103 <> 0 or S104 <> 0 "
                   "or Sutvd <> 0 or S200 <> 0 or S201 <> 0 or S202 <> 0 or S203 <> 0 or S204 <> 0 or S205 <> 0 "
                   "or Sutvi <> 0");

bool isMainUnit(const ChangeRegister &reg)
{
    // Compared by address: the register has to refer to the very object mainUnitProfile() returns.
    return &reg.profile() == &mainUnitProfile();
}

// qrInsVKtm: the live rows of `sk` of the change table of `kind`, when its
// file exists.
void gatherRows(ChangeRegister &reg, int kind, int sk)
{
    common::Tdm &dm = reg.dm();
    // Kinds count from 1 and the prefixes from 0, so kind 3 takes the prefix at index 2.
    const QString table = common::YearTableName(QLatin1String(reg.profile().changePrefixes.at(std::size_t(kind - 1))),
                                                dm.settings.OnYear);
    // A kind without a table for the year adds no rows and is not an error.
    if (!QFileInfo(qz::resolvePath(dm.folders.programDir, table)).isFile())
        return;
    QStringList fields;
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields)
        fields << field.name;
    sql::Query qrInsVKtm(&dm.ADOConnection2, QStringLiteral("qrInsVKtm"));
    // The same column list stands on both sides of the INSERT, so the copy does not depend on the
    // order of columns in either table.
    qrInsVKtm.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT %2 FROM %3\nWHERE Sk = :paSk AND %4")
                         .arg(sql::quoteTableName(kSelection), fields.join(QStringLiteral(", ")),
                              sql::quoteTableName(table), common::liveRows()));
    qrInsVKtm.setParameter(u"paSk", sk);
    qrInsVKtm.execute();
}

void gatherSelection(ChangeRegister &reg)
{
    common::recreateWorkTable(reg.dm(), QStringLiteral("Zmin.Dbf"), kSelection);
    // Kind 3 is gathered alone, with row code 21. For other kinds assignments (10) and credits
    // (20) go into one selection, so that a single register covers both.
    if (reg.kind() == 3) {
        gatherRows(reg, 3, 21);
    } else {
        gatherRows(reg, 1, 10);
        gatherRows(reg, 2, 20);
    }
}

// The register of the chosen line from the selection; `specialFund` takes
// only the rows that change the special fund.
void formRegister(ChangeRegister &reg, const CertificateLine &line, KeyForming forming)
{
    common::Tdm &dm = reg.dm();
    const bool specialFund = forming == KeyForming::SpecialFund;
    // Committed at the end of the function, so an exception on the way leaves without the commit.
    common::WorkTableRebuild print(dm, kRegisterTemplate, kRegisterTable);
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), kKeys);

    // Rows are taken by number alone: the code, line and date of the chosen list row do not narrow
    // them, so assignment and credit rows under one number come together.
    QString certificate = QStringLiteral("Nom = :paNom");
    if (specialFund)
        certificate += QStringLiteral(" AND (%1)").arg(kSpecialFundRows);
    // paNom belongs to the condition above; Nr, Nom and Dat carry the chosen line's own values.
    const QVariantMap parameters = {{QStringLiteral("paNom"), line.nom},
                                    {QStringLiteral("Nr"), line.nr},
                                    {QStringLiteral("Nom"), line.nom},
                                    {QStringLiteral("Dat"), line.dat}};
    const GroupKeyPlan plan = groupKeyPlan(forming, isMainUnit(reg), dm.settings.BudgetVidB);
    const std::vector<GroupKey> keys =
        insertGroupKeys(dm.ADOConnection2, plan, kKeys,
                        QStringLiteral("FROM %1\nWHERE %2").arg(sql::quoteTableName(kSelection), certificate),
                        parameters);
    // Without keys no register row is written, yet the rebuild is still committed.
    if (!keys.empty()) {
        RegisterRows rows(dm.ADOConnection2, sql::quoteTableName(kSelection), certificate, parameters,
                          TotalIdentity::Consolidated);
        if (plan.grandTotal)
            rows.grandTotal();
        rows.groupTotals(keys, plan);
        rows.programmeTotals();
        rows.codeTotals();
        rows.changeRows();
    }
    print.commit();
}

bool failed()
{
    ui::messages().message(common::loadFailureText());
    return false;
}

} // namespace

bool acFormKoshtZmFV2(ChangeRegister &reg, FormedCertificate &chosen, const CertificatePicker &pick)
{
    // Cleared before anything can fail, so that after a cancelled pick acFormKoshtZmFV2Sf finds no
    // line and returns false.
    chosen = {};
    reg.dm().PickConfirmed = 0;
    try {
        // Comes before the pick because the list offered is read from the selection itself:
        // certificates without gathered rows do not appear.
        gatherSelection(reg);
        sql::Query qrSelNd(&reg.dm().ADOConnection2, QStringLiteral("qrSelNd"));
        // DISTINCT includes the row code, so a number used by both assignments and credits is
        // listed twice, once with 10 and once with 20.
        qrSelNd.setSql(QStringLiteral("SELECT DISTINCT Nr, Nom, Dat, Sk FROM %1\nORDER BY Nr, Nom, Dat, Sk")
                           .arg(sql::quoteTableName(kSelection)));
        chosen.line = pickCertificate(reg.dm(), qrSelNd, pick);
        if (!chosen.line)
            return false;
        reg.gauge().ShowGauge(0, 100, 33,
                              QStringLiteral("Формування даних для звіту про зміни показників річного кошторису..."));
        formRegister(reg, *chosen.line, KeyForming::WholeEstimate);
    } catch (const std::exception &) {
        return failed();
    }
    return true;
}

bool acFormKoshtZmFV2Sf(ChangeRegister &reg, const FormedCertificate &chosen)
{
    if (!chosen.line)
        return false;
    reg.gauge().ShowGauge(0, 100, 33,
                          QStringLiteral(
                              "Формування даних для реєстру змін зведення показників спеціального фонду ..."));
    bool formed = true;
    try {
        formRegister(reg, *chosen.line, KeyForming::SpecialFund);
    } catch (const std::exception &) {
        // The failure is kept in a variable and not returned at once, so that the gauge step below
        // runs in that case as well.
        formed = failed();
    }
    if (isMainUnit(reg))
        reg.gauge().HideGauge();
    return formed;
}

} // namespace estimate_change_registers
