/*
 * Checks the two registers of plan changes, the consolidated one of acFormPlanZmZf and the
 * individual one of acFormPlanZmZfI, which share the work table ZminmTmp. Each test writes change
 * rows, forms with a scripted pick and compares the whole table, totals included. The consolidated
 * register adds a total for each programme and code, which the individual one does not have. The
 * last test follows what remains in the table, the pick flag and the messages when a run ends
 * early.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "estimate_change_registers/forming/planchangeregister.h"

#include "common/tdm.h"
#include "platform/sql/query.h"

#include <QFile>

using namespace estimate_change_registers;

namespace changetests {
namespace {

using PlanChangeRegisterTest = RegisterFormingTest;

// One text for the whole register, so a failed comparison shows its rows one under another.
std::string lines(const QStringList &rows)
{
    return rows.join(u'\n').toStdString();
}

TEST_F(PlanChangeRegisterTest, TheConsolidatedRegisterTotalsTheKeysOfEachClassification)
{
    const QString removed = QStringLiteral("0");
    struct Case {
        const char *name;
        const char *classification;
        bool mainUnit;
        std::vector<fixtures::Row> rows;
        int sk; // of the line picked
        QStringList expected;
    };
    // One certificate number in two funds makes two lines in the list, so the pick needs the fund
    // code to tell them apart.
    const std::vector<fixtures::Row> bothFunds = {planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "100.00"),
                                                  planRow(u"П-1"_qs, 3501010, 0, 2210, 12, "40.00")};
    // Rounding gives the keys 110000 and 120000. With the ministry's widths each programme stays
    // alone, 4.00 and 2.00. With the main unit's, the wider of the two totals takes in both, 4.00
    // + 2.00 = 6.00, and is written under each key.
    const std::vector<fixtures::Row> localCodes = {planRow(u"П-1"_qs, 110160, 0, 2210, 11, "4.00"),
                                                   planRow(u"П-1"_qs, 120160, 0, 2210, 11, "2.00")};
    // The strings read programme, functional code, economic code, fund and two sums. A line with
    // an economic code comes twice, once as the row and once as the total of programme and code,
    // equal here because no code has a second row that counts. In the third case 3500000 also
    // comes twice: 5.00 for the programmes beginning with 3500, which is 3500150 alone, and 10.00
    // + 20.00 + 5.00 = 35.00 for the whole department.
    const Case cases[] = {
        {"both funds, the general fund picked",
         "ДБ",
         false,
         bothFunds,
         11,
         {u"3500000 0 0 11 100.00 100.00"_qs, u"3501000 0 0 11 100.00 100.00"_qs, u"3501010 0 0 11 100.00 100.00"_qs,
          u"3501010 0 2210 11 100.00 100.00"_qs, u"3501010 0 2210 11 100.00 100.00"_qs}},
        {"both funds, the special fund picked",
         "ДБ",
         false,
         bothFunds,
         12,
         {u"3500000 0 0 12 40.00 40.00"_qs, u"3501000 0 0 12 40.00 40.00"_qs, u"3501010 0 0 12 40.00 40.00"_qs,
          u"3501010 0 2210 12 40.00 40.00"_qs, u"3501010 0 2210 12 40.00 40.00"_qs}},
        {"two programmes of a department and one whose fourth digit is 0, a removed row",
         "ДБ",
         false,
         {planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "10.00"), planRow(u"П-1"_qs, 3502020, 0, 2210, 11, "20.00"),
          planRow(u"П-1"_qs, 3500150, 0, 2210, 11, "5.00"),
          planRow(u"П-1"_qs, 3501010, 0, 2240, 11, "999.00", {{u"KVK"_qs, removed}})},
         11,
         {u"3500000 0 0 11 5.00 5.00"_qs, u"3500000 0 0 11 35.00 35.00"_qs, u"3500150 0 0 11 5.00 5.00"_qs,
          u"3500150 0 2210 11 5.00 5.00"_qs, u"3500150 0 2210 11 5.00 5.00"_qs, u"3501000 0 0 11 10.00 10.00"_qs,
          u"3501010 0 0 11 10.00 10.00"_qs, u"3501010 0 2210 11 10.00 10.00"_qs, u"3501010 0 2210 11 10.00 10.00"_qs,
          u"3502000 0 0 11 20.00 20.00"_qs, u"3502020 0 0 11 20.00 20.00"_qs, u"3502020 0 2210 11 20.00 20.00"_qs,
          u"3502020 0 2210 11 20.00 20.00"_qs}},
        {"functional sections: the grand total and a section",
         "ТКВМБ",
         false,
         {planRow(u"П-1"_qs, 0, 10116, 2210, 11, "3.00"), planRow(u"П-1"_qs, 0, 10180, 2210, 11, "5.00")},
         11,
         {u"0 0 0 11 8.00 8.00"_qs, u"0 10000 0 11 8.00 8.00"_qs, u"0 10116 0 11 3.00 3.00"_qs,
          u"0 10116 2210 11 3.00 3.00"_qs, u"0 10116 2210 11 3.00 3.00"_qs, u"0 10180 0 11 5.00 5.00"_qs,
          u"0 10180 2210 11 5.00 5.00"_qs, u"0 10180 2210 11 5.00 5.00"_qs}},
        {"local programmes stored with six digits, the ministry's widths",
         "ПКВМБ",
         false,
         localCodes,
         11,
         {u"110000 0 0 11 4.00 4.00"_qs, u"110000 0 0 11 4.00 4.00"_qs, u"110160 0 0 11 4.00 4.00"_qs,
          u"110160 0 2210 11 4.00 4.00"_qs, u"110160 0 2210 11 4.00 4.00"_qs, u"120000 0 0 11 2.00 2.00"_qs,
          u"120000 0 0 11 2.00 2.00"_qs, u"120160 0 0 11 2.00 2.00"_qs, u"120160 0 2210 11 2.00 2.00"_qs,
          u"120160 0 2210 11 2.00 2.00"_qs}},
        {"local programmes stored with six digits, the main unit's widths",
         "ПКВМБ",
         true,
         localCodes,
         11,
         {u"110000 0 0 11 4.00 4.00"_qs, u"110000 0 0 11 6.00 6.00"_qs, u"110160 0 0 11 4.00 4.00"_qs,
          u"110160 0 2210 11 4.00 4.00"_qs, u"110160 0 2210 11 4.00 4.00"_qs, u"120000 0 0 11 2.00 2.00"_qs,
          u"120000 0 0 11 6.00 6.00"_qs, u"120160 0 0 11 2.00 2.00"_qs, u"120160 0 2210 11 2.00 2.00"_qs,
          u"120160 0 2210 11 2.00 2.00"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The main unit's case has to stay last, since nothing here returns to the ministry's
        // register.
        if (c.mainUnit)
            useMainUnitRegister();
        // Each register reads a table of its own, so the rows must go into the one that belongs to
        // the register in use.
        setChanges(c.mainUnit ? u"Zmglv_26.dbf"_qs : kAssignmentChanges, c.rows);
        dm().settings.BudgetVidB = QString::fromUtf8(c.classification);
        ASSERT_TRUE(acFormPlanZmZf(*reg, pick(u"П-1"_qs, c.sk)));
        EXPECT_EQ(lines(planRegisterRows(dm())), lines(c.expected));
        EXPECT_EQ(dm().PickConfirmed, 1);
        if (c.rows == bothFunds)
            EXPECT_EQ(offered.join(u',').toStdString(), "П-1,П-1") << "a line of each fund";
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(PlanChangeRegisterTest, AGroupTotalThatMatchesNoRowWritesNone)
{
    // A department's key carries the row's own functional code, which its
    // block of ten thousand then never equals.
    const std::vector<fixtures::Row> rows = {planRow(u"П-1"_qs, 3501010, 1090, 2210, 11, "7.00")};
    // The block of 1090 is INT(1090/10000)*10000 = 0, not 1090, so the department and group keys
    // find nothing to sum. The total of the programme and the two lines of its code do not depend
    // on that block and remain.
    const QStringList expected = {u"3501010 1090 0 11 7.00 7.00"_qs, u"3501010 1090 2210 11 7.00 7.00"_qs,
                                  u"3501010 1090 2210 11 7.00 7.00"_qs};
    for (const bool mainUnit : {false, true}) {
        SCOPED_TRACE(mainUnit ? "main unit" : "ministry");
        if (mainUnit)
            useMainUnitRegister();
        setChanges(mainUnit ? u"Zmglv_26.dbf"_qs : kAssignmentChanges, rows);
        ASSERT_TRUE(acFormPlanZmZf(*reg, pick(u"П-1"_qs, 11)));
        EXPECT_EQ(lines(planRegisterRows(dm())), lines(expected));
    }
}

TEST_F(PlanChangeRegisterTest, TotalRowsCarryTheIdentityOfTheirRegister)
{
    // The second row has the larger value in all four fields it overrides, which shows below which
    // of them a total takes as the largest.
    folder.addChanges(kAssignmentChanges,
                      {planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "100.00"),
                       planRow(u"П-1"_qs, 3501010, 0, 2240, 11, "10.00",
                               {{u"KVK"_qs, u"351"_qs},
                                {u"BUDGET"_qs, u"36"_qs},
                                {u"NR"_qs, u"4"_qs},
                                {u"DAT"_qs, u"20260302"_qs}})});
    struct Case {
        const char *name;
        bool (*form)(ChangeRegister &, const CertificatePicker &);
        const char *programmeTotal;
    };
    // BUDGET and KVK come out as the largest, 36 and 351, but NR and DAT stay 1 and 2026-03-01
    // although the other row has 4 and 2026-03-02. The consolidated total has the fixed 0, -2 and
    // 0 where the individual one carries the unit 350011 and the values 1 and 2.
    const Case cases[] = {
        {"consolidated", acFormPlanZmZf, "36|1|1|П-1|2026-03-01|351|0|-2|0|11"},
        {"individual", acFormPlanZmZfI, "36|3|1|П-1|2026-03-01|351|350011|1|2|11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.form(*reg, pick(u"П-1"_qs)));
        sql::Query rows(&dm().ADOConnection2);
        // Economic code 0 leaves just the programme's total. Both formings write to this table, so
        // the count of one also shows that the second run replaced the first.
        rows.setSql(u"SELECT BUDGETR, SRKR, NR, NOM, DAT, KVKR, KPOLR, UTRVR, VTRVR, SKR FROM \"ZminmTmp.Dbf\" "
                    "WHERE KPKR = 3501010 AND KEKVR = 0"_qs);
        rows.open();
        ASSERT_EQ(rows.rowCount(), 1);
        QStringList values;
        for (int column = 0; column < rows.columnCount(); ++column)
            values << rows.value(0, column).toString();
        EXPECT_EQ(values.join(u'|').toStdString(), c.programmeTotal);
    }
}

TEST_F(PlanChangeRegisterTest, TheIndividualRegisterKeysByTheClassification)
{
    dm().settings.BudgetKind = u"МБ"_qs;
    dm().settings.BudgetVidB = u"ПКВМБ"_qs;
    // The three live rows differ in NR or DAT but belong to one certificate, so all of them count:
    // 10.00 + 20.00 + 5.00 = 35.00, of which 1011020 has 25.00. The 900.00 is removed, and its
    // code 2250 gets no line.
    folder.addChanges(kAssignmentChanges,
                      {planRow(u"П-1"_qs, 1011010, 0, 2210, 11, "10.00"),
                       planRow(u"П-1"_qs, 1011020, 0, 2210, 11, "20.00", {{u"NR"_qs, u"2"_qs}}),
                       planRow(u"П-1"_qs, 1011020, 0, 2240, 11, "5.00", {{u"DAT"_qs, u"20260305"_qs}}),
                       planRow(u"П-1"_qs, 1011020, 0, 2250, 11, "900.00", {{u"KVK"_qs, u"0"_qs}})});
    ASSERT_TRUE(acFormPlanZmZfI(*reg, pick(u"П-1"_qs)));
    EXPECT_EQ(lines(planRegisterRows(dm())),
              lines({u"1010000 0 0 11 35.00 35.00"_qs, u"1011000 0 0 11 35.00 35.00"_qs,
                     u"1011010 0 0 11 10.00 10.00"_qs, u"1011010 0 2210 11 10.00 10.00"_qs,
                     u"1011020 0 0 11 25.00 25.00"_qs, u"1011020 0 2210 11 20.00 20.00"_qs,
                     u"1011020 0 2240 11 5.00 5.00"_qs}))
        << "each programme its own total, no programme and code totals";

    sql::Query lineOf(&dm().ADOConnection2);
    // DISTINCT over the whole table must give one row: the lines made from rows with NR 2 or the
    // later date carry the NR and DAT of the picked line too.
    lineOf.setSql(u"SELECT DISTINCT NR, NOM, DAT FROM \"ZminmTmp.Dbf\""_qs);
    lineOf.open();
    ASSERT_EQ(lineOf.rowCount(), 1);
    EXPECT_EQ(QStringList({lineOf.value(0, 0).toString(), lineOf.value(0, 1).toString(), lineOf.value(0, 2).toString()})
                  .join(u'|')
                  .toStdString(),
              "1|П-1|2026-03-01");
}

TEST_F(PlanChangeRegisterTest, ACancelOrAFailureFormsNothing)
{
    folder.addChanges(kAssignmentChanges, {planRow(u"П-1"_qs, 3501010, 0, 2210, 11, "100.00")});
    ASSERT_TRUE(acFormPlanZmZf(*reg, pick(u"П-1"_qs)));
    const QStringList formed = planRegisterRows(dm());
    // Cleared after the good run, so the empty list further down shows that a cancel comes before
    // the gauge is opened.
    folder.gauge.calls.clear();

    EXPECT_FALSE(acFormPlanZmZf(*reg, cancel()));
    EXPECT_EQ(dm().PickConfirmed, 0);
    // A cancel must not touch the table: the register formed above is still whole.
    EXPECT_EQ(lines(planRegisterRows(dm())), lines(formed));
    EXPECT_TRUE(folder.gauge.calls.isEmpty()) << folder.gauge.calls.join(u'|').toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());

    // This file is needed after the table has been emptied, so its loss, unlike a cancel, costs
    // the earlier register.
    ASSERT_TRUE(QFile::remove(folder.file(u"NDI/ZKpk.Dbf"_qs)));
    EXPECT_FALSE(acFormPlanZmZfI(*reg, pick(u"П-1"_qs)));
    EXPECT_EQ(messages.shown.join(u'|').toStdString(),
              "message: Неможливо загрузити файл\r помилкова структура або невірні дані!");
    EXPECT_TRUE(planRegisterRows(dm()).isEmpty()) << "no row of the failed run";

    messages.shown.clear();
    offered.clear();
    reg->setKind(2);
    // A flag left at 1 by an earlier run must not pass for a confirmed pick when the run fails
    // before any list is shown.
    dm().PickConfirmed = 1;
    EXPECT_FALSE(acFormPlanZmZf(*reg, pick(u"П-1"_qs))) << "no change table of credits";
    EXPECT_EQ(dm().PickConfirmed, 0);
    EXPECT_TRUE(offered.isEmpty()) << "no list shown";
    EXPECT_EQ(messages.shown.size(), 1);
}

} // namespace
} // namespace changetests
