/*
 * Checks the forming of the consolidated estimate by running acFormKoshtV2 on a temporary year
 * folder and reading back the rows it wrote to ZdbrTmp.Dbf. A test first adds the templates and
 * year tables and sets BudgetVidB, then runs the forming, since its result depends on that
 * setting. Rows are compared as joined text, so their order and the decimals of the amounts count
 * as well as the sums. The last test runs the forming in child processes killed at successive
 * writes, and compares what they left with the copy a finished run made.
 */
#include "estimates/estimatefixture.h"

#include "estimates/forming/consolidatedestimate.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/core/jobfolder.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/rollbackjournal.h"
#include "support/childprocess.h"
#include "support/recordingmessages.h"
#include "support/roundtrip.h"
#include "support/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

// An annual row of unit `kpol` (office 26/1, KVK 350 unless given).
fixtures::Row annualRow(int kpol, qint64 kpk, qint64 kfk, int kekv, int sk, const char *general,
                        const char *special = "0.00", const char *kvk = "350")
{
    // The kind is the caller's: with SK 11 or 22 the same helper makes a row that the forming has
    // to pass over. Amounts are given as text, so they reach the table without rounding.
    return estimateRow({{u"BUDGET"_qs, u"2650000000"_qs},
                        {u"SRK"_qs, u"2"_qs},
                        {u"KVK"_qs, QLatin1String(kvk)},
                        {u"KPOL"_qs, QString::number(kpol)},
                        {u"UTRV"_qs, u"26"_qs},
                        {u"VTRV"_qs, u"1"_qs},
                        {u"KPK"_qs, QString::number(kpk)},
                        {u"KFK"_qs, QString::number(kfk)},
                        {u"KEKV"_qs, QString::number(kekv)},
                        {u"SK"_qs, QString::number(sk)},
                        {u"SUTVG"_qs, QLatin1String(general)},
                        {u"SUTVSG"_qs, QLatin1String(special)}});
}

