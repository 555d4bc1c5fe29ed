/*
 * Checks how an exchange file is merged into the year table: rows whose key is stored update it,
 * new keys are added, and a file with a fault is refused whole. Most tests write a year table and
 * an exchange file, run the import and compare the messages and the table's bytes or records. The
 * backup is part of the contract, for it may be replaced only once the rows have passed their
 * checks. Two tests break the write itself, one by a failing count write and one by killing a
 * child process at each write in turn, and expect the old rows or the complete new ones. The hooks
 * and counters they use are global, so a test in this process must reset them.
 */
#include "estimates/exchangefixture.h"

#include "estimates/exchange/estimateimport.h"

#include "fixtures/demofolder.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/rollbackjournal.h"
#include "support/childprocess.h"
#include "support/dbfbytes.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingFileChooser;
using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

using Records = std::vector<std::map<QString, QString>>;

// The count writes of the year table: the one numbered `failingWrite` fails.
int failingWrite = 0;
// Counts the year table's count writes since the last reset; it must return to 0 before each
// import for `failingWrite` to point at the right one.
int writesSeen = 0;
int failCountWrite(const QString &path)
{
    // Writes to other tables pass and are not counted, so the number does not depend on what else
    // the import writes.
    if (QFileInfo(path).fileName() != kYearTable)
        return 0;
    // The count is raised before the comparison, so the first write is number 1 and a
    // `failingWrite` of 0 fails none. The result is an errno value, 0 meaning success.
    return ++writesSeen == failingWrite ? EIO : 0;
}

// Takes the values by copy, so the base row can serve several cases; a field that is not there yet
// is added.
std::map<QString, QString> with(std::map<QString, QString> values,
                                std::initializer_list<std::pair<QString, QString>> changes)
{
    for (const auto &[field, value] : changes)
        values[field] = value;
    return values;
}

// The stored record of the key's economic code and UTRV, live and with KVK not 0.
const std::map<QString, QString> *find(const Records &records, const char *kekv, const char *utrv = "26")
{
    // Returns the first match in record order. The pointer leads into `records` and is valid only
    // as long as that vector is.
    for (const auto &record : records) {
        if (record.at(u"KEKV"_qs) == QLatin1String(kekv) && record.at(u"UTRV"_qs) == QLatin1String(utrv)
            && record.at(u"KVK"_qs) != QLatin1String("0"))
            return &record;
    }
    return nullptr;
}

// Begins each refusal; the tests append the file and row lines they expect and compare the start
// of the message.
const QString kLoadFailure = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");

// The backup of the year table, as a former import left it.
const QString kBackup = u"Zvdb_26.bak"_qs;
// Not a table at all: it only has to differ from any year table, so that a replaced backup is
// noticed.
const QByteArray kLastBackup = "the backup of the last import";

