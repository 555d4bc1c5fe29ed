/*
 * Tests how the check groups the rows of the year table and sets yearly sums against monthly ones.
 * The main test gives each case a unit of its own, writes the rows of all cases into one year
 * table, runs the fill and the layout once, and sorts the results back to the cases by KPOL. The
 * table being shared, the totals cover all cases together. The other tests take an input file away
 * from the fill, and ask for the groups of single codes, many at the ends of a range.
 */
#include "period_plans/check/checkrows.h"

#include "period_plans/check/plancheckprotocol.h"
#include "period_plans/check/planchecktable.h"

#include "common/tdm.h"
#include "support/laidouttexts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace period_plans;
using namespace plantests;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the map by value and sets KPOL last, so the unit given wins over a KPOL in the map and the
// caller's map stays as it was.
std::map<QString, QString> unit(const char *kpol, std::map<QString, QString> more = {})
{
    more[u"KPOL"_qs] = QLatin1String(kpol);
    return more;
}

// One case a unit: its rows in the year table, its rows of the work table
// ("KEKVB KEKVR VTRV SKR SUTVGR SUTVSGR SUTVRR") and its printed protocol
// lines ("KEKVB VTRV KEKVR yearly monthly difference").
struct GroupingCase {
    const char *what;
    const char *kpol;
    std::vector<fixtures::Row> rows;
    // Listed in text order, because the test sorts the rows it reads before comparing.
    QStringList workRows;
    QStringList printed;
};

// The units rise from case to case, and the test relies on that when it checks the order of the
// printed lines. In the 5000 case the yearly amounts are powers of ten from 1.00 to 1000000.00, so
// the sum 1111111.00 shows each code counted once; a code left out would put a 0 in its place.
std::vector<GroupingCase> groupingCases()
{
    const auto u = [](const char *kpol) { return unit(kpol); };
    // The work table keeps rows apart by VTRV, the protocol does not: yearly 100.00 under VTRV 1
    // and 200.00 under 3 meet the monthly 250.00 under 2 and print as one line of 300, 250 and 50.
    // The special fund of a yearly row goes to SUTVSGR and leaves the difference alone: 100.00
    // with 900.00 beside it still equals the monthly 100.00.
    return {
        {"2110 from both ends of its range, equal: not printed, in the totals",
         "350001",
         {yearlyPlanRow(2111, "100.00", u("350001")), yearlyPlanRow(2112, "200.00", u("350001")),
          monthlyPlanRow(2110, 11, "300.00", u("350001"))},
         {u"2281 2110 1 10 300.00 0.00 0.00"_qs, u"2281 2110 1 11 0.00 0.00 300.00"_qs},
         {}},
        {"2120",
         "350002",
         {yearlyPlanRow(2120, "50.00", u("350002")), monthlyPlanRow(2120, 11, "40.00", u("350002"))},
         {u"2281 2120 1 10 50.00 0.00 0.00"_qs, u"2281 2120 1 11 0.00 0.00 40.00"_qs},
         {u"2281 1 2120 50 40 10"_qs}},
        {"2220 on the yearly side only",
         "350003",
         {yearlyPlanRow(2220, "70.00", u("350003"))},
         {u"2281 2220 1 10 70.00 0.00 0.00"_qs},
         {u"2281 1 2220 70 0 70"_qs}},
        {"2230 on the monthly side only",
         "350004",
         {monthlyPlanRow(2230, 11, "80.00", u("350004"))},
         {u"2281 2230 1 11 0.00 0.00 80.00"_qs},
         {u"2281 1 2230 0 80 -80"_qs}},
        {"2270 from both ends, 2276 in no group",
         "350005",
         {yearlyPlanRow(2271, "10.00", u("350005")), yearlyPlanRow(2275, "5.00", u("350005")),
          yearlyPlanRow(2276, "1000.00", u("350005")), monthlyPlanRow(2270, 11, "20.00", u("350005"))},
         {u"2281 2270 1 10 15.00 0.00 0.00"_qs, u"2281 2270 1 11 0.00 0.00 20.00"_qs},
         {u"2281 1 2270 15 20 -5"_qs}},
        {"2700 from both ends",
         "350006",
         {yearlyPlanRow(2710, "1.00", u("350006")), yearlyPlanRow(2730, "2.00", u("350006"))},
         {u"2281 2700 1 10 3.00 0.00 0.00"_qs},
         {u"2281 1 2700 3 0 3"_qs}},
        {"5000: 2210 and both ends of each of its ranges under one key",
         "350007",
         {yearlyPlanRow(2210, "1.00", u("350007")), yearlyPlanRow(2240, "10.00", u("350007")),
          yearlyPlanRow(2260, "100.00", u("350007")), yearlyPlanRow(2410, "1000.00", u("350007")),
          yearlyPlanRow(2630, "10000.00", u("350007")), yearlyPlanRow(2800, "100000.00", u("350007")),
          yearlyPlanRow(9000, "1000000.00", u("350007")), monthlyPlanRow(5000, 11, "1111110.00", u("350007"))},
         {u"2281 5000 1 10 1111111.00 0.00 0.00"_qs, u"2281 5000 1 11 0.00 0.00 1111110.00"_qs},
         {u"2281 1 5000 1 111 111 1 111 110 1"_qs}},
        {"codes in no group, and a removed row (KVK 0)",
         "350008",
         {yearlyPlanRow(2281, "500.00", u("350008")), yearlyPlanRow(2282, "600.00", u("350008")),
          yearlyPlanRow(2210, "700.00", unit("350008", {{u"KVK"_qs, u"0"_qs}}))},
         {},
         {}},
        {"two yearly rows apart only in VTRV meet the monthly row",
         "350009",
         {yearlyPlanRow(2210, "100.00", unit("350009", {{u"VTRV"_qs, u"1"_qs}})),
          yearlyPlanRow(2240, "200.00", unit("350009", {{u"VTRV"_qs, u"3"_qs}})),
          monthlyPlanRow(5000, 11, "250.00", unit("350009", {{u"VTRV"_qs, u"2"_qs}}))},
         {u"2281 5000 1 10 100.00 0.00 0.00"_qs, u"2281 5000 2 11 0.00 0.00 250.00"_qs,
          u"2281 5000 3 10 200.00 0.00 0.00"_qs},
         {u"2281 3 5000 300 250 50"_qs}},
        {"an SK 12 row and the special fund take no part",
         "350010",
         {yearlyPlanRow(2210, "100.00", unit("350010", {{u"SUTVSG"_qs, u"900.00"_qs}})),
          monthlyPlanRow(5000, 11, "100.00", u("350010")), monthlyPlanRow(5000, 12, "999.00", u("350010"))},
         {u"2281 5000 1 10 100.00 900.00 0.00"_qs, u"2281 5000 1 11 0.00 0.00 100.00"_qs},
         {}},
        {"two KEKVB kept apart",
         "350011",
         {yearlyPlanRow(2210, "100.00", u("350011")),
          monthlyPlanRow(5000, 11, "100.00", unit("350011", {{u"KEKVB"_qs, u"2282"_qs}}))},
         {u"2281 5000 1 10 100.00 0.00 0.00"_qs, u"2282 5000 1 11 0.00 0.00 100.00"_qs},
         {u"2281 1 5000 100 0 100"_qs, u"2282 1 5000 0 100 -100"_qs}},
    };
}

