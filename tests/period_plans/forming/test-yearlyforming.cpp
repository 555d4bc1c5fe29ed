/*
 * Checks the forming of the consolidated yearly plan against small typed year tables in a
 * temporary plan folder. Each forming case writes its rows, sets the budget, runs acFormPlanVr for
 * code 2281 and compares the formed work table row by row, together with the gauge messages. A
 * separate test asks planCodes which codes a year table offers. Another takes away one template at
 * a time and expects the forming to throw while the year table keeps its records. Templates, year
 * table and budget settings are all in place before the forming starts.
 */
#include "period_plans/forming/yearlyrows.h"
#include "period_plans/planfixture.h"

#include "period_plans/forming/plancodes.h"
#include "period_plans/forming/yearlyforming.h"

#include "common/tdm.h"
#include "platform/core/error.h"
#include "support/recordinggauge.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

using testsupport::RecordingGauge;

namespace {

const QString kReport = QStringLiteral("ZpvdrTmp.Dbf");

// A formed row as "KPKR/KFKR/KEKVR UTRVR: SUTVGR+SUTVSGR".
QStringList formedRows(const PlanFolder &folder)
{
    // The list keeps the record order of the table, so comparing it checks the order of the levels
    // as well as the sums. All six texts go through one arg call, which leaves a percent sign
    // inside a value alone. at() throws when the table has no such field.
    QStringList rows;
    for (const Record &record : folder.liveRecords(kReport))
        rows << QStringLiteral("%1/%2/%3 %4: %5+%6")
                    .arg(record.at(u"KPKR"_qs), record.at(u"KFKR"_qs), record.at(u"KEKVR"_qs), record.at(u"UTRVR"_qs),
                         record.at(u"SUTVGR"_qs), record.at(u"SUTVSGR"_qs));
    return rows;
}

// kind and classifier end in BudgetKind and BudgetVidB through setBudget. The expected texts are
// in the format of formedRows, and an empty list means that no row may be formed.
struct FormingCase {
    const char *name;
    const char *kind;
    const char *classifier;
    std::vector<YearlyRow> rows;
    QStringList expected;
};

class YearlyForming : public ::testing::TestWithParam<FormingCase> { };

TEST_P(YearlyForming, WritesTotalsByLevelThenTheRowsOfTheCode)
{
    const FormingCase &c = GetParam();
    PlanFolder folder;
    addYearlyTemplates(folder);
    std::vector<fixtures::Row> rows;
    for (const YearlyRow &row : c.rows)
        rows.push_back(yearlyRow(row));
    folder.addYearTable(kYearTable, rows);
    // Replaces the classifier planModule gave the folder. It has to come before the forming,
    // because the first total depends on it: a state budget opens with a department key, a local
    // one with a grand total under code 0.
    setBudget(folder.dm(), c.kind, c.classifier);
    RecordingGauge gauge;

    acFormPlanVr(folder.dm(), gauge, 2281);

    // Only rows with KEKVB 2281, SK 10 and a KVK other than 0 count. In the first case three of
    // the five rows drop out for 2282, 11 and 0, which leaves 100.00 + 50.50 = 150.50 and 10.00 +
    // 0.00 = 10.00.
    EXPECT_EQ(formedRows(folder), c.expected);
    // One show and one hide per run, also when no row matches, since the case that forms nothing
    // passes through this check too.
    EXPECT_EQ(gauge.calls,
              QStringList({u"ShowGauge: КЕКВ: 2281. Формування даних про розподіл показників зведених планів "
                           "використання бюджетних коштів ..."_qs,
                           u"HideGauge"_qs}));
}

// The two rows differ in unit, office, programme and KEKV, so each level from the programme down
// gets two lines.
const YearlyRow kDepartment230[] = {
    {230, 230021, 26, 2300010, 0, 2281, 2210, 10, "100.00", "10.00"},
    {230, 230022, 27, 2300020, 0, 2281, 2240, 10, "50.50", "0.00"},
};

// UTRVR -2 marks a total, while the rows themselves keep their UTRV, even 0. A functional group is
// the KFK cut to ten thousands: 70101 and 70201 meet under 70000 with 2.00 + 4.00 = 6.00. The
// tests are named by index, because gtest takes no blanks in a parameter name.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearlyForming,
    ::testing::Values(
        // The keys 2300000 (upper) and 2300000 (lower): the department by
        // "230%" from the first, the subtotal "2300%" from the second.
        FormingCase{"a state budget of one department",
                    "ДБ",
                    "ДБ",
                    {kDepartment230[0],
                     kDepartment230[1],
                     {230, 230021, 26, 2300010, 0, 2282, 2210, 10, "7.00", "0.00"},
                     {230, 230021, 26, 2300010, 0, 2281, 2210, 11, "9.00", "0.00"},
                     {0, 230021, 26, 2300010, 0, 2281, 2230, 10, "5.00", "0.00"}},
                    {"2300000/0/0 -2: 150.50+10.00", "2300000/0/0 -2: 150.50+10.00", "2300010/0/0 -2: 100.00+10.00",
                     "2300020/0/0 -2: 50.50+0.00", "2300010/0/2210 -2: 100.00+10.00", "2300020/0/2240 -2: 50.50+0.00",
                     "2300010/0/2210 26: 100.00+10.00", "2300020/0/2240 27: 50.50+0.00"}},
        // Only the first key totals its department; every lower key once.
        FormingCase{
            "a state budget of two departments",
            "ДБ",
            "ДБ",
            {kDepartment230[0], kDepartment230[1], {240, 240011, 28, 2400010, 0, 2281, 2210, 10, "7.00", "1.00"}},
            {"2300000/0/0 -2: 150.50+10.00", "2300000/0/0 -2: 150.50+10.00", "2400000/0/0 -2: 7.00+1.00",
             "2300010/0/0 -2: 100.00+10.00", "2300020/0/0 -2: 50.50+0.00", "2400010/0/0 -2: 7.00+1.00",
             "2300010/0/2210 -2: 100.00+10.00", "2300020/0/2240 -2: 50.50+0.00", "2400010/0/2210 -2: 7.00+1.00",
             "2300010/0/2210 26: 100.00+10.00", "2300020/0/2240 27: 50.50+0.00", "2400010/0/2210 28: 7.00+1.00"}},
        // The keys 610000 (upper), then 610000 and 611000 (lower): the grand
        // total and a subtotal of each lower key.
        FormingCase{"a local budget by programme codes",
                    "МБ",
                    "ПКВМБ",
                    {{61, 610021, 26, 610160, 0, 2281, 2210, 10, "20.00", "0.00"},
                     {61, 610022, 0, 611010, 0, 2281, 2210, 10, "30.00", "3.00"}},
                    {"0/0/0 -2: 50.00+3.00", "610000/0/0 -2: 20.00+0.00", "611000/0/0 -2: 30.00+3.00",
                     "610160/0/0 -2: 20.00+0.00", "611010/0/0 -2: 30.00+3.00", "610160/0/2210 -2: 20.00+0.00",
                     "611010/0/2210 -2: 30.00+3.00", "610160/0/2210 26: 20.00+0.00", "611010/0/2210 0: 30.00+3.00"}},
        FormingCase{"a local budget by typical programmes: one subtotal per functional group",
                    "МБ",
                    "ТКВМБ",
                    {{61, 610021, 26, 0, 10116, 2281, 2210, 10, "1.00", "0.00"},
                     {61, 610022, 26, 0, 70101, 2281, 2210, 10, "2.00", "0.00"},
                     {62, 610022, 27, 0, 70201, 2281, 2240, 10, "4.00", "0.00"}},
                    {"0/0/0 -2: 7.00+0.00", "0/10000/0 -2: 1.00+0.00", "0/70000/0 -2: 6.00+0.00",
                     "0/10116/0 -2: 1.00+0.00", "0/70101/0 -2: 2.00+0.00", "0/70201/0 -2: 4.00+0.00",
                     "0/10116/2210 -2: 1.00+0.00", "0/70101/2210 -2: 2.00+0.00", "0/70201/2240 -2: 4.00+0.00",
                     "0/10116/2210 26: 1.00+0.00", "0/70101/2210 26: 2.00+0.00", "0/70201/2240 27: 4.00+0.00"}},
        FormingCase{"no yearly row of the code: nothing formed",
                    "ДБ",
                    "ДБ",
                    {{230, 230021, 26, 2300010, 0, 2281, 2210, 11, "100.00", "0.00"}},
                    {}}),
    [](const ::testing::TestParamInfo<FormingCase> &info) { return std::to_string(info.index); });