TEST(EstimateImport, CasesOfTheExchangeFile)
{
    const std::map<QString, QString> stored = with(unitRow(2210, 10), {{u"SUTVG"_qs, u"100.00"_qs}});
    // Has the key of `stored` but other values in KVK, BUDGET, SRK and VTRV, which shows which
    // fields an update takes over and which it leaves.
    const std::map<QString, QString> incoming = with(unitRow(2210, 10, u"111"_qs),
                                                     {{u"BUDGET"_qs, u"9999999999"_qs},
                                                      {u"SRK"_qs, u"1"_qs},
                                                      {u"VTRV"_qs, u"9"_qs},
                                                      {u"SUTVG"_qs, u"150.00"_qs},
                                                      {u"S100"_qs, u"5.00"_qs}});
    // A key the year table does not hold, so importing it adds a row.
    const std::map<QString, QString> fresh = with(unitRow(2250, 10), {{u"SUTVG"_qs, u"20.00"_qs}});
    const auto kekvRow = [](int kekv) { return estimateRow(with(unitRow(kekv, 10), {{u"SUTVG"_qs, u"1.00"_qs}})); };

    // Cases are filled by position, so the order of these fields matters. A case with a `check` is
    // expected to succeed; one without must be refused or fail and leave the table unchanged.
    struct Case {
        const char *name;
        QString file;
        std::vector<fixtures::Row> rows;
        int times = 1;
        dbf::FieldList layout = common::EstimateRowFieldList();
        int failAt = 0;
        QStringList messages;                         // the messages shown, a refusal by its first lines
        std::function<void(const Records &)> check{}; // on the year table after a written import
    };
    dbf::FieldList wideAmounts = common::EstimateRowFieldList();
    // Widened to 20 so that the file can hold what the year table cannot: 1234567890123.00 takes
    // 16 characters against the 15 of S101, and 1234567890123456.78 takes 19 against the 17 of
    // SUTVG.
    for (dbf::FieldDef &field : wideAmounts.fields) {
        if (field.name == QLatin1String("S101") || field.name == QLatin1String("SUTVG"))
            field.width = 20;
    }
    const QString written = u8("message: Дані з магнітного носія дописано в БД кошторису !");
    // Each case starts from a live row 2210 and a removed row 2240. Rows in refusals are numbered
    // from 1 by their record in the file, so a removed row moves the number on although its own
    // faults are not reported: with a removed row first, the faulty third record is row 3. One row
    // may have two faults, as a second row with a wrong SK that also repeats the first.
    const Case cases[] = {
        {"the same file twice updates what the first import added",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(incoming), estimateRow(fresh)},
         2,
         common::EstimateRowFieldList(),
         0,
         {written, written},
         [](const Records &records) {
             // The stored 2210, the removed 2240 and the added 2250; the second import must find
             // the keys and add nothing.
             ASSERT_EQ(records.size(), 3u);
             const auto *row = find(records, "2210");
             ASSERT_TRUE(row);
             // The amount comes from the file, 150.00 in place of 100.00.
             EXPECT_EQ(row->at(u"SUTVG"_qs), u"150.00"_qs);
             // The 5.00 the file gives for S100 is not taken over.
             EXPECT_EQ(row->at(u"S100"_qs), u"0.00"_qs);
             // The stored fields stay.
             EXPECT_EQ(row->at(u"BUDGET"_qs), u"2650000000"_qs);
             EXPECT_EQ(row->at(u"SRK"_qs), u"2"_qs);
             EXPECT_EQ(row->at(u"KVK"_qs), u"750"_qs);
             EXPECT_EQ(row->at(u"VTRV"_qs), u"1"_qs);
             ASSERT_TRUE(find(records, "2250"));
             EXPECT_EQ(find(records, "2250")->at(u"SUTVG"_qs), u"20.00"_qs);
         }},
        {"a row whose stored twin was removed is added again",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(with(unitRow(2240, 10), {{u"SUTVG"_qs, u"5.00"_qs}}))},
         1,
         common::EstimateRowFieldList(),
         0,
         {written},
         [](const Records &records) {
             // The removed 2240 keeps its record and the new one is added beside it, which makes
             // three; find passes over the one with KVK 0.
             ASSERT_EQ(records.size(), 3u);
             ASSERT_TRUE(find(records, "2240"));
             EXPECT_EQ(find(records, "2240")->at(u"SUTVG"_qs), u"5.00"_qs);
         }},
        {"a removed row of the file neither changes nor adds a row",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(with(unitRow(2210, 10, u"0"_qs), {{u"SUTVG"_qs, u"777.00"_qs}})),
          estimateRow(with(unitRow(2260, 10, u"0"_qs), {{u"SUTVG"_qs, u"5.00"_qs}})), estimateRow(fresh)},
         1,
         common::EstimateRowFieldList(),
         0,
         {written},
         [](const Records &records) {
             // The two stored records and 2250. The file's removed 2260 adds none, and its removed
             // 2210 does not bring in the 777.00.
             ASSERT_EQ(records.size(), 3u);
             EXPECT_EQ(find(records, "2210")->at(u"SUTVG"_qs), u"100.00"_qs);
             ASSERT_TRUE(find(records, "2250"));
         }},
        {"the year table as its own file twice gains no row",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(stored), estimateRow(with(unitRow(2240, 10, u"0"_qs), {{u"SUTVG"_qs, u"9"_qs}}))},
         2,
         common::EstimateRowFieldList(),
         0,
         {written, written},
         [](const Records &records) { EXPECT_EQ(records.size(), 2u); }},
        {"a row differing only in UTRV is added",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(with(incoming, {{u"UTRV"_qs, u"27"_qs}}))},
         1,
         common::EstimateRowFieldList(),
         0,
         {written},
         [](const Records &records) {
             // UTRV is part of the key, so 27 beside 26 makes a new row and the stored amount
             // stays.
             ASSERT_EQ(records.size(), 3u);
             EXPECT_EQ(find(records, "2210")->at(u"SUTVG"_qs), u"100.00"_qs);
             ASSERT_TRUE(find(records, "2210", "27"));
             // An added row takes BUDGET from the file, whereas an update keeps the stored one.
             EXPECT_EQ(find(records, "2210", "27")->at(u"BUDGET"_qs), u"9999999999"_qs);
         }},
        {"a name with a blank and quotes",
         u"Zvdb_35 0'0\"21.dbf"_qs,
         {estimateRow(fresh)},
         1,
         common::EstimateRowFieldList(),
         0,
         {written},
         [](const Records &records) { EXPECT_EQ(records.size(), 3u); }},
        {"another kind's row code is refused by its row",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(fresh), estimateRow(with(fresh, {{u"SK"_qs, u"20"_qs}}))},
         1,
         common::EstimateRowFieldList(),
         0,
         {kLoadFailure + u8("\rФайл {file}:\rрядок 2: вид розпису SK 20 не належить виду розпису 1")}},
        {"a row is named by its record in the file, removed rows counted",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(with(fresh, {{u"SK"_qs, u"20"_qs}, {u"KVK"_qs, u"0"_qs}})), estimateRow(fresh),
          estimateRow(with(fresh, {{u"SK"_qs, u"20"_qs}}))},
         1,
         common::EstimateRowFieldList(),
         0,
         {kLoadFailure + u8("\rФайл {file}:\rрядок 3: вид розпису SK 20 не належить виду розпису 1")}},
        {"a key twice is refused naming both rows",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(fresh), estimateRow(incoming), estimateRow(fresh)},
         1,
         common::EstimateRowFieldList(),
         0,
         {kLoadFailure
          + u8("\rФайл {file}:\rрядок 3: КПОЛ 350021, ГУТРВ 26, КПК 3501010, КФК 0, КЕКВ 2250, вид 10 повторює "
               "рядок 1")}},
        {"both faults of a row in a file named with a blank and quotes",
         u"Zvdb_35 0'0\"21.dbf"_qs,
         {estimateRow(with(fresh, {{u"SK"_qs, u"20"_qs}})), estimateRow(with(fresh, {{u"SK"_qs, u"20"_qs}}))},
         1,
         common::EstimateRowFieldList(),
         0,
         {kLoadFailure
          + u8("\rФайл {file}:\rрядок 1: вид розпису SK 20 не належить виду розпису 1\rрядок 2: вид розпису SK "
               "20 не належить виду розпису 1\rрядок 2: КПОЛ 350021, ГУТРВ 26, КПК 3501010, КФК 0, КЕКВ 2250, вид "
               "20 повторює рядок 1")}},
        {"an amount wider than its field is refused",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(with(fresh, {{u"S101"_qs, u"1234567890123.00"_qs}}))},
         1,
         wideAmounts,
         0,
         {kLoadFailure + u8("\rФайл {file}:\rрядок 1: значення «1234567890123.00» не вміщується в поле S101 N(15,2)")}},
        {"an amount of sixteen whole digits is named as the file holds it",
         u"Zvdb_350021.dbf"_qs,
         {estimateRow(fresh), estimateRow(with(incoming, {{u"SUTVG"_qs, u"1234567890123456.78"_qs}}))},
         1,
         wideAmounts,
         0,
         {kLoadFailure
          + u8("\rФайл {file}:\rрядок 2: значення «1234567890123456.78» не вміщується в поле SUTVG N(17,2)")}},
        {"a file of another layout is refused by its fields",
         u"Zvdb_350021.dbf"_qs,
         {{u"1"_qs}},
         1,
         common::FpoFieldList(),
         0,
         {kLoadFailure + u8("\rФайл {file}: немає поля BUDGET")}},
        {"a failure as the five rows are committed leaves the table as it was",
         u"Zvdb_350021.dbf"_qs,
         {kekvRow(2271), kekvRow(2272), kekvRow(2273), kekvRow(2274), kekvRow(2275)},
         1,
         common::EstimateRowFieldList(),
         1,
         {kLoadFailure}},
    };
    // Set for the whole table of cases; those with a `failAt` of 0 pass through it unharmed.
    dbf::testhooks::countWriteError = failCountWrite;
    // A failed ASSERT returns from the test at once, so the hook is removed by a guard and cannot
    // stay for later tests.
    const auto unhook = qScopeGuard([] { dbf::testhooks::countWriteError = nullptr; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addExchangeTemplates(folder);
        folder.addYearTable(kYearTable,
                            {estimateRow(stored),
                             estimateRow(with(unitRow(2240, 10, u"0"_qs), {{u"SUTVG"_qs, u"9"_qs}}))});
        // The exchange file has the 1251 language byte and the year table the 866 one, so the
        // imports cross code pages.
        ASSERT_TRUE(folder.builder().addTable(u"media/"_qs + c.file, c.layout, c.rows, dbf::kLanguageByte1251));
        const QByteArray before = testsupport::readFile(folder.file(kYearTable));
        testsupport::writeFile(folder.file(kBackup), kLastBackup);
        // Both are set after the tables are built, so that only the import's own writes count.
        failingWrite = c.failAt;
        writesSeen = 0;
        RecordingMessages messages;
        bool imported = false;
        QByteArray found; // the year table as the last import found it
        for (int i = 0; i < c.times; ++i) {
            // Read again before each import: after two imports the backup must hold the result of
            // the first, not the table the case began with.
            found = testsupport::readFile(folder.file(kYearTable));
            imported = importEstimate(folder.dm(), 1, folder.file(u"media/"_qs + c.file));
        }

        // Stops the case on a wrong count, because the loop below takes one shown message for each
        // expected one.
        ASSERT_EQ(messages.shown.size(), c.messages.size()) << messages.shown.join(u"|"_qs).toStdString();
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            // The folder is temporary, so the path is put into the expected text only here.
            const QString message = QString(c.messages[i]).replace(u"{file}"_qs, folder.file(u"media/"_qs + c.file));
            EXPECT_TRUE(messages.shown[i].startsWith(message)) << messages.shown[i].toStdString();
        }
        // The case with the failing write belongs here too: its rows passed, so the backup was
        // already taken when the commit failed.
        const bool wentOn = c.check || c.failAt > 0; // the rows passed and their write began
        EXPECT_EQ(testsupport::readFile(folder.file(kBackup)), wentOn ? found : kLastBackup)
            << "the backup is taken once the rows pass, else the last import's stays";
        if (c.check) {
            EXPECT_TRUE(imported);
            c.check(folder.liveRecords(kYearTable));
        } else {
            EXPECT_FALSE(imported);
            // Holds for refusals and for the failed commit alike; the bytes are compared, so even
            // a changed header would show.
            EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), before);
        }
    }
}

