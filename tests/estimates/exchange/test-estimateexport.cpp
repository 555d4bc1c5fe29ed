/*
 * Checks how estimate rows leave the program, either exported to a file the user chooses or split
 * off for one recipient into TEMP. Most tests load a year table into the data module, run a job
 * and compare the messages, the dialog calls and the files left behind. The recording chooser and
 * messages stand in for the user: an answer is queued before the job, and without one the dialog
 * counts as cancelled and the question as refused. Both jobs build a work file in the job folder
 * first, so the tests also check that none stays there. The comparison of yearly sums with the
 * monthly plan, which the export makes before its dialog, is tested on its own as well.
 */
#include "estimates/exchangefixture.h"

#include "estimates/core/estimatekinds.h"
#include "estimates/exchange/estimateexport.h"
#include "estimates/exchange/estimateimport.h"
#include "estimates/exchange/exchangenames.h"

#include "app/codepages.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbffixture.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::RecordingSaveChooser;
using testsupport::u8;

namespace {

// The field descriptors of a table: its header after the first 32 bytes.
QByteArray descriptors(const QString &path)
{
    // Opened only to learn the header's length; the bytes themselves are read raw, so the
    // comparison does not depend on how the table class reads fields.
    const dbf::DbfTable table(path);
    // The slice runs to the end of the header, terminator included: a plain header of ten fields
    // is 32 + 320 + 1 = 353 bytes long, and 321 of them are returned.
    return testsupport::readFile(path).mid(32, table.header().headerLength - 32);
}

TEST(ExchangeNames, FollowTheKindTheYearAndTheKpol)
{
    struct Case {
        int kind;
        qint64 kpol;
        const char *work, *exported, *backup, *split;
    };
    // Only the split name pads the KPOL to six digits: 123 becomes 000123, while the seven digits
    // of 1234567 stay whole. The backup and split names carry the last two digits of the year, the
    // other two names carry none.
    const Case cases[] = {
        {1, 123, "fZvdb_123.dbf", "Zvdb_123.dbf", "Zvdb_26.bak", "Zvdb_26_000123.dbf"},
        {1, 1234567, "fZvdb_1234567.dbf", "Zvdb_1234567.dbf", "Zvdb_26.bak", "Zvdb_26_1234567.dbf"},
        {2, 123, "fZkdb_123.dbf", "Zkdb_123.dbf", "Zkdb_26.bak", "Zkdb_26_000123.dbf"},
        {2, 1234567, "fZkdb_1234567.dbf", "Zkdb_1234567.dbf", "Zkdb_26.bak", "Zkdb_26_1234567.dbf"},
        {3, 123, "fZpdb_123.dbf", "Zpdb_123.dbf", "Zpdb_26.bak", "Zpdb_26_000123.dbf"},
        {3, 1234567, "fZpdb_1234567.dbf", "Zpdb_1234567.dbf", "Zpdb_26.bak", "Zpdb_26_1234567.dbf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.work);
        const ExchangeFileNames names = exchangeFileNames(c.kind, u"2026"_qs, c.kpol);
        EXPECT_EQ(names.workFile, QLatin1String(c.work));
        EXPECT_EQ(names.exportName, QLatin1String(c.exported));
        EXPECT_EQ(names.backup, QLatin1String(c.backup));
        EXPECT_EQ(names.splitFile, QLatin1String(c.split));
    }
}

class EstimateExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        addExchangeTemplates(folder);
        // The module's own KPOL gives the export its file name, hence Zvdb_123.dbf in target().
        folder.dm().OwnKpol = u"123"_qs;
        // The folder that stands for the removable medium must exist before a job copies into it.
        QDir(folder.path()).mkdir(u"media"_qs);
    }

    // Exports and splits work on loaded rows, so the table is written first and then loaded;
    // `deleted` holds row positions counted from 0.
    void load(const std::vector<fixtures::Row> &rows, const std::vector<int> &deleted = {})
    {
        folder.addYearTable(kYearTable, rows, deleted);
        loadEstimateTables(folder.dm(), 1, gauge);
    }

    QString target() const { return folder.file(u"media/Zvdb_123.dbf"_qs); }

    EstimateFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    RecordingSaveChooser chooser;
};

