/*
 * Runs exportDistribution() from marked rows in dxMemR_DR to the file delivered in the account's
 * folder, including the ways it can stop. The fixture loads rows with chosen statuses, queues
 * answers for the save dialog and then reads back statuses, messages and files. A run that
 * succeeds writes a work file, asks for a destination, copies and clears the marks; one that is
 * refused, cancelled or fails leaves them standing. Rows stay loaded after a run, so tests that
 * loop clear them first.
 */
#include "distributions/exchange/exchangerows.h"

#include "app/codepages.h"
#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/orders/orderprint.h"
#include "distributions/prints/distributionprint.h"
#include "distributions/register/markedexport.h"
#include "platform/core/error.h"
#include "platform/core/partialname.h"
#include "platform/core/replacementfile.h"
#include "platform/data/memtable.h"
#include "platform/ui/desktop.h"
#include "support/dbfreadback.h"
#include "support/recordingfilechooser.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using distributiontests::allocationRow;
using distributiontests::DrRow;
using distributiontests::transferRow;
using distributiontests::with;

const QString kAccount = QStringLiteral("UA123456789012345678901234567");
// The 456 in the name matches the sixth to eighth characters of kAccount.
const QString kWorkFile = QStringLiteral("fvdd456.dbf");

class MarkedExport : public ::testing::Test {
protected:
    MarkedExport()
    {
        folder.dm().OwnKpol = QStringLiteral("123456");
        reg.account = kAccount;
        // The remembered folder is kept outside the fixture, so it is reset here and again in the
        // destructor; otherwise one test's export would decide the folder that the next one is
        // offered.
        ui::rememberExportFolder({});
    }
    ~MarkedExport() override { ui::rememberExportFolder({}); }

    data::MemTable &rows() { return folder.dm().dxMemR_DR; }
    // Rows of the allocation, those at `marked` marked, those at `removed`
    // removed; each row's KPOL is 101, 102, ... by its place.
    void load(int count, const std::vector<int> &marked, const std::vector<int> &removed = {},
              const DrRow &base = allocationRow())
    {
        std::vector<DrRow> list;
        for (int i = 0; i < count; ++i) {
            // A place in both lists ends as Deleted, because the check for removed rows comes
            // second and overwrites the mark. The tests read the statuses back as 0 for stored, 3
            // for removed and 4 for marked.
            int status = documents::op::Stored;
            if (std::find(marked.begin(), marked.end(), i) != marked.end())
                status = documents::op::Marked;
            if (std::find(removed.begin(), removed.end(), i) != removed.end())
                status = documents::op::Deleted;
            list.push_back(with(base, {{"Kpol", 101 + i}, {"Kvkd", status}}));
        }
        // Adds to the rows already there, so a second load in one test needs rows().clear() first.
        distributiontests::appendRows(rows(), list);
    }
    // True when the copy was delivered; a refusal, a cancelled dialog and a failed copy all give
    // false.
    bool run() { return distributions::exportDistribution(reg); }
    std::vector<int> statuses()
    {
        std::vector<int> found;
        for (int row = 0; row < rows().rowCount(); ++row)
            found.push_back(documents::statusAt(rows(), row, u"Kvkd"));
        return found;
    }
    // KPOL of each record of a file, as an independent reader reads it.
    static std::vector<int> kpolsOf(const QString &path)
    {
        std::vector<int> kpols;
        for (const testsupport::RawRecord &record : testsupport::readBack(path).live)
            kpols.push_back(record.at(QStringLiteral("KPOL")).trimmed().toInt());
        return kpols;
    }
    QString out(const QString &name) const { return destination.file(name); }
    QString workFile() { return folder.dm().workPath(kWorkFile); }
    // The entries under the program folder but the running program's job
    // folder itself: a work file left in it still shows.
    QStringList programFolderEntries()
    {
        const QString job = QFileInfo(workFile()).path();
        QStringList names = testsupport::namesUnder(folder.path());
        // removeAll() drops exact names, so the job folder and its hold go while entries inside
        // the folder stay in the list.
        names.removeAll(QFileInfo(job).fileName());
        names.removeAll(QDir(folder.path()).relativeFilePath(qz::partialFolderHold(job)));
        return names;
    }
    QString exportedTo(const QString &name) const { return out(kAccount + u'/' + name); }

    // The register is built on this folder's data module, so the folder has to be declared first
    // and is destroyed after it.
    distributiontests::ExchangeFolder folder;
    distributions::DistributionRegister reg{folder.dm()};
    testsupport::TempFolder destination;
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
};

