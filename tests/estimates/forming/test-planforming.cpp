/*
 * Checks the rows that acFormPlan writes to ZdbmTmp.Dbf from a year table: totals and subtotals
 * first, then the plan rows themselves. Each case sets the classifier, the kind and the fund,
 * fills the year table of that kind and compares the whole formed table in order. The kind picks
 * the year table, kind and fund together pick the row code, and the classifier decides how codes
 * are cut into group keys. A second test makes the forming fail after a successful run and checks
 * that no rows of that run remain.
 */
#include "estimates/planfixture.h"

#include "estimates/forming/planforming.h"

#include "common/tdm.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

const QString kPlanRows = QStringLiteral("ZdbmTmp.Dbf");

// A formed row as "KPKR/KFKR/KEKVR UTRVR: SUTVRR".
QStringList formedRows(const EstimateFolder &folder)
{
    // The rows keep their table order, which the tests rely on: wider groups come before narrower
    // ones. UTRVR tells the two sorts apart, being -2 on totals and subtotals and the office
    // number, here 26, on plan rows.
    QStringList rows;
    for (const auto &record : folder.liveRecords(kPlanRows))
        rows << QStringLiteral("%1/%2/%3 %4: %5")
                    .arg(record.at(u"KPKR"_qs), record.at(u"KFKR"_qs), record.at(u"KEKVR"_qs), record.at(u"UTRVR"_qs),
                         record.at(u"SUTVRR"_qs));
    return rows;
}

