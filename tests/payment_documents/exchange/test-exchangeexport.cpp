/*
 * Checks the export of marked payment instructions and obligations to dbf files: which files
 * appear in the chosen folder, what the user is told and what becomes of the marks. The fixture
 * fills working tables in memory, queues an answer for the folder dialog and runs one export page;
 * a test then looks at the messages, the folder and the OP column. OP 4 is a marked row and 0 a
 * stored one, and the marks go back to 0 only when the export is complete. Cancelled, failed and
 * killed exports are covered too, down to the work files they may leave in the program folder.
 */
#include "payment_documents/exchangefixture.h"

#include "app/codepages.h"
#include "common/tablelayouts.h"
#include "payment_documents/exchange/exchangeexport.h"
#include "platform/core/partialname.h"
#include "platform/core/replacementfile.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordingfolderchooser.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using exchangetest::Row;
using payment_documents::ExportPage;

const QString kAccount = QStringLiteral("UA213223130000026007233566001");
const QString kSuffix = QStringLiteral("_20240305_20240306_090507045");

class ExportMarked : public ::testing::Test {
protected:
    // The expected file names carry this code padded to six digits: 1234 becomes 001234 in
    // Fp00123405032024.dbf.
    ExportMarked() { folder.dm().OwnKpol = QStringLiteral("1234"); }

