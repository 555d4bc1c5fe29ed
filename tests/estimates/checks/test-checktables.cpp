/*
 * Checks how the work tables are filled from the year's estimate, plan and schedule tables. Each
 * test writes source rows, calls one fill function with the folder's data module and reads the
 * work table back through liveRecords. Source amounts are chosen so that a sum tells which rows
 * went into it. The protocols are not involved: the tests look at the stored records, where
 * estimate and plan or schedule are still separate lines.
 */
#include "checkfixture.h"

#include "estimates/checks/checktables.h"

#include "common/tdm.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace estimates;
using namespace estimatetests;

namespace {

using Fields = std::map<QString, QString>;

// The lines of the plan-check work table: KEKVR, SKR, SUTVGR, SUTVSGR, SUTVRR.
using PlanLine = std::tuple<QString, QString, QString, QString, QString>;

// A multiset leaves the order of the records open but still counts duplicates, so a line written
// twice would fail the comparison. The records are taken by value because operator[] of a map
// needs one that can be changed.
std::multiset<PlanLine> planLines(const CheckFolder &folder)
{
    std::multiset<PlanLine> lines;
    for (Fields record : folder.liveRecords(QStringLiteral("ZZdbchTm.Dbf")))
        lines.insert({record[u"KEKVR"_qs], record[u"SKR"_qs], record[u"SUTVGR"_qs], record[u"SUTVSGR"_qs],
                      record[u"SUTVRR"_qs]});
    return lines;
}

// An annual estimate row, row code 10, with the general fund in SUTVG and the special fund in
// SUTVSG.
fixtures::Row annual(int kekv, const char *general, const char *special = "0")
{
    return checkRow(kekv, 10, {{u"SUTVG"_qs, QLatin1String(general)}, {u"SUTVSG"_qs, QLatin1String(special)}});
}

// A plan row keeps its yearly sum in SUTVR, and its row code tells the fund: 11 for the general
// one, 12 for the special one.
fixtures::Row plan(int kekv, int sk, const char *year)
{
    return checkRow(kekv, sk, {{u"SUTVR"_qs, QLatin1String(year)}});
}

// The detailed codes of assignments summed into their groups, each range
// taken to its ends and no further, the plan rows copied as they are; a
// removed row (KVK 0) takes no part.
TEST(PlanCheckTable, AssignmentsAreSummedIntoTheirGroupsAgainstThePlan)
{
    CheckFolder folder;
    // Apart from 2111, 2112 and 2272 the estimate amounts are powers of two, so the sum of group
    // 5000 names its members: 83 = 64 + 16 + 2 + 1, that is 2210, 9000, 2260 and 2240. Codes 2239,
    // 2261 and 9001 lie just outside the ranges, and their 4, 8 and 32 must not appear. Group 2110
    // gets 100.00 + 50.50 = 150.50, and 2272 goes to 2270 with both of its funds.
    std::vector<fixtures::Row> rows = {
        annual(2111, "100.00"),
        annual(2112, "50.50"),
        plan(2110, 11, "150.00"),
        annual(2240, "1.00"),
        annual(2260, "2.00"),
        annual(2239, "4.00"),
        annual(2261, "8.00"),
        annual(9000, "16.00"),
        annual(9001, "32.00"),
        annual(2210, "64.00"),
        annual(2272, "0.25", "9.75"),
        plan(5000, 11, "83.00"), // the group's own code in the plan: not in the estimate's sum
        plan(5000, 12, "5.00"),  // the special fund's plan
    };
    fixtures::Row removed = annual(2111, "1000.00");
    // Rows are positional, and field 2 is KVK. If this row were counted, group 2110 would show
    // 1150.50.
    removed[2] = QStringLiteral("0");
    rows.push_back(removed);
    folder.addYearTable(kYearTable, rows);

    fillPlanCheck(folder.dm(), 1, CheckFund::General);

    const std::multiset<PlanLine> expected = {
        {u"5000"_qs, u"10"_qs, u"83.00"_qs, u"0.00"_qs, u"0.00"_qs},
        {u"2110"_qs, u"10"_qs, u"150.50"_qs, u"0.00"_qs, u"0.00"_qs},
        {u"2270"_qs, u"10"_qs, u"0.25"_qs, u"9.75"_qs, u"0.00"_qs},
        {u"2110"_qs, u"11"_qs, u"0.00"_qs, u"0.00"_qs, u"150.00"_qs},
        {u"5000"_qs, u"11"_qs, u"0.00"_qs, u"0.00"_qs, u"83.00"_qs},
    };
    EXPECT_EQ(planLines(folder), expected);

    // The second fill runs over the table left by the first. The general fund's plan line has to
    // be gone afterwards, so a fill replaces the earlier records and does not add to them.
    fillPlanCheck(folder.dm(), 1, CheckFund::Special);
    EXPECT_EQ(planLines(folder).count({u"5000"_qs, u"12"_qs, u"0.00"_qs, u"0.00"_qs, u"5.00"_qs}), 1u);
    EXPECT_EQ(planLines(folder).count({u"5000"_qs, u"11"_qs, u"0.00"_qs, u"0.00"_qs, u"83.00"_qs}), 0u);
}

// Credits are compared code by code: the annual rows and the fund's plan.
TEST(PlanCheckTable, CreditsCopyTheirOwnRowsCodeByCode)
{
    // Kind 2 takes annual code 20 with plan code 22 or 23, kind 3 takes annual code 21 with 24 or
    // 25, the later one being the special fund in both.
    const struct {
        int kind;
        CheckFund fund;
        std::set<QString> codes;
    } cases[] = {
        {2, CheckFund::General, {u"20"_qs, u"22"_qs}},
        {2, CheckFund::Special, {u"20"_qs, u"23"_qs}},
        {3, CheckFund::General, {u"21"_qs, u"24"_qs}},
        {3, CheckFund::Special, {u"21"_qs, u"25"_qs}},
    };
    for (const auto &c : cases) {
        // Kind and fund are joined into one number to tell the four cases apart in a failure.
        SCOPED_TRACE(c.kind * 10 + int(c.fund));
        CheckFolder folder;
        std::vector<fixtures::Row> rows;
        // All six row codes go into the table whatever the case, so the fill has to pick its two
        // and leave out the other four.
        for (const int sk : {20, 21, 22, 23, 24, 25})
            rows.push_back(checkRow(4111, sk, {{u"SUTVG"_qs, u"1.00"_qs}}));
        rows.push_back(checkRow(4112, c.kind == 2 ? 20 : 21, {{u"SUTVG"_qs, u"2.00"_qs}}));
        // The kind also decides the source: kind 2 reads Zkdb and kind 3 reads Zpdb.
        folder.addYearTable(c.kind == 2 ? u"Zkdb_26.dbf"_qs : u"Zpdb_26.dbf"_qs, rows);

        fillPlanCheck(folder.dm(), c.kind, c.fund);

        std::set<QString> codes;
        std::multiset<QString> kekv;
        for (Fields record : folder.liveRecords(QStringLiteral("ZZdbchTm.Dbf"))) {
            codes.insert(record[u"SKR"_qs]);
            kekv.insert(record[u"KEKVR"_qs]);
        }
        EXPECT_EQ(codes, c.codes);
        // Code 4111 comes twice, from its annual row and its plan row. Code 4112 has an annual row
        // alone and stays a line of its own instead of joining a group.
        EXPECT_EQ(kekv, (std::multiset<QString>{u"4111"_qs, u"4111"_qs, u"4112"_qs}));
    }
}

// Each income code of the schedule reaches its own column; the estimate's
// line has no income code and no schedule sum, a schedule line no row code
// and no estimate sum.
TEST(SpecialFundCheckTable, EachIncomeCodeReachesItsOwnColumn)
{
    CheckFolder folder;
    // The first row's special fund of 30.00 is split into 10.00 and 20.00 by income code. The
    // second has 99.00 in S102 but a special fund of 0, and that zero is what keeps it out.
    folder.addYearTable(kYearTable,
                        {checkRow(2210, 10,
                                  {{u"SUTVSG"_qs, u"30.00"_qs}, {u"S101"_qs, u"10.00"_qs}, {u"S205"_qs, u"20.00"_qs}}),
                         checkRow(2240, 10, {{u"SUTVSG"_qs, u"0"_qs}, {u"S102"_qs, u"99.00"_qs}})});
    const char *const incomes[][2] = {{"25010100", "S101RR"}, {"25010200", "S102RR"}, {"25010300", "S103RR"},
                                      {"25010400", "S104RR"}, {"25020100", "S201RR"}, {"25020200", "S202RR"},
                                      {"25020300", "S203RR"}, {"25020500", "S205RR"}};
    std::vector<fixtures::Row> schedule;
    // The amounts run from 1.00 to 8.00, so a sum landing in a wrong column can be traced to its
    // income code.
    for (int i = 0; i < 8; ++i)
        schedule.push_back(
            {u"750"_qs, u"3501010"_qs, QLatin1String(incomes[i][0]), QString::number(i + 1) + u".00"_qs});
    schedule.push_back({u"750"_qs, u"3501010"_qs, u"25020400"_qs, u"100.00"_qs}); // no column of its own
    folder.addSpecialFundSchedule(schedule);

    fillSpecialFundCheck(folder.dm());

    const std::vector<Fields> records = folder.liveRecords(QStringLiteral("ZZrvsfTm.Dbf"));
    // One estimate line and eight schedule lines; income code 25020400 adds none. The check must
    // stop the test, because the records are indexed below.
    ASSERT_EQ(records.size(), 9u);
    Fields estimate = records[0];
    EXPECT_EQ(estimate[u"KFKR"_qs], QString());
    EXPECT_EQ(estimate[u"SKR"_qs], u"10"_qs);
    EXPECT_EQ(estimate[u"S101R"_qs], u"10.00"_qs);
    EXPECT_EQ(estimate[u"S205R"_qs], u"20.00"_qs);
    EXPECT_EQ(estimate[u"S102R"_qs], u"0.00"_qs); // the row without special fund is left out
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(incomes[i][0]);
        Fields line = records[std::size_t(i) + 1];
        EXPECT_EQ(line[u"KFKR"_qs], QLatin1String(incomes[i][0]));
        EXPECT_EQ(line[u"SKR"_qs], QString());
        for (const auto &column : incomes) {
            // This compares pointers, not texts. It holds because both sides are read from the
            // same incomes array, whose column names all differ.
            const QString expected = column[1] == incomes[i][1] ? QString::number(i + 1) + u".00"_qs : u"0.00"_qs;
            EXPECT_EQ(line[QLatin1String(column[1])], expected) << column[1];
        }
        for (const char *empty : {"S100RR", "S200RR", "S204RR", "S101R", "S205R"})
            EXPECT_EQ(line[QLatin1String(empty)], u"0.00"_qs) << empty;
    }
}