// An import that updates a stored row and adds two, killed at each write of
// its appends and of its commit: the next open finds the year table's rows
// as they were or as the import leaves them, and no journal.
TEST(EstimateImport, AnImportKilledAtEachWriteLeavesTheOldRowsOrTheNew)
{
    // Must differ from the 1 the child returns on a failed import, so that the end of the loop is
    // not mistaken for a failure.
    constexpr int kImported = 108;
    testsupport::nameExitCode(kImported, "finished the import without being killed");
    EstimateFolder folder;
    addExchangeTemplates(folder);
    // The import turns 2240 from 2.00 into 7.00 and adds 2250 and 2271, so the finished table has
    // four records.
    folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1.00"_qs), amountRow(2240, 10, u"2.00"_qs)});
    ASSERT_TRUE(folder.builder().addTable(u"media/Zvdb_350021.dbf"_qs, common::EstimateRowFieldList(),
                                          {amountRow(2240, 10, u"7.00"_qs), amountRow(2250, 10, u"8.00"_qs),
                                           amountRow(2271, 10, u"9.00"_qs)},
                                          dbf::kLanguageByte1251));
    const QString year = folder.file(kYearTable);
    const QByteArray before = testsupport::readFile(year);
    const std::vector<QStringList> old = testsupport::readDbf(year).records;

    std::vector<std::vector<QStringList>> afterKills;
    // Has no upper limit: each round kills one write later, until the import makes fewer writes
    // than `cut` and finishes.
    for (int cut = 1;; ++cut) {
        SCOPED_TRACE("killed at write " + std::to_string(cut));
        testsupport::Child import("killed import", [&] {
            // The child opens its own module after the fork and does not share the one of the
            // fixture.
            common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
            dm.settings.OnYear = u"2026"_qs;
            dm.ADOConnection2.open();
            RecordingMessages messages;
            // Armed after the module is open and just before the hooks are set, so the countdown
            // covers the import's writes only.
            testsupport::armKill(cut);
            // Both hooks run down the same counter, so the cuts go through the appends and on into
            // the journaled writes. They are set in the child alone and end with it.
            dbf::testhooks::afterAppendStep = [](int) { testsupport::countDownToKill(); };
            dbf::testhooks::afterJournaledWrite = testsupport::countDownToKill;
            return importEstimate(dm, 1, folder.file(u"media/Zvdb_350021.dbf"_qs)) ? kImported : 1;
        });
        const int status = import.wait();
        // Leaves before the table is restored, so the file still holds the finished import for the
        // comparison below.
        if (status == W_EXITCODE(kImported, 0))
            break;
        // Any end other than the kill stops the test; without this a failing import would keep the
        // loop running for ever.
        ASSERT_TRUE(testsupport::killedBySigkill(status)) << testsupport::describeStatus(status);
        // Opened for its effect: this is the open that takes back a half-done commit, so it must
        // come before the records are read.
        const dbf::DbfTable opened(year);
        afterKills.push_back(testsupport::readDbf(year).records);
        EXPECT_FALSE(QFileInfo::exists(dbf::RollbackJournal::pathOf(year)));
        // Puts the first table back, so that each kill meets the same rows and the same series of
        // writes.
        testsupport::writeFile(year, before);
    }
    const std::vector<QStringList> imported = testsupport::readDbf(year).records;
    ASSERT_EQ(imported.size(), 4U);
    // With too few kills the check of old or new rows would pass without having tried the stages
    // of the write.
    ASSERT_GE(afterKills.size(), 4U) << "killed at the appends, the journal and the writes of the commit";
    // The earliest kill falls before the commit and must leave the old rows; the latest falls
    // after it and must leave the new ones. Together they show that the cuts reach both sides.
    EXPECT_EQ(afterKills.front(), old);
    EXPECT_EQ(afterKills.back(), imported) << "killed after the journal was removed";
    // The records are compared whole, so a mixture, such as 2240 updated without 2250 added,
    // fails.
    for (size_t cut = 0; cut < afterKills.size(); ++cut)
        EXPECT_TRUE(afterKills[cut] == old || afterKills[cut] == imported) << "write " << cut + 1;
}