    // Instructions of the given kinds, all marked but the last, which is stored.
    void loadInstructions(const std::vector<int> &kinds)
    {
        std::vector<Row> rows;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // ND is the row's number right-aligned in ten characters, so the second row can be
            // named as № 2 in a refusal. VZK is the kind, which picks the output file.
            rows.push_back(exchangetest::with(
                exchangetest::instructionRow(),
                {{"ND", QStringLiteral("%1").arg(i + 1, 10)}, {"VZK", qint64(kinds[i])}, {"OP", qint64(4)}}));
        }
        // This row shows that the export filters on OP: if it were written, a record count would
        // be one too high. It also makes the table one row longer than kinds.
        rows.push_back(exchangetest::with(exchangetest::instructionRow(), {{"OP", qint64(0)}}));
        exchangetest::fillWorkingTable(dm().dxMemR_ZP, common::QzFieldList(), rows);
    }

    common::Tdm &dm() { return folder.dm(); }
    // The entries under the program folder but the running program's job
    // folder itself: a work file left in it still shows.
    QStringList programFolderEntries()
    {
        const QString job = QFileInfo(dm().workPath(QStringLiteral("fplat00.dbf"))).path();
        QStringList names = testsupport::namesUnder(folder.programDir());
        // removeAll takes out exact matches only, so the bare folder name goes while a file listed
        // below that folder stays in the result.
        names.removeAll(QFileInfo(job).fileName());
        names.removeAll(QDir(folder.programDir()).relativeFilePath(qz::partialFolderHold(job)));
        return names;
    }
    QString exportFolder() const { return destination.path() + u'/' + kAccount + kSuffix; }
    QString exported(const QString &name) const { return exportFolder() + u'/' + name; }
    // Account and suffix are fixed, so repeated exports in a test name the same folder. The
    // namespace has to be spelled out, because inside this class plain ExportMarked means the
    // fixture itself.
    bool run(ExportPage page) { return payment_documents::ExportMarked(dm(), page, kAccount, kSuffix); }
    // An OP without a value also comes out as 0, since toLongLong gives 0 for it.
    std::vector<qint64> statuses(const data::MemTable &table) const
    {
        std::vector<qint64> ops;
        for (int row = 0; row < table.rowCount(); ++row)
            ops.push_back(table.value(row, u"OP").toLongLong());
        return ops;
    }
    // Folders are listed along with files, so a stray one breaks the comparison. The list is
    // sorted by name, which puts Fp_zal_O before Fp_zal_P whatever the order of writing.
    QStringList exportedFiles() const
    {
        return QDir(exportFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    exchangetest::ExchangeFolder folder;
    testsupport::TempFolder destination;
    // run does not hand the two recorders to the export, so they have to exist while it runs to
    // catch its messages and answer its dialog.
    testsupport::RecordingMessages messages;
    testsupport::RecordingFolderChooser chooser;
};

// The kind decides the file: 11 goes to Fp_zal_P, 12 to Fp_zal_O, and the others used here, 2 and
// 6, to the plain Fp file. Without an 11, as in {6, 12}, there is neither an Fp_zal_P file nor a
// line about it. The report names P before O, unlike the sorted folder list.
TEST_F(ExportMarked, EachInstructionVariantGoesIntoItsFileWithAReportLine)
{
    struct VariantCase {
        const char *name;
        std::vector<int> kinds;
        QStringList files;
        QStringList lines;
    } const cases[] = {
        {"three variants",
         {6, 11, 2, 12},
         {"Fp00123405032024.dbf", "Fp_zal_O_00123405032024.dbf", "Fp_zal_P_00123405032024.dbf"},
         {"Файл платіжних інструкцій %1/Fp00123405032024.dbf сформовано!",
          "Файл платіжних інструкцій перераховагого залишка %1/Fp_zal_P_00123405032024.dbf сформовано!",
          "Файл платіжних інструкцій отриманого залишка %1/Fp_zal_O_00123405032024.dbf сформовано!"}},
        {"two variants",
         {6, 12},
         {"Fp00123405032024.dbf", "Fp_zal_O_00123405032024.dbf"},
         {"Файл платіжних інструкцій %1/Fp00123405032024.dbf сформовано!",
          "Файл платіжних інструкцій отриманого залишка %1/Fp_zal_O_00123405032024.dbf сформовано!"}},
    };
    for (const VariantCase &c : cases) {
        SCOPED_TRACE(c.name);
        loadInstructions(c.kinds);
        messages.shown.clear();
        chooser.answers = {destination.path()};
        EXPECT_TRUE(run(ExportPage::Instructions));
        EXPECT_EQ(chooser.captions.last(), u"Виберіть папку куди буде записана папка з документами");
        EXPECT_EQ(exportedFiles(), c.files);
        QStringList lines;
        for (const QString &line : c.lines)
            lines << line.arg(exportFolder());
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: ") + lines.join(QStringLiteral("\r\n"))});
        // The marks are cleared; the stored row was not written.
        EXPECT_EQ(statuses(dm().dxMemR_ZP), std::vector<qint64>(c.kinds.size() + 1, 0));
        // Kinds 6 and 2 make two records in the first case, and 6 alone makes one in the second.
        EXPECT_EQ(dbf::DbfTable(exported(QStringLiteral("Fp00123405032024.dbf"))).recordCount(),
                  std::count_if(c.kinds.begin(), c.kinds.end(), [](int k) { return k != 11 && k != 12; }));
        for (const char *working : {"fplat00.dbf", "fplat11.dbf", "fplat12.dbf"})
            EXPECT_FALSE(QFileInfo::exists(dm().workPath(QLatin1String(working)))) << working;
        // The next case uses the same folder and expects no Fp_zal_P file, so the files of this
        // one have to go first.
        QDir(exportFolder()).removeRecursively();
    }
}

// Each obligation page writes its own table to its own file, Ff or Fu. The messages are not
// cleared between the two runs, so the comparison also checks their order and that each run shows
// just one.
TEST_F(ExportMarked, ObligationsGoIntoOneFileEachAndNoWorkingFileStays)
{
    exchangetest::fillWorkingTable(dm().dxMemR_ZF, common::FinzbFieldList(), {exchangetest::financialRow()});
    exchangetest::fillWorkingTable(dm().dxMemR_ZU, common::UrzbFieldList(), {exchangetest::legalRow()});
    chooser.answers = {destination.path(), destination.path()};
    EXPECT_TRUE(run(ExportPage::Financial));
    EXPECT_TRUE(run(ExportPage::Legal));
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("message: Файл фінансових зобов\"язань ")
                               + exported(QStringLiteral("Ff00123405032024.dbf")) + QStringLiteral(" cформовано!"),
                           QStringLiteral("message: Файл юридичних зобов\"язань ")
                               + exported(QStringLiteral("Fu00123405032024.dbf")) + QStringLiteral(" cформовано!")}));
    EXPECT_FALSE(QFileInfo::exists(dm().workPath(QStringLiteral("f223f.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(dm().workPath(QStringLiteral("f223u.dbf"))));
    EXPECT_EQ(statuses(dm().dxMemR_ZF), std::vector<qint64>{0});
    EXPECT_EQ(statuses(dm().dxMemR_ZU), std::vector<qint64>{0});
}

// A table that is not loaded and a loaded one without marks get different refusals, and both come
// before the folder dialog opens.
TEST_F(ExportMarked, NothingLoadedOrNothingMarkedIsSaid)
{
    struct EmptyCase {
        ExportPage page;
        bool loaded;
        const char *message;
    } const cases[] = {
        {ExportPage::Instructions, false, "Потрібно завантажити платіжні інструкції !"},
        {ExportPage::Instructions, true, "Відсутні відмічені платіжні інструкції !"},
        {ExportPage::Financial, false, "Потрібно завантажити фінансові зобов\"язання !"},
        {ExportPage::Financial, true, "Відсутні відмічені фінансові зобов\"язання !"},
        {ExportPage::Legal, false, "Потрібно завантажити юридичні зобов\"язання !"},
        {ExportPage::Legal, true, "Відсутні відмічені юридичні зобов\"язання !"},
    };
    for (const EmptyCase &c : cases) {
        SCOPED_TRACE(c.message);
        messages.shown.clear();
        // Closing the tables undoes the loading of the case before, so that loaded being false
        // really means a closed table.
        dm().dxMemR_ZP.close();
        dm().dxMemR_ZF.close();
        dm().dxMemR_ZU.close();
        if (c.loaded) {
            const Row stored = {{"OP", qint64(0)}};
            exchangetest::fillWorkingTable(dm().dxMemR_ZP, common::QzFieldList(), {stored});
            exchangetest::fillWorkingTable(dm().dxMemR_ZF, common::FinzbFieldList(), {stored});
            exchangetest::fillWorkingTable(dm().dxMemR_ZU, common::UrzbFieldList(), {stored});
        }
        EXPECT_FALSE(run(c.page));
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: ") + QString::fromUtf8(c.message)});
        EXPECT_TRUE(chooser.captions.isEmpty());
    }
}

// No answer is queued, which the export has to see as a cancelled dialog: it asks once, says
// nothing and leaves the row at OP 4.
TEST_F(ExportMarked, ACancelledDialogCopiesNothingAndKeepsTheMarks)
{
    loadInstructions({6});
    EXPECT_FALSE(run(ExportPage::Instructions));
    EXPECT_EQ(chooser.captions.size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(QDir(destination.path()).isEmpty());
    EXPECT_EQ(statuses(dm().dxMemR_ZP), (std::vector<qint64>{4, 0}));
}

// A value too long for its field stops the export before the dialog, named
// by the document, the field and the value, never by the work file the user
// never sees; no work file stays and every mark is kept.
TEST_F(ExportMarked, AWriteErrorStopsTheExportBeforeTheDialog)
{
    // The values exceed their limits: 21 characters for 19, 15 for 14, 30 for 29, and seven digits
    // for a field of six. The instruction's account is set in the column NLSK but refused as
    // IBANK, the field named in the message.
    struct Case {
        const char *name;
        ExportPage page;
        const char *field; // of the second marked instruction, or of the obligation
        QVariant value;
        const char *refusal;
    };
    const Case cases[] = {
        {"a financial obligation's account too long for NLSK", ExportPage::Financial, "NLSK",
         QStringLiteral("260052335660011234567"),
         "error: Фінансове зобов\"язання № 5 реєстру № 3: поле NLSK: значення «260052335660011234567» довше за 19 "
         "символів"},
        {"a legal obligation's creditor code too long", ExportPage::Legal, "EDRPOUK", QString(15, u'1'),
         "error: Юридичне зобов\"язання № 2 реєстру № 1: поле EDRPOUK: значення «111111111111111» довше за 14 "
         "символів"},
        {"an instruction's account too long for IBANK", ExportPage::Instructions, "NLSK",
         QStringLiteral("UA9030529929900041491234567890"),
         "error: Платіжна інструкція № 2: поле IBANK: значення «UA9030529929900041491234567890» довше за 29 "
         "символів"},
        {"an instruction's fund-manager code too long", ExportPage::Instructions, "KPOL", qint64(1234567),
         "error: Платіжна інструкція № 2: поле KPOL: значення «1234567» ширше за поле (6.0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        chooser.captions.clear();
        data::MemTable *table = &dm().dxMemR_ZP;
        if (c.page == ExportPage::Instructions) {
            loadInstructions({6, 11});
            // The spoiled row is the second one, with ND 2 and kind 11. It follows a row that can
            // be written, so the refusal has to point at the right instruction.
            table->setCurrentRow(1);
        } else {
            const bool financial = c.page == ExportPage::Financial;
            table = financial ? &dm().dxMemR_ZF : &dm().dxMemR_ZU;
            exchangetest::fillWorkingTable(*table, financial ? common::FinzbFieldList() : common::UrzbFieldList(),
                                           {financial ? exchangetest::financialRow() : exchangetest::legalRow()});
        }
        table->edit();
        table->setFieldValue(QString::fromLatin1(c.field), c.value);
        table->post();
        // Taken after the spoiling edit and before the run, so a later difference is the export's
        // doing.
        const std::vector<qint64> marks = statuses(*table);
        const QStringList entries = programFolderEntries();
        // An answer is queued although no dialog is expected: an export that went on in spite of
        // the error would then copy files and be caught below.
        chooser.answers = {destination.path()};

        EXPECT_FALSE(run(c.page));

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0], QString::fromUtf8(c.refusal)) << messages.shown[0].toStdString();
        EXPECT_FALSE(messages.shown[0].contains(QLatin1String(".dbf"), Qt::CaseInsensitive));
        EXPECT_FALSE(messages.shown[0].contains(QLatin1String(".job.")));
        EXPECT_TRUE(chooser.captions.isEmpty());
        EXPECT_TRUE(QDir(destination.path()).isEmpty());
        EXPECT_EQ(programFolderEntries(), entries);
        EXPECT_EQ(statuses(*table), marks);
    }
}

// One of two copies fails. The one that worked is still reported as made, but the message as a
// whole is an error and both rows keep OP 4, so the next export takes both again.
TEST_F(ExportMarked, AFailedCopyIsReportedAndKeepsTheMarks)
{
    loadInstructions({6, 11});
    // A folder in the place of one file: that copy cannot be made.
    QDir().mkpath(exported(QStringLiteral("Fp_zal_P_00123405032024.dbf")));
    chooser.answers = {destination.path()};
    EXPECT_FALSE(run(ExportPage::Instructions));
    ASSERT_EQ(messages.shown.size(), 1);
    const QStringList lines = messages.shown[0].split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              QStringLiteral("error: Файл платіжних інструкцій ") + exported(QStringLiteral("Fp00123405032024.dbf"))
                  + QStringLiteral(" сформовано!"));
    // The reason for the failure is left open: the line must name the file and must not say that
    // it was made.
    EXPECT_FALSE(lines[1].contains(u"сформовано"));
    EXPECT_TRUE(lines[1].contains(u"Fp_zal_P_00123405032024.dbf")) << lines[1].toStdString();
    EXPECT_EQ(statuses(dm().dxMemR_ZP), (std::vector<qint64>{4, 4, 0}));
}

// The chosen path is an ordinary file, and no folder can be made below a file. The error names the
// full path that was tried, and the mark stays.
TEST_F(ExportMarked, AFolderThatCannotBeMadeIsReported)
{
    loadInstructions({6});
    const QString notAFolder = destination.file(QStringLiteral("disk"));
    testsupport::writeFile(notAFolder, "x");
    chooser.answers = {notAFolder};
    EXPECT_FALSE(run(ExportPage::Instructions));
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("error: Неможливо створити папку ") + notAFolder + u'/' + kAccount + kSuffix});
    EXPECT_EQ(statuses(dm().dxMemR_ZP), (std::vector<qint64>{4, 0}));
}

