/*
 * Drives the register of plan changes, whose rows belong to numbered certificates, over a change
 * table in the test's folder. A test adds its rows first, then open() builds the window, and
 * load() sets the code and the certificate and triggers acExec, which fills the working table in
 * dm. Editors and prints are recorded as text, and messages are collected, so that both can be
 * compared after each key or click. The last test goes through the main window's item instead and
 * looks at the dialog from a timer.
 */
#include "period_plans/planfixture.h"
#include "period_plans/register/openedwindows.h"

#include "period_plans/commands.h"
#include "period_plans/core/changeloads.h"
#include "period_plans/core/planloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/core/plantables.h"
#include "period_plans/register/tfrmr_planvzm.h"

#include "app/tfrmmainform.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;

namespace {

// Certificate number, SK and KVK vary, the rest is fixed: the code is 2281 and the date is the
// same in every row. A KVK of "0" makes a removed row.
fixtures::Row certificateRow(const char *nom, const char *sk, const char *kvk = "350")
{
    return changeRow({{u"BUDGET"_qs, u"9900000000"_qs},
                      {u"NOM"_qs, QString::fromUtf8(nom)},
                      {u"DAT"_qs, u"20260310"_qs},
                      {u"KVK"_qs, QString::fromLatin1(kvk)},
                      {u"KPOL"_qs, u"350021"_qs},
                      {u"KPK"_qs, u"3501010"_qs},
                      {u"KFK"_qs, u"0"_qs},
                      {u"KEKVB"_qs, u"2281"_qs},
                      {u"KEKV"_qs, u"2210"_qs},
                      {u"SK"_qs, QString::fromLatin1(sk)}});
}

// As the window uses the folder's dm and the gauge by reference, it is declared after them and
// destroyed before them.
class ChangeRegisterWindow : public ::testing::Test {
protected:
    // Opens the register on the working year's change table, made empty when
    // the folder has none.
    void open(PlanRegisterWindows windows = {})
    {
        // The table has to be there before the constructor runs. Rows that a test needs must be
        // added before open(), as the certificate list is filled from the stored numbers.
        makePlanTable(folder.dm(), kChangeTable, common::PlanChangeFieldList());
        window = std::make_unique<TfrmR_PlanvZm>(folder.dm(), gauge, std::move(windows));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        box()->setFocus();
    }

    ui::EllipsisEdit *box() const { return window->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs); }
    QComboBox *certificates() const { return window->findChild<QComboBox *>(u"cxNom"_qs); }
    QAction *action(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    data::MemTable &rows() { return folder.dm().dxMemZmPv_gg; }

    // The certificate is typed into the editable box rather than picked from its list; both fields
    // must be set before the action, which reads them.
    void load(const QString &code, const QString &certificate)
    {
        box()->setText(code);
        certificates()->setEditText(certificate);
        action("acExec")->trigger();
    }

    PlanFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    std::unique_ptr<TfrmR_PlanvZm> window;
};

TEST_F(ChangeRegisterWindow, TheWindowShowsTheCertificateColumnsAndOffersNoCheck)
{
    open();
    QStringList captions;
    for (const ui::GridColumn &column : window->findChild<ui::DataGrid *>(u"cxGrid1"_qs)->columns())
        captions << column.caption;
    // Skips the first three columns and takes the next four, so a column added or moved before
    // them fails the test as well.
    EXPECT_EQ(captions.mid(3, 4), (QStringList{u"Рів.розп."_qs, u"№ довідки"_qs, u"Дата дов."_qs, u"КВК"_qs}));
    // isVisible() is also false for a button in a hidden window; open() has waited for the window
    // to appear, so here the answer is about the button itself.
    EXPECT_FALSE(window->findChild<QToolButton *>(u"tbCheck"_qs)->isVisible());
    EXPECT_EQ(window->findChild<QToolButton *>(u"tbUpdate"_qs)->text(), u"Виправити"_qs);
    // Searches nested children too, so no action of the window may hold Ctrl+P, whatever its name.
    for (QAction *each : window->findChildren<QAction *>())
        EXPECT_NE(each->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P)) << each->objectName().toStdString();
    EXPECT_EQ(certificates()->currentText(), u"ВСІ довідки"_qs);
}