TEST_F(EstimateExport, WritesTheRowsOfKvkNotZeroInTheTemplatesLayoutWhereChosen)
{
    // Two rows must drop out: 2240 has KVK 0, and 2250, at position 3, carries the deletion mark.
    // The two that remain agree at 1000.50, so no mismatch question comes before the closing
    // message.
    load({amountRow(2210, 10, u"1000.50"_qs), amountRow(2210, 11, u"1000.50"_qs),
          amountRow(2240, 10, u"5.00"_qs, u"0"_qs), amountRow(2250, 10, u"7.00"_qs)},
         {3});
    chooser.answers = {target()};
    exportEstimate(folder.dm(), 1, nullptr);

    ASSERT_EQ(chooser.captions, QStringList{u8("Запис кошторису на змінний магнітний носій ")});
    // The dialog is offered the export name and not that of the work file, which begins with an f.
    EXPECT_EQ(QFileInfo(chooser.offered.front()).fileName(), u"Zvdb_123.dbf"_qs);
    EXPECT_EQ(messages.shown,
              QStringList{u8("message: Файл річного кошторису та помісячного плану %1 зформовано!")
                              .arg(qz::nativeName(target()))});
    const QString templ = folder.file(u"Zzdb1.Dbf"_qs);
    EXPECT_EQ(descriptors(target()), descriptors(templ));
    // Byte 29 of a DBF header is the language byte; the descriptors compared above start at byte
    // 32 and do not cover it.
    EXPECT_EQ(testsupport::readFile(target()).at(29), char(0xC9));
    // The work file must be gone from the job folder once its copy is made.
    EXPECT_FALSE(QFileInfo::exists(folder.tableFile(u"fZvdb_123.dbf"_qs)));

    // The values read back include a deleted flag, so a count of two also shows that the dropped
    // rows were not copied with a mark on them.
    const QJsonArray records = testsupport::readValues(target());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()[u"KEKV"_qs].toInt(), 2210);
    EXPECT_EQ(records[0].toObject()[u"SUTVG"_qs].toDouble(), 1000.5);
    EXPECT_EQ(records[0].toObject()[u"BUDGET"_qs].toString(), u"2650000000"_qs);
    EXPECT_EQ(records[1].toObject()[u"SK"_qs].toInt(), 11);
    for (const QJsonValue &record : records)
        EXPECT_FALSE(record.toObject()[u"deleted"_qs].toBool());
}

TEST(EstimatePlanTest, ComparesTheKindsOwnCodesWithoutRemovedRows)
{
    const QString general = u8("\rСуми річного кошторису загального фонду\rне відповідають сумам помісячного плану!");
    const QString special = u8("\rСуми річного кошторису спеціального фонду\rне відповідають сумам помісячного плану!");
    struct Case {
        const char *name;
        int kind;
        std::vector<fixtures::Row> rows;
        QString expected;
    };
    // Builds a unit's row with one amount set; passing "0" as the KVK makes it a removed row.
    const auto row = [](int sk, const char *field, const char *amount, const char *kvk = "750") {
        std::map<QString, QString> values = unitRow(2210, sk, QString::fromLatin1(kvk));
        values[QLatin1String(field)] = QLatin1String(amount);
        return estimateRow(values);
    };
    // Yearly sums are held against the plan fund by fund. In kind 1 the removed 50 would make 1050
    // against 1000 if it counted. In kind 2 the general 10 of code 20 meets the 10 of code 22, and
    // the special 4 meets the 4 of code 23. In kind 3 the general 10 meets only 9 and the special
    // 4 meets nothing, so both texts come, general first.
    const Case cases[] = {
        {"kind 1 consistent, a removed row aside",
         1,
         {row(10, "SUTVG", "1000"), row(11, "SUTVR", "1000"), row(10, "SUTVG", "50", "0")},
         QString()},
        {"kind 1 general 1000 against 900", 1, {row(10, "SUTVG", "1000"), row(11, "SUTVR", "900")}, general},
        {"kind 1 special without a plan", 1, {row(10, "SUTVSG", "30")}, special},
        {"kind 2 consistent by 20, 22, 23",
         2,
         {row(20, "SUTVG", "10"), row(20, "SUTVSG", "4"), row(22, "SUTVR", "10"), row(23, "SUTVR", "4")},
         QString()},
        {"kind 3 both funds off",
         3,
         {row(21, "SUTVG", "10"), row(21, "SUTVSG", "4"), row(24, "SUTVR", "9")},
         general + special},
        {"kind 3 nothing at all", 3, {}, QString()},
    };
    // Indexed by kind less one, so the order must follow kinds 1, 2 and 3.
    const QString tables[] = {u"Zvdb_26.dbf"_qs, u"Zkdb_26.dbf"_qs, u"Zpdb_26.dbf"_qs};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and module, so no rows of an earlier case enter the sums.
        EstimateFolder folder;
        folder.addYearTable(tables[c.kind - 1], c.rows);
        EXPECT_EQ(planMismatches(folder.dm(), c.kind).toStdString(), c.expected.toStdString());
    }
}