// The year folder with the templates of the forming.
void addFormingTemplates(EstimateFolder &folder)
{
    // Both tables are empty because the forming starts its own work tables from them: ZKpk.Dbf
    // becomes KpkTmp.Dbf and Zzdbr.Dbf becomes ZdbrTmp.Dbf, as the steps named in the failure test
    // show.
    folder.builder().addTable(u"Zzdbr.Dbf"_qs, fixtures::ConsolidatedRowFieldList(), {}, dbf::kLanguageByte866);
    folder.builder().addTable(u"NDI/ZKpk.Dbf"_qs, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
}

// The print table's rows in file order: SRKR UTRVR KPOLR KPKR KFKR KEKVR
// SUTVGR SUTVSGR.
QStringList printRows(const EstimateFolder &folder)
{
    // One string per live record, cells parted by a space. "2 26 350021 3501010 0 2210 100.00
    // 10.00" is a unit's row, while subtotals start with "1 -2 0".
    QStringList rows;
    for (const auto &record : folder.liveRecords(u"ZdbrTmp.Dbf"_qs)) {
        QStringList cells;
        for (const char *field : {"SRKR", "UTRVR", "KPOLR", "KPKR", "KFKR", "KEKVR", "SUTVGR", "SUTVSGR"})
            cells << record.at(QLatin1String(field));
        rows << cells.join(u' ');
    }
    return rows;
}

// Only the beginning of the result is spelled out in `expected`; `count` covers the rest, so that
// a surplus or lost row further down still fails the case.
struct FormingCase {
    const char *name;
    const char *classifier;
    int kind;
    std::vector<fixtures::Row> assignments; // Zvdb_26
    std::vector<fixtures::Row> credits;     // Zkdb_26
    std::vector<fixtures::Row> repayments;  // Zpdb_26
    QStringList expected;                   // the first rows
    qsizetype count;
};

TEST(ConsolidatedForming, WritesSubtotalsTotalsAndRowsByClassifier)
{
    // A state department whose programme 3500010 repeats the department key
    // among the unit keys; a row of KVK 0 and a plan row are not summed.
    const std::vector<fixtures::Row> department = {
        annualRow(350021, 3501010, 0, 2210, 10, "100.00", "10.00"),
        annualRow(350022, 3501010, 0, 2240, 10, "50.00"),
        annualRow(350021, 3500010, 0, 2210, 10, "7.00"),
        annualRow(350021, 3502010, 0, 2210, 10, "20.00"),
        annualRow(350021, 3501010, 0, 2210, 10, "1000.00", "0.00", "0"),
        annualRow(350021, 3501010, 0, 2210, 11, "500.00"),
    };
    // The department total is 100 + 50 + 7 + 20 = 177.00; the 1000.00 of KVK 0 and the 500.00 of
    // kind 11 are left out. Programme 3500010 cut to four digits is 3500000 again, yet that row
    // appears once. One department, two subtotals, three programmes, four programme and economic
    // code pairs and four unit rows make the 14.
    const QStringList departmentRows = {
        "1 -2 0 3500000 0 0 177.00 10.00",         "1 -2 0 3501000 0 0 150.00 10.00",
        "1 -2 0 3502000 0 0 20.00 0.00",           "1 -2 0 3500010 0 0 7.00 0.00",
        "1 -2 0 3501010 0 0 150.00 10.00",         "1 -2 0 3502010 0 0 20.00 0.00",
        "1 -2 0 3500010 0 2210 7.00 0.00",         "1 -2 0 3501010 0 2210 100.00 10.00",
        "1 -2 0 3501010 0 2240 50.00 0.00",        "1 -2 0 3502010 0 2210 20.00 0.00",
        "2 26 350021 3501010 0 2210 100.00 10.00", "2 26 350022 3501010 0 2240 50.00 0.00",
        "2 26 350021 3500010 0 2210 7.00 0.00",    "2 26 350021 3502010 0 2210 20.00 0.00",
    };
    // Local programmes of six and seven digits.
    const std::vector<fixtures::Row> local = {
        annualRow(60021, 611010, 0, 2210, 10, "10.00"),
        annualRow(60021, 611020, 0, 2210, 10, "20.00"),
        annualRow(60021, 1011010, 0, 2210, 10, "40.00"),
    };
    // Programmes 611010 and 611020 add up to 30.00 under 610000 and under 611000. The 13 rows are
    // two subtotals at each of two levels, then three programmes, three economic code rows and
    // three unit rows.
    const QStringList localSubtotals = {
        "1 -2 0 610000 0 0 30.00 0.00",  // P(2) "6%"
        "1 -2 0 1010000 0 0 40.00 0.00", // P(3) "101%": its last four digits are 0000
        "1 -2 0 611000 0 0 30.00 0.00",  // P(4) "611%"
        "1 -2 0 1011000 0 0 40.00 0.00", // P(4) "1011%"
        "1 -2 0 611010 0 0 10.00 0.00",
    };
    // Functional codes of two groups.
    const std::vector<fixtures::Row> typical = {
        annualRow(60021, 0, 91010, 2210, 10, "1.00"),
        annualRow(60021, 0, 91020, 2210, 10, "2.00"),
        annualRow(60021, 0, 100101, 2210, 10, "4.00"),
    };
    // Codes 91010 and 91020 meet in group 90000 with 1 + 2 = 3.00, and 100101 alone makes 100000.
    // With the grand total, two groups and three rows each for functional codes, economic codes
    // and units, the count is 12.
    const QStringList typicalSubtotals = {
        "1 -2 0 0 0 0 7.00 0.00",
        "1 -2 0 0 90000 0 3.00 0.00",
        "1 -2 0 0 100000 0 4.00 0.00",
        "1 -2 0 0 91010 0 1.00 0.00",
    };
    // The case of kind 3 also has the department's assignments and this credit in its folder, so
    // that its 3.00 proves they are left out of the sum.
    const std::vector<fixtures::Row> credit = {annualRow(350021, 3502010, 0, 4110, 20, "5.00")};
    const std::vector<fixtures::Row> repayment = {annualRow(350021, 3502010, 0, 4111, 21, "3.00")};
    const QStringList repaymentRows = {
        "1 -2 0 3500000 0 0 3.00 0.00",    "1 -2 0 3502000 0 0 3.00 0.00",         "1 -2 0 3502010 0 0 3.00 0.00",
        "1 -2 0 3502010 0 4111 3.00 0.00", "2 26 350021 3502010 0 4111 3.00 0.00",
    };

    // The last two cases form nothing and still succeed: no rows and an unhandled classifier are
    // not errors, and no message is expected.
    const FormingCase cases[] = {
        {"state department, kind 1", "ДБ", 1, department, {}, {}, departmentRows, 14},
        {"programmes of the local classification", "ПКВМБ", 1, local, {}, {}, localSubtotals, 13},
        {"typical classification, grand total first", "ТКВМБ", 1, typical, {}, {}, typicalSubtotals, 12},
        {"kind 3: the repayments alone", "ДБ", 3, department, credit, repayment, repaymentRows, 5},
        {"an empty year table", "ДБ", 1, {}, {}, {}, {}, 0},
        {"another classifier", "МБ", 1, department, {}, {}, {}, 0},
    };
    for (const FormingCase &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addFormingTemplates(folder);
        folder.addYearTable(kYearTable, c.assignments);
        // An empty list adds no credits or repayments table, whereas the year table above is
        // written even without rows, because the forming fails when it is missing.
        if (!c.credits.empty())
            folder.addYearTable(u"Zkdb_26.dbf"_qs, c.credits);
        if (!c.repayments.empty())
            folder.addYearTable(u"Zpdb_26.dbf"_qs, c.repayments);
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        RecordingMessages messages;

        EXPECT_TRUE(acFormKoshtV2(folder.dm(), c.kind));

        EXPECT_EQ(messages.shown, QStringList());
        const QStringList rows = printRows(folder);
        // If fewer rows were formed, mid() returns a shorter list and the comparison fails. For a
        // case that expects no rows it compares two empty lists, and the count below does the
        // checking.
        EXPECT_EQ(rows.mid(0, c.expected.size()), c.expected);
        EXPECT_EQ(rows.size(), c.count);
    }
}

// Written with seven digits, 110160 is 0110160, of department 01, and 1010160 is of department 10.
// A match on the bare leading digit 1 would take both and give 110000 a sum of 30.00 instead of
// 10.00. The first case lists each pair twice because both subtotal levels come to the same codes.
// In the typical classification the 30.00 is right for the grand total, but group 10000 is split
// by programme into 10.00 and 20.00. For the state budget 6110100 begins with 611 too, and must
// not add its 20.00 to 611000.
TEST(ConsolidatedForming, ASubtotalTakesTheCodesOfItsOwnDepartmentOnly)
{
    // Codes whose stripped digits begin alike: departments 01 and 10 of a
    // local budget, 06 and 61 of the state budget.
    struct Case {
        const char *name;
        const char *classifier;
        std::vector<fixtures::Row> rows;
        QStringList subtotals; // the first rows
    } cases[] = {
        {"programme classification, departments 01 and 10",
         "ПКВМБ",
         {annualRow(60021, 110160, 0, 2210, 10, "10.00"), annualRow(60021, 1010160, 0, 2210, 10, "20.00")},
         {"1 -2 0 110000 0 0 10.00 0.00", "1 -2 0 1010000 0 0 20.00 0.00", "1 -2 0 110000 0 0 10.00 0.00",
          "1 -2 0 1010000 0 0 20.00 0.00"}},
        {"typical classification, departments 01 and 10",
         "ТКВМБ",
         {annualRow(60021, 101010, 10116, 2210, 10, "10.00"), annualRow(60021, 1010160, 10116, 2210, 10, "20.00")},
         {"1 -2 0 0 0 0 30.00 0.00", "1 -2 0 101010 10000 0 10.00 0.00", "1 -2 0 1010160 10000 0 20.00 0.00"}},
        {"state budget, departments 06 and 61",
         "ДБ",
         {annualRow(60021, 611010, 0, 2210, 10, "10.00"), annualRow(60021, 6110100, 0, 2210, 10, "20.00")},
         {"1 -2 0 610000 0 0 10.00 0.00", "1 -2 0 611000 0 0 10.00 0.00", "1 -2 0 6110000 0 0 20.00 0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addFormingTemplates(folder);
        folder.addYearTable(kYearTable, c.rows);
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        RecordingMessages messages;

        ASSERT_TRUE(acFormKoshtV2(folder.dm(), 1));

        EXPECT_EQ(printRows(folder).mid(0, c.subtotals.size()), c.subtotals);
    }
}

// Of the added tables only the credit of kind 20 counts: 100 + 5 = 105.00. The 9.00 of kind 22 and
// the 3.00 of the repayments would show in the department total at once.
TEST(ConsolidatedForming, KindsOneAndTwoTakeAssignmentsAndCreditsTogether)
{
    EstimateFolder folder;
    addFormingTemplates(folder);
    folder.addYearTable(kYearTable, {annualRow(350021, 3501010, 0, 2210, 10, "100.00")});
    folder.addYearTable(u"Zkdb_26.dbf"_qs,
                        {annualRow(350021, 3501010, 0, 4110, 20, "5.00"),
                         annualRow(350021, 3501010, 0, 4110, 22, "9.00")});
    folder.addYearTable(u"Zpdb_26.dbf"_qs, {annualRow(350021, 3501010, 0, 4111, 21, "3.00")});
    folder.dm().settings.BudgetVidB = u8("ДБ");
    RecordingMessages messages;

    ASSERT_TRUE(acFormKoshtV2(folder.dm(), 1));
    // Kept before the second run, which forms the same print table anew. Equality then also shows
    // that kind 2 replaced the rows and did not append to them.
    const QStringList first = printRows(folder);
    ASSERT_TRUE(acFormKoshtV2(folder.dm(), 2));

    EXPECT_EQ(printRows(folder), first);
    EXPECT_EQ(first.front(), u"1 -2 0 3500000 0 0 105.00 0.00"_qs);
    // The last row is the credit's, so the unit rows of the assignments come before those of the
    // credits.
    EXPECT_EQ(first.back(), u"2 26 350021 3501010 0 4110 5.00 0.00"_qs);
}

// Each case forms the estimate once with success, breaks one thing and forms again. The second run
// must return false, show one message ending in the step that failed, and not leave the first
// run's rows behind as if they were its result.
TEST(ConsolidatedForming, AFailureNamesItsStepAndLeavesNoEarlierRows)
{
    const QString failure = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані! "
                               "(#acFormKoshtV2_001)");
    // The step names the copy being made when the forming stopped. A missing template, a missing
    // assignments table and an unknown kind share the first step.
    struct Case {
        const char *name;
        const char *removed; // a file the forming needs
        int kind;
        const char *step;
    } cases[] = {
        {"estimate template", "Zzdb.Dbf", 1, "app.Zzdb.Dbf->app.ZdbrTm.Dbf"},
        {"assignments table", "Zvdb_26.dbf", 1, "app.Zzdb.Dbf->app.ZdbrTm.Dbf"},
        {"unknown kind", nullptr, 4, "app.Zzdb.Dbf->app.ZdbrTm.Dbf"},
        {"key template of NDI", "NDI/ZKpk.Dbf", 1, "ndi.ZKpk.Dbf->app.KpkTmp.Dbf"},
        {"print template", "Zzdbr.Dbf", 1, "app.Zzdbr.Dbf->app.ZdbrTmp.Dbf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addFormingTemplates(folder);
        folder.addYearTable(kYearTable, {annualRow(350021, 3501010, 0, 2210, 10, "100.00")});
        folder.dm().settings.BudgetVidB = u8("ДБ");
        RecordingMessages messages;
        ASSERT_TRUE(acFormKoshtV2(folder.dm(), 1));
        // Without rows from the first run, the check for an empty print table at the end would
        // prove nothing.
        ASSERT_FALSE(printRows(folder).isEmpty());
        // The unknown kind removes no file; there the kind alone makes the second run fail.
        if (c.removed != nullptr) {
            ASSERT_TRUE(QFile::remove(folder.file(QLatin1String(c.removed))));
        }

        EXPECT_FALSE(acFormKoshtV2(folder.dm(), c.kind));

        // The list covers both runs, so this also shows that the successful one said nothing.
        EXPECT_EQ(messages.shown, QStringList{failure + QLatin1String(c.step)});
        // With the print template itself gone, the content of the print table is not checked.
        // qstrcmp accepts the null `removed` of the unknown kind and finds it unequal, so that
        // case is checked; plain strcmp would be undefined there.
        if (qstrcmp(c.removed, "Zzdbr.Dbf") != 0) {
            EXPECT_EQ(printRows(folder), QStringList());
        }
    }
}

} // namespace

// A forming killed at each write of the print table's appends and of its
// commit: the print table it left in its job folder opens as the template
// left it or with every row, and no journal.
TEST(ConsolidatedForming, AFormingKilledAtEachWriteLeavesThePrintTableEmptyOrWhole)
{
    // An exit code of its own tells a finished forming from a failed one, which returns 1.
    constexpr int kFormed = 107;
    testsupport::nameExitCode(kFormed, "finished the forming without being killed");
    EstimateFolder folder;
    addFormingTemplates(folder);
    // Two programmes of one department make a table of several rows, so a partly written one
    // differs from both the empty and the whole.
    folder.addYearTable(kYearTable,
                        {annualRow(350021, 3501010, 0, 2210, 10, "100.00"),
                         annualRow(350022, 3501020, 0, 2111, 10, "40.00")});
    // The job folder goes with its program: the finished forming copies its print table out.
    const QString print = folder.file(u"formed.dbf"_qs);

    // Entry cut - 1 holds the rows found after the kill at write `cut`; it is empty when the table
    // had no rows or did not exist yet.
    std::vector<std::vector<QStringList>> afterKills;
    // The cut moves one write further each time until it lies beyond the last one and the forming
    // finishes. A child that fails instead matches neither status below and ends the test, so the
    // loop cannot run on forever.
    for (int cut = 1;; ++cut) {
        SCOPED_TRACE("killed at write " + std::to_string(cut));
        testsupport::Child forming("killed forming", [&] {
            // The module belongs to the child, so its job folder is left behind when the child is
            // killed. The hooks set below also stay in the child's process.
            common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
            dm.settings.OnYear = u"2026"_qs;
            dm.settings.BudgetVidB = u8("ДБ");
            dm.ADOConnection2.open();
            RecordingMessages messages;
            testsupport::armKill(cut);
            // Both hooks count down the same number, so the cuts run through the appends and on
            // into the journaled writes.
            dbf::testhooks::afterAppendStep = [](int) { testsupport::countDownToKill(); };
            dbf::testhooks::afterJournaledWrite = testsupport::countDownToKill;
            if (!acFormKoshtV2(dm, 1))
                return 1;
            // QFile::copy does not overwrite, which is enough here because the first finished run
            // ends the loop. A failed copy is reported as 1.
            return QFile::copy(dm.workPath(u"ZdbrTmp.Dbf"_qs), print) ? kFormed : 1;
        });
        const int status = forming.wait();
        // wait() gives a raw wait status, not an exit code: 107 with no signal is 107 * 256 =
        // 27392.
        if (status == W_EXITCODE(kFormed, 0))
            break;
        ASSERT_TRUE(testsupport::killedBySigkill(status)) << testsupport::describeStatus(status);
        const QString left = abandonedWorkTable(folder.path(), u"ZdbrTmp.Dbf"_qs);
        // An empty path means that the kill came before there was a print table; that counts as no
        // rows.
        if (left.isEmpty()) {
            afterKills.emplace_back();
        } else {
            // The table is opened before its rows are read and its journal is looked for, because
            // the promise is about the table once opened, not about the bytes the kill left.
            const dbf::DbfTable opened(left);
            afterKills.push_back(testsupport::readDbf(left).records);
            EXPECT_FALSE(QFileInfo::exists(dbf::RollbackJournal::pathOf(left)));
        }
        // Cleared after each kill, so that the next search finds the table of its own run and not
        // one from an earlier cut.
        qz::JobFolder::removeAbandoned(folder.path());
    }
    const std::vector<QStringList> formed = testsupport::readDbf(print).records;
    ASSERT_GT(formed.size(), 2U);
    // There must be at least as many kills as rows. Hooks that were never called would leave the
    // list short or empty, and the checks below would pass over nothing or read the back of an
    // empty vector.
    ASSERT_GE(afterKills.size(), formed.size()) << "the forming was killed at its appends and its commit";
    EXPECT_EQ(afterKills.back(), formed) << "killed after the print table's journal was removed";
    for (size_t cut = 0; cut < afterKills.size(); ++cut) {
        // Any number of rows between none and all means that a reader could take a part for the
        // whole estimate.
        EXPECT_TRUE(afterKills[cut].empty() || afterKills[cut] == formed)
            << "write " << cut + 1 << ": " << afterKills[cut].size() << " rows";
    }
}
