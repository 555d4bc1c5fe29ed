/*
 * Checks the lines formed for one combination of codes in the yearly and monthly individual plans,
 * and the search for the combinations present in a year table. Each test fills a folder with a few
 * rows, calls the forming function and compares the lines of the work table as texts. Yearly lines
 * add codes up into groups and headings, while monthly lines follow a fixed list of codes for one
 * fund. The cases also cover removed rows, missing rows and missing files.
 */
#include "period_plans/forming/individualfixture.h"

#include "period_plans/forming/combinationrows.h"
#include "period_plans/forming/fixedlines.h"
#include "period_plans/forming/indicatorlines.h"

#include "fixtures/dictionarylayouts.h"
#include "support/dbfreadback.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/dbf/languagebyte.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

// The forming functions write their lines to these work tables, and the tests read them back by
// name.
const QString kYearlyLines = QStringLiteral("ZpvriTmp.Dbf");
const QString kMonthlyLines = QStringLiteral("ZpvmiTmp.Dbf");
const QStringList kYearlyFields = {u"KPKR"_qs, u"SUTVGR"_qs, u"SUTVSGR"_qs, u"NKEKVR"_qs};
const QStringList kMonthlyFields = {u"KPKR"_qs, u"SUTVRR"_qs, u"SUTV1R"_qs, u"SUTV12R"_qs};

std::vector<fixtures::Row> rowsOf(std::initializer_list<UnitRow> rows)
{
    std::vector<fixtures::Row> result;
    for (const UnitRow &row : rows)
        result.push_back(unitRow(row));
    return result;
}

TEST(YearlyPlanLines, BreaksTheExampleDownByHeadingsGroupsAndCodes)
{
    IndividualFolder folder;
    folder.addYearTable(kYearTable,
                        rowsOf({{6011010, 0, 2281, 2111, 10, "100.00", "0.00"},
                                {6011010, 0, 2281, 2120, 10, "50.00", "0.00"}}));

    formYearlyPlanLines(folder.dm(), {2281, 6011010, 0});

    EXPECT_EQ(lineTexts(folder, kYearlyLines, kYearlyFields),
              QStringList({u"17 10: 6011010/150.00/0.00/ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ-усього"_qs,
                           u"2000 10: 6011010/150.00/0.00/Назва 2000"_qs, u"2100 10: 6011010/150.00/0.00/Назва 2100"_qs,
                           u"2110 10: 6011010/100.00/0.00/Назва 2110"_qs, u"2111 10: 6011010/100.00/0.00/Назва 2111"_qs,
                           u"2120 10: 6011010/50.00/0.00/Назва 2120"_qs, u"3000 10: 6011010/0.00/0.00/Назва 3000"_qs,
                           u"4110 10: 6011010/0.00/0.00/Назва 4110"_qs, u"4210 10: 6011010/0.00/0.00/Назва 4210"_qs}));
    // The total line's I is the Latin letter in the file.
    const std::vector<testsupport::RawRecord> records = testsupport::readBack(folder.table(kYearlyLines)).live;
    // front() on an empty vector is undefined, so the test has to stop here if no record was
    // written.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().at(u"NKEKVR"_qs).at(25), 'I');
}

