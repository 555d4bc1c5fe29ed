/*
 * Fills the three work tables that the estimate checks compare from. Each fill opens a rebuild of
 * its table, runs INSERT ... SELECT statements over the working year's tables on ADOConnection2,
 * and commits the rebuild last. The two sides of the special-fund and schedule checks go in as
 * separate rows, so a reader must group the table to bring them together. The column lists and the
 * select lists match by position only, which is why both are mostly generated from the same arrays
 * or helper functions.
 */
#include "estimates/checks/checktables.h"

#include "estimates/core/estimatekinds.h"

#include "common/formingtables.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

#include <utility>

namespace estimates {

namespace {

// Each of these names goes both to the rebuild that prepares the table and to the statements that
// insert into it, so the two uses stay in step only through the constant.
const QString kPlanCheckTable = QStringLiteral("ZZdbchTm.Dbf");
const QString kSpecialFundCheckTable = QStringLiteral("ZZrvsfTm.Dbf");
const QString kScheduleCheckTable = QStringLiteral("ZdbATmp.Dbf");

// The statements name the year tables by these; the working year's table
// takes the line's place.
const QString kEstimateLine = QStringLiteral("Zvdb_gg.dbf");
const QString kScheduleLine = QStringLiteral("Rvdb_gg.dbf");
const QString kSpecialFundLine = QStringLiteral("Rvsf_gg.dbf");

// The SK value of the rows that both the plan check's group sums and the special-fund estimate
// sums read; rows with other SK values do not enter those sums.
constexpr int kAnnualAssignments = 10;

// The columns of the plan-check work table, in the order the statements
// select them.
const QString kPlanCheckColumns =
    QStringLiteral("(BUDGET, KVKR, KPOL, UTRV, VTRV, KPK, KFK, KEKVR, SKR, SUTVGR, SUTVSGR, SUTVRR)");

// qrSumChKekv (a group of several ranges or codes) and qrSumChKekv1 (one
// range): the annual rows of the group summed per unit and programme.
void sumGroup(common::Tdm &dm, const QString &estimate, const common::KekvGroup &group)
{
    // The condition and its bounds come from one call and belong together: every placeholder in
    // the condition text gets its value from the bounds of the same selection.
    const common::KekvSelection selection = common::kekvSelection(group);
    // Codes and ranges count alike. Group 5000 has one code and three ranges, 4 in all, and runs
    // as qrSumChKekv; group 2110 has a single range and runs as qrSumChKekv1. Only the query's
    // name depends on this, the statement is built the same way.
    const bool single = group.codes.size() + group.ranges.size() == 1;
    sql::Query query(&dm.ADOConnection2, single ? QStringLiteral("qrSumChKekv1") : QStringLiteral("qrSumChKekv"));
    // Kekv is not in the GROUP BY and the group's own code is selected in its place, so the
    // details collapse into one row. For one unit and programme, 100 under 2111 and 22 under 2112
    // become a single row of 122 under 2110. Kvk and Sk are not grouped either, hence the MAX.
    // Both funds are summed whichever fund is being checked.
    query.setSql(QStringLiteral("INSERT INTO %1 %2\n"
                                "SELECT Budget, MAX(kvk) as Kvkr, kpol, Utrv, Vtrv, Kpk, Kfk,\n"
                                "  :Kekv as Kekvr, MAX(Sk) as Skr, SUM(Sutvg) as Sutvgr,\n"
                                "  SUM(Sutvsg) as Sutvsgr,  0 as Sutvrr from\n"
                                "%3\n"
                                "where %4 and Sk = :paSk and kvk <> 0\n"
                                " group by Budget, Kpol, Utrv, Vtrv, Kpk, Kfk")
                     .arg(sql::quoteTableName(kPlanCheckTable), kPlanCheckColumns, kEstimateLine, selection.condition));
    common::setYearTableLine(query, kEstimateLine, estimate);
    query.setParameter(u"Kekv", group.code);
    query.setParameter(u"paSk", kAnnualAssignments);
    for (const auto &[name, value] : selection.bounds)
        query.setParameter(name, value);
    query.execute();
}

// The row codes a plan check copies code by code, by kind and fund.
std::vector<int> copiedRowCodes(int kind, CheckFund fund)
{
    const bool general = fund == CheckFund::General;
    switch (kind) {
    case 1:
        return {general ? 11 : 12};
    case 2:
        // Kinds other than 1 copy two codes: the first is the same for both funds, the second
        // depends on the fund. Kind 2 with the special fund gives 20 and 23.
        return {20, general ? 22 : 23};
    default:
        return {21, general ? 24 : 25};
    }
}

// qrUnChKekv: the rows of the codes as they are.
void copyRows(common::Tdm &dm, const QString &estimate, const std::vector<int> &rowCodes)
{
    // One placeholder per code, numbered from 1 as in the binding loop below. Codes 20 and 23 give
    // "Sk in (:paSk1, :paSk2)". The list must not be empty, since "in ()" is not valid SQL.
    QStringList codes;
    for (std::size_t i = 0; i < rowCodes.size(); ++i)
        codes << QStringLiteral(":paSk%1").arg(i + 1);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUnChKekv"));
    query.setSql(QStringLiteral("INSERT INTO %1 %2\n"
                                "SELECT Budget, Kvk as Kvkr, kpol, Utrv, Vtrv, Kpk,\n"
                                "  Kfk, Kekv as Kekvr, Sk as Skr, Sutvg as Sutvgr,\n"
                                "  Sutvsg as Sutvsgr, Sutvr as Sutvrr\n"
                                "  from\n"
                                "%3\n"
                                "where Sk in (%4) and kvk <> 0")
                     .arg(sql::quoteTableName(kPlanCheckTable), kPlanCheckColumns, kEstimateLine,
                          codes.join(QStringLiteral(", "))));
    common::setYearTableLine(query, kEstimateLine, estimate);
    for (std::size_t i = 0; i < rowCodes.size(); ++i)
        query.setParameter(QStringLiteral("paSk%1").arg(i + 1), rowCodes[i]);
    query.execute();
}

// The special-fund sums of an estimate row and their columns in the work
// table: estimate sums with one R, schedule sums with two.
const char *const kSpecialFundSums[] = {"S100", "S101", "S102", "S103", "S104", "S200",
                                        "S201", "S202", "S203", "S204", "S205"};

// The income codes of the schedule and the sum each one's S1 goes to.
const std::pair<int, const char *> kIncomeColumns[] = {
    {25010100, "S101"}, {25010200, "S102"}, {25010300, "S103"}, {25010400, "S104"},
    {25020100, "S201"}, {25020200, "S202"}, {25020300, "S203"}, {25020500, "S205"},
};

QString specialFundColumns()
{
    // Four key columns, then the eleven sums with suffix R and the same eleven with RR, 26 in all.
    // Both special-fund statements must select their values in exactly this order.
    QStringList columns = {QStringLiteral("KVK"), QStringLiteral("KPK"), QStringLiteral("KFKR"), QStringLiteral("SKR")};
    for (const char *suffix : {"R", "RR"}) {
        for (const char *sum : kSpecialFundSums)
            columns << QLatin1String(sum) + QLatin1String(suffix);
    }
    return QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// qrSumZvKpk: the estimate sums per KVK and KPK, no schedule sum.
void sumSpecialFundEstimate(common::Tdm &dm)
{
    QStringList values;
    for (const char *sum : kSpecialFundSums)
        values << QStringLiteral("SUM(%1) as %1r").arg(QLatin1String(sum));
    // The schedule half is filled with zeros rather than left out, so that adding up estimate and
    // schedule rows later meets a number in every sum column.
    for (const char *sum : kSpecialFundSums)
        values << QStringLiteral("0 as %1rr").arg(QLatin1String(sum));
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrSumZvKpk"));
    // Estimate rows carry SKR and a NULL KFKR, schedule rows the reverse. Rows without a
    // special-fund annual sum are dropped before grouping, so a programme that has only such rows
    // gets no line from the estimate.
    query.setSql(QStringLiteral("INSERT INTO %1 %2\n"
                                "SELECT Kvk, Kpk, NULL as Kfkr, MAX(Sk) as Skr,\n"
                                "  %3\n"
                                "  from\n"
                                "%4\n"
                                "where Sk = :paSk and Sutvsg <> 0 and kvk <> 0\n"
                                " group by Kvk, Kpk")
                     .arg(sql::quoteTableName(kSpecialFundCheckTable), specialFundColumns(),
                          values.join(QStringLiteral(", ")), kEstimateLine));
    common::setYearTableLine(query, kEstimateLine, estimateTableName(dm, 1));
    query.setParameter(u"paSk", kAnnualAssignments);
    query.execute();
}

// qrSumRvKpk for one income code: its schedule rows with S1 in the code's
// own column.
void addScheduleIncome(common::Tdm &dm, int incomeCode, const char *column)
{
    QStringList values;
    for (const char *sum : kSpecialFundSums)
        values << QStringLiteral("0 as %1r").arg(QLatin1String(sum));
    for (const char *sum : kSpecialFundSums) {
        // The names are compared by content, because equal string literals need not share an
        // address. For 25010200 the column is S102, so S1 lands in S102RR and the other ten RR
        // columns get 0.
        values << (qstrcmp(sum, column) == 0 ? QStringLiteral("S1") : QStringLiteral("0"))
                + QStringLiteral(" as %1rr").arg(QLatin1String(sum));
    }
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrSumRvKpk"));
    query.setSql(QStringLiteral("INSERT INTO %1 %2\n"
                                "SELECT Kvk, Kpk, Kfk as Kfkr, NULL as Skr,\n"
                                "  %3\n"
                                "  from\n"
                                "%4\n"
                                "where\n"
                                "  kfk =:paKfk")
                     .arg(sql::quoteTableName(kSpecialFundCheckTable), specialFundColumns(),
                          values.join(QStringLiteral(", ")), kSpecialFundLine));
    common::setYearTableLine(query, kSpecialFundLine, specialFundScheduleName(dm));
    query.setParameter(u"paKfk", incomeCode);
    query.execute();
}

// The sums of the schedule check: annual general and special fund, the
// plan's year and its months.
QStringList scheduleCheckSums()
{
    // The order of this list fixes the order of the columns and of the selected values in both
    // schedule statements. A sum added here also needs its column, upper case with a trailing R,
    // in the work table.
    QStringList sums = {QStringLiteral("Sutvg"), QStringLiteral("Sutvsg"), QStringLiteral("Sutvr")};
    for (int month = 1; month <= 12; ++month)
        sums << QStringLiteral("Sutv%1").arg(month);
    return sums;
}

QString scheduleCheckColumns()
{
    QStringList columns = {QStringLiteral("BUDGET"), QStringLiteral("SRKR"),  QStringLiteral("KVKR"),
                           QStringLiteral("KPOLR"),  QStringLiteral("UTRVR"), QStringLiteral("VTRVR"),
                           QStringLiteral("KPK"),    QStringLiteral("KFK"),   QStringLiteral("KEKV"),
                           QStringLiteral("SK")};
    for (const QString &sum : scheduleCheckSums())
        columns << sum.toUpper() + QLatin1Char('R');
    return QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// qrSumZAll: the estimate table summed per BUDGET, KPK, KFK, KEKV, SK.
void sumEstimateForSchedule(common::Tdm &dm, int kind)
{
    QStringList sums;
    for (const QString &sum : scheduleCheckSums())
        sums << QStringLiteral("SUM(%1) as %1r").arg(sum);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrSumZAll"));
    // The columns that the grouping drops are inserted as NULL, and Kvk, which is not grouped, is
    // kept as its maximum. Rows with Kvk 0 stay out.
    query.setSql(QStringLiteral("INSERT INTO %1 %2\n"
                                "SELECT Budget, NULL as Srkr, MAX(kvk) as Kvkr, NULL as Kpolr, NULL as Utrvr,\n"
                                "  NULL as Vtrvr, Kpk, Kfk, Kekv, Sk,\n"
                                "  %3\n"
                                "  from\n"
                                "%4\n"
                                "where kvk <> 0\n"
                                " group by Budget, Kpk, Kfk, Kekv, Sk")
                     .arg(sql::quoteTableName(kScheduleCheckTable), scheduleCheckColumns(),
                          sums.join(QStringLiteral(", ")), kEstimateLine));
    common::setYearTableLine(query, kEstimateLine, estimateTableName(dm, kind));
    query.execute();
}

// qrSumRvdb (KFK 0) or qrSumRvdbMb (KPK 0): the schedule rows negated.
void subtractSchedule(common::Tdm &dm, int kind)
{
    // This setting decides which classification column must be 0 for a schedule row to be taken:
    // Kpk when it matches, otherwise Kfk.
    const bool byFunction = dm.settings.BudgetVidB == QStringLiteral("ТКВМБ");
    QStringList sums;
    for (const QString &sum : scheduleCheckSums())
        sums << QStringLiteral("-%1 as %1r").arg(sum);
    sql::Query query(&dm.ADOConnection2, byFunction ? QStringLiteral("qrSumRvdbMb") : QStringLiteral("qrSumRvdb"));
    // Rows go in one by one with the sign turned, so summing the work table per key yields the
    // difference: an estimate of 500 and a schedule of 480 stand as 500 and -480 and add up to 20.
    // A schedule row without an estimate still shows, as a negative amount.
    query.setSql(QStringLiteral("INSERT INTO %1 %2\n"
                                "SELECT Budget, NULL as Srkr, kvk as Kvkr, NULL as Kpolr, NULL as Utrvr,\n"
                                "  NULL as Vtrvr, Kpk, Kfk, Kekv, Sk,\n"
                                "  %3\n"
                                "  from\n"
                                "%4\n"
                                "where %5 = 0")
                     .arg(sql::quoteTableName(kScheduleCheckTable), scheduleCheckColumns(),
                          sums.join(QStringLiteral(", ")), kScheduleLine,
                          byFunction ? QStringLiteral("Kpk") : QStringLiteral("Kfk")));
    common::setYearTableLine(query, kScheduleLine, scheduleTableName(dm, kind));
    query.execute();
}

} // namespace

const std::vector<common::KekvGroup> &planCheckGroups()
{
    // The ranges do not overlap, and a new one must not either, or an amount would count under two
    // codes. Codes such as 2110, 2270 and 2700 serve as labels here and lie outside their own
    // ranges. The list is built on the first call and then shared by reference.
    static const std::vector<common::KekvGroup> groups = {
        {5000, {2210}, {{2240, 2260}, {2410, 2630}, {2800, 9000}}},
        {2110, {}, {{2111, 2112}}},
        {2120, {}, {{2120, 2120}}},
        {2220, {}, {{2220, 2220}}},
        {2230, {}, {{2230, 2230}}},
        {2270, {}, {{2271, 2276}}},
        {2281, {}, {{2281, 2281}}},
        {2282, {}, {{2282, 2282}}},
        {2700, {}, {{2710, 2730}}},
    };
    return groups;
}

void fillPlanCheck(common::Tdm &dm, int kind, CheckFund fund)
{
    common::WorkTableRebuild check(dm, QStringLiteral("ZZdbch.Dbf"), kPlanCheckTable);
    const QString estimate = estimateTableName(dm, kind);
    // Only kind 1 gets the group sums; for the other kinds the copied rows are all the table
    // holds.
    if (kind == 1) {
        for (const common::KekvGroup &group : planCheckGroups())
            sumGroup(dm, estimate, group);
    }
    copyRows(dm, estimate, copiedRowCodes(kind, fund));
    // Reached only when all inserts have returned; an exception from one of them leaves the
    // function before the commit.
    check.commit();
}

QString specialFundScheduleName(const common::Tdm &dm)
{
    return common::YearTableName(QLatin1String(common::kSpecialFundSchedulePrefix), dm.settings.OnYear);
}

bool specialFundScheduleExists(const common::Tdm &dm)
{
    // Asks for the same name that the schedule inserts read, so the answer concerns exactly the
    // table that fillSpecialFundCheck will use.
    return programFileExists(dm, specialFundScheduleName(dm));
}

void fillSpecialFundCheck(common::Tdm &dm)
{
    common::WorkTableRebuild check(dm, QStringLiteral("ZZrvsf.Dbf"), kSpecialFundCheckTable);
    sumSpecialFundEstimate(dm);
    // One statement per income code. S100, S200 and S204 have no code in the list, so their RR
    // columns stay 0 in all rows.
    for (const auto &[code, column] : kIncomeColumns)
        addScheduleIncome(dm, code, column);
    check.commit();
}

void fillScheduleCheck(common::Tdm &dm, int kind)
{
    common::WorkTableRebuild check(dm, QStringLiteral("ZzdbA.Dbf"), kScheduleCheckTable);
    // Both halves take the same kind, so that the estimate is set against the schedule that
    // belongs to it.
    sumEstimateForSchedule(dm, kind);
    subtractSchedule(dm, kind);
    check.commit();
}

} // namespace estimates
