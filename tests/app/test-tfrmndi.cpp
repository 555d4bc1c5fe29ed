/*
 * Drives the dictionary window through its tool bar and checks what it loads, what it asks and
 * which bytes end up in the NDI folder. A file chosen with bFilesDbf is checked and read into an
 * in-memory table shown in the grid; bWrite then asks before it archives the installed table and
 * replaces it. The file dialog is a callback that takes prepared answers, while the gauge and the
 * messages are recorded for comparison. Since both buttons act on the same window, the order of
 * load and write within a test matters.
 */
#include "app/ndirefresh.h"
#include "app/tfrmndi.h"
#include "platform/core/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "support/dbffixture.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QTableView>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

using namespace app;
using testsupport::makeTable;
using testsupport::readFile;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::u8;
using testsupport::writeFile;

namespace {

std::string joined(const QStringList &texts)
{
    return texts.join(u'|').toStdString();
}

// The order matters: SetUp takes the first three entries to build a table without PRIM, and the
// grid is expected to show the columns in this order.
const std::vector<dbf::FieldDef> kNdiKlsttFields = {
    {QStringLiteral("KEKV"), 'N', 4, 0},
    {QStringLiteral("NAMEK"), 'C', 50, 0},
    {QStringLiteral("NA"), 'C', 125, 0},
    {QStringLiteral("PRIM"), 'C', 30, 0},
};

// NDI holds the economic codes as "KLstt.dbf"; a disk folder holds a newer
// KLSTT.dbf of three codes and a wrong one (no PRIM) in a folder of its own.
// The window is driven through its tool bar; the file dialog is replaced by
// a list of answers that records where each dialog would start.
class NdiWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qz::setClockForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QDir(program.path()).mkdir(QStringLiteral("NDI"));
        folders = {program.path(), program.file(QStringLiteral("NDI"))};
        makeTable(installed, kNdiKlsttFields, {{u8("2111"), u8("Заробітна плата")}});
        makeTable(newer, kNdiKlsttFields,
                  {{u8("2111"), u8("Заробітна плата")},
                   {u8("2112"), u8("Грошове забезпечення")},
                   {u8("2120"), u8("Нарахування на оплату праці")}});
        QDir(disk.path()).mkdir(QStringLiteral("wrong"));
        makeTable(wrong, {kNdiKlsttFields[0], kNdiKlsttFields[1], kNdiKlsttFields[2]}, {{u8("2111")}});
        // Taken before the window exists, so tests can prove that a refusal changed nothing and
        // that the archive holds the old table.
        installedBytes = readFile(installed);

        form = std::make_unique<TfrmNDI>(folders, &gauge, lastFolder);
        form->chooseFile = [this](const QString &startFolder) {
            // Records where the dialog would start before answering. An empty path stands for a
            // cancelled dialog, so a test that queues nothing cancels.
            startFolders << startFolder;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
    void TearDown() override
    {
        form.reset();
        qz::resetClock();
    }

    void click(const char *name) { form->findChild<QToolButton *>(QString::fromLatin1(name))->click(); }
    // The answer has to be queued before the click, because the click asks for the file at once.
    void open(const QString &path)
    {
        answers << path;
        click("bFilesDbf");
    }
    ui::DataGrid *grid() { return form->findChild<ui::DataGrid *>(QStringLiteral("cxGrid1")); }
    // A column without a field contributes an empty string, as the first column of the grid does
    // in the tests below.
    QStringList boundFields()
    {
        QStringList fields;
        for (const ui::GridColumn &column : grid()->columns())
            fields << column.field;
        return fields;
    }

    TempFolder program;
    TempFolder disk;
    common::ProgramFolders folders;
    // Spelled differently from the newer file on purpose, so a replacement that took over the new
    // file's spelling would be noticed.
    QString installed = program.file(QStringLiteral("NDI/KLstt.dbf"));
    QString newer = disk.file(QStringLiteral("KLSTT.dbf"));
    QString wrong = disk.file(QStringLiteral("wrong/KLSTT.dbf"));
    QByteArray installedBytes;
    // Shared with the windows, which update it after a choice; a second window given the same
    // string continues where the first stopped.
    QString lastFolder;
    QStringList answers;
    QStringList startFolders;
    RecordingGauge gauge;
    RecordingMessages messages;
    std::unique_ptr<TfrmNDI> form;
};

} // namespace