// The estimate summed per code less the schedule row by row: the schedule
// of the state budget by programme (KFK 0), of "ТКВМБ" by function (KPK 0).
TEST(ScheduleCheckTable, ScheduleIsSubtractedPerProgrammeOrFunction)
{
    // The other codes name a schedule row that must stay out: for "ДБ" it has a KFK where 0 is
    // wanted, for "ТКВМБ" a KPK where 0 is wanted. Its 40.00 would show up as a further line.
    const struct {
        const char *vidB;
        const char *kpk;
        const char *kfk;
        const char *otherKpk;
        const char *otherKfk;
    } cases[] = {{"ДБ", "3501010", "0", "3501010", "10"}, {"ТКВМБ", "0", "10", "3501010", "10"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vidB);
        CheckFolder folder;
        folder.setBudget(QStringLiteral("МБ"), QString::fromUtf8(c.vidB));
        const auto row = [](const char *kpk, const char *kfk, const char *kvk, const char *general, const char *month) {
            return checkRow(2210, 10,
                            {{u"KPK"_qs, QLatin1String(kpk)},
                             {u"KFK"_qs, QLatin1String(kfk)},
                             {u"KVK"_qs, QLatin1String(kvk)},
                             {u"SUTVG"_qs, QLatin1String(general)},
                             {u"SUTV3"_qs, QLatin1String(month)}});
        };
        // Another unit with the same codes, set through positional field 3. The fill adds units
        // together: 100.00 + 5.00 = 105.00 for the year and 2.00 + 1.00 = 3.00 for the month. The
        // row with KVK 0 and its 7.00 is left out.
        fixtures::Row secondUnit = row(c.kpk, c.kfk, "750", "5.00", "1.00");
        secondUnit[3] = QStringLiteral("350022");
        folder.addYearTable(kYearTable,
                            {row(c.kpk, c.kfk, "750", "100.00", "2.00"), secondUnit,
                             row(c.kpk, c.kfk, "0", "7.00", "0")});
        folder.addYearTable(QStringLiteral("Rvdb_26.dbf"),
                            {row(c.kpk, c.kfk, "750", "90.00", "3.00"),
                             row(c.otherKpk, c.otherKfk, "750", "40.00", "0")});

        fillScheduleCheck(folder.dm(), 1);

        std::vector<std::pair<QString, QString>> lines;
        for (Fields record : folder.liveRecords(QStringLiteral("ZdbATmp.Dbf")))
            lines.emplace_back(record[u"SUTVGR"_qs], record[u"SUTV3R"_qs]);
        // The schedule is stored as a negative line after the estimate and is not netted here; the
        // difference of 15.00 comes about when the lines are added up. The list is a vector, so
        // this order is checked too.
        const std::vector<std::pair<QString, QString>> expected = {{u"105.00"_qs, u"3.00"_qs},
                                                                   {u"-90.00"_qs, u"-3.00"_qs}};
        EXPECT_EQ(lines, expected);
    }
}

} // namespace
