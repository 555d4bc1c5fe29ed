/*
 * Checks how a year table of the plan of use, and in the last test one of plan changes, is written
 * out as an exchange file. The fixture puts a template into a plan folder; a test adds a year
 * table, loads its rows into memory, sets the answers to the question and the save dialog, and
 * runs the export. The outcome is read from the recorded messages and from the files left on disk.
 * The comparison of yearly with monthly totals is also called directly, without loading or a
 * dialog.
 */
#include "period_plans/planfixture.h"

#include "period_plans/core/changeloads.h"
#include "period_plans/core/planloads.h"
#include "period_plans/exchange/planchangeexport.h"
#include "period_plans/exchange/planexport.h"

#include "common/documents/recordstatus.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbffixture.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

// The export needs this template in the program folder: one case below renames it away and expects
// a message naming it.
const QString kTemplate = u"ZzPvdb.Dbf"_qs;
const QString kWorkFile = u"fPvdb__350021.dbf"_qs;
// The recorder puts the kind of box, "question: " or "message: ", before the text, so a comparison
// checks both. The breaks are bare carriage returns and have to match exactly.
const QString kMismatch = u"question: Виявлено помилки:\r\rСуми річного плану використання бюджетних коштів"
                          u"\rне відповідають сумам помісячного плану!\r\rВи бажаєте виконати запис на змінний "
                          u"магнітний носій ?"_qs;

// A stored row of unit 350021 under KEKVB 2281.
fixtures::Row exportRow(int kvk, int sk, const char *sutvg, const char *sutvsg, const char *sutvr)
{
    // Sums go in as text, so a case can state exact kopecks such as 999999.99 without passing
    // through floating point.
    return planRow({{u"BUDGET"_qs, u"9900000000"_qs},
                    {u"KVK"_qs, QString::number(kvk)},
                    {u"KPOL"_qs, u"350021"_qs},
                    {u"KPK"_qs, u"3501010"_qs},
                    {u"KEKVB"_qs, u"2281"_qs},
                    {u"KEKV"_qs, u"2210"_qs},
                    {u"SK"_qs, QString::number(sk)},
                    {u"SUTVG"_qs, QString::fromLatin1(sutvg)},
                    {u"SUTVSG"_qs, QString::fromLatin1(sutvsg)},
                    {u"SUTVR"_qs, QString::fromLatin1(sutvr)}});
}

// SK 10 marks a yearly row. Its two funds lie side by side in SUTVG and SUTVSG, and SUTVR stays 0,
// so it adds nothing to the monthly side of the comparison.
fixtures::Row yearlyPlan(int kvk, const char *general, const char *special = "0")
{
    return exportRow(kvk, 10, general, special, "0");
}

// A monthly row holds one fund, told by SK: 11 is the general and 12 the special one in the cases
// below. Its sum for the year is in SUTVR, the field set against SUTVG of the yearly rows.
fixtures::Row monthlyPlan(int kvk, int sk, const char *year)
{
    return exportRow(kvk, sk, "0", "0", year);
}

// GoogleTest builds a new fixture for each test, so folders and recorders start fresh per test but
// are shared by the cases looped over inside one. The target folder is kept apart from the plan
// folder, so a written file and a leftover work file can be told from each other.
class PlanExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::FolderBuilder(folder.path())
            .addTable(kTemplate, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte1251);
    }

    PlanFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    testsupport::TempFolder media;
};

} // namespace