// One case traced: under "ДБ", 3501010 with 1200.00 and 3502010 with 600.00 share the key 3500000,
// which gets 1800.00. Next come 3501000 and 3502000, then the full codes, then the codes with
// 2210, and last the rows with office 26. The 999.00 of row code 12 and the 5000.00 of the row
// with KVK 0 enter no sum.
TEST(PlanForming, WritesSubtotalsTotalsAndRowsOfTheRowCodeOnly)
{
    struct Case {
        const char *name;
        const char *classifier;
        // From 1 to 3. It is passed to acFormPlan and also picks the year table that receives the
        // rows.
        int kind;
        // The row code depends on the kind as well: in these cases "ZF" takes 11 for kind 1 and 24
        // for kind 3, while "SF" takes 12 for kind 1 and 23 for kind 2.
        const char *fund;
        std::vector<PlanRow> rows;
        QStringList expected;
    };
    // Codes are numbers without a leading zero, so the keys must not depend on a fixed count of
    // leading digits: 611010 belongs to 610000 and 6110100 to 6110000. Under "ТКВМБ" the
    // functional code is cut instead, 10116 to 10000 and 70101 to 70000, below a grand total with
    // all codes 0. The last two cases write nothing and still count as success.
    const Case cases[] = {
        {"state budget: two programmes of a department differing in the fourth digit",
         "ДБ",
         1,
         "ZF",
         {{350, 350021, 26, 1, 3501010, 0, 2210, 11, "1200.00"},
          {350, 350022, 26, 2, 3502010, 0, 2210, 11, "600.00"},
          {350, 350021, 26, 1, 3501010, 0, 2210, 12, "999.00"},
          {0, 350021, 26, 1, 3501010, 0, 2240, 11, "5000.00"}},
         {"3500000/0/0 -2: 1800.00", "3501000/0/0 -2: 1200.00", "3502000/0/0 -2: 600.00", "3501010/0/0 -2: 1200.00",
          "3502010/0/0 -2: 600.00", "3501010/0/2210 -2: 1200.00", "3502010/0/2210 -2: 600.00",
          "3501010/0/2210 26: 1200.00", "3502010/0/2210 26: 600.00"}},
        {"state budget: a unit key repeating a later department key is written once",
         "ДБ",
         1,
         "SF",
         {{350, 350021, 26, 1, 3501010, 0, 2210, 12, "100.00"}, {360, 350022, 26, 2, 3600010, 0, 2210, 12, "200.00"}},
         {"3500000/0/0 -2: 100.00", "3600000/0/0 -2: 200.00", "3501000/0/0 -2: 100.00", "3501010/0/0 -2: 100.00",
          "3600010/0/0 -2: 200.00", "3501010/0/2210 -2: 100.00", "3600010/0/2210 -2: 200.00",
          "3501010/0/2210 26: 100.00", "3600010/0/2210 26: 200.00"}},
        {"programme classification: departments 01 and 10 apart, a code ending in \"0000\" takes three",
         "ПКВМБ",
         2,
         "SF",
         {{1, 350021, 26, 1, 110150, 0, 2210, 23, "100.00"},
          {2, 350022, 26, 2, 1010160, 0, 2210, 23, "200.00"},
          {2, 350022, 26, 2, 1010160, 0, 2210, 22, "700.00"}},
         {"110000/0/0 -2: 100.00", "1010000/0/0 -2: 200.00", "110000/0/0 -2: 100.00", "110150/0/0 -2: 100.00",
          "1010160/0/0 -2: 200.00", "110150/0/2210 -2: 100.00", "1010160/0/2210 -2: 200.00", "110150/0/2210 26: 100.00",
          "1010160/0/2210 26: 200.00"}},
        {"state budget: departments 06 and 61 apart",
         "ДБ",
         1,
         "ZF",
         {{61, 350021, 26, 1, 611010, 0, 2210, 11, "10.00"}, {611, 350022, 26, 2, 6110100, 0, 2210, 11, "20.00"}},
         {"610000/0/0 -2: 10.00", "6110000/0/0 -2: 20.00", "611000/0/0 -2: 10.00", "611010/0/0 -2: 10.00",
          "6110100/0/0 -2: 20.00", "611010/0/2210 -2: 10.00", "6110100/0/2210 -2: 20.00", "611010/0/2210 26: 10.00",
          "6110100/0/2210 26: 20.00"}},
        {"typical classification: departments 01 and 10 apart",
         "ТКВМБ",
         3,
         "ZF",
         {{1, 350021, 26, 1, 101010, 10116, 2210, 24, "10.00"}, {10, 350022, 26, 2, 1010160, 10116, 2210, 24, "20.00"}},
         {"0/0/0 -2: 30.00", "101010/10000/0 -2: 10.00", "1010160/10000/0 -2: 20.00", "101010/10116/0 -2: 10.00",
          "1010160/10116/0 -2: 20.00", "101010/10116/2210 -2: 10.00", "1010160/10116/2210 -2: 20.00",
          "101010/10116/2210 26: 10.00", "1010160/10116/2210 26: 20.00"}},
        {"typical classification: the grand total first, a subtotal per functional group",
         "ТКВМБ",
         3,
         "ZF",
         {{1, 350021, 26, 1, 0, 10116, 2210, 24, "100.00"}, {1, 350022, 26, 2, 0, 70101, 2210, 24, "200.00"}},
         {"0/0/0 -2: 300.00", "0/10000/0 -2: 100.00", "0/70000/0 -2: 200.00", "0/10116/0 -2: 100.00",
          "0/70101/0 -2: 200.00", "0/10116/2210 -2: 100.00", "0/70101/2210 -2: 200.00", "0/10116/2210 26: 100.00",
          "0/70101/2210 26: 200.00"}},
        {"no plan row of the code", "ДБ", 1, "ZF", {{350, 350021, 26, 1, 3501010, 0, 2210, 12, "5.00"}}, {}},
        {"another classifier writes no key", "МБ", 1, "ZF", {{350, 350021, 26, 1, 3501010, 0, 2210, 11, "5.00"}}, {}},
    };
    // Indexed by kind - 1, so the order must follow the kinds.
    const char *const tables[] = {"Zvdb_26.dbf", "Zkdb_26.dbf", "Zpdb_26.dbf"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addPlanFiles(folder);
        std::vector<fixtures::Row> rows;
        for (const PlanRow &row : c.rows)
            rows.push_back(planRow(row));
        // All three tables exist, but only the one of the case's kind has rows. Reading the wrong
        // table would thus give an empty result and fail the comparison, not stop on a missing
        // file.
        for (int kind = 1; kind <= 3; ++kind)
            folder.addYearTable(QString::fromLatin1(tables[kind - 1]),
                                kind == c.kind ? rows : std::vector<fixtures::Row>{});
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        RecordingMessages messages;
        RecordingGauge gauge;

        EXPECT_TRUE(acFormPlan(folder.dm(), gauge, c.kind, QString::fromLatin1(c.fund)));

        EXPECT_EQ(formedRows(folder), c.expected);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        // The gauge is shown once and hidden again by the forming itself, also when no rows are
        // written.
        EXPECT_EQ(gauge.calls,
                  QStringList(
                      {u8("ShowGauge: Формування даних для звіту про розподіл показників звед. поміс. плану ..."),
                       u"HideGauge"_qs}));
    }
}

// Only the table of kind 1 is created, so the first call succeeds and the second, with kind 2,
// cannot load its data. The recorders cover both calls, so the single message expected also shows
// that the first call reported nothing.
TEST(PlanForming, AFailureEmptiesTheTableAndSaysSo)
{
    EstimateFolder folder;
    addPlanFiles(folder);
    folder.dm().settings.BudgetVidB = u8("ДБ");
    folder.addYearTable(u"Zvdb_26.dbf"_qs, {planRow({350, 350021, 26, 1, 3501010, 0, 2210, 11, "10.00"})});
    RecordingMessages messages;
    RecordingGauge gauge;
    ASSERT_TRUE(acFormPlan(folder.dm(), gauge, 1, u"ZF"_qs));
    // Makes sure there is something to clear. Otherwise the empty list expected below would prove
    // nothing.
    ASSERT_FALSE(formedRows(folder).isEmpty());

    // The year table of kind 2 is missing.
    EXPECT_FALSE(acFormPlan(folder.dm(), gauge, 2, u"ZF"_qs));

    // These rows were written by the first call. They must be gone although the second call never
    // got as far as forming its own.
    EXPECT_EQ(formedRows(folder), QStringList());
    EXPECT_EQ(messages.shown,
              QStringList({u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!")}));
    EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
}

} // namespace