// Each group of the check's table and each way a row falls out of it, a
// unit a case: the work table holds the yearly groups and the monthly rows,
// the protocol prints the keys whose amounts differ and counts every key in
// its totals; the year table is not written.
TEST(PlanOfUseCheckTable, EachGroupAndEachRowOutsideTheCheck)
{
    PlanFolder folder;
    // With this kind of budget whole amounts print without decimals, as the expected lines have
    // them.
    folder.dm().settings.BudgetKind = u"ДБ"_qs;
    addCheckTemplate(folder);
    const std::vector<GroupingCase> cases = groupingCases();
    std::vector<fixtures::Row> rows;
    for (const GroupingCase &c : cases)
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    folder.addYearTable(kYearTable, rows);
    // Taken before the fill, so that the comparison after the layout covers both steps.
    const QByteArray yearTable = fileBytes(folder.file(kYearTable));

    fillPlanOfUseCheck(folder.dm());
    const auto document = layOutPvZfCheckPr(folder.dm());
    ASSERT_TRUE(document);
    EXPECT_EQ(fileBytes(folder.file(kYearTable)), yearTable);

    std::map<QString, QStringList> workRows;
    for (const Record &record : folder.liveRecords(kPlanCheckTable)) {
        EXPECT_EQ(record.at(u"KVKR"_qs), u"350"_qs);
        workRows[record.at(u"KPOL"_qs)] << QStringList{record.at(u"KEKVB"_qs),  record.at(u"KEKVR"_qs),
                                                       record.at(u"VTRV"_qs),   record.at(u"SKR"_qs),
                                                       record.at(u"SUTVGR"_qs), record.at(u"SUTVSGR"_qs),
                                                       record.at(u"SUTVRR"_qs)}
                                               .join(u' ');
    }
    std::map<QString, QStringList> printed;
    // Gives one column from top to bottom. The loop below pairs the columns by index, which needs
    // every detail line to hold all these elements.
    const auto column = [&document](const char *element) {
        return testsupport::linesOf(*document, u"detail"_qs, QLatin1String(element));
    };
    const QStringList kpol = column("kpol");
    const QStringList kekvb = column("kekvb"), vtrv = column("vtrv"), kekvr = column("kekvr");
    const QStringList yearly = column("yearly"), monthly = column("monthly"), difference = column("difference");
    for (qsizetype i = 0; i < kpol.size(); ++i)
        printed[kpol[i]] << QStringList{kekvb[i], vtrv[i], kekvr[i], yearly[i], monthly[i], difference[i]}.join(u' ');

    QStringList order;
    for (const GroupingCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Looking up a unit without rows adds an empty list, which is what the case of unit 350008
        // expects.
        QStringList held = workRows[QLatin1String(c.kpol)];
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, c.workRows);
        EXPECT_EQ(printed[QLatin1String(c.kpol)], c.printed);
        if (!c.printed.isEmpty())
            order << QLatin1String(c.kpol);
    }
    // Unit 350011 prints two lines, so repeats are dropped before the units are compared with the
    // cases that print something.
    QStringList printedOrder = kpol;
    printedOrder.removeDuplicates();
    EXPECT_EQ(printedOrder, order) << "by the key";
    // The totals count the equal keys too: the 300 of unit 350001 and the 100 of 350010 are in
    // both sums although neither unit prints a line. 1112049 - 1112000 = 49.
    EXPECT_EQ(testsupport::linesOf(*document, u"summary"_qs, u"sum_yearly"_qs), QStringList{u"1 112 049"_qs});
    EXPECT_EQ(testsupport::linesOf(*document, u"summary"_qs, u"sum_monthly"_qs), QStringList{u"1 112 000"_qs});
    EXPECT_EQ(testsupport::linesOf(*document, u"summary"_qs, u"sum_difference"_qs), QStringList{u"49"_qs});
}