TEST_F(PlanExport, TheGeneralFundTotalsAreComparedPerKvkOverEveryGroup)
{
    struct Case {
        const char *name;
        std::vector<fixtures::Row> rows;
        bool differs;
    };
    // Traced examples: for KVK 350 the monthly 60.00 and 40.00 make the yearly 100.00, whatever
    // the order of rows. The special fund's 50.00 against 70.00 is not reported. A KVK present on
    // one side counts as a difference even at 0.00, as 351 shows, and so does a table whose single
    // row is of SK 12.
    const std::vector<Case> cases = {
        {"equal", {yearlyPlan(350, "1000000.00"), monthlyPlan(350, 11, "1000000.00")}, false},
        {"one kopeck apart", {yearlyPlan(350, "1000000.00"), monthlyPlan(350, 11, "999999.99")}, true},
        {"yearly rows only", {yearlyPlan(350, "100.00")}, true},
        {"monthly rows only", {monthlyPlan(350, 11, "100.00")}, true},
        {"no general-fund rows", {monthlyPlan(350, 12, "100.00")}, true},
        {"the special fund apart",
         {yearlyPlan(350, "100.00", "50.00"), monthlyPlan(350, 11, "100.00"), monthlyPlan(350, 12, "70.00")},
         false},
        {"two kvks, the second apart",
         {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "100.00"), yearlyPlan(351, "200.00"),
          monthlyPlan(351, 11, "150.00")},
         true},
        {"two kvks in different order, equal",
         {yearlyPlan(351, "200.00"), yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "60.00"),
          monthlyPlan(351, 11, "200.00"), monthlyPlan(350, 11, "40.00")},
         false},
        {"a kvk of one side only",
         {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "100.00"), yearlyPlan(351, "0.00")},
         true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // The cases share one folder, so each gets a table name of its own, from Pvdb_50.dbf to
        // Pvdb_58.dbf.
        const QString table = QStringLiteral("Pvdb_%1.dbf").arg(i + 50);
        folder.addYearTable(table, c.rows);
        const QString mismatch = planTotalsMismatch(folder.dm(), table);
        // An empty text means that the totals agree; the text itself is printed when the check
        // fails.
        EXPECT_EQ(!mismatch.isEmpty(), c.differs) << mismatch.toStdString();
    }
}

TEST_F(PlanExport, SaysWhatStopsItAndLeavesNoWorkFile)
{
    // The cases follow the export's order of steps: loaded rows, the question, the dialog, the
    // template, the final copy. Each case passes the steps before its own, so the list of messages
    // also proves that nothing later was reached.
    struct Case {
        const char *name;
        bool loaded;
        std::deque<bool> answers; // to the question of the totals
        QString target;           // the save dialog's answer, empty a cancel
        bool templateMissing;
        QStringList shown; // the messages, a trailing "*" any text after
    };
    const QString good = media.file(u"Pvdb__350021.dbf"_qs);
    // The year table is a file, so a path beneath it can't be created. That makes the copy to the
    // target fail after the work before it has succeeded.
    const QString blocked = folder.file(kYearTable) + u"/Pvdb__350021.dbf"_qs;
    const QString done =
        u"message: Файл річного та помісячного плану використання бюджетних коштів "_qs + good + u" зформовано!"_qs;
    const QString missing =
        u"message: Файл ZzPvdb.Dbf не знайдено!\rПеревірте його існування в папці "_qs + folder.path();
    const std::vector<Case> cases = {
        {"nothing loaded", false, {}, good, false, {u"message: Потрібно завантажити дані!"_qs}},
        {"No to the question", true, {false}, good, false, {kMismatch}},
        {"the dialog cancelled", true, {true}, {}, false, {kMismatch}},
        {"the template missing", true, {true}, good, true, {kMismatch, missing}},
        {"the final copy failing", true, {true}, blocked, false, {kMismatch, u"message: *"_qs}},
        {"written", true, {true}, good, false, {kMismatch, done}},
    };
    // 100.00 against 90.00 makes the totals differ on purpose, so each case with loaded rows meets
    // the question first.
    folder.addYearTable(kYearTable, {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "90.00")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Recorders and folders are shared by the cases, so messages, answers and the target file
        // are reset before each one. Without this a leftover could satisfy the checks of a later
        // case.
        messages.shown.clear();
        messages.answers = c.answers;
        chooser.answers = {c.target};
        QFile::remove(good);
        // Rows loaded by an earlier case would still count as loaded, so the memory table is
        // closed and filled again just where the case asks for it.
        folder.dm().dxMemPvdb_gg.close();
        if (c.loaded) {
            ASSERT_TRUE(loadPlanRows(folder.dm(), u"2281"_qs, gauge));
        }
        // Renamed instead of deleted, so that the same template can be put back after the checks
        // for the next case.
        if (c.templateMissing)
            QFile::rename(folder.file(kTemplate), folder.file(u"away.dbf"_qs));

        acSavePvdbExecute(folder.dm(), kYearTable, nullptr);

        // Must stop the test on a mismatch, since the loop below reads both lists by the same
        // index.
        ASSERT_EQ(messages.shown.size(), c.shown.size()) << messages.shown.join(u'|').toStdString();
        for (qsizetype i = 0; i < c.shown.size(); ++i) {
            // For the failed copy the text after "message: " is left open; dropping the asterisk
            // leaves the prefix to compare.
            if (c.shown[i].endsWith(u'*'))
                EXPECT_TRUE(messages.shown[i].startsWith(c.shown[i].chopped(1)));
            else
                EXPECT_EQ(messages.shown[i], c.shown[i]);
            // Needed for the open-ended expectation above: a failed copy must not be reported with
            // the word of the success message.
            EXPECT_FALSE(c.shown[i] != done && messages.shown[i].contains(u"зформовано"_qs));
        }
        // The work file is looked for in both places the folder helper resolves, and must be gone
        // after success as well as after each way of stopping.
        EXPECT_FALSE(QFileInfo::exists(folder.table(kWorkFile))) << "the work file goes with the export";
        EXPECT_FALSE(QFileInfo::exists(folder.file(kWorkFile)));
        // The target must exist exactly when the case expects the success message. A refusal, a
        // cancel or a failure must not leave a partial file there.
        EXPECT_EQ(QFileInfo::exists(good), c.target == good && c.shown.contains(done));
        if (c.templateMissing)
            QFile::rename(folder.file(u"away.dbf"_qs), folder.file(kTemplate));
    }
    // Captions are not cleared between cases, so the first one comes from the first case to reach
    // the dialog. value(0) gives an empty string if no dialog opened, which fails the check
    // without reading out of range.
    EXPECT_EQ(chooser.captions.value(0), u"Зберегти документи в файлі DBF "_qs);
    EXPECT_EQ(QFileInfo(chooser.offered.value(0)).fileName(), u"Pvdb__350021.dbf"_qs);
}

