#include "period_plans/check/planchecktable.h"

#include "period_plans/core/plantables.h"

#include "common/formingtables.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

namespace period_plans {

namespace {

constexpr int kYearlyRows = 10;
constexpr int kMonthlyGeneralRows = 11;

// qrSumChKekvPv (the group of several ranges and a code) and qrSumChKekv1Pv
// (a group of one range): the yearly rows of the group summed.
void sumYearlyGroup(common::Tdm &dm, const QString &yearTable, const common::KekvGroup &group)
{
    const common::KekvSelection selection = common::kekvSelection(group);
    const bool single = group.codes.size() + group.ranges.size() == 1;
    sql::Query query(&dm.ADOConnection2, single ? QStringLiteral("qrSumChKekv1Pv") : QStringLiteral("qrSumChKekvPv"));
    query.setSql(
        common::insertSelectSql(kPlanCheckTable,
                                QStringLiteral("SELECT Budget, MAX(Kvk) as Kvkr, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb,\n"
                                               "  :Kekv as Kekvr, MAX(Sk) as Skr, SUM(Sutvg) as Sutvgr,\n"
                                               "  SUM(Sutvsg) as Sutvsgr, 0 as Sutvrr from\n"
                                               "%1\n"
                                               "where %2 and Sk = :paSk and %3\n"
                                               " group by Budget, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb")
                                    .arg(kPlanOfUsePlaceholder, selection.condition, common::liveRows())));
    common::setYearTableLine(query, kPlanOfUsePlaceholder, yearTable);
    query.setParameter(u"Kekv", group.code);
    query.setParameter(u"paSk", kYearlyRows);
    for (const auto &[name, value] : selection.bounds)
        query.setParameter(name, value);
    query.execute();
}

// qrUnChKekvPv: the monthly general-fund rows as they are.
void copyMonthlyRows(common::Tdm &dm, const QString &yearTable)
{
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUnChKekvPv"));
    query.setSql(
        common::insertSelectSql(kPlanCheckTable,
                                QStringLiteral("SELECT Budget, Kvk as Kvkr, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb,\n"
                                               "  Kekv as Kekvr, Sk as Skr, Sutvg as Sutvgr, Sutvsg as Sutvsgr,\n"
                                               "  Sutvr as Sutvrr from\n"
                                               "%1\n"
                                               "where Sk = :paSk and %2")
                                    .arg(kPlanOfUsePlaceholder, common::liveRows())));
    common::setYearTableLine(query, kPlanOfUsePlaceholder, yearTable);
    query.setParameter(u"paSk", kMonthlyGeneralRows);
    query.execute();
}

} // namespace

const std::vector<common::KekvGroup> &planOfUseCheckGroups()
{
    static const std::vector<common::KekvGroup> groups = {
        {5000, {2210}, {{2240, 2260}, {2410, 2630}, {2800, 9000}}},
        {2110, {}, {{2111, 2112}}},
        {2120, {}, {{2120, 2120}}},
        {2220, {}, {{2220, 2220}}},
        {2230, {}, {{2230, 2230}}},
        {2270, {}, {{2271, 2275}}},
        {2700, {}, {{2710, 2730}}},
    };
    return groups;
}

QString planCheckRowsSql()
{
    return QStringLiteral("SELECT Budget, MAX(Kvkr) as Kvkr_, Kpol, Utrv, MAX(Vtrv) as Vtrv_, Kpk,\n"
                          "  Kfk, Kekvb, Kekvr, MIN(Skr) as Skr_, SUM(Sutvgr) as Sutvgr_,\n"
                          "  SUM(Sutvsgr) as Sutvsgr_, SUM(Sutvrr) as Sutvrr_ from\n"
                          "%1\n"
                          " group by Budget, Utrv, Kpol, Kpk, Kfk, Kekvb, Kekvr\n"
                          " order by Budget, Utrv, Kpol, Kpk, Kfk, Kekvb, Kekvr")
        .arg(sql::quoteTableName(kPlanCheckTable));
}

void fillPlanOfUseCheck(common::Tdm &dm)
{
    common::WorkTableRebuild check(dm, QStringLiteral("ZZpvCh.dbf"), kPlanCheckTable);
    const QString yearTable = planOfUseTable(dm);
    for (const common::KekvGroup &group : planOfUseCheckGroups())
        sumYearlyGroup(dm, yearTable, group);
    copyMonthlyRows(dm, yearTable);
    check.commit();
}

} // namespace period_plans
