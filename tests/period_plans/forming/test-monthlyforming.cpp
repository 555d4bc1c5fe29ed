/*
 * Checks the monthly report of the plan of use for one fund and one code, under two budget
 * classifiers. A test puts templates and a year table into a folder, sets the budget, runs the
 * forming and compares the report's rows as texts in their stored order. It also checks that the
 * progress gauge is shown and hidden, and that a missing template raises an error without touching
 * the year table.
 */
#include "period_plans/forming/yearlyrows.h"
#include "period_plans/planfixture.h"

#include "period_plans/forming/monthlyforming.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/dbf/languagebyte.h"
#include "support/printers.h"
#include "support/recordinggauge.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

using testsupport::RecordingGauge;

namespace {

const QString kMonthlyReport = u"ZpvdmTmp.Dbf"_qs;

// A monthly row's codes, its year and January.
struct MonthRow {
    int kpol;
    qint64 kpk;
    qint64 kfk;
    int kekvb;
    int sk;
    const char *year;
};

// The one sum goes to both SUTVR and SUTV1, which is why each expected row shows the same amount
// twice. KEKV is fixed at 2210, so rows differ in unit, programme, code and fund alone.
fixtures::Row monthRow(const MonthRow &row)
{
    return planRow({{u"BUDGET"_qs, u"0200000000"_qs},
                    {u"SRK"_qs, u"2"_qs},
                    {u"KVK"_qs, u"230"_qs},
                    {u"KPOL"_qs, QString::number(row.kpol)},
                    {u"UTRV"_qs, u"26"_qs},
                    {u"VTRV"_qs, u"1"_qs},
                    {u"KPK"_qs, QString::number(row.kpk)},
                    {u"KFK"_qs, QString::number(row.kfk)},
                    {u"KEKVB"_qs, QString::number(row.kekvb)},
                    {u"KEKV"_qs, u"2210"_qs},
                    {u"SK"_qs, QString::number(row.sk)},
                    {u"SUTVR"_qs, QString::fromLatin1(row.year)},
                    {u"SUTV1"_qs, QString::fromLatin1(row.year)}});
}

// Both tables are made without rows. The forming needs each of them, as the last test shows by
// removing them in turn.
void addMonthlyTemplates(PlanFolder &folder)
{
    fixtures::FolderBuilder builder(folder.path());
    builder.addTable(u"Zzpvdbm.Dbf"_qs, fixtures::PlanOfUseMonthlyReportFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"NDI/ZKpk.Dbf"_qs, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
}

// A formed row as "KPKR/KFKR/KEKVR UTRVR: SUTVRR SUTV1R".
QStringList formedMonthlyRows(const PlanFolder &folder)
{
    // In the expected rows UTRVR is -2 on the totals and the real office, 26, on the detail rows
    // that close the list.
    QStringList rows;
    for (const Record &record : folder.liveRecords(kMonthlyReport))
        rows << QStringLiteral("%1/%2/%3 %4: %5 %6")
                    .arg(record.at(u"KPKR"_qs), record.at(u"KFKR"_qs), record.at(u"KEKVR"_qs), record.at(u"UTRVR"_qs),
                         record.at(u"SUTVRR"_qs), record.at(u"SUTV1R"_qs));
    return rows;
}

// The rows of one fund and code; the keys of the fund's other codes total
// nothing of this one.
TEST(MonthlyForming, WritesTotalsByLevelThenTheRowsOfTheFundAndCode)
{
    struct Case {
        const char *kind;
        const char *classifier;
        std::vector<MonthRow> rows;
        QStringList expected;
    };
    // In the first case just the 1200.00 has both SK 11 and code 2281, so neither the 9.00 nor the
    // 5.00 leaves a row, not even an empty 2310000 heading. In the second, 1.00 and 2.00 make 3.00
    // at the top, 10116 falls under 10000 and 70101 under 70000. The rows of one level come
    // together before the next level starts.
    const Case cases[] = {
        {"ДБ",
         "ДБ",
         {{230021, 2300010, 0, 2281, 11, "1200.00"},
          {230022, 2310020, 0, 2282, 11, "9.00"},
          {230022, 2300020, 0, 2281, 12, "5.00"}},
         {u"2300000/0/0 -2: 1200.00 1200.00"_qs, u"2300000/0/0 -2: 1200.00 1200.00"_qs,
          u"2300010/0/0 -2: 1200.00 1200.00"_qs, u"2300010/0/2210 -2: 1200.00 1200.00"_qs,
          u"2300010/0/2210 26: 1200.00 1200.00"_qs}},
        {"МБ",
         "ТКВМБ",
         {{610021, 0, 10116, 2281, 11, "1.00"}, {610022, 0, 70101, 2281, 11, "2.00"}},
         {u"0/0/0 -2: 3.00 3.00"_qs, u"0/10000/0 -2: 1.00 1.00"_qs, u"0/70000/0 -2: 2.00 2.00"_qs,
          u"0/10116/0 -2: 1.00 1.00"_qs, u"0/70101/0 -2: 2.00 2.00"_qs, u"0/10116/2210 -2: 1.00 1.00"_qs,
          u"0/70101/2210 -2: 2.00 2.00"_qs, u"0/10116/2210 26: 1.00 1.00"_qs, u"0/70101/2210 26: 2.00 2.00"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier);
        // A new folder for each classifier, so no report or setting carries over from the case
        // before.
        PlanFolder folder;
        addMonthlyTemplates(folder);
        std::vector<fixtures::Row> rows;
        for (const MonthRow &row : c.rows)
            rows.push_back(monthRow(row));
        folder.addYearTable(kYearTable, rows);
        setBudget(folder.dm(), c.kind, c.classifier);
        RecordingGauge gauge;

        // The last two arguments choose the fund by SK and the code by KEKVB; they match the rows
        // traced above.
        acFormPlanVm(folder.dm(), gauge, 11, 2281);

        EXPECT_EQ(formedMonthlyRows(folder), c.expected);
        // Compares the full list of calls, so a gauge shown twice or left open would fail here.
        EXPECT_EQ(gauge.calls,
                  QStringList({u"ShowGauge: Формування даних про розподіл показників зведених помісячних планів "
                               "використання бюджетних коштів ..."_qs,
                               u"HideGauge"_qs}));
    }
}

TEST(MonthlyForming, AMissingTemplateFailsAndLeavesTheYearTable)
{
    for (const QString &missing : {u"Zzpvdbm.Dbf"_qs, u"NDI/ZKpk.Dbf"_qs}) {
        SCOPED_TRACE(missing.toStdString());
        PlanFolder folder;
        addMonthlyTemplates(folder);
        // This row matches the fund and code asked for, so the forming has something to write when
        // it finds the file missing.
        folder.addYearTable(kYearTable, {monthRow({230021, 2300010, 0, 2281, 11, "1.00"})});
        ASSERT_TRUE(QFile::remove(folder.file(missing)));
        // Taken after the file is removed and before the forming, so a difference can come from
        // the failed run alone.
        const std::vector<Record> before = folder.liveRecords(kYearTable);
        setBudget(folder.dm(), "ДБ", "ДБ");
        RecordingGauge gauge;

        EXPECT_THROW(acFormPlanVm(folder.dm(), gauge, 11, 2281), qz::Error);

        EXPECT_EQ(folder.liveRecords(kYearTable), before);
        // The gauge must be hidden on the way out of an exception too; otherwise it would stay on
        // screen after the error.
        EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
    }
}

} // namespace