TEST(EstimateImport, ARefusalOfEveryRowNamesTheFirstTenAndCountsTheRest)
{
    EstimateFolder folder;
    addExchangeTemplates(folder);
    folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1.00"_qs)});
    std::vector<fixtures::Row> rows;
    // KEKV runs from 2000 to 2999 three times, with KVK 100, 101 and 102: i = 2500 gives 2500 and
    // 102. No KVK is 0, so no row is passed over as removed, and SK 20 makes each one faulty for
    // kind 1.
    for (int i = 0; i < 3000; ++i)
        rows.push_back(estimateRow(
            with(unitRow(2000 + i % 1000, 20, QString::number(100 + i / 1000)), {{u"SUTVG"_qs, u"1.00"_qs}})));
    // Every row of the row code of another kind.
    const QString path = folder.file(u"media/Zvdb_350021.dbf"_qs);
    ASSERT_TRUE(folder.builder().addTable(u"media/Zvdb_350021.dbf"_qs, common::EstimateRowFieldList(), rows,
                                          dbf::kLanguageByte1251));
    const QByteArray before = testsupport::readFile(folder.file(kYearTable));
    RecordingMessages messages;

    EXPECT_FALSE(importEstimate(folder.dm(), 1, path));

    ASSERT_EQ(messages.shown.size(), 1);
    // Lines are parted by a carriage return: two of the general failure, one naming the file, then
    // the row lines and last the count of the rest.
    const QStringList lines = messages.shown.front().split(u'\r');
    // Guards the fixed positions read below.
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0] + u'\r' + lines[1], kLoadFailure);
    EXPECT_EQ(lines[2], u"Файл %1:"_qs.arg(path));
    QSet<QString> named;
    // Skips the three opening lines and the closing one; of 14 lines, 10 remain.
    for (const QString &line : lines.mid(3, lines.size() - 4)) {
        EXPECT_TRUE(line.startsWith(u8("рядок "))) << line.toStdString();
        // Keeps the part before the colon, the row's number, in a set, because a row with two
        // faults takes two lines but counts once.
        named << line.section(u':', 0, 0);
    }
    EXPECT_EQ(named.size(), 10);
    // 3000 faulty rows less the ten named.
    EXPECT_EQ(lines.last(), u8("… і ще рядків з помилками: 2990"));
    // Bounds the text as a whole, so that the message stays fit for a dialog however many rows are
    // at fault.
    EXPECT_LT(messages.shown.front().size(), 5000);
    EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), before);
}

