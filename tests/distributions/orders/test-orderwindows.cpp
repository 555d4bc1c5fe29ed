/*
 * Drives the order register and its row editor as a user would: actions are triggered and fields
 * filled by object name, and results are read from the widgets, the working table dxMemR_OR and
 * Order.dbf. Recorders take the place of message boxes and file dialogs, so nothing waits for a
 * person; they are declared before the window and outlive it. The register needs openRegister
 * before its actions, the editor prepareNewRow before its fields are filled. An editor stores
 * through the function given to it, which returns the order's number.
 */
#include "orderfixture.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/orders/orderrow.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/tfrmorder.h"
#include "distributions/orders/tfrmr_order.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/report/pages.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/reportpreview.h"
#include "support/dbfreadback.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tabchain.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ordertests::OrderFolder;

// Decodes the literal as UTF-8, which the Cyrillic messages and names need; plain ASCII texts go
// through QStringLiteral instead.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Finds an action by object name at any depth below the window. The assertion leaves only this
// helper, so after a wrong name the test is marked as failed but runs on.
void trigger(QWidget &window, const char *action)
{
    QAction *found = window.findChild<QAction *>(QLatin1String(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

TEST(OrderRegisterWindow, RefusesToOpenWithoutTheOrganCode)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder;
    // A blank stands for a code that was not set, so the check has to ignore blanks.
    folder.dm().settings.cxObl = QStringLiteral(" ");
    // ShowR_Order throws before a window opens, and runGuarded turns the exception into a shown
    // message and returns false. Without the guard the exception would end the test.
    EXPECT_FALSE(ui::runGuarded([&] { distributions::ShowR_Order(folder.dm()); }));
    ASSERT_FALSE(messages.shown.isEmpty());
    // Only the end is compared, because the recorded text begins with more than the message
    // itself.
    EXPECT_TRUE(messages.shown.last().endsWith(u8("В налаштуванні не задано код ГУТРВ !")));
}

TEST(OrderRegisterWindow, LoadsByF9AfterNewAndAsksForANumber)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder({{.nrgl = "4"}, {.nrgl = "4"}, {.nrgl = "2"}});
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    auto *number = window.findChild<QComboBox *>(QStringLiteral("cxNrgl"));
    EXPECT_EQ(number->currentText(), QStringLiteral("2")); // the last record's order
    trigger(window, "acNew");
    // One more than the largest stored number, 4, and not one more than the order shown, 2. New
    // also leaves the working table without rows.
    EXPECT_EQ(number->currentText(), QStringLiteral("5"));
    EXPECT_EQ(folder.dm().dxMemR_OR.rowCount(), 0);

    // Typed into the edit part of the combo box with a leading blank, which the load ignores. Both
    // rows of order 4 come in, and the account field is filled from them.
    number->setEditText(QStringLiteral(" 4"));
    trigger(window, "acExec");
    EXPECT_EQ(folder.dm().dxMemR_OR.rowCount(), 2);
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("cxAccount"))->text(), QStringLiteral("32410001000001"));

    number->setEditText(QStringLiteral("  "));
    trigger(window, "acExec");
    // The whole list is compared, so this also proves that opening, New and the first load showed
    // no message.
    EXPECT_EQ(messages.shown, QStringList{u8("message: Потрібно задати номер розпорядження !")});
}

TEST(OrderRegisterWindow, TheTerritoryShowsTheBeginningOfItsNameAndTheWholeUnderItsHint)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder;
    const QString name = u8("Управління Державної казначейської служби України у Шевченківському р-ні м. Києва");
    folder.dm().settings.NameK = name;
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    trigger(window, "acNew");
    auto *territory = window.findChild<QLineEdit *>(QStringLiteral("cxTer"));
    EXPECT_EQ(territory->text(), name);
    // QLineEdit leaves the cursor at the end after setText and would scroll a long name to its
    // last part. Position 0 keeps the beginning in view, and the tooltip gives the whole name
    // below the hint.
    EXPECT_EQ(territory->cursorPosition(), 0);
    EXPECT_EQ(territory->toolTip(), u8("(область, місто, район)\n") + name);
}