// A missing template or year table throws; the year table is never written.
TEST(PlanOfUseCheckTable, AMissingTemplateOrYearTableThrows)
{
    PlanFolder folder;
    folder.addYearTable(kYearTable, {yearlyPlanRow(2210, "100.00")});
    const QByteArray yearTable = fileBytes(folder.file(kYearTable));
    // Here the year table is present and the template is not; the second folder below is the
    // reverse.
    EXPECT_ANY_THROW(fillPlanOfUseCheck(folder.dm()));
    EXPECT_EQ(fileBytes(folder.file(kYearTable)), yearTable);

    PlanFolder empty;
    addCheckTemplate(empty);
    EXPECT_ANY_THROW(fillPlanOfUseCheck(empty.dm()));
    // The failed fill must not leave a year table behind where there was none.
    EXPECT_FALSE(QFile::exists(empty.file(kYearTable)));
}

// Tries codes on both sides of range ends: 2239 has no group and 2240 has 5000, 2630 has 5000 and
// 2631 none. A group's code need not lie in the group: 2700 itself has none, while 2710 and 2730
// have 2700.
TEST(PlanOfUseCheckTable, TheGroupsOfTheCheck)
{
    const struct {
        int kekv;
        int group; // 0 for none
    } cases[] = {{2111, 2110}, {2112, 2110}, {2120, 2120}, {2210, 5000}, {2220, 2220}, {2230, 2230},
                 {2239, 0},    {2240, 5000}, {2260, 5000}, {2271, 2270}, {2275, 2270}, {2276, 0},
                 {2281, 0},    {2282, 0},    {2409, 0},    {2410, 5000}, {2630, 5000}, {2631, 0},
                 {2700, 0},    {2710, 2700}, {2730, 2700}, {2800, 5000}, {3110, 5000}, {9000, 5000}};
    for (const auto &c : cases) {
        // groupOf gives a null pointer for a code outside all groups, which becomes the 0 of the
        // cases.
        const common::KekvGroup *group = common::groupOf(planOfUseCheckGroups(), c.kekv);
        EXPECT_EQ(group ? group->code : 0, c.group) << c.kekv;
    }
}

} // namespace