TEST_F(MarkedExport, NothingLoadedOrNothingMarkedCreatesNothing)
{
    EXPECT_FALSE(run());
    // Three rows without a mark, the second removed, take the run past the check for loaded rows
    // and stop it at the check for marked ones.
    load(3, {}, {1});
    EXPECT_FALSE(run());
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("message: Потрібно завантажити розподіл !"),
                           QStringLiteral("message: Відсутні відмічені записи розподілу !")}));
    EXPECT_TRUE(chooser.captions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workFile()));
}

TEST_F(MarkedExport, MarkedRowsGoInScreenOrderAndAreUnmarkedAfterTheCopy)
{
    load(6, {1, 4, 5}, {5}); // rows 2 and 5 marked, row 6 removed
    // Puts the cursor on a row that is not exported, so its later position at index 1, the first
    // marked row, is the export's doing.
    rows().setCurrentRow(3);
    chooser.answers = {out(QStringLiteral("vdd_123456.dbf"))};

    EXPECT_TRUE(run());

    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("Зберегти документи в файлі DBF ")});
    EXPECT_EQ(chooser.offered, QStringList{ui::removableMediaFolder() + QStringLiteral("/vdd_123456.dbf")});
    const QString copy = exportedTo(QStringLiteral("vdd_123456.dbf"));
    // KPOL is 101 plus the index, so marks at 1 and 4 give 102 and 105. The row at index 5 is
    // removed, so it stays out of the file and keeps status 3.
    EXPECT_EQ(kpolsOf(copy), (std::vector<int>{102, 105}));
    EXPECT_FALSE(QFileInfo::exists(workFile()));
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(rows().currentRow(), 1);
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("message: Файл розподілу асигнувань %1 зформовано!")
                              .arg(QDir::toNativeSeparators(copy))});
}

TEST_F(MarkedExport, TheRowsOfTheMarkedKindChooseTheLayoutAndTheOfferedName)
{
    load(6, {1, 4}, {}, transferRow());
    chooser.answers = {out(QStringLiteral("vdt_123456.dbf"))};

    EXPECT_TRUE(run());

    const QString copy = exportedTo(QStringLiteral("vdt_123456.dbf"));
    EXPECT_EQ(chooser.offered.value(0), ui::removableMediaFolder() + QStringLiteral("/vdt_123456.dbf"));
    EXPECT_EQ(kpolsOf(copy), (std::vector<int>{102, 105}));
    // A KKD field in the copy shows that the transfer layout was used.
    EXPECT_EQ(testsupport::readBack(copy).live.at(0).count(QStringLiteral("KKD")), 1u);
}

TEST_F(MarkedExport, TheCopyGoesIntoTheAccountsFolderUnlessChosen)
{
    struct Case {
        const char *name;
        QString chosen;
        QString copy;
    };
    const Case cases[] = {
        {"a folder of another name: its account subfolder, made with its parents", QStringLiteral("new/deeper/v.dbf"),
         QStringLiteral("new/deeper/") + kAccount + QStringLiteral("/v.dbf")},
        {"the account's folder: into it", kAccount + QStringLiteral("/w.dbf"), kAccount + QStringLiteral("/w.dbf")},
        {"the account's folder in small letters: into it", kAccount.toLower() + QStringLiteral("/x.dbf"),
         kAccount.toLower() + QStringLiteral("/x.dbf")},
    };
    QDir(destination.path()).mkpath(kAccount);
    // On a case-sensitive file system this is a second folder, so a choice of the small-letter one
    // can be told from the one in capitals.
    QDir(destination.path()).mkpath(kAccount.toLower());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rows().clear();
        load(2, {0, 1});
        chooser.answers = {out(c.chosen)};
        EXPECT_TRUE(run());
        EXPECT_EQ(kpolsOf(out(c.copy)), (std::vector<int>{101, 102}));
        // What is remembered is the folder picked in the dialog, not the account subfolder the
        // copy may have gone into.
        EXPECT_EQ(ui::exportFolder(), QFileInfo(out(c.chosen)).path());
    }
    EXPECT_EQ(QDir(out(kAccount)).entryList(QDir::Files), QStringList{QStringLiteral("w.dbf")});
    EXPECT_EQ(chooser.offered.value(1), out(QStringLiteral("new/deeper/vdd_123456.dbf")));
}