TEST(OrderRegisterWindow, ClosingByTheFrameEmptiesTheWorkingTables)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder({{.nrgl = "4"}});
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    window.show();
    trigger(window, "acExec");
    // A row must be loaded first; otherwise the check after closing would say little about a table
    // in use.
    ASSERT_EQ(folder.dm().dxMemR_OR.rowCount(), 1);
    // close() sends the same close event as the button in the window frame, so no action of the
    // register is involved. The tables end up closed, not merely without rows.
    window.close();
    EXPECT_FALSE(folder.dm().dxMemR_OR.isActive());
    EXPECT_FALSE(folder.dm().dxMemAccD.isActive());
}

TEST(OrderRegisterWindow, TheListCorrectsStoredRowsInPlaceButNotTheProgrammeCode)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder(std::vector<ordertests::StoredOrderRow>{{.nrgl = "4", .kpk = "1010"}});
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    trigger(window, "acExec");
    ASSERT_EQ(folder.dm().dxMemR_OR.rowCount(), 1);
    auto *grid = window.findChild<ui::DataGrid *>(QStringLiteral("cxGrid1"));
    QAbstractItemModel *model = grid->view()->model();
    // Looks the column up by its name, so the test does not depend on the order of the columns.
    const auto cell = [&](const char *column) {
        return model->index(0, grid->columnIndex(QString::fromLatin1(column)));
    };

    // setData with EditRole is how a cell editor hands over its value. No save action follows: the
    // new note has to be in Order.dbf as soon as this call returns.
    EXPECT_TRUE(model->setData(cell("Naz"), u8("нова примітка"), Qt::EditRole));
    EXPECT_FALSE(model->flags(cell("Kpk")).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(messages.shown, QStringList());
    const testsupport::RawRecord stored = testsupport::readBack(folder.file(QStringLiteral("Order.dbf"))).live.at(0);
    // The stored note has a Latin i where the typed one has the Ukrainian letter, as code page 866
    // lacks the latter; trimming removes the padding of the field.
    EXPECT_EQ(qz::decode(qz::CodePage::Cp866, stored.at(QStringLiteral("NAZ"))).trimmed(), u8("нова примiтка"));
}

TEST(OrderRegisterWindow, WriteToFileExportsTheMarkedRowsAndUnmarksThem)
{
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    testsupport::TempFolder destination;
    OrderFolder folder(
        std::vector<ordertests::StoredOrderRow>{{.nrgl = "4", .dagl = "20260305"}, {.nrgl = "4", .dagl = "20260305"}});
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    trigger(window, "acExec");
    trigger(window, "acEnableAll");
    chooser.answers = {destination.file(QStringLiteral("32410001000001/fr050326.dbf"))};
    // The answer already lies in a folder named after the payer account, which must exist before
    // the export. The file is then read at exactly this path, so no second folder of that name is
    // put below it.
    QDir(destination.path()).mkpath(QStringLiteral("32410001000001"));
    trigger(window, "miSaveVdd");
    EXPECT_EQ(chooser.offered.size(), 1);
    EXPECT_EQ(testsupport::readBack(destination.file(QStringLiteral("32410001000001/fr050326.dbf"))).live.size(), 2u);
    // Row 1 is the second row, so unmarking must not stop after the first. The refusal of the next
    // export shows that no marked row is left at all.
    EXPECT_EQ(documents::statusAt(folder.dm().dxMemR_OR, 1, u"Kvkd"), documents::op::Stored);
    trigger(window, "acSaveVdd");
    EXPECT_EQ(messages.shown.last(), u8("message: Відсутні відмічені записи розпорядження !"));
}

TEST(OrderRegisterWindow, PrintPreviewsTheOrderOfTheFileItWrote)
{
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser saveChooser;
    testsupport::RecordingFileChooser openChooser;
    std::vector<report::LaidOutDocument> previews;
    // The function is kept outside the test and refers to the local list of previews, so it has to
    // be taken back before that list is gone.
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
    testsupport::TempFolder destination;
    OrderFolder folder(std::vector<ordertests::StoredOrderRow>{{.nrgl = "4", .dagl = "20260305"}});
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    trigger(window, "acExec");
    trigger(window, "acEnableAll");
    // The save answer names the top of the destination, while the file is opened from the
    // subfolder of the payer account. The export adds and creates that folder when the chosen path
    // does not have it.
    const QString written = destination.file(QStringLiteral("fr050326.dbf"));
    saveChooser.answers = {written};
    trigger(window, "acSaveVdd");
    openChooser.answers = {destination.file(QStringLiteral("32410001000001/fr050326.dbf"))};

    trigger(window, "acPrintDistr");
    // Done before the assertions, because a failing ASSERT leaves the test at once and would keep
    // the function installed.
    ui::setReportPreviewShower({});

    EXPECT_EQ(openChooser.captions, QStringList{u8("Документи в файлі DBF")});
    // On failure the recorded messages are printed, as they are likely to tell why no preview
    // came.
    ASSERT_EQ(previews.size(), 1u) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(previews.front().title, u8("Розпорядження"));
}

