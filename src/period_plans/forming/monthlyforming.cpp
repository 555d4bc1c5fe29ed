/*
 * Fills the monthly report work table for one economic code and one row code, handing the SQL to
 * PlanTotals. The level keys are written first and decide the rest: with none, no total and no row
 * is inserted. With keys, the total of the whole comes first, then the subtotals, the programme
 * totals and the plain rows, and a commit ends the rebuild.
 */
#include "period_plans/forming/monthlyforming.h"

#include "period_plans/core/plantables.h"
#include "period_plans/forming/plantotals.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/tdm.h"

#include <QScopeGuard>
#include <QStringList>

namespace period_plans {

namespace {

const QString kMonthlyReport = QStringLiteral("ZpvdmTmp.Dbf");

// The year and the twelve months, each name followed by `suffix`.
QStringList monthlyAmounts(const QString &suffix)
{
    // Thirteen names: the suffix "R" gives SUTVRR and SUTV1R to SUTV12R, an empty one SUTVR and
    // SUTV1 to SUTV12. PlanTotals pairs the two lists by position, so both must keep the same
    // order.
    QStringList amounts{QStringLiteral("SUTVR") + suffix};
    for (int month = 1; month <= 12; ++month)
        amounts << QStringLiteral("SUTV%1").arg(month) + suffix;
    return amounts;
}

// The keys of the monthly rows by the classifier: the programme's
// ten-thousands and thousands, or under "ТКВМБ" the functional group.
std::vector<KeyStatement> monthlyKeyStatements(const common::Settings &settings)
{
    // Programme 2213160 gives the key 2210000 here and 2213000 in the next statement.
    const QString tenThousands = QStringLiteral("INT(Kpk/10000)*10000 as kpkr, Kfk as Kfkr");
    const QString thousands = QStringLiteral("INT(Kpk/1000)*1000 as kpkr, Kfk as Kfkr");
    if (settings.BudgetVidB == u"ДБ")
        return {{"qrInKpkIs1", tenThousands, true}, {"qrInKpkIs2", thousands, false}};
    if (settings.BudgetVidB == u"ТКВМБ")
        return {{"qrInKfkIs", QStringLiteral("Kpk as Kpkr, INT(kfk/10000)*10000 as kfkr"), false}};
    if (settings.BudgetVidB == u"ПКВМБ")
        return {{"qrInKpkIsm1", tenThousands, true}, {"qrInKpkIsm2", thousands, false}};
    return {};
}

} // namespace

void acFormPlanVm(common::Tdm &dm, common::GaugeService &gauge, int sk, int kekvb)
{
    gauge.ShowGauge(0, 100, 33,
                    QStringLiteral("Формування даних про розподіл показників зведених помісячних планів "
                                   "використання бюджетних коштів ..."));
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), QStringLiteral("KpkTmp.Dbf"));
    common::WorkTableRebuild report(dm, QStringLiteral("Zzpvdbm.Dbf"), kMonthlyReport);
    const QString live = common::liveRows();
    PlanTotals statements(dm, kekvb, sk, kMonthlyReport, monthlyAmounts(QStringLiteral("R")), monthlyAmounts(QString()),
                          {planOfUseTable(dm), QStringLiteral("(Sk = :paSk) and (Kekvb = :paKekvb) and ") + live},
                          {"qrSumZm", "qrSumZm", "qrSumZmMb", "qrSumZmKpk", "qrSumZmKekv", "qrInsZmE"});
    // This condition leaves out Kekvb, so a key may have no rows of `kekvb`: levelTotal then
    // inserts nothing, while departmentTotal still writes its row of defaults.
    const std::vector<LevelKey> keys =
        statements.insertKeys(monthlyKeyStatements(dm.settings),
                              {planOfUseTable(dm), QStringLiteral("(Sk = :paSk) and ") + live});
    if (!keys.empty()) {
        auto key = keys.cbegin();
        // Taking the first key moves the iterator on, so the loop below does not total it a second
        // time.
        if (dm.settings.BudgetKind == u"ДБ")
            statements.departmentTotal(*key++);
        if (dm.settings.BudgetKind == u"МБ")
            statements.grandTotal();
        // Every further key once, ascending, none passed over.
        for (; key != keys.cend(); ++key)
            statements.levelTotal(*key);
        statements.totalsAndRows();
    }
    report.commit();
}

} // namespace period_plans