// Ctrl+V in the certificate box opens the monthly editor of the code, as
// it does in the code's box (NewRowKeys).
TEST_F(ChangeRegisterWindow, CtrlVInTheCertificateBoxOpensTheMonthlyEditor)
{
    OpenedWindows windows;
    open(windows.windows(folder.dm()));
    box()->setText(u" 2282"_qs);
    // Emptied after the code is set, so that the line below can only come from the key press.
    windows.opened.clear();
    certificates()->setFocus();
    QTest::keyClick(certificates(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(windows.opened, QStringList{u"monthly 1 KEKVB 2282, 2 codes, EditMode 1"_qs});
    // The key must be taken by the register before the editable box treats it as a paste, or the
    // text would depend on the clipboard.
    EXPECT_EQ(certificates()->currentText(), u"ВСІ довідки"_qs) << "nothing pasted";
}

// A click on the certificate box opens its list once a code is chosen; with
// none the code's box asks for one first.
TEST_F(ChangeRegisterWindow, AClickOnTheCertificateBoxOpensItsListOfNumbers)
{
    folder.addChangeTable(kChangeTable, {certificateRow("12", "10"), certificateRow("7", "11")});
    open();
    QStringList items;
    for (int i = 0; i < certificates()->count(); ++i)
        items << certificates()->itemText(i);
    EXPECT_EQ(items, (QStringList{u"ВСІ довідки"_qs, u"12"_qs, u"7"_qs}));
    const struct {
        const char *code;
        bool listed;
        QStringList shown;
    } cases[] = {
        {"    ", false, {u"error: Відсутній КЕКВ!"_qs}},
        {"2281", true, {}},
    };
    // The blank code comes first: its click must bring the error and leave the list closed. Focus
    // goes back to the code's box each time, so that the click is what moves it to the
    // certificates.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        messages.shown.clear();
        box()->setText(QString::fromLatin1(c.code));
        box()->setFocus();
        // The box is editable, so a click on its text lands on the line edit inside it and not on
        // the box.
        QTest::mouseClick(certificates()->lineEdit(), Qt::LeftButton);
        // Lets anything queued by the click run before the list is looked at.
        QApplication::processEvents();
        EXPECT_EQ(certificates()->view()->isVisible(), c.listed);
        EXPECT_EQ(messages.shown, c.shown);
        // Closes the list for the next case; it does nothing when the list is not open.
        certificates()->hidePopup();
    }
}

// A removed row (KVK 0) opens no editor and says so.
TEST_F(ChangeRegisterWindow, EditOpensTheEditorOfTheRowCodeWithItsSubset)
{
    // Stored in the order in which they are checked below: SK 12, 10, 11, 20, and last a removed
    // row with SK 10.
    folder.addChangeTable(kChangeTable,
                          {certificateRow("12", "12"), certificateRow("12", "10"), certificateRow("7", "11"),
                           certificateRow("7", "20"), certificateRow("7", "10", "0")});
    OpenedWindows windows;
    open(windows.windows(folder.dm()));
    action("acUpdateItem")->trigger();
    EXPECT_EQ(windows.opened, QStringList()) << "nothing loaded";

    load(u"2281"_qs, u"ВСІ довідки"_qs);
    // SK 12 and 11 open the monthly editor, 10 the yearly one, and 20 opens nothing and says
    // nothing. The last row also has SK 10, but its KVK of 0 is looked at first, so it gives the
    // error and not the yearly editor.
    const struct {
        QStringList opened;
        QStringList shown;
    } expected[] = {{{u"monthly 0 KEKVB 2281, 2 codes, EditMode 0"_qs}, {}},
                    {{u"yearly 0 KEKVB 2281, 7 codes, EditMode 0"_qs}, {}},
                    {{u"monthly 0 KEKVB 2281, 2 codes, EditMode 0"_qs}, {}},
                    {{}, {}},
                    {{}, {u"error: Запис вилучено"_qs}}};
    // Removed rows are loaded too, which makes five. Stops here otherwise, since the loop would
    // set a current row that does not exist.
    ASSERT_EQ(rows().rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        windows.opened.clear();
        messages.shown.clear();
        rows().setCurrentRow(r);
        // Ctrl+Ins goes to the window itself, so the shortcut must work without focus in the grid.
        QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(windows.opened, expected[r].opened) << "row " << r;
        EXPECT_EQ(messages.shown, expected[r].shown) << "row " << r;
    }
}

TEST_F(ChangeRegisterWindow, APrintNeedsTheIndividualEstimateModeAndTellsAFailure)
{
    struct Case {
        const char *vrosp;
        const char *item;
        bool fails;
        QStringList shown;
        QStringList opened;
    };
    // In the "звед." mode the print callback is not called at all, so `opened` stays empty. In
    // "інд." acPrintDov asks for item 1 and acPrintDovM for item 2. The failing print is recorded
    // and then throws; the register must catch that and show its own message, not the exception's
    // text.
    const Case cases[] = {
        {"звед.",
         "acPrintDov",
         false,
         {u"message: Установіть вид кошторису: індивідуальний в меню Налаштування"_qs},
         {}},
        {"звед.",
         "acPrintDovM",
         false,
         {u"message: Установіть вид кошторису: індивідуальний в меню Налаштування"_qs},
         {}},
        {"інд.", "acPrintDov", false, {}, {u"print 1 of Zmpv_26.dbf"_qs}},
        {"інд.",
         "acPrintDovM",
         true,
         {u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs},
         {u"print 2 of Zmpv_26.dbf"_qs}},
    };
    OpenedWindows windows;
    open(windows.windows(folder.dm()));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vrosp) + " " + c.item);
        // Changed while the window is open, so the mode has to be read when the print is triggered
        // and not when the register is built.
        folder.dm().settings.Vrosp = QString::fromUtf8(c.vrosp);
        windows.printFails = c.fails;
        windows.opened.clear();
        messages.shown.clear();
        action(c.item)->trigger();
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(windows.opened, c.opened);
    }
}