TEST_F(EstimateExport, NoToTheMismatchQuestionOrACancelledChoiceCopiesNothing)
{
    // A yearly 1000 against a planned 900 raises the question in both runs below.
    load({amountRow(2210, 10, u"1000"_qs), amountRow(2210, 11, u"900"_qs)});
    exportEstimate(folder.dm(), 1, nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(u8("question: Виявлено помилки:\r\rСуми річного кошторису загального")));
    // A refused question must end the export before the dialog opens, so no caption is recorded.
    EXPECT_TRUE(chooser.captions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.tableFile(u"fZvdb_123.dbf"_qs)));

    // Yes to the question takes the second run as far as the dialog, which has no answer queued.
    messages.answers = {true};
    exportEstimate(folder.dm(), 1, nullptr); // the dialog cancelled
    EXPECT_EQ(chooser.captions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.tableFile(u"fZvdb_123.dbf"_qs)));
    EXPECT_FALSE(QFileInfo::exists(target()));
    // One question from each run and nothing more: a cancelled dialog ends the export without a
    // message.
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST_F(EstimateExport, WithoutLoadedRowsAsksToLoad)
{
    exportEstimate(folder.dm(), 1, nullptr);
    // The callback would name a recipient, so only the lack of loaded rows can stop the split.
    splitEstimate(folder.dm(), 1, [](data::MemTable &) { return 350021; });
    EXPECT_EQ(messages.shown,
              (QStringList{u8("message: Потрібно завантажити дані!"), u8("message: Потрібно завантажити дані!")}));
}

TEST_F(EstimateExport, SplitCopiesTheChosenUnitsRowsIntoTemp)
{
    fixtures::Row other = amountRow(2210, 10, u"3.00"_qs);
    // The position follows the field order of the estimate layout, so a change of that layout must
    // be followed here.
    other[3] = u"123"_qs; // KPOL
    load({amountRow(2210, 10, u"1.00"_qs), other, amountRow(2240, 10, u"2.00"_qs, u"0"_qs)});
    int offered = 0;
    // The callback plays the recipient dialog: it sees the table of units on offer and returns the
    // KPOL picked.
    splitEstimate(folder.dm(), 1, [&](data::MemTable &recipients) {
        offered = recipients.rowCount();
        return 123;
    });
    // Three rows are loaded but two recipients offered, 350021 and 123; the row of KVK 0 brings no
    // entry of its own.
    EXPECT_EQ(offered, 2);
    const QString split = folder.file(u"TEMP/Zvdb_26_000123.dbf"_qs);
    EXPECT_EQ(messages.shown,
              QStringList{u8("message: Індивідуальний кошторис %1 зформовано!").arg(qz::nativeName(split))});
    const QJsonArray records = testsupport::readValues(split);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].toObject()[u"KPOL"_qs].toInt(), 123);
    EXPECT_EQ(descriptors(split), descriptors(folder.file(u"Zzdb1.Dbf"_qs)));
    // The split also builds its file in the job folder, under the same name as the copy in TEMP,
    // and must clear it away.
    EXPECT_FALSE(QFileInfo::exists(folder.tableFile(u"Zvdb_26_000123.dbf"_qs)));
}