TEST_F(NdiWindowTest, ACancelledDialogLoadsNothingAndWriteThenDoesNothing)
{
    click("bFilesDbf");
    click("bWrite");
    // The gauge is shown even though the dialog is cancelled, and it has to be hidden again on
    // that path too.
    EXPECT_EQ(joined(gauge.calls), joined({u8("ShowGauge: Підготовка до роботи ..."), u8("HideGauge")}));
    EXPECT_EQ(form->dxMemNDI.rowCount(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(NdiWindowTest, AWrongFileIsRefusedAndNothingIsWritten)
{
    open(wrong);
    EXPECT_EQ(joined(messages.shown),
              joined({u8("error: ") + NdiLoadMessage() + u8("\rУ файлі KLSTT.dbf немає поля PRIM")}));
    EXPECT_EQ(gauge.calls.last(), QStringLiteral("HideGauge"));
    EXPECT_EQ(form->dxMemNDI.rowCount(), 0);

    // A yes is ready in case the write should ask. The message count staying at one proves that it
    // did not, so the refused file was not kept as something to write.
    messages.answers = {true};
    click("bWrite");
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(readFile(installed), installedBytes);
    EXPECT_EQ(QDir(folders.ndiDir).entryList(QDir::Files), QStringList{QStringLiteral("KLstt.dbf")});
    EXPECT_FALSE(QDir(program.file(QStringLiteral("ARCHIVE"))).exists());
}

TEST_F(NdiWindowTest, AGoodFileIsShownReadOnlyAndReplacesTheTableInItsSpelling)
{
    open(newer);
    EXPECT_EQ(form->dxMemNDI.rowCount(), 3);
    // NA is bound although the test rows give it no value, as the columns follow the table's
    // fields.
    EXPECT_EQ(boundFields(), (QStringList{QString(), u8("KEKV"), u8("NAMEK"), u8("NA"), u8("PRIM")}));
    const QAbstractItemModel *model = grid()->view()->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(model->flags(model->index(1, column)) & Qt::ItemIsEditable);
    }

    const QString shownPath = QDir::toNativeSeparators(newer);
    // The refusal comes first, so the loaded table must survive it and still be there for the
    // second click, which asks again.
    messages.answers = {false};
    click("bWrite");
    EXPECT_EQ(readFile(installed), installedBytes);

    messages.answers = {true};
    click("bWrite");
    EXPECT_EQ(joined(messages.shown),
              joined({u8("question: Ви бажаєте внести файл \r") + shownPath + u8(" до бази довідників?"),
                      u8("question: Ви бажаєте внести файл \r") + shownPath + u8(" до бази довідників?"),
                      u8("message: Файл ") + shownPath + u8(" записано в базу довідників!")}));
    // One file under the old spelling shows that the content was replaced in place, with no second
    // file beside it that differs just in letter case.
    EXPECT_EQ(QDir(folders.ndiDir).entryList(QDir::Files), QStringList{QStringLiteral("KLstt.dbf")});
    EXPECT_EQ(readFile(installed), readFile(newer));
    const QStringList archives =
        QDir(program.file(QStringLiteral("ARCHIVE"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(archives.size(), 1);
    // The archived copy must equal the table as it was before the write, so archiving has to come
    // before the replacement.
    EXPECT_EQ(readFile(program.file(QStringLiteral("ARCHIVE/") + archives[0] + QStringLiteral("/KLstt.dbf"))),
              installedBytes);
}

TEST_F(NdiWindowTest, PurposesFillTheColumnsTheirFieldsGoTo)
{
    const QString purposes = disk.file(QStringLiteral("Bnp.dbf"));
    makeTable(purposes, {{"NOMG", 'N', 2, 0}, {"NOM", 'N', 4, 0}, {"NAP", 'C', 160, 0}},
              {{u8("1"), u8("2"), u8("Аванс")}});
    open(purposes);
    // A table of another structure binds other columns than the economic codes do.
    EXPECT_EQ(boundFields(), (QStringList{QString(), u8("NOMG"), u8("NOM"), u8("NAP")}));
    EXPECT_EQ(form->dxMemNDI.rowCount(), 1);
}

TEST_F(NdiWindowTest, TheDialogStartsOnRemovableMediaThenInTheFolderLastUsed)
{
    open(wrong);
    open(newer);
    // A second window with the same lastFolder. The copied callback still refers to the fixture,
    // so its start folder joins the same list, and with no answers left its dialog is cancelled.
    TfrmNDI later(folders, &gauge, lastFolder);
    later.chooseFile = form->chooseFile;
    later.findChild<QToolButton *>(QStringLiteral("bFilesDbf"))->click();

    // The first start is the removable media folder because lastFolder is empty. The second shows
    // that the folder of a refused file is remembered as well, and the third that the memory
    // outlasts one window.
    EXPECT_EQ(joined(startFolders),
              joined({ui::removableMediaFolder(), disk.file(QStringLiteral("wrong")), disk.path()}));
}