TEST(PlanCodes, TakesTheCodesOfTheLiveRowsOfTheRowCodeAscending)
{
    PlanFolder folder;
    folder.addYearTable(kYearTable,
                        {yearlyRow({230, 1, 26, 2300010, 0, 2282, 2210, 10, "1.00", "0.00"}),
                         yearlyRow({230, 1, 26, 2300010, 0, 2281, 2210, 10, "1.00", "0.00"}),
                         yearlyRow({230, 1, 26, 2300010, 0, 2281, 2240, 10, "1.00", "0.00"}),
                         yearlyRow({230, 1, 26, 2300010, 0, 2210, 2210, 11, "1.00", "0.00"}),
                         yearlyRow({0, 1, 26, 2300010, 0, 2120, 2120, 10, "1.00", "0.00"})});

    // 2282 is stored first and 2281 twice, yet the answer is sorted and without repeats. It is
    // read from KEKVB, not KEKV, so 2240 does not show up, and the row with KVK 0 adds no 2120.
    EXPECT_EQ(planCodes(folder.dm(), 10), (std::vector<int>{2281, 2282}));
    EXPECT_EQ(planCodes(folder.dm(), 11), (std::vector<int>{2210}));
}

TEST(YearlyForming, AMissingTemplateFailsAndLeavesTheYearTable)
{
    // Every round builds its own folder, so a template removed in one round is back in the next.
    for (const QString &missing : {u"Zzpvdb.Dbf"_qs, u"Zzpvdbr.Dbf"_qs, u"NDI/ZKpk.Dbf"_qs}) {
        SCOPED_TRACE(missing.toStdString());
        PlanFolder folder;
        addYearlyTemplates(folder);
        folder.addYearTable(kYearTable, {yearlyRow(kDepartment230[0])});
        ASSERT_TRUE(QFile::remove(folder.file(missing)));
        const std::vector<Record> before = folder.liveRecords(kYearTable);
        setBudget(folder.dm(), "ДБ", "ДБ");
        RecordingGauge gauge;

        EXPECT_THROW(acFormPlanVr(folder.dm(), gauge, 2281), qz::Error);

        EXPECT_EQ(folder.liveRecords(kYearTable), before);
        // The hide call must come last even when the forming throws; the calls before it are not
        // compared.
        EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
    }
}

} // namespace
