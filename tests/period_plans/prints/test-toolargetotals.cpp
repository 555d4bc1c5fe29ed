// A consolidated plan print whose total is larger than its report field
// holds names that amount instead of a file that cannot be loaded.

#include "period_plans/planfixture.h"
#include "period_plans/prints/printfolder.h"

#include "period_plans/prints/consolidatedplanprints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace period_plans;
using namespace plantests;

namespace {

struct TooLargeCase {
    const char *name;
    int item; // of the register's print menu
    int sk;
    const char *column; // of the year table, filled in each row
    const char *shown;
};

class TooLargeTotals : public PlanPrintTest, public ::testing::WithParamInterface<TooLargeCase> { };

// 101 rows of nearly the largest amount a row holds make a total past the 17
// places of the report's field (a whole amount, so that the sum is exact).
TEST_P(TooLargeTotals, NameTheAmountTheReportCannotHold)
{
    const TooLargeCase &c = GetParam();
    std::vector<fixtures::Row> rows;
    for (int n = 0; n < 101; ++n)
        rows.push_back(planRow({{u"BUDGET"_qs, u"0200000000"_qs},
                                {u"SRK"_qs, u"2"_qs},
                                {u"KVK"_qs, u"230"_qs},
                                {u"KPOL"_qs, u"230021"_qs},
                                {u"UTRV"_qs, u"26"_qs},
                                {u"VTRV"_qs, u"1"_qs},
                                {u"KPK"_qs, u"2300010"_qs},
                                {u"KFK"_qs, u"0"_qs},
                                {u"KEKVB"_qs, u"2281"_qs},
                                {u"KEKV"_qs, u"2210"_qs},
                                {u"SK"_qs, QString::number(c.sk)},
                                {QString::fromLatin1(c.column), u"999999999999.00"_qs}}));
    folder.addYearTable(kYearTable, rows);

    runConsolidatedPlanPrint(folder.dm(), gauge, c.item);

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.shown)});
    EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TooLargeTotals,
    ::testing::Values(TooLargeCase{"the yearly general fund", 1, 10, "SUTVG",
                                   "message: Сума 100999999999899.00 (поле SUTVGR, КЕКВ 2281) більша за найбільшу, "
                                   "яку вміщує звіт: 99999999999999.99"},
                      TooLargeCase{"the yearly special fund", 1, 10, "SUTVSG",
                                   "message: Сума 100999999999899.00 (поле SUTVSGR, КЕКВ 2281) більша за найбільшу, "
                                   "яку вміщує звіт: 99999999999999.99"},
                      TooLargeCase{"the monthly general fund", 2, 11, "SUTVR",
                                   "message: Сума 100999999999899.00 (поле SUTVRR, КЕКВ 2281) більша за найбільшу, "
                                   "яку вміщує звіт: 99999999999999.99"}),
    [](const ::testing::TestParamInfo<TooLargeCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