// A value the program cannot read is refused naming the file, the record and
// the field, the year table as it was.
TEST(EstimateImport, AValueThatCannotBeReadIsRefusedNamingTheRecordAndTheField)
{
    struct Case {
        const char *name;
        const char *field;
        QByteArray value;
    };
    // The NULs are given with a length, because a plain literal would end at the first of them.
    const Case cases[] = {
        {"stars of an overflowed amount", "SUTVG", "***"},
        {"a hexadecimal amount", "S101", "0x1F"},
        {"a lone minus in a code", "KPK", "-"},
        {"a minus and a point", "SUTV1", "-."},
        {"an infinite amount", "SUTV2", "inf"},
        {"NULs in an amount", "SUTVSG", QByteArray(17, '\0')},
        {"NULs in a code", "KEKV", QByteArray(8, '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addExchangeTemplates(folder);
        folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1.00"_qs)});
        const QString path = folder.file(u"media/Zvdb_350021.dbf"_qs);
        ASSERT_TRUE(folder.builder().addTable(u"media/Zvdb_350021.dbf"_qs, common::EstimateRowFieldList(),
                                              {amountRow(2240, 10, u"7.00"_qs), amountRow(2250, 10, u"8.00"_qs)},
                                              dbf::kLanguageByte1251));
        // The record is counted from 0 here and from 1 in the message, so this spoils the row
        // reported as number 2 and leaves a good row before it.
        testsupport::putFieldBytes(path, 1, QString::fromLatin1(c.field), c.value);
        const QByteArray before = testsupport::readFile(folder.file(kYearTable));
        RecordingMessages messages;

        EXPECT_FALSE(importEstimate(folder.dm(), 1, path));

        ASSERT_EQ(messages.shown.size(), 1);
        const QString named = u"\rФайл %1, запис 2, поле %2: "_qs.arg(path, QString::fromLatin1(c.field));
        EXPECT_TRUE(messages.shown[0].startsWith(kLoadFailure + named)) << messages.shown[0].toStdString();
        // The good first row must not get in either: one unreadable value refuses the whole file.
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), before);
    }
}