TEST_F(ChangeRegisterWindow, HoweverItClosesTheCacheHoldsTheWholeClassificationAndTheRowsGo)
{
    folder.addChangeTable(kChangeTable, {certificateRow("12", "10")});
    struct Case {
        const char *name;
        std::function<void(TfrmR_PlanvZm &)> close;
    };
    const Case cases[] = {
        {"Вихід", [](TfrmR_PlanvZm &w) { w.findChild<QAction *>(u"acExit"_qs)->trigger(); }},
        {"the title bar", [](TfrmR_PlanvZm &w) { w.close(); }},
    };
    // Each round reopens the register on the same dm, so the cache must go down to 3 codes and
    // back to 7 both times. Loading by code 2281 and certificate 12 finds the one stored row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        load(u"2281"_qs, u"12"_qs);
        ASSERT_EQ(rows().rowCount(), 1);
        ASSERT_EQ(folder.dm().dxMemR_ZPK.rowCount(), 3) << "the choices in the dictionary";
        c.close(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(folder.dm().dxMemR_ZPK.rowCount(), 7);
        EXPECT_FALSE(rows().isActive()) << "the rows let go";
    }
}

TEST_F(ChangeRegisterWindow, TheMainWindowItemMakesTheTableAndListsItsCertificates)
{
    app::TfrmMainForm mainForm(folder.dm());
    registerPeriodPlanCommands(testsupport::mainWindowSite(folder.dm(), gauge, mainForm));
    struct Case {
        const char *name;
        std::function<void(PlanFolder &)> table;
        QStringList listed;
    };
    // The stored numbers 7, 12, 7 are listed as 12, 7: a repeated number appears once, and the
    // order is that of text, where "12" comes before "7". The entry for all certificates stands
    // first and is there even when the table is new.
    const Case cases[] = {
        {"a year without a change table", {}, {u"ВСІ довідки"_qs}},
        {"a year with stored numbers",
         [](PlanFolder &f) {
             f.addChangeTable(kChangeTable,
                              {certificateRow("7", "10"), certificateRow("12", "11"), certificateRow("7", "12")});
         },
         {u"ВСІ довідки"_qs, u"12"_qs, u"7"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the table of the previous case. In the first case the file can then exist at
        // the end only if the command made it.
        QFile::remove(folder.file(kChangeTable));
        if (c.table)
            c.table(folder);
        QString opened;
        QStringList listed;
        // Started before the trigger because the register is modal. The list has to be copied
        // here, while the dialog is open; afterwards the test has just the copied texts to
        // compare.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                const QComboBox *box = modal->findChild<QComboBox *>(u"cxNom"_qs);
                for (int i = 0; i < box->count(); ++i)
                    listed << box->itemText(i);
                // Ends the dialog's event loop; without it the trigger below would not return.
                modal->findChild<QAction *>(u"acExit"_qs)->trigger();
            }
        });
        mainForm.findChild<QAction *>(u"N30"_qs)->trigger();
        EXPECT_EQ(opened, u"frmR_PlanvZm"_qs);
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(QFile::exists(folder.file(kChangeTable)));
        EXPECT_EQ(messages.shown, QStringList());
    }
}

} // namespace
