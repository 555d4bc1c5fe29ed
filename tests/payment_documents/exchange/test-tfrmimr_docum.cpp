/*
 * Checks the window that opens exchange files from disk on three pages, one for each document
 * kind. The tests write a DBF file, choose the page, queue the path as the dialog's answer and
 * trigger the open action, then look at the page's own table, the recorded messages or the print
 * previews. A table of page cases, indexed by page number, supplies the kind, sample row, file
 * name and expected texts. Deleting sets OP to 3 in the page's table instead of dropping the row,
 * and which print runs depends on the active page as well as the action.
 */
#include "payment_documents/exchange/tfrmimr_docum.h"

#include "payment_documents/viewerfixture.h"
#include "platform/data/memtable.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using exchangetest::Row;
using payment_documents::ExchangeKind;

// What one page needs and is expected to show. The row is given as a function, so a fresh one is
// built at each use and the static table holds plain pointers and the kind.
struct PageCase {
    ExchangeKind kind;
    Row (*row)();
    const char *fileName;
    const char *patterns;
    // UTF-8 text including the carriage return of the message itself, so it has to be read with
    // fromUtf8, not with fromLatin1 like the file names.
    const char *question;
};

// The position is the page number: legal 0, financial 1, instructions 2. Reordering the entries
// would pair pages with files of another kind.
const PageCase kPages[] = {
    {ExchangeKind::Legal, exchangetest::legalRow, "FU00123405032024.DBF", "fu*.dbf f???u.dbf",
     "Ви бажаєте вилучити запис\r з бази юридичних зобов\"язань?"},
    {ExchangeKind::Financial, exchangetest::financialRow, "f234f.dbf", "ff*.dbf f???f.dbf",
     "Ви бажаєте вилучити запис\r з бази фінансових зобов\"язань?"},
    {ExchangeKind::Instructions, exchangetest::instructionRow, "Fp00123405032024.dbf", "Fp*.dbf fplat.dbf",
     "Ви бажаєте вилучити запис\r з бази платіжних документів?"},
};

// Keeps the program folder and the exchange files in two separate temporary folders, so that a
// file opened here lies outside the program's own data.
class ViewerWindow : public ::testing::Test {
protected:
    // Writes a file of the page's kind into the disk folder and opens it on
    // that page.
    void openOnPage(payment_documents::TfrmImR_Docum &window, int page, const std::vector<Row> &rows)
    {
        const PageCase &c = kPages[page];
        const QString path =
            exchangetest::writeExchangeFile(folder, c.kind, rows, disk.path(), QString::fromLatin1(c.fileName));
        // The page comes first, as the open action takes the kind and the file patterns from the
        // active page.
        window.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
        // Queued before the trigger, because the path is asked for during that call.
        chooser.answers.push_back(path);
        trigger(window, "Action1");
    }

    static void trigger(payment_documents::TfrmImR_Docum &window, const char *action)
    {
        window.findChild<QAction *>(QLatin1String(action))->trigger();
    }

    printtests::PrintFolder folder;
    testsupport::TempFolder disk;
    testsupport::RecordingMessages messages;
    testsupport::RecordingFileChooser chooser;
};

TEST_F(ViewerWindow, EachPageOpensItsKindWithItsPatternsAndLeavesTheWorkingTablesAlone)
{
    payment_documents::TfrmImR_Docum window(folder.dm());
    auto *print = window.findChild<QToolButton *>(QStringLiteral("tbPrint"));
    // One window serves all three pages in turn, so a file is also opened while other pages are
    // already filled.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        openOnPage(window, page, {kPages[page].row()});
        EXPECT_EQ(chooser.captions.last(), QStringLiteral("Документи в файлі DBF на ГМД"));
        EXPECT_EQ(chooser.filters.last(),
                  QStringLiteral("Файл бази даних (*.dbf) (%1)").arg(QLatin1String(kPages[page].patterns)));
        EXPECT_EQ(window.pageTable(page).rowCount(), 1);
        EXPECT_EQ(window.pagePath(page), disk.file(QString::fromLatin1(kPages[page].fileName)));
        // The print button carries its drop-down on the instructions page alone; going back to
        // page 0 below must take it off again.
        EXPECT_EQ(print->menu() != nullptr, page == 2);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    // The viewer keeps its rows in the page tables, so the data module's working tables must still
    // be closed after three files.
    for (data::MemTable *table : {&folder.dm().dxMemR_ZU, &folder.dm().dxMemR_ZF, &folder.dm().dxMemR_ZP})
        EXPECT_FALSE(table->isActive());
    window.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
    EXPECT_EQ(print->menu(), nullptr);
}