TEST(OrderRowEditor, AFailedInsertAddsNoRowAndKeepsTheValues)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder;
    common::Tdm &dm = folder.dm();
    const distributions::OrderHeader header{QStringLiteral("3"), QDate(2025, 3, 4), QStringLiteral("32410001000001"),
                                            QStringLiteral("2655000000")};
    // The function that would store the row throws instead, which imitates a failed write without
    // touching the file.
    distributions::TfrmOrder editor(dm, header, []() -> QString { throw qz::Error(QStringLiteral("injected")); });
    editor.prepareNewRow();
    // A value of the editor may sit in an input field or in a label, so the name is looked up as
    // the one and then as the other.
    const auto set = [&editor](const char *name, const QString &text) {
        if (auto *edit = editor.findChild<QLineEdit *>(QLatin1String(name)))
            edit->setText(text);
        else
            editor.findChild<QLabel *>(QLatin1String(name))->setText(text);
    };
    set("cxKvk", QStringLiteral("350"));
    set("cxKpol", QStringLiteral("12345"));
    set("cxCode", QStringLiteral("14360570"));
    set("cxPolut", u8("Управління освіти"));
    set("cxKekv", QStringLiteral("2610"));
    set("cxKfk", QStringLiteral("3511010"));
    set("cxNlsk", ordertests::ibanOf(QStringLiteral("0344100000000000001")));
    set("cxS", QStringLiteral("12.00"));
    // The failure is reported by the return value and a message, and the exception does not leave
    // saveRow. The working table must have no row that the file lacks, and the amount stays for
    // another try.
    EXPECT_FALSE(editor.saveRow());
    EXPECT_EQ(dm.dxMemR_OR.rowCount(), 0);
    EXPECT_EQ(editor.findChild<QLineEdit *>(QStringLiteral("cxS"))->text(), QStringLiteral("12.00"));
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().contains(QStringLiteral("injected")));
}

// Fills the row editor's fields with a valid row.
void enterRow(distributions::TfrmOrder &editor)
{
    // Sets the fields anew, whatever an earlier save left in them, so the helper can be called
    // before each row. Fields shown as labels are covered by the second branch.
    const auto set = [&editor](const char *name, const QString &text) {
        if (auto *edit = editor.findChild<QLineEdit *>(QLatin1String(name)))
            edit->setText(text);
        else
            editor.findChild<QLabel *>(QLatin1String(name))->setText(text);
    };
    set("cxKvk", QStringLiteral("350"));
    set("cxKpol", QStringLiteral("12345"));
    set("cxCode", QStringLiteral("14360570"));
    set("cxPolut", u8("Управління освіти"));
    set("cxKekv", QStringLiteral("2610"));
    set("cxKfk", QStringLiteral("3511010"));
    set("cxNlsk", ordertests::ibanOf(QStringLiteral("0344100000000000001")));
    set("cxS", QStringLiteral("12.00"));
}

