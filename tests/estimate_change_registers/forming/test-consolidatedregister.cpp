/*
 * Runs the forming of the consolidated register over change tables in the fixture's folder, lets a
 * callback pick a certificate, and compares the resulting work table as text. A text row holds the
 * programme code, section code, KEKV, a mark (-2 on totals, 1 on the line beneath) and two
 * amounts, the second for the special fund. The full forming has to come first: it fills the
 * chosen certificate that the special-fund forming takes, and each forming replaces what
 * registerRows() reads. Rows are joined before comparison, so their order is checked along with
 * their content.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/forming/consolidatedregister.h"

#include "common/tdm.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <memory>
#include <string>
#include <vector>

using namespace estimate_change_registers;

namespace changetests {
namespace {

using ConsolidatedRegisterTest = RegisterFormingTest;

// Programme keys come from the code padded to seven digits: the first three digits give the
// department, the first four the next level, then the full code. So 3501010 yields 3500000,
// 3501000 and 3501010, followed by a -2 and a 1 row for each KEKV. Functional sections go from
// grand total 0 through 10000 to 10116 instead.
TEST_F(ConsolidatedRegisterTest, FormsTheKeyLevelsOfEachClassification)
{
    // A KVK of 0 marks a removed row, which must not reach any total: the 9999.00 below appears
    // nowhere in the expected amounts.
    const QString removed = QStringLiteral("0");
    struct Case {
        const char *name;
        const char *classification;
        std::vector<fixtures::Row> rows;
        // Listed in the order the register is read: ascending by code, with a -2 total ahead of
        // its 1 row.
        QStringList expected;
    };
    // In the first case the department total is 100 + 10 + 1000 = 1110.00, without the removed row
    // and the 7.00 of Д-2. Padding turns 211010 into 0211010, so its department is 0210000, shown
    // as 210000, and its 1.00 stays out of the 30.00 of 2100000. Among the local programmes
    // 1010000 stands twice because 1010160 has 0 as its fourth digit; both copies carry the whole
    // 10 + 20 = 30.00, not just the 20.00 of that programme.
    const Case cases[] = {
        {"two programmes of one department, one row removed",
         "ДБ",
         {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"), registerRow(u"Д-1"_qs, 3501010, 0, 2240, "10.00"),
          registerRow(u"Д-1"_qs, 3502020, 0, 2210, "1000.00", "5.00"),
          registerRow(u"Д-1"_qs, 3501010, 0, 2210, "9999.00", "0.00", {{u"KVK"_qs, removed}}),
          registerRow(u"Д-2"_qs, 3501010, 0, 2210, "7.00")},
         {u"3500000 0 0 -2 1110.00 5.00"_qs, u"3501000 0 0 -2 110.00 0.00"_qs, u"3501010 0 0 -2 110.00 0.00"_qs,
          u"3501010 0 2210 -2 100.00 0.00"_qs, u"3501010 0 2210 1 100.00 0.00"_qs, u"3501010 0 2240 -2 10.00 0.00"_qs,
          u"3501010 0 2240 1 10.00 0.00"_qs, u"3502000 0 0 -2 1000.00 5.00"_qs, u"3502020 0 0 -2 1000.00 5.00"_qs,
          u"3502020 0 2210 -2 1000.00 5.00"_qs, u"3502020 0 2210 1 1000.00 5.00"_qs}},
        {"a programme whose fourth digit is 0: its department key twice",
         "ДБ",
         {registerRow(u"Д-1"_qs, 3500150, 0, 2210, "50.00")},
         {u"3500000 0 0 -2 50.00 0.00"_qs, u"3500000 0 0 -2 50.00 0.00"_qs, u"3500150 0 0 -2 50.00 0.00"_qs,
          u"3500150 0 2210 -2 50.00 0.00"_qs, u"3500150 0 2210 1 50.00 0.00"_qs}},
        {"two departments, each with its own total",
         "ДБ",
         {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"), registerRow(u"Д-1"_qs, 4201010, 0, 2210, "20.00")},
         {u"3500000 0 0 -2 100.00 0.00"_qs, u"3501000 0 0 -2 100.00 0.00"_qs, u"3501010 0 0 -2 100.00 0.00"_qs,
          u"3501010 0 2210 -2 100.00 0.00"_qs, u"3501010 0 2210 1 100.00 0.00"_qs, u"4200000 0 0 -2 20.00 0.00"_qs,
          u"4201000 0 0 -2 20.00 0.00"_qs, u"4201010 0 0 -2 20.00 0.00"_qs, u"4201010 0 2210 -2 20.00 0.00"_qs,
          u"4201010 0 2210 1 20.00 0.00"_qs}},
        {"a six-digit code beside the department it would match unpadded",
         "ДБ",
         {registerRow(u"Д-1"_qs, 211010, 0, 2210, "1.00"), registerRow(u"Д-1"_qs, 2101010, 0, 2210, "30.00")},
         {u"210000 0 0 -2 1.00 0.00"_qs, u"211000 0 0 -2 1.00 0.00"_qs, u"211010 0 0 -2 1.00 0.00"_qs,
          u"211010 0 2210 -2 1.00 0.00"_qs, u"211010 0 2210 1 1.00 0.00"_qs, u"2100000 0 0 -2 30.00 0.00"_qs,
          u"2101000 0 0 -2 30.00 0.00"_qs, u"2101010 0 0 -2 30.00 0.00"_qs, u"2101010 0 2210 -2 30.00 0.00"_qs,
          u"2101010 0 2210 1 30.00 0.00"_qs}},
        {"local programmes: the fourth digit, 0 or not, and a six-digit code",
         "ПКВМБ",
         {registerRow(u"Д-1"_qs, 1011010, 0, 2210, "10.00"), registerRow(u"Д-1"_qs, 1010160, 0, 2210, "20.00"),
          registerRow(u"Д-1"_qs, 110160, 0, 2210, "4.00")},
         {u"110000 0 0 -2 4.00 0.00"_qs, u"110000 0 0 -2 4.00 0.00"_qs, u"110160 0 0 -2 4.00 0.00"_qs,
          u"110160 0 2210 -2 4.00 0.00"_qs, u"110160 0 2210 1 4.00 0.00"_qs, u"1010000 0 0 -2 30.00 0.00"_qs,
          u"1010000 0 0 -2 30.00 0.00"_qs, u"1010160 0 0 -2 20.00 0.00"_qs, u"1010160 0 2210 -2 20.00 0.00"_qs,
          u"1010160 0 2210 1 20.00 0.00"_qs, u"1011000 0 0 -2 10.00 0.00"_qs, u"1011010 0 0 -2 10.00 0.00"_qs,
          u"1011010 0 2210 -2 10.00 0.00"_qs, u"1011010 0 2210 1 10.00 0.00"_qs}},
        {"functional sections: the grand total and a section",
         "ТКВМБ",
         {registerRow(u"Д-1"_qs, 0, 10116, 2210, "3.00"), registerRow(u"Д-1"_qs, 0, 10180, 2210, "5.00")},
         {u"0 0 0 -2 8.00 0.00"_qs, u"0 10000 0 -2 8.00 0.00"_qs, u"0 10116 0 -2 3.00 0.00"_qs,
          u"0 10116 2210 -2 3.00 0.00"_qs, u"0 10116 2210 1 3.00 0.00"_qs, u"0 10180 0 -2 5.00 0.00"_qs,
          u"0 10180 2210 -2 5.00 0.00"_qs, u"0 10180 2210 1 5.00 0.00"_qs}},
        {"another classification: no keys, nothing formed", "", {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "1.00")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the rows of the case before; Д-1 is used in every case, so leftover rows would
        // be added to the next totals.
        setChanges(kAssignmentChanges, c.rows);
        dm().settings.BudgetVidB = QString::fromUtf8(c.classification);
        FormedCertificate chosen;
        // Expected to succeed in the case without keys as well: an empty register is a valid
        // result, and the pick still counts as confirmed.
        ASSERT_TRUE(acFormKoshtZmFV2(*reg, chosen, pick(u"Д-1"_qs)));
        EXPECT_EQ(registerRows().join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
        EXPECT_EQ(dm().PickConfirmed, 1);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(ConsolidatedRegisterTest, TotalRowsCarryTheConsolidatedIdentity)
{
    // Both rows share the number Д-1 but differ in NR and DAT, and the second has the larger
    // BUDGET and KVK. A total row that copied one source row throughout could therefore not match
    // the expected identity.
    folder.addChanges(kAssignmentChanges,
                      {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"),
                       registerRow(u"Д-1"_qs, 3501010, 0, 2240, "10.00", "0.00",
                                   {{u"KVK"_qs, u"351"_qs},
                                    {u"BUDGET"_qs, u"36"_qs},
                                    {u"NR"_qs, u"4"_qs},
                                    {u"DAT"_qs, u"20260302"_qs}})});
    FormedCertificate chosen;
    ASSERT_TRUE(acFormKoshtZmFV2(*reg, chosen, pick(u"Д-1"_qs)));

    sql::Query rows(&dm().ADOConnection2);
    // The programme total is the one row with the full programme code and KEKVR 0; the two levels
    // above it have KPKR 3500000 and 3501000.
    rows.setSql(u"SELECT BUDGETR, SRKR, NR, NOM, DAT, KVKR, KPOLR, UTRVR, VTRVR, SKR FROM \"ZminrTmp.Dbf\" "
                "WHERE KPKR = 3501010 AND KEKVR = 0"_qs);
    rows.open();
    // Must stop the test on a mismatch, since the loop below reads row 0.
    ASSERT_EQ(rows.rowCount(), 1);
    QStringList values;
    for (int column = 0; column < rows.columnCount(); ++column)
        values << rows.value(0, column).toString();
    // 36 and 351 come from the second source row, while NR 1 and 2026-03-01 come from the first,
    // whose line was picked.
    EXPECT_EQ(values.join(u'|').toStdString(), "36|1|1|Д-1|2026-03-01|351|0|-2|0|10")
        << "the largest budget, department and row code, the chosen line's NR, NOM and DAT";
    EXPECT_EQ(offered.join(u',').toStdString(), "Д-1,Д-1") << "one line of the pick a number and date";
}

TEST_F(ConsolidatedRegisterTest, TheSpecialFundTakesOnlyRowsChangingIt)
{
    // Neither of these rows touches the special fund. Д-2 gets its 40.00 from the credit table
    // filled next, so its register has to draw on both tables.
    folder.addChanges(kAssignmentChanges,
                      {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00"),
                       registerRow(u"Д-2"_qs, 3501010, 0, 2210, "100.00")});
    folder.addChanges(u"Zmink_26.dbf"_qs,
                      {registerRow(u"Д-2"_qs, 3501010, 0, 4112, "0.00", "40.00", {{u"SK"_qs, u"20"_qs}})});
    struct Case {
        const char *nom;
        QStringList whole;
        // Empty for Д-1, where the special-fund step still returns true and leaves no rows. For
        // Д-2 the 2210 rows drop out and the totals show 0.00 and 40.00 in place of 100.00 and
        // 40.00.
        QStringList special;
    };
    const Case cases[] = {
        {"Д-1",
         {u"3500000 0 0 -2 100.00 0.00"_qs, u"3501000 0 0 -2 100.00 0.00"_qs, u"3501010 0 0 -2 100.00 0.00"_qs,
          u"3501010 0 2210 -2 100.00 0.00"_qs, u"3501010 0 2210 1 100.00 0.00"_qs},
         {}},
        {"Д-2",
         {u"3500000 0 0 -2 100.00 40.00"_qs, u"3501000 0 0 -2 100.00 40.00"_qs, u"3501010 0 0 -2 100.00 40.00"_qs,
          u"3501010 0 2210 -2 100.00 0.00"_qs, u"3501010 0 2210 1 100.00 0.00"_qs, u"3501010 0 4112 -2 0.00 40.00"_qs,
          u"3501010 0 4112 1 0.00 40.00"_qs},
         {u"3500000 0 0 -2 0.00 40.00"_qs, u"3501000 0 0 -2 0.00 40.00"_qs, u"3501010 0 0 -2 0.00 40.00"_qs,
          u"3501010 0 4112 -2 0.00 40.00"_qs, u"3501010 0 4112 1 0.00 40.00"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nom);
        FormedCertificate chosen;
        ASSERT_TRUE(acFormKoshtZmFV2(*reg, chosen, pick(QString::fromUtf8(c.nom))));
        EXPECT_EQ(registerRows().join(u'\n').toStdString(), c.whole.join(u'\n').toStdString());
        // Reuses the certificate filled by the call above, with no second pick, and overwrites the
        // full register; that is why the full rows are checked before this call.
        ASSERT_TRUE(acFormKoshtZmFV2Sf(*reg, chosen));
        EXPECT_EQ(registerRows().join(u'\n').toStdString(), c.special.join(u'\n').toStdString());
    }
    // Two picks were made, yet three entries are expected, so the list holds the latest pick only.
    // Д-2 appears once for each table it occurs in.
    EXPECT_EQ(offered.join(u',').toStdString(), "Д-1,Д-2,Д-2") << "the credit line listed apart";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(ConsolidatedRegisterTest, CancelledPickLeavesThePreviousRegister)
{
    folder.addChanges(kAssignmentChanges, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00")});
    FormedCertificate chosen;
    // Leaves both a register and a chosen line behind, so the cancelled pick has something it
    // could wrongly keep or destroy.
    ASSERT_TRUE(acFormKoshtZmFV2(*reg, chosen, pick(u"Д-1"_qs)));
    const QStringList formed = registerRows();
    // Drops the progress recorded by the first forming, so that the check below sees only calls
    // made after the cancel.
    folder.gauge.calls.clear();

    EXPECT_FALSE(acFormKoshtZmFV2(*reg, chosen, cancel()));
    EXPECT_EQ(dm().PickConfirmed, 0);
    // The same object held a line after the first forming, so a cancel has to clear the earlier
    // choice; otherwise the special-fund step would go on with the old certificate.
    EXPECT_FALSE(chosen.line);
    EXPECT_FALSE(acFormKoshtZmFV2Sf(*reg, chosen)) << "nothing chosen, nothing formed";
    EXPECT_EQ(registerRows().join(u'\n').toStdString(), formed.join(u'\n').toStdString());
    EXPECT_TRUE(folder.gauge.calls.isEmpty()) << folder.gauge.calls.join(u'|').toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ConsolidatedRegisterTest, KindThreeWithoutItsTableOffersNothingAndSaysSo)
{
    folder.addChanges(kAssignmentChanges, {registerRow(u"Д-1"_qs, 3501010, 0, 2210, "100.00")});
    // The only row lies in the assignment table, so the empty list also shows that kind 3 does not
    // fall back to that table.
    reg->setKind(3);
    FormedCertificate chosen;
    EXPECT_FALSE(acFormKoshtZmFV2(*reg, chosen, cancel()));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(messages.shown, QStringList{u"message: Інформація відсутня !"_qs});
}

// Two programs forming the register at once: each forms in its own work
// tables the register the step forms alone.
TEST_F(ConsolidatedRegisterTest, TwoProgramsFormingAtOnceEachFormWhatTheStepFormsAlone)
{
    std::vector<fixtures::Row> rows;
    // 150 KEKV codes in two programmes make 300 source rows. By the key pattern above that gives
    // two register rows each plus five totals, well over the 300 checked below, so each forming
    // has real work to overlap with.
    for (int kekv = 2000; kekv < 2150; ++kekv) {
        rows.push_back(registerRow(u"Д-1"_qs, 3501010, 0, kekv, "1.00"));
        rows.push_back(registerRow(u"Д-1"_qs, 3502020, 0, kekv, "2.00", "3.00"));
    }
    setChanges(kAssignmentChanges, rows);
    FormedCertificate alone;
    ASSERT_TRUE(acFormKoshtZmFV2(*reg, alone, pick(u"Д-1"_qs)));
    const QStringList expected = registerRows();
    ASSERT_GT(expected.size(), 300);

    testsupport::TempFolder results;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Holds every child at its first receive until both have been started; without it the
        // first could finish before the second begins.
        testsupport::Pipe gate;
        std::vector<std::unique_ptr<testsupport::Child>> programs;
        for (int program = 0; program < 2; ++program) {
            // The children are separate processes, so they hand their rows back through files.
            // Round and program number in the name keep one result from being taken for another.
            const QString result = results.file(u"%1-%2.txt"_qs.arg(round).arg(program));
            programs.push_back(std::make_unique<testsupport::Child>("forming", [this, &gate, result] {
                if (!gate.receive())
                    return testsupport::kChildPipeFailed;
                // Each child opens its own module on the shared folder, so the two formings share
                // the source tables but not a connection or register object.
                const std::unique_ptr<common::Tdm> module = folder.openModule();
                ChangeRegister own(*module, folder.gauge, ministryProfile());
                FormedCertificate chosen;
                if (!acFormKoshtZmFV2(own, chosen, pick(u"Д-1"_qs)))
                    return 1;
                testsupport::writeFile(result, changetests::registerRows(*module).join(u'\n').toUtf8());
                return 0;
            }));
        }
        // One send for each child, as each waits for one value; with fewer, a child would stay
        // blocked and the wait below with it.
        for (std::size_t i = 0; i < programs.size(); ++i)
            ASSERT_TRUE(gate.send(0));
        for (int program = 0; program < 2; ++program) {
            // Waiting comes before reading, because the file is complete only once the child has
            // ended.
            EXPECT_TRUE(testsupport::exitedNormally(programs[std::size_t(program)]->wait()));
            const QByteArray formed = testsupport::readFile(results.file(u"%1-%2.txt"_qs.arg(round).arg(program)));
            EXPECT_EQ(QString::fromUtf8(formed).split(u'\n'), expected) << "program " << program;
        }
    }
}

} // namespace
} // namespace changetests
