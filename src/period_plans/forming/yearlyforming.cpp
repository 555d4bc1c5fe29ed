/*
 * Fills the yearly report work table for one economic code in two stages: the live rows of row
 * code 10 are copied into a gathering table, then the keys, totals and plain rows are all taken
 * from that copy through PlanTotals. The settings choose the key statements, and their order
 * matters because the first key serves the state budget's department total. The rebuild of the
 * report spans the whole run and is committed last.
 */
#include "period_plans/forming/yearlyforming.h"

#include "period_plans/core/plantables.h"
#include "period_plans/forming/plantotals.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QScopeGuard>
#include <QStringList>

namespace period_plans {

namespace {

const QString kGatheredRows = QStringLiteral("ZpvdbTm.Dbf");
const QString kReportRows = QStringLiteral("ZpvdrTmp.Dbf");
constexpr int kYearlySk = 10;

std::vector<KeyStatement> keyStatements(const common::Settings &settings)
{
    // The tests below do not exclude each other: a state budget adds its pair by BudgetKind, and
    // BudgetVidB may add further statements after it.
    std::vector<KeyStatement> statements;
    if (settings.BudgetKind == u"ДБ") {
        // Programme 2213160 gives the upper key 2200000 and the lower key 2210000. The upper
        // statement has to stay first, since acFormPlanVr takes the first key for the department
        // total.
        statements.push_back({"qrInKpkI1", QStringLiteral("INT(Kpk/100000)*100000 as kpkr, Kfk as Kfkr"), true});
        statements.push_back({"qrInKpkI2", QStringLiteral("INT(Kpk/10000)*10000 as kpkr, Kfk as Kfkr"), false});
    }
    if (settings.BudgetVidB == u"ТКВМБ")
        statements.push_back({"qrInKfkI", QStringLiteral("Kpk as Kpkr, INT(kfk/10000)*10000 as kfkr"), false});
    if (settings.BudgetVidB == u"ПКВМБ") {
        // One digit finer than the state pair: 2213160 gives 2210000 and 2213000.
        statements.push_back({"qrInKpkI1m", QStringLiteral("INT(Kpk/10000)*10000 as kpkr, Kfk as Kfkr"), true});
        statements.push_back({"qrInKpkI2m", QStringLiteral("INT(Kpk/1000)*1000 as kpkr, Kfk as Kfkr"), false});
    }
    return statements;
}

// qrInsVKtm: the live yearly rows of the code.
void gatherRows(common::Tdm &dm, int kekvb)
{
    // One list of names serves both the INSERT and the SELECT, so values go by field name and not
    // by the column order of either table.
    QStringList fields;
    for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields)
        fields << field.name;
    sql::Query qrInsVKtm(&dm.ADOConnection2, QStringLiteral("qrInsVKtm"));
    qrInsVKtm.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT %2 FROM\n%3\n"
                                    "WHERE (Sk = :paSk) and (Kekvb = :paKekvb) and %4")
                         .arg(sql::quoteTableName(kGatheredRows), fields.join(QStringLiteral(", ")),
                              sql::quoteTableName(planOfUseTable(dm)), common::liveRows()));
    qrInsVKtm.setParameter(u"paSk", kYearlySk);
    qrInsVKtm.setParameter(u"paKekvb", kekvb);
    qrInsVKtm.execute();
}

} // namespace

void acFormPlanVr(common::Tdm &dm, common::GaugeService &gauge, int kekvb)
{
    gauge.ShowGauge(0, 100, 33,
                    QStringLiteral("КЕКВ: %1. Формування даних про розподіл показників зведених планів "
                                   "використання бюджетних коштів ...")
                        .arg(kekvb));
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    // The report rows are all written or, killed half-way, none; an earlier
    // code's rows are gone before anything else is read.
    common::WorkTableRebuild report(dm, QStringLiteral("Zzpvdbr.Dbf"), kReportRows);
    // Must be emptied before gatherRows, or the rows of an earlier code would be summed with this
    // one's.
    common::recreateWorkTable(dm, QStringLiteral("Zzpvdb.Dbf"), kGatheredRows);
    gatherRows(dm, kekvb);
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), QStringLiteral("KpkTmp.Dbf"));
    // gatherRows has already applied the row code and the economic code, so no condition is left.
    // The keys thus come from this code's rows alone, unlike those of the monthly forming.
    const PlanRows gathered{kGatheredRows, QString()};
    PlanTotals statements(dm, kekvb, kYearlySk, kReportRows, {QStringLiteral("SUTVGR"), QStringLiteral("SUTVSGR")},
                          {QStringLiteral("Sutvg"), QStringLiteral("Sutvsg")}, gathered,
                          {"qrSumRZ", "qrSumRZKey", "qrSumRZMb", "qrSumRZKpk", "qrSumRZKekv", "qrInsRZE"});
    const std::vector<LevelKey> keys = statements.insertKeys(keyStatements(dm.settings), gathered);
    if (!keys.empty()) {
        // For this kind keyStatements puts an upper statement first, so the front key is its
        // smallest.
        if (dm.settings.BudgetKind == u"ДБ")
            statements.departmentTotal(keys.front());
        if (dm.settings.BudgetKind == u"МБ")
            statements.grandTotal();
        // Every key of the lower level once, ascending, never passed over;
        // the upper keys served the department total.
        for (const LevelKey &key : keys)
            if (!key.upper)
                statements.levelTotal(key);
        statements.totalsAndRows();
    }
    // Without keys this commits an empty report; an exception above skips it.
    report.commit();
}

} // namespace period_plans