// The copy of the chosen file is the program's own: a name typed into the
// dialog that the old copy name would have turned into a table of the
// program folder ("ORDE.dbf" into "ORDER.DBF") leaves every table as it was.
TEST(EstimateImport, NoTableOfTheProgramFolderIsNamedAfterTheChosenFile)
{
    RecordingMessages messages;
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    // A valid estimate file, written under each chosen name, so that only the name could do harm.
    const QByteArray estimate = testsupport::readFile(folder.file(u"Кошторис 350022/Zvdb_350022.dbf"_qs));
    const std::map<QString, QByteArray> before = testsupport::filesUnder(folder.path());
    QStringList chosen;
    QString year;
    for (const auto &[name, bytes] : before) {
        const QString stem = name.section(u'.', 0, 0);
        // Takes tables at the top of the folder whose name ends in R and drops that letter; names
        // with a slash lie in subfolders.
        if (!name.contains(u'/') && stem.endsWith(u'R', Qt::CaseInsensitive))
            chosen << stem.chopped(1) + u".dbf"_qs;
        // A stem of seven characters is Zvdb_ and two digits of the year, so Zvdb_26 would give
        // 2026; longer stems carry a KPOL instead.
        if (name.startsWith(u"Zvdb_"_qs) && stem.size() == 7)
            year = u"20"_qs + stem.right(2);
    }
    // Without names to try, the loop below would prove nothing.
    ASSERT_GT(chosen.size(), 1);
    ASSERT_TRUE(QDir().mkpath(folder.file(u"media"_qs)));
    ASSERT_FALSE(year.isEmpty());
    // The module is made by hand because the year comes from the demo folder, while estimateModule
    // sets 2026.
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    dm.settings.OnYear = year;
    dm.ADOConnection2.open();

    for (const QString &name : chosen) {
        SCOPED_TRACE(name.toStdString());
        testsupport::writeFile(folder.file(u"media/"_qs + name), estimate);
        // The result is not checked for each name; the message looked for after the loop shows
        // that at least one import was written.
        importEstimate(dm, 1, folder.file(u"media/"_qs + name));
    }

    EXPECT_TRUE(messages.shown.contains(u8("message: Дані з магнітного носія дописано в БД кошторису !")));
    const QString yearTable = u"Zvdb_"_qs + year.right(2) + u".dbf"_qs;
    std::map<QString, QByteArray> after = testsupport::filesUnder(folder.path());
    // The import may change the year table, so it is left out of the comparison; erase returns the
    // number removed, which also checks that the table is there.
    EXPECT_TRUE(after.erase(yearTable));
    // The backup is the one new file expected outside media.
    EXPECT_TRUE(after.erase(u"Zvdb_"_qs + year.right(2) + u".bak"_qs));
    std::erase_if(after, [](const auto &file) { return file.first.startsWith(u"media/"_qs); });
    std::map<QString, QByteArray> unchanged = before;
    unchanged.erase(yearTable);
    for (const auto &[name, bytes] : unchanged) {
        const auto found = after.find(name);
        EXPECT_TRUE(found != after.end() && found->second == bytes) << name.toStdString() << " changed or gone";
    }
    // Every earlier file was found in `after`, so equal sizes leave no room for an extra one.
    EXPECT_EQ(after.size(), unchanged.size()) << "no file added";
}