// Another program stored an order under the number New proposed: the first
// row takes the next free number, the user is told, and the rows after
// follow it.
TEST(OrderRegisterWindow, ANumberAnotherProgramTookMeanwhileGivesTheOrderTheNextOne)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder({{.nrgl = "4"}});
    distributions::TfrmR_Order window(folder.dm());
    window.openRegister();
    trigger(window, "acNew");
    auto *number = window.findChild<QComboBox *>(QStringLiteral("cxNrgl"));
    ASSERT_EQ(number->currentText(), QStringLiteral("5"));

    // A second module on the same folder plays the other program: it has working tables of its own
    // and shares only the files with the register.
    const std::unique_ptr<common::Tdm> other = ordertests::orderModule(folder.path());
    {
        // This editor stores straight through insertOrderRow and takes number 5, while the
        // register still shows 5 as its proposal. The braces end the editor before the module it
        // refers to.
        distributions::TfrmOrder otherEditor(*other,
                                             {QStringLiteral("5"), QDate(2026, 3, 5), QStringLiteral("32410001000001"),
                                              QString()},
                                             [&] { return distributions::insertOrderRow(*other, 5); });
        otherEditor.prepareNewRow();
        enterRow(otherEditor);
        ASSERT_TRUE(otherEditor.saveRow());
    }
    // Drops the message of the other editor's save, so that the list below holds just what this
    // user saw.
    messages.shown.clear();

    const distributions::OrderHeader header{number->currentText(), QDate(2026, 3, 5), QStringLiteral("32410001000001"),
                                            QStringLiteral("2655000000")};
    // Saves through the register, as in normal use, so the register learns the number that was
    // really given and can show it.
    distributions::TfrmOrder editor(folder.dm(), header, [&] { return window.acSaveDExecute(); });
    editor.prepareNewRow();
    enterRow(editor);
    ASSERT_TRUE(editor.saveRow());
    // The header passed in still says 5. The second row gets 6 only because the editor took over
    // the number returned by the first save.
    enterRow(editor);
    ASSERT_TRUE(editor.saveRow());

    // The change of number is told once, with the first row; the second save gives the plain
    // message.
    EXPECT_EQ(messages.shown,
              (QStringList{u8("message: Запис внесено в базу розпоряджень !\rРозпорядження № 5 вже внесено з іншого "
                              "робочого місця: розпорядженню надано № 6."),
                           u8("message: Запис внесено в базу розпоряджень !")}));
    EXPECT_EQ(number->currentText(), QStringLiteral("6"));
    EXPECT_EQ(editor.findChild<QLabel *>(QStringLiteral("cxNrgl"))->text(), QStringLiteral("6"));
    std::vector<QByteArray> numbers;
    for (const testsupport::RawRecord &record : testsupport::readBack(folder.file(QStringLiteral("Order.dbf"))).live)
        numbers.push_back(record.at(QStringLiteral("NRGL")).trimmed());
    // Order 5 keeps its single row from the other program, and both rows of this order stand
    // together under 6. The working table, checked next, has to agree with the file.
    EXPECT_EQ(numbers, (std::vector<QByteArray>{"4", "5", "6", "6"}));
    const data::MemTable &rows = folder.dm().dxMemR_OR;
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, u"Nrgl").toString(), QStringLiteral("6"));
    EXPECT_EQ(rows.value(1, u"Nrgl").toString(), QStringLiteral("6"));
}

TEST(OrderRowEditor, TabFollowsTheFormAndEnterOnTheNoteReachesSave)
{
    testsupport::RecordingMessages messages;
    OrderFolder folder;
    const distributions::OrderHeader header{QStringLiteral("3"), QDate(2025, 3, 4), QStringLiteral("32410001000001"),
                                            QStringLiteral("2655000000")};
    // The function just returns the header's number: the test moves the focus and needs no stored
    // row.
    distributions::TfrmOrder editor(folder.dm(), header, [] { return QStringLiteral("3"); });
    editor.prepareNewRow();
    // Lists the stops in the order Tab visits them. cxKfk is not among them, although the editor
    // has a value of that name.
    EXPECT_EQ(testsupport::tabStops(editor),
              (QStringList{QStringLiteral("cxKpol"), QStringLiteral("cxCode"), QStringLiteral("cxPolut"),
                           QStringLiteral("cxKvk"), QStringLiteral("cxKekv"), QStringLiteral("cxNlsk"),
                           QStringLiteral("cxS"), QStringLiteral("cxNaz"), QStringLiteral("bSave"),
                           QStringLiteral("bClear"), QStringLiteral("bCancel")}));
    auto *note = editor.findChild<QLineEdit *>(QStringLiteral("cxNaz"));
    note->setFocus(); // the window opens on it, so that no other field's check runs
    editor.show();
    // Focus belongs to the active window, so the key press and the check after it would be
    // unreliable before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor.findChild<QPushButton *>(QStringLiteral("bSave")));
}

} // namespace