// The dialogs that print distributions and orders from a file open where
// the run's last export went, whichever register exported; before any
// export, where removable disks are mounted.
TEST_F(MarkedExport, ThePrintFromFileDialogsOpenWhereTheLastExportWent)
{
    struct Print {
        const char *name;
        std::function<void()> show;
    };
    const Print prints[] = {
        {"a distribution", [this] { distributions::printDistribution(folder.dm(), false, nullptr); }},
        {"transfers", [this] { distributions::printDistribution(folder.dm(), true, nullptr); }},
        {"an order", [this] { distributions::ShowR_OrderPr(folder.dm(), nullptr); }},
    };
    // Records the open dialogs, apart from the save dialog in chooser. No answer is queued, so
    // each print ends as cancelled and only its starting folder counts.
    testsupport::RecordingFileChooser dialogs;
    const auto showAll = [&] {
        for (const Print &p : prints) {
            SCOPED_TRACE(p.name);
            p.show();
        }
    };
    showAll();
    load(2, {0, 1});
    chooser.answers = {out(QStringLiteral("disk/vdd_123456.dbf"))};
    ASSERT_TRUE(run());
    showAll();

    const QString media = ui::removableMediaFolder();
    const QString exported = out(QStringLiteral("disk"));
    EXPECT_EQ(dialogs.folders, (QStringList{media, media, media, exported, exported, exported}));
    EXPECT_TRUE(QFileInfo::exists(exported + u'/' + kAccount + QStringLiteral("/vdd_123456.dbf")));
}

TEST_F(MarkedExport, AnAccountOfTheSameWorkFileNameKeepsTheEarlierCopy)
{
    load(2, {0});
    chooser.answers = {out(QStringLiteral("a.dbf")), out(QStringLiteral("b.dbf"))};
    ASSERT_TRUE(run());
    rows().clear();
    load(3, {2});
    // This account has 456 in the same three places as kAccount and so shares its work file name;
    // the two copies are kept apart by their folders.
    reg.account = QStringLiteral("UA999456111111111111111111111");
    ASSERT_TRUE(run());
    EXPECT_EQ(kpolsOf(out(QStringLiteral("UA999456111111111111111111111/b.dbf"))), (std::vector<int>{103}));
    EXPECT_EQ(kpolsOf(exportedTo(QStringLiteral("a.dbf"))), (std::vector<int>{101}));
}

TEST_F(MarkedExport, ACancelledDialogCopiesNothingAndKeepsTheMarks)
{
    load(3, {0, 2});
    EXPECT_FALSE(run());
    // The dialog did open, so it was the missing answer that ended the run, not an earlier
    // refusal.
    EXPECT_EQ(chooser.captions.size(), 1);
    EXPECT_EQ(statuses(), (std::vector<int>{4, 0, 4}));
    EXPECT_TRUE(QDir(destination.path()).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A value too long for its field stops the export before the dialog, named
// by the row and its distribution, the field and the value, never by the
// work file the user never sees.
TEST_F(MarkedExport, AFailedInsertStopsBeforeTheDialogAndKeepsTheMarks)
{
    struct Case {
        const char *name;
        DrRow changes;
        const char *refusal;
    };
    // Each value is one character over its field: 39 against 38 for POLUT and 20 against 19 for
    // NLSK.
    const Case cases[] = {
        {"a recipient's name",
         {{"Polut", QString(39, u'ш')}},
         "error: Запис № з/п 2 розподілу № 12: поле POLUT: значення «шшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшшш» "
         "довше за 38 символів"},
        {"a recipient's account too long for NLSK",
         {{"Nlsk", QStringLiteral("26005233566001123456")}},
         "error: Запис № з/п 2 розподілу № 12: поле NLSK: значення «26005233566001123456» довше за 19 символів"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rows().clear();
        messages.shown.clear();
        // The bad row stands between two good ones, so the reported 2 is its place counted from 1.
        // All three arrive marked from allocationRow().
        distributiontests::appendRows(rows(), {allocationRow(), with(allocationRow(), c.changes), allocationRow()});
        const QStringList entries = programFolderEntries();
        // An answer is ready although none should be needed: the empty captions then show that the
        // dialog was not reached, rather than cancelled.
        chooser.answers = {out(QStringLiteral("v.dbf"))};
        EXPECT_FALSE(run());
        EXPECT_TRUE(chooser.captions.isEmpty());
        EXPECT_EQ(statuses(), (std::vector<int>{4, 4, 4}));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0], QString::fromUtf8(c.refusal)) << messages.shown[0].toStdString();
        EXPECT_FALSE(messages.shown[0].contains(QLatin1String(".dbf"), Qt::CaseInsensitive));
        EXPECT_FALSE(messages.shown[0].contains(QLatin1String(".job.")));
        EXPECT_TRUE(QDir(destination.path()).isEmpty());
        EXPECT_EQ(programFolderEntries(), entries);
    }
}

// Serves as the hook that runs before a file is replaced. A target with fvdd in its path, such as
// the work file, passes, whereas a delivered copy such as v.dbf gets an exception, so just the
// last step of the export fails.
void failCopiesOutsideTheProgramFolder(const QString &target)
{
    if (!target.contains(QLatin1String("fvdd")))
        throw qz::Error(QStringLiteral("Диск переповнено: ") + target);
}

TEST_F(MarkedExport, AFailedCopyIsReportedKeepsTheMarksAndTheEarlierFile)
{
    load(2, {0});
    chooser.answers = {out(QStringLiteral("v.dbf")), out(QStringLiteral("v.dbf"))};
    ASSERT_TRUE(run());
    const QByteArray earlier = testsupport::readFile(exportedTo(QStringLiteral("v.dbf")));
    messages.shown.clear();
    // The first run cleared the only mark, so a second attempt needs a new one. It goes on another
    // row, whose KPOL of 102 would change the bytes if the earlier file were replaced.
    documents::setStatus(rows(), 1, u"Kvkd", documents::op::Marked);

    qz::testhooks::beforeReplacing = failCopiesOutsideTheProgramFolder;
    const bool copied = run();
    // The hook is global, so it goes straight after the run, before a failed assertion could leave
    // the test with it still in force.
    qz::testhooks::beforeReplacing = nullptr;

    EXPECT_FALSE(copied);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 4}));
    EXPECT_EQ(testsupport::readFile(exportedTo(QStringLiteral("v.dbf"))), earlier);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("error: "))) << messages.shown[0].toStdString();
    EXPECT_TRUE(messages.shown[0].contains(QStringLiteral("Диск переповнено"))) << messages.shown[0].toStdString();
}