TEST(YearlyPlanLines, CountsOtherReceiptsInTheTotalOnlyAndLeavesOutOtherRows)
{
    IndividualFolder folder;
    // The list after the rows gives zero-based positions of removed ones: 6 is the seventh row,
    // the 8.00 of 3110, which is why 3000 stays at zero.
    folder.addYearTable(kYearTable,
                        rowsOf({{6011010, 0, 2281, 2210, 10, "10.00", "1.00"},
                                {6011010, 0, 2281, 2240, 10, "20.00", "0.00"},
                                {6011010, 0, 2281, 4111, 10, "0.00", "5.50"},
                                {6011010, 0, 2281, 2111, 10, "0.00", "0.00"},
                                {6011010, 0, 2282, 3110, 10, "7.00", "0.00"},   // another code of allocations
                                {6011010, 0, 2281, 2230, 11, "9.00", "0.00"},   // a monthly row
                                {6011010, 0, 2281, 3110, 10, "8.00", "0.00"}}), // removed
                        {6});
    fixtures::FolderBuilder(folder.path())
        .addTable(u"Pkdb_26.dbf"_qs, common::PlanOfUseFieldList(),
                  rowsOf({{6011010, 0, 2281, 2120, 20, "3.00", "0.00"}, {6011010, 0, 2281, 2120, 21, "99.00", "0.00"}}),
                  dbf::kLanguageByte866);

    formYearlyPlanLines(folder.dm(), {2281, 6011010, 0});

    // 2100, 2110 and 2111 sum to nothing; 3000 and 4210 stay at 0; 4100
    // and 4200 never print.
    EXPECT_EQ(lineTexts(folder, kYearlyLines, {u"SUTVGR"_qs, u"SUTVSGR"_qs}),
              QStringList({u"17 10: 33.00/6.50"_qs, u"2000 10: 30.00/1.00"_qs, u"2100 10: 0.00/0.00"_qs,
                           u"2110 10: 0.00/0.00"_qs, u"2111 10: 0.00/0.00"_qs, u"2200 10: 30.00/1.00"_qs,
                           u"2210 10: 10.00/1.00"_qs, u"2240 10: 20.00/0.00"_qs, u"3000 10: 0.00/0.00"_qs,
                           u"4110 10: 0.00/5.50"_qs, u"4111 10: 0.00/5.50"_qs, u"4210 10: 0.00/0.00"_qs}));
}

TEST(YearlyPlanLines, AnotherCombinationOrNoRowsLeaveTheLinesEmpty)
{
    IndividualFolder folder;
    folder.addYearTable(kYearTable, rowsOf({{6011010, 0, 2281, 2210, 10, "10.00", "0.00"}}));
    fixtures::FolderBuilder(folder.path())
        .addTable(u"Pkdb_26.dbf"_qs, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte866);

    // The rows are of 6011010 and the request is for 6011020. Without a match even the lines that
    // otherwise print at zero are left out.
    formYearlyPlanLines(folder.dm(), {2281, 6011020, 0});

    EXPECT_TRUE(lineTexts(folder, kYearlyLines, kYearlyFields).isEmpty());
}

TEST(YearlyPlanLines, AMissingTemplateOrDictionaryThrows)
{
    for (const QString &missing : {u"Zzpvri1.Dbf"_qs, u"Zzpvri.Dbf"_qs, u"NDI/ZKekv.Dbf"_qs, u"NDI/KLstt.dbf"_qs}) {
        SCOPED_TRACE(missing.toStdString());
        // Each round removes a file, so it needs a folder of its own. The year table holds a row
        // of the requested combination, so the forming has real work to do when it meets the gap.
        IndividualFolder folder;
        folder.addYearTable(kYearTable, rowsOf({{6011010, 0, 2281, 2210, 10, "10.00", "0.00"}}));
        ASSERT_TRUE(QFile::remove(folder.file(missing)));

        EXPECT_THROW(formYearlyPlanLines(folder.dm(), {2281, 6011010, 0}), std::exception);
    }
}

TEST(PlanCombinations, AreTheDistinctCodesOfTheLiveRowsOfTheRowCodeAscending)
{
    IndividualFolder folder;
    // Six rows give three combinations: the two rows of 2281 and 6011010 differ in KEKV alone and
    // count once, 6011030 has SK 11, and 6011040 at position 5 is removed. The rows are stored out
    // of order, so the ascending result can't come from the table's own order.
    folder.addYearTable(kYearTable,
                        rowsOf({{6011020, 0, 2282, 2210, 10, "1.00", "0.00"},
                                {6011010, 0, 2282, 2210, 10, "1.00", "0.00"},
                                {6011010, 0, 2281, 2240, 10, "1.00", "0.00"},
                                {6011010, 0, 2281, 2210, 10, "1.00", "0.00"},
                                {6011030, 0, 2281, 2210, 11, "1.00", "0.00"},
                                {6011040, 0, 2281, 2210, 10, "1.00", "0.00"}}),
                        {5});

    // A combination is KEKVB, KPK and KFK, and the result is ordered by them in that sequence.
    EXPECT_EQ(planCombinations(folder.dm(), {kYearTable, 10, {}}),
              (std::vector<PlanCombination>{{2281, 6011010, 0}, {2282, 6011010, 0}, {2282, 6011020, 0}}));
    // An extra condition narrows the rows; its value is bound by name. With 2282 the first
    // combination drops out and the order of the others stays.
    EXPECT_EQ(planCombinations(folder.dm(), {kYearTable, 10, {u"(Kekvb = :paCode)"_qs, {{u"paCode"_qs, 2282}}}}),
              (std::vector<PlanCombination>{{2282, 6011010, 0}, {2282, 6011020, 0}}));
}