// A file of no live row, the backup of the last import kept byte for byte.
TEST(EstimateImport, AFileOfNoLiveRowSaysSoAndWritesNothing)
{
    struct Case {
        const char *name;
        std::vector<fixtures::Row> rows;
    };
    // Both have no live row, one for want of records and one because each record has KVK 0; the
    // import must treat them alike.
    const Case cases[] = {
        {"an empty file", {}},
        {"removed rows only", {amountRow(2210, 10, u"7.00"_qs, u"0"_qs), amountRow(2250, 10, u"8.00"_qs, u"0"_qs)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addExchangeTemplates(folder);
        folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1.00"_qs)});
        // The file lies in the program folder itself this time, where a copy made beside it would
        // be seen.
        folder.builder().addTable(u"Zvdb_7.dbf"_qs, common::EstimateRowFieldList(), c.rows, dbf::kLanguageByte1251);
        testsupport::writeFile(folder.file(kBackup), kLastBackup);
        const QByteArray before = testsupport::readFile(folder.file(kYearTable));
        RecordingMessages messages;
        EXPECT_FALSE(importEstimate(folder.dm(), 1, folder.file(u"Zvdb_7.dbf"_qs)));
        // An empty file gets a message of its own and not the load failure.
        EXPECT_EQ(messages.shown, QStringList{u8("message: Дані на магнітному носії відсутні !")});
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), before);
        EXPECT_EQ(testsupport::readFile(folder.file(kBackup)), kLastBackup);
        // No copy named after the file, with an R added to its stem, may stay in the program
        // folder.
        EXPECT_FALSE(QFileInfo::exists(folder.file(u"Zvdb_7R.dbf"_qs)));
    }
}

TEST(EstimateImport, TheDialogListsTheKindsFilesAndStartsInTheLastFolder)
{
    RecordingFileChooser chooser;
    // Passed to both calls: a choice writes its folder here, and the next dialog starts from it.
    QString last;
    // One answer for two calls, so the second dialog counts as cancelled.
    chooser.answers = {u"/tmp/some/Zkdb_5.dbf"_qs};
    EXPECT_EQ(chooseImportFile(nullptr, 2, last), u"/tmp/some/Zkdb_5.dbf"_qs);
    EXPECT_EQ(last, u"/tmp/some"_qs);
    EXPECT_EQ(chooser.captions, QStringList{u8("Файл кошторису та плану асигнувань в форматі Dbf")});
    // Kind 2 lists only files that begin with Zkdb_.
    EXPECT_EQ(chooser.filters, QStringList{u8("Файл бази даних (Zkdb_*.dbf)")});
    EXPECT_TRUE(chooseImportFile(nullptr, 2, last).isEmpty()); // cancelled
    // A cancelled dialog must not clear the remembered folder.
    EXPECT_EQ(last, u"/tmp/some"_qs);
}

} // namespace