TEST_F(MarkedExport, MixedKindsAndATransferFromAnIbanCreateNothing)
{
    struct Case {
        const char *name;
        std::vector<DrRow> rows;
        const char *message;
    };
    // The payer's IBAN has 29 characters against the 20 of NLSA. Both cases are refused before a
    // work file is made and before the dialog opens.
    const Case cases[] = {
        {"mixed kinds", {allocationRow(), transferRow()}, "Серед відмічених записів є записи різних типів розподілу !"},
        {"a transfer from an IBAN",
         {with(transferRow(), {{"Nlsa", QString::fromLatin1(distributiontests::kPayerIban)}})},
         "Запис № з/п 1 розподілу № 12: рахунок UA628201720324110001000012345 у форматі IBAN не вміщується в поле NLSA "
         "файла трансфертів (20 символів). Файл не створено !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rows().clear();
        messages.shown.clear();
        distributiontests::appendRows(rows(), c.rows);
        EXPECT_FALSE(run());
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: ") + QString::fromUtf8(c.message)});
        EXPECT_FALSE(QFileInfo::exists(workFile()));
        EXPECT_TRUE(chooser.captions.isEmpty());
        EXPECT_EQ(documents::statusAt(rows(), 0, u"Kvkd"), documents::op::Marked);
    }
}

TEST_F(MarkedExport, HoweverAnExportEndsTheStartUpFindsNoWorkFileOfIt)
{
    enum class End { Copied, Cancelled, InsertFailed, CopyFailed };
    struct Case {
        const char *name;
        End end;
    } const cases[] = {
        {"copied", End::Copied},
        {"the dialog cancelled", End::Cancelled},
        {"a row not written", End::InsertFailed},
        {"the copy failed", End::CopyFailed},
    };
    // Listed once before the loop, so a leftover of any case shows against the same baseline.
    const QStringList before = programFolderEntries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rows().clear();
        if (c.end == End::InsertFailed)
            distributiontests::appendRows(rows(), {with(allocationRow(), {{"Polut", QString(39, u'ш')}})});
        else
            load(2, {0, 1});
        // QString() as the answer cancels the dialog. After a failed insert the queued path is not
        // used, and the next case replaces it.
        chooser.answers = {c.end == End::Cancelled ? QString() : out(QStringLiteral("v.dbf"))};
        qz::testhooks::beforeReplacing = c.end == End::CopyFailed ? failCopiesOutsideTheProgramFolder : nullptr;
        EXPECT_EQ(run(), c.end == End::Copied);
        qz::testhooks::beforeReplacing = nullptr;
        EXPECT_EQ(QFileInfo::exists(exportedTo(QStringLiteral("v.dbf"))), c.end == End::Copied);

        EXPECT_EQ(programFolderEntries(), before);
        testsupport::RecordingGauge startUp;
        // A gauge with no calls is the sign that start-up found nothing to work on.
        app::FixCodePages(folder.dm(), &startUp);
        EXPECT_TRUE(startUp.calls.isEmpty()) << startUp.calls.join(u'\n').toStdString();
        // Removes this case's copy, so the existence check of the next one cannot find it.
        QDir(out(kAccount)).removeRecursively();
    }
}

} // namespace