TEST_F(ViewerWindow, AskedDeletionMarksTheRecordOnceAndOnlyOnce)
{
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        payment_documents::TfrmImR_Docum window(folder.dm());
        openOnPage(window, page, {kPages[page].row()});
        data::MemTable &table = window.pageTable(page);
        table.setCurrentRow(0);

        messages.shown.clear();
        // Answering no: the question is still recorded, but the status must not move.
        messages.answers = {false};
        trigger(window, "acDelete");
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("question: ") + QString::fromUtf8(kPages[page].question)});
        // The sample row carries OP 4, yet an undeleted record reads 0 in the opened table.
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 0);

        messages.answers = {true};
        // Answering yes gives the record status 3, and the row stays in the table.
        trigger(window, "acDelete");
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 3);

        messages.shown.clear();
        // A record that already has status 3 is passed over without a question, so nothing is
        // recorded.
        trigger(window, "acDelete");
        EXPECT_TRUE(messages.shown.isEmpty());

        messages.shown.clear();
        // The same file name is written again, now without records; opening it gives a notice.
        openOnPage(window, page, {});
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: По вказаних параметрах відсутня інформація!")});
    }
}

TEST_F(ViewerWindow, AFailedDeletionIsShownAndTheRowShowsItsFormerStatus)
{
    payment_documents::TfrmImR_Docum window(folder.dm());
    openOnPage(window, 0, {exchangetest::legalRow()});
    window.pageTable(0).setCurrentRow(0);
    // A DBF header takes 32 bytes and each field description another 32, so at 40 bytes the file
    // breaks off inside the first description and holds no record to mark. The row is still in
    // memory, which lets the deletion start.
    QFile(window.pagePath(0)).resize(40);
    messages.answers = {true};
    trigger(window, "acDelete");
    // The question comes first and the error second. The error is checked up to its first carriage
    // return, and the text after it is left open.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].startsWith(QStringLiteral("error: Запис не вилучено\r")));
    // Status 3 must not stay visible in the table when the file could not be marked.
    EXPECT_EQ(window.pageTable(0).value(0, u"OP").toLongLong(), 0);
}

TEST_F(ViewerWindow, AFileOfAnotherKindIsRefusedAndThePageLeftEmpty)
{
    payment_documents::TfrmImR_Docum window(folder.dm());
    const QString legal = exchangetest::writeExchangeFile(folder, ExchangeKind::Legal, {exchangetest::legalRow()},
                                                          disk.path(), QStringLiteral("fu1.dbf"));
    // Legal obligations are offered to the instructions page. The refusal names NDOCU, a field
    // that instruction rows have and legal rows lack.
    window.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    chooser.answers.push_back(legal);
    trigger(window, "Action1");
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("error: Неможливо загрузити файл\r помилкова структура або відсутній драйвер\r"
                                         "У файлі fu1.dbf немає поля NDOCU")});
    EXPECT_EQ(window.pageTable(2).rowCount(), 0);

    messages.shown.clear();
    // With no rows on the page a print is silently ignored: neither a preview nor a message.
    trigger(window, "acPrintReeUF");
    EXPECT_TRUE(folder.previews.empty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ViewerWindow, EachPrintGoesToItsProcedureWithThePagesFile)
{
    // acPrintReeUF leads to a different title on each page, while the other three actions are
    // tried on the instructions page only.
    const struct {
        int page;
        const char *action;
        const char *title;
    } cases[] = {
        {0, "acPrintReeUF", "Реєстр зобов\"язань"}, {1, "acPrintReeUF", "Реєстр фінансових зобов\"язань"},
        {2, "acPrintReeUF", "Платіжна інструкція"}, {2, "acPrintPD2", "Платіжна інструкція"},
        {2, "acPrintPD1", "Платіжна інструкція"},   {2, "acPrintReePD", "Реєстр платіжних інструкцій"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        SCOPED_TRACE(c.page);
        payment_documents::TfrmImR_Docum window(folder.dm());
        openOnPage(window, c.page, {kPages[c.page].row()});
        // Previews collect in the folder shared by all cases, so they are emptied to make the
        // count of one speak for this print.
        folder.previews.clear();
        trigger(window, c.action);
        ASSERT_EQ(folder.previews.size(), 1u) << messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(folder.previews[0].title, QString::fromUtf8(c.title));
    }
}

TEST_F(ViewerWindow, TheTwoCopyPrintIsTheDefaultOfThePrintDropDown)
{
    payment_documents::TfrmImR_Docum window(folder.dm());
    auto *menu = window.findChild<QMenu *>(QStringLiteral("PopupMenuPrint"));
    ASSERT_NE(menu, nullptr);
    // Compared by object name, the same name the trigger helper looks actions up by.
    EXPECT_EQ(menu->defaultAction()->objectName(), QStringLiteral("acPrintPD2"));
    EXPECT_EQ(menu->defaultAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The save action exists in the window but must be disabled when it opens.
    EXPECT_FALSE(window.findChild<QAction *>(QStringLiteral("acSave"))->isEnabled());
}

} // namespace