// The second export writes into the folder of the first, and its file replaces the old one instead
// of adding to it: two records at first, then one, as only the first row is marked again.
TEST_F(ExportMarked, TwoExportsAfterOneLoadingShareTheFolder)
{
    loadInstructions({6, 6});
    chooser.answers = {destination.path(), destination.path()};
    EXPECT_TRUE(run(ExportPage::Instructions));
    // The first export put both rows back to 0, so without a new mark the second would have
    // nothing to write.
    dm().dxMemR_ZP.setCurrentRow(0);
    dm().dxMemR_ZP.edit();
    dm().dxMemR_ZP.setFieldValue(u"OP", qint64(4));
    dm().dxMemR_ZP.post();
    EXPECT_TRUE(run(ExportPage::Instructions));
    EXPECT_EQ(QDir(destination.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kAccount + kSuffix});
    EXPECT_EQ(dbf::DbfTable(exported(QStringLiteral("Fp00123405032024.dbf"))).recordCount(), 1);
}

// Goes through the ways an export can end and checks the program folder after each, both by
// listing it and by running the start-up's own pass over it.
TEST_F(ExportMarked, HoweverAnExportEndsTheStartUpFindsNoWorkFileOfIt)
{
    enum class End { Copied, Cancelled, WriteFailed, CopyFailed };
    struct Case {
        const char *name;
        ExportPage page;
        End end;
    } const cases[] = {
        {"instructions copied", ExportPage::Instructions, End::Copied},
        {"financial obligations copied", ExportPage::Financial, End::Copied},
        {"legal obligations copied", ExportPage::Legal, End::Copied},
        {"legal obligations, the dialog cancelled", ExportPage::Legal, End::Cancelled},
        {"instructions, a row not written", ExportPage::Instructions, End::WriteFailed},
        {"instructions, a copy failed", ExportPage::Instructions, End::CopyFailed},
    };
    const QStringList before = programFolderEntries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again in each round brings back the marks a finished export cleared and drops
        // the KPOL of seven digits left by the failed one.
        loadInstructions({6, 11});
        exchangetest::fillWorkingTable(dm().dxMemR_ZF, common::FinzbFieldList(), {exchangetest::financialRow()});
        exchangetest::fillWorkingTable(dm().dxMemR_ZU, common::UrzbFieldList(), {exchangetest::legalRow()});
        if (c.end == End::WriteFailed) {
            dm().dxMemR_ZP.setCurrentRow(1);
            dm().dxMemR_ZP.edit();
            dm().dxMemR_ZP.setFieldValue(u"KPOL", qint64(1234567));
            dm().dxMemR_ZP.post();
        }
        if (c.end == End::CopyFailed)
            QDir().mkpath(exported(QStringLiteral("Fp_zal_P_00123405032024.dbf")));
        chooser.answers = {c.end == End::Cancelled ? QString() : destination.path()};
        EXPECT_EQ(run(c.page), c.end == End::Copied);
        if (c.end == End::Copied)
            EXPECT_EQ(exportedFiles().size(), c.page == ExportPage::Instructions ? 2 : 1);

        EXPECT_EQ(programFolderEntries(), before);
        testsupport::RecordingGauge startUp;
        app::FixCodePages(dm(), &startUp);
        EXPECT_TRUE(startUp.calls.isEmpty()) << startUp.calls.join(u'\n').toStdString();
        QDir(exportFolder()).removeRecursively();
    }
}