// A plan table another program widened (the plan tables get no check at
// start) holds a value too long for the exchange file: the plan-of-use and
// the plan-change exports refuse it by the table's row, the field and the
// value, never by their work file, before the dialog, and leave no file.
TEST_F(PlanExport, AValueTooLongForTheExchangeFileIsNamedByItsYearTableRow)
{
    // 17 characters: over the 15 that the exchange file takes and within the 20 of the widened
    // table. The letters outside ASCII must come back unchanged in the message.
    const QString nom = u"Є-7ї/№5-довгий-20"_qs;
    folder.dm().OwnKpol = u"350021"_qs;
    const std::map<QString, QString> codes = {
        {u"BUDGET"_qs, u"9900000000"_qs}, {u"KVK"_qs, u"350"_qs},    {u"KPOL"_qs, u"350021"_qs},
        {u"KPK"_qs, u"3501010"_qs},       {u"KEKVB"_qs, u"2281"_qs}, {u"KEKV"_qs, u"2210"_qs},
    };
    // The codes added where the values do not give them.
    const auto row = [&](std::map<QString, QString> values) {
        // insert leaves keys that are already there, so a value given by the row wins. The long
        // BUDGET of the second plan row therefore survives the default 9900000000.
        values.insert(codes.begin(), codes.end());
        return values;
    };
    fixtures::FolderBuilder builder(folder.path());
    builder.addTable(u"Zzmpv.Dbf"_qs, common::PlanChangeFieldList(), {}, dbf::kLanguageByte866);
    // The first row fits and the second, of SK 11, has a BUDGET of 14 characters where 10 are
    // allowed, so the refusal has to pick out the right row. Both sides total 100.00, which keeps
    // the question about totals out of the messages.
    builder.addTable(kYearTable, testsupport::widened(common::PlanOfUseFieldList(), u"BUDGET", 14),
                     {planRow(row({{u"SK"_qs, u"10"_qs}, {u"SUTVG"_qs, u"100.00"_qs}})),
                      planRow(row(
                          {{u"BUDGET"_qs, u"99000000001234"_qs}, {u"SK"_qs, u"11"_qs}, {u"SUTVR"_qs, u"100.00"_qs}}))},
                     dbf::kLanguageByte866);
    // The two changes differ in NOM alone, so the message must give that number to tell them
    // apart.
    builder.addTable(kChangeTable, testsupport::widened(common::PlanChangeFieldList(), u"NOM", 20),
                     {changeRow(row({{u"NOM"_qs, u"7"_qs}, {u"DAT"_qs, u"20260301"_qs}, {u"SK"_qs, u"10"_qs}})),
                      changeRow(row({{u"NOM"_qs, nom}, {u"DAT"_qs, u"20260301"_qs}, {u"SK"_qs, u"10"_qs}}))},
                     dbf::kLanguageByte866);
    // Takes the place of the user's choice of certificates: marks each row of the list and returns
    // true to go on.
    const documents::CertificateMarker everyCertificate = [](data::MemTable &list) {
        for (int row = 0; row < list.rowCount(); ++row)
            documents::setStatus(list, row, u"OP", documents::op::Marked);
        return true;
    };
    // Each job loads its rows and then exports them. A target is set although the dialog must not
    // open: if the refusal were missed, a file would turn up there and the checks would see it. In
    // the second refusal both %1 marks are replaced by the same NOM.
    const struct {
        const char *name;
        std::function<void()> run;
        QString yearTable;
        QString workFile;
        QString refusal;
    } jobs[] = {
        {"the plan of use",
         [&] {
             // ASSERT_TRUE returns from the lambda and not from the test, so the checks after
             // run() are still carried out when loading fails.
             ASSERT_TRUE(loadPlanRows(folder.dm(), u"2281"_qs, gauge));
             chooser.answers = {media.file(u"Pvdb__350021.dbf"_qs)};
             acSavePvdbExecute(folder.dm(), kYearTable, nullptr);
         },
         kYearTable, kWorkFile,
         u"message: Таблиця Pvdb_26.dbf, запис КПОЛ 350021, КПК 3501010, КФК 0, КЕКВБ 2281, КЕКВ 2210, вид 11: "
         u"поле BUDGET: значення «99000000001234» довше за 10 символів"_qs},
        {"the plan's changes",
         [&] {
             ASSERT_TRUE(loadChangeRows(folder.dm(), u"2281"_qs, u"ВСІ довідки"_qs, gauge));
             chooser.answers = {media.file(u"Zmpv_350021.dbf"_qs)};
             acSaveZmpvExecute(folder.dm(), kChangeTable, everyCertificate, nullptr);
         },
         kChangeTable, u"fZmpv_350021.dbf"_qs,
         u"message: Таблиця Zmpv_26.dbf, запис КПОЛ 350021, КПК 3501010, КФК 0, КЕКВБ 2281, КЕКВ 2210, вид 10, "
         u"довідка %1: поле NOM: значення «%1» довше за 15 символів"_qs.arg(nom)},
    };
    // The job folder made first, so that only what a job leaves shows.
    folder.table(kWorkFile);
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.name);
        messages.shown.clear();
        // The table's bytes and the folder's names are taken before the run, so that any change or
        // leftover shows by comparison.
        const QByteArray yearTable = testsupport::readFile(folder.file(job.yearTable));
        const QStringList entries = testsupport::namesUnder(folder.path());

        job.run();

        EXPECT_EQ(messages.shown, QStringList{job.refusal}) << messages.shown.join(u'|').toStdString();
        // The user knows the year table and not the work file, so neither the work file's name nor
        // its job folder may appear in the text.
        EXPECT_FALSE(messages.shown.value(0).contains(job.workFile));
        EXPECT_FALSE(messages.shown.value(0).contains(u".job."_qs));
        EXPECT_TRUE(chooser.captions.isEmpty());
        EXPECT_TRUE(QDir(media.path()).isEmpty());
        EXPECT_EQ(testsupport::namesUnder(folder.path()), entries) << "no work file, no exchange file";
        EXPECT_EQ(testsupport::readFile(folder.file(job.yearTable)), yearTable);
    }
}