// A fixed code's line sums all its rows and names the codes of the first.
TEST(MonthlyPlanLines, GiveEachFixedCodeTheSumOfItsRowsOrZerosAndNoOtherCode)
{
    IndividualFolder folder;
    // The two rows of 2110 make 240.50 + 999.00 = 1239.50 for the year, 29.00 for January and
    // 29.50 for December. 2240 is not one of the fixed codes, so its 60.00 gets no line, and 2120
    // shows zero because its row belongs to fund 12.
    std::vector<fixtures::Row> rows = rowsOf({{6011010, 0, 2281, 2270, 11, "120.00", nullptr, "10.00", "10.00"},
                                              {6011010, 0, 2281, 2240, 11, "60.00", nullptr, "5.00", "5.00"},
                                              {6011010, 0, 2281, 2110, 11, "240.50", nullptr, "20.00", "20.50"},
                                              {6011010, 0, 2281, 2110, 11, "999.00", nullptr, "9.00", "9.00"},
                                              {6011010, 0, 2281, 2120, 12, "36.00", nullptr, "3.00", "3.00"}});
    // Set by position, so this relies on the field order of the plan-of-use layout. With different
    // offices the two rows must still end up in one line.
    rows[3][4] = u"0"_qs; // the second row of 2110 without an office
    folder.addYearTable(kYearTable, rows);

    formMonthlyPlanLines(folder.dm(), 11, {2281, 6011010, 0});

    EXPECT_EQ(lineTexts(folder, kMonthlyLines, kMonthlyFields),
              QStringList({u"2110 11: 6011010/1239.50/29.00/29.50"_qs, u"2120 11: 6011010/0.00/0.00/0.00"_qs,
                           u"2220 11: 6011010/0.00/0.00/0.00"_qs, u"2230 11: 6011010/0.00/0.00/0.00"_qs,
                           u"2270 11: 6011010/120.00/10.00/10.00"_qs, u"2281 11: 6011010/0.00/0.00/0.00"_qs,
                           u"2282 11: 6011010/0.00/0.00/0.00"_qs, u"2700 11: 6011010/0.00/0.00/0.00"_qs,
                           u"5000 11: 6011010/0.00/0.00/0.00"_qs}));

    // The line takes the office from the first of the summed rows, 26, and not from the second,
    // which has 0.
    EXPECT_EQ(lineTexts(folder, kMonthlyLines, {u"UTRVR"_qs}).front(), u"2110 11: 26"_qs);

    // Forming again in the same folder must replace the earlier lines: nine are expected below,
    // not eighteen.
    formMonthlyPlanLines(folder.dm(), 12, {2281, 6011010, 0});

    const QStringList special = lineTexts(folder, kMonthlyLines, {u"SUTVRR"_qs});
    // Guards the indexing that follows.
    ASSERT_EQ(special.size(), 9);
    EXPECT_EQ(special[1], u"2120 12: 36.00"_qs);
    EXPECT_EQ(special[0], u"2110 12: 0.00"_qs);
}

TEST(MonthlyPlanLines, NoRowsOfTheFundWriteNothing)
{
    IndividualFolder folder;
    folder.addYearTable(kYearTable, rowsOf({{6011010, 0, 2281, 2120, 12, "36.00", nullptr, "3.00", "3.00"}}));

    // The table's one row is of fund 12. Zero lines for the fixed codes are written when the fund
    // has at least one row, so here even those are absent.
    formMonthlyPlanLines(folder.dm(), 11, {2281, 6011010, 0});

    EXPECT_TRUE(lineTexts(folder, kMonthlyLines, kMonthlyFields).isEmpty());
}

} // namespace