TEST_F(EstimateExport, ACancelledRecipientChoiceWritesNothing)
{
    load({amountRow(2210, 10, u"1.00"_qs)});
    // Taken after the load, so that only what the split itself adds at the top of the folder would
    // show.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // A KPOL of 0 stands for a cancelled choice.
    splitEstimate(folder.dm(), 1, [](data::MemTable &) { return 0; });
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A year table another program widened holds a value too long for the
// exchange file: the export and the split refuse it by the table's row, the
// field and the value, never by their work file, before the dialog, and
// leave no file.
TEST_F(EstimateExport, AValueTooLongForTheExchangeFileIsNamedByItsYearTableRow)
{
    std::map<QString, QString> wide = unitRow(2210, 11);
    wide[u"BUDGET"_qs] = u"26500000001234"_qs;
    // The plan equals the yearly 1000.50, so the export meets no mismatch question and the refusal
    // is its only message.
    wide[u"SUTVR"_qs] = u"1000.50"_qs;
    // Written through the builder because addYearTable uses the standard layout; BUDGET is 14 wide
    // here, just enough for the 14 digits of the value, against 10 in the exchange file.
    folder.builder().addTable(kYearTable, testsupport::widened(common::EstimateRowFieldList(), u"BUDGET", 14),
                              {amountRow(2210, 10, u"1000.50"_qs), estimateRow(wide)}, dbf::kLanguageByte866);
    loadEstimateTables(folder.dm(), 1, gauge);
    const QByteArray yearTable = testsupport::readFile(folder.file(kYearTable));
    const QString refusal = u8("message: Таблиця Zvdb_26.dbf, запис КПОЛ 350021, ГУТРВ 26, КПК 3501010, КФК 0, "
                               "КЕКВ 2210, вид 11: поле BUDGET: значення «26500000001234» довше за 10 символів");
    const struct {
        const char *name;
        std::function<void()> run;
        QString workFile;
    } jobs[] = {
        {"the export",
         [&] {
             // An answer is ready although the dialog must not open; if the check came too late,
             // the export would write to target().
             chooser.answers = {target()};
             exportEstimate(folder.dm(), 1, nullptr);
         },
         u"fZvdb_123.dbf"_qs},
        {"the split", [&] { splitEstimate(folder.dm(), 1, [](data::MemTable &) { return 350021; }); },
         u"Zvdb_26_350021.dbf"_qs},
    };
    // The job folder made first, so that only what a job leaves shows.
    folder.tableFile(u"fZvdb_123.dbf"_qs);
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.name);
        messages.shown.clear();
        // Listed anew for each job, so a file left by the first would not be blamed on the second.
        const QStringList entries = testsupport::namesUnder(folder.path());

        job.run();

        EXPECT_EQ(messages.shown, QStringList{refusal}) << messages.shown.join(u'|').toStdString();
        EXPECT_FALSE(messages.shown.value(0).contains(job.workFile));
        EXPECT_FALSE(messages.shown.value(0).contains(u".job."_qs));
        EXPECT_TRUE(chooser.captions.isEmpty());
        EXPECT_EQ(testsupport::namesUnder(folder.path()), entries) << "no work file, no exchange file";
        // A refusal must also leave the year table byte for byte as it was.
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), yearTable);
    }
}

TEST_F(EstimateExport, AfterEachExchangeJobTheStartUpFindsNoWorkFileOfIt)
{
    load({amountRow(2210, 10, u"1000.50"_qs), amountRow(2210, 11, u"1000.50"_qs)});
    // The order matters: the import reads the copy that the export before it wrote. Its rows have
    // the keys of the stored ones and update them, so the split afterwards still finds two rows.
    const struct Job {
        const char *name;
        std::function<void()> run;
        const char *said; // the beginning of the job's one message; none: no message
        QString copy;     // where the job leaves its file; empty: nowhere
    } jobs[] = {
        {"the export, the dialog cancelled", [&] { exportEstimate(folder.dm(), 1, nullptr); }, nullptr, QString()},
        {"the export copied",
         [&] {
             chooser.answers = {target()};
             exportEstimate(folder.dm(), 1, nullptr);
         },
         "message: Файл річного кошторису", target()},
        {"the import of that copy", [&] { importEstimate(folder.dm(), 1, target()); },
         "message: Дані з магнітного носія дописано", QString()},
        {"the split", [&] { splitEstimate(folder.dm(), 1, [](data::MemTable &) { return 350021; }); },
         "message: Індивідуальний кошторис", folder.file(u"TEMP/Zvdb_26_350021.dbf"_qs)},
    };
    // The names before any job. The jobs' copies go to media and TEMP and are not expected in this
    // list.
    const QStringList tables = qz::findFiles(folder.path(), u"*.dbf"_qs);
    for (const Job &job : jobs) {
        SCOPED_TRACE(job.name);
        messages.shown.clear();
        job.run();
        // Must stop the test on a wrong count, since the next check reads the first message.
        ASSERT_EQ(messages.shown.size(), job.said ? 1 : 0);
        if (job.said)
            EXPECT_TRUE(messages.shown[0].startsWith(u8(job.said))) << messages.shown[0].toStdString();
        if (!job.copy.isEmpty())
            EXPECT_EQ(testsupport::readValues(job.copy).size(), 2);

        EXPECT_EQ(qz::findFiles(folder.path(), u"*.dbf"_qs), tables);
        // A new gauge for each job, as calls add up in it; one that stays unused shows that the
        // start-up found no table to work on.
        RecordingGauge startUp;
        app::FixCodePages(folder.dm(), &startUp);
        EXPECT_TRUE(startUp.calls.isEmpty()) << startUp.calls.join(u'\n').toStdString();
    }
}

} // namespace