// The exit code of a child that got through its export without being killed. The test fails on it,
// and the text registered below can then say why.
constexpr int kExportFinished = 105;
const bool kExitCodeNamed = [] {
    testsupport::nameExitCode(kExportFinished, "finished its export without stopping at the copy");
    return true;
}();

// The folder whose copies count towards the kill.
QString g_copiesInto;
// Runs in the child before a file is put in its place. Only targets under the destination count,
// so work files replaced elsewhere do not shift the number of the copy to be killed. A plain
// function captures nothing, hence the folder in a global.
void killAtCopy(const QString &target)
{
    if (target.startsWith(g_copiesInto))
        testsupport::countDownToKill();
}

// Kinds 6, 11 and 12 give three files, so killing at copies 1, 2 and 3 covers each of them. A cut
// export may leave only names starting with a dot, and the next export has to clear those away as
// well as make its own folder.
TEST_F(ExportMarked, AnExportKilledAtAnyCopyShowsNoFolderAndTheNextOneClearsUp)
{
    const QStringList files{"Fp00123405032024.dbf", "Fp_zal_O_00123405032024.dbf", "Fp_zal_P_00123405032024.dbf"};
    for (int copy = 1; copy <= 3; ++copy) {
        SCOPED_TRACE("killed before the copy " + std::to_string(copy) + " got its name");
        loadInstructions({6, 11, 12});
        chooser.answers = {destination.path()};
        // The export runs in a process of its own, since it dies by a signal. What it changes in
        // memory is lost with it, so the marks loaded above are still there for the second export.
        testsupport::Child exporter("killed export", [&] {
            testsupport::armKill(copy);
            g_copiesInto = destination.path();
            qz::testhooks::beforeReplacing = killAtCopy;
            run(ExportPage::Instructions);
            return kExportFinished;
        });
        ASSERT_TRUE(testsupport::killedBySigkill(exporter.wait()));
        const QStringList left = testsupport::namesUnder(destination.path());
        // An empty list would pass the check below without proving anything, so something has to
        // be left.
        ASSERT_FALSE(left.isEmpty());
        EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const QString &name) { return name.startsWith(u'.'); }))
            << "only a hidden staging folder: " << left.join(u' ').toStdString();

        chooser.answers = {destination.path()};
        EXPECT_TRUE(run(ExportPage::Instructions));
        QStringList expected{kAccount + kSuffix};
        for (const QString &file : files)
            expected << kAccount + kSuffix + u'/' + file;
        // The list has to match in full, so a remnant of the staging folder would show as an extra
        // name.
        EXPECT_EQ(testsupport::namesUnder(destination.path()), expected);
        for (const QString &file : files)
            EXPECT_EQ(testsupport::readBack(exported(file)).live.size(), 1u) << file.toStdString();
        const QStringList program = programFolderEntries();
        EXPECT_TRUE(std::none_of(program.begin(), program.end(), [](const QString &name) {
            return name.contains(u".partial-");
        })) << program.join(u' ').toStdString();
        QDir(exportFolder()).removeRecursively();
    }
}

} // namespace
