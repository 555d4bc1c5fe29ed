/*
 * Drives the register window as a user would, through its menus, shortcuts, combo boxes and mouse,
 * and checks the result in the widgets, the working tables and the recorders. A test opens the
 * window over a temporary program folder, chooses an account, which disables adding, and triggers
 * the load, which enables it again. Table files have to be removed before the window opens and
 * rows added before the load. Widgets are found by object name, and the payment editor is replaced
 * by a callback that notes what it was called with.
 */
#include "payment_documents/register/tfrmr_docum.h"

#include "common/documents/recordstatus.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/register/documentdeletion.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "platform/ui/datagrid.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using payment_documents::RegisterWindows;
using payment_documents::TfrmR_Docum;

// The expected months, quarters and numbers of days below are worked out from this date, so a
// change here means changing them too.
const QDate kWindowToday(2026, 8, 20);

// The accounts of the fixture; the remainder accounts have "3431" in front of
// their account part, "1" as its sixth character and "2" or "5" as its tenth.
const QString Fund1Account = QStringLiteral("UA218201720000031420103000043");
// After the country letters, two check digits, six digits of bank code and five zeros comes
// 34310100020001, with "1" in sixth and "2" in tenth place.
const QString RemainderAccount = QStringLiteral("UA128201720000034310100020001");
// Differs from RemainderAccount in the tenth character alone, so a test that treats the two
// differently depends on that character.
const QString OtherTenthAccount = QStringLiteral("UA128201720000034310100050001");
const QString Fund0Account = QStringLiteral("UA438201720000031410103000043");
const QString Fund6Account = QStringLiteral("UA658201720000031460103000043");

class RegisterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set before any window exists, because the window takes its first dates from
        // it.
        qz::setClockForTesting(QDateTime(kWindowToday, QTime(10, 0)));
        const auto fundRow = [](const char *code, const char *name) {
            return fixtures::Row{QLatin1String(code), QString::fromUtf8(name), QStringLiteral("0")};
        };
        folder.addTable(QStringLiteral("NDI/Rsk.dbf"), fixtures::RskFieldList(),
                        {fundRow("0", "Загальний фонд"), fundRow("1", "Спеціальний фонд"),
                         fundRow("6", "Власні надходження")},
                        dbf::kLanguageByte866);
        const auto accountRow = [](const char *fund, const QString &account) {
            return fixtures::Row{QLatin1String(fund), account, QStringLiteral("Рахунок"), QStringLiteral("3501010"),
                                 QStringLiteral("0")};
        };
        // The first column ties an account to a fund of Rsk.dbf, and the window's menu groups the
        // accounts by it. Fund 1 has three accounts, so the account rules can be tested with the
        // fund unchanged.
        folder.addTable(QStringLiteral("NDI/Accounts.dbf"), fixtures::AccountsFieldList(),
                        {accountRow("1", Fund1Account), accountRow("1", RemainderAccount),
                         accountRow("1", OtherTenthAccount), accountRow("0", Fund0Account),
                         accountRow("6", Fund6Account)},
                        dbf::kLanguageByte866);
        folder.addTable(QStringLiteral("URZB.dbf"), common::UrzbFieldList(), {}, dbf::kLanguageByte866);
        folder.addTable(QStringLiteral("FINZB.dbf"), common::FinzbFieldList(), {}, dbf::kLanguageByte866);
        folder.addTable(QStringLiteral("QZ.dbf"), common::QzFieldList(), {}, dbf::kLanguageByte866);
    }

    // The clock is shared by the process, so without this the fixed day would leak into later
    // tests.
    void TearDown() override { qz::resetClock(); }

    // Creates the data module anew and opens both connections before the window is built on it.
    // The module stays with the fixture and the window with the test body, so the window is
    // destroyed first. Call it once per test: a second call would replace the module under a
    // window still open.
    std::unique_ptr<TfrmR_Docum> openRegister()
    {
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{temp.path(), temp.file(QStringLiteral("NDI"))});
        dm->ADOConnection1.open();
        dm->ADOConnection2.open();
        auto window = std::make_unique<TfrmR_Docum>(*dm, gauge, windows);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        return window;
    }

    // A name that is not found is reported but does not stop the test, and the null pointer goes
    // back to the caller.
    template <class W>
    static W *child(QWidget &window, const char *name)
    {
        W *widget = window.findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Chooses the account in the fund and account menu, as a click on its item.
    static void chooseAccount(QWidget &window, const QString &account)
    {
        // The menu has two levels, funds and their accounts. The match is by the beginning of the
        // text, so an item may show more after the account, and the first match wins.
        for (QAction *fund : child<QMenu>(window, "PopupMenuSKNLS")->actions()) {
            for (QAction *item : fund->menu()->actions()) {
                if (item->text().startsWith(account)) {
                    item->trigger();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no account " << account.toStdString();
    }

    // An instruction of kind 6 dated today, stored on the account.
    void addInstruction(const QString &number, const QString &account, int op = documents::op::Stored)
    {
        // Needs openRegister first, since that creates the module. The row goes to the table file,
        // so it shows in the window only after a load. The fund is fixed at 1, so the account has
        // to be one of fund 1.
        sql::Query insert(&dm->ADOConnection2);
        insert.setSql(QStringLiteral(R"(INSERT INTO "QZ.dbf" (OP, ND, DA, NLSA, SK, VZK, S) )"
                                     R"(VALUES (:OP, :ND, :DA, :NLSA, 1, 6, 10.5))"));
        insert.setParameter(u"OP", op);
        insert.setParameter(u"ND", number);
        insert.setParameter(u"DA", kWindowToday);
        insert.setParameter(u"NLSA", account);
        insert.execute();
    }

    static void load(QWidget &window) { child<QAction>(window, "acExec")->trigger(); }

    // The kinds of the add menu that are enabled, as "2 5 6 7 9".
    static std::string enabledKinds(QWidget &window)
    {
        // The kind is what follows "miPayOrder" in the object name, so miPayOrder11 gives "11".
        // The order is that of the menu, which makes the result check the order of the items too.
        QStringList kinds;
        for (QAction *item : child<QMenu>(window, "PopupMenu5")->actions()) {
            if (item->isEnabled())
                kinds << item->objectName().mid(QStringLiteral("miPayOrder").size());
        }
        return kinds.join(u' ').toStdString();
    }

    testsupport::TempFolder temp;
    fixtures::FolderBuilder folder{temp.path()};
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    std::unique_ptr<common::Tdm> dm;
    std::vector<int> editorKinds;
    // Stands in for the payment editor and copies the state at the moment of the call, since the
    // next number and the edit mode may change afterwards. The three lists grow together, one
    // entry per call.
    RegisterWindows windows{.ShowPayOrder = [this](payment_documents::DocumentRegister &reg, int kind) {
        editorKinds.push_back(kind);
        nextNumbers.push_back(reg.NextNd);
        editModes.push_back(dm->EditMode);
    }};
    QStringList nextNumbers;
    std::vector<int> editModes;
};

TEST_F(RegisterWindowTest, KindsOfPaymentFollowTheFundTheAccountAndTheLoad)
{
    struct Case {
        const char *name;
        QString account;
        const char *kinds;
    };
    // The accounts are chosen one after another in the same window, so each case also shows that
    // nothing enabled by the case before is left over.
    const Case cases[] = {
        {"fund 0 allows only kind 2", Fund0Account, "2"},
        {"fund 6 leaves out the cash kind", Fund6Account, "6 2 5 9"},
        {"another fund allows the five", Fund1Account, "6 2 7 5 9"},
        {"a remainder account adds kinds 11 and 12", RemainderAccount, "6 2 7 5 9 11 12"},
        {"another tenth character leaves them out", OtherTenthAccount, "6 2 7 5 9"},
    };
    const auto window = openRegister();
    EXPECT_EQ(enabledKinds(*window), "") << "no fund chosen";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chooseAccount(*window, c.account);
        EXPECT_TRUE(window->selChanged());
        // Choosing an account alone clears the menu; the kinds come back only once the load has
        // brought the sheets in line with the selection.
        EXPECT_EQ(enabledKinds(*window), "") << "until the load";
        load(*window);
        EXPECT_FALSE(window->selChanged());
        EXPECT_EQ(enabledKinds(*window), c.kinds);
    }
}

TEST_F(RegisterWindowTest, OnlyAChangeOfTheSelectionDisablesAdding)
{
    const auto window = openRegister();
    chooseAccount(*window, Fund1Account);
    load(*window);
    auto *period = child<QComboBox>(*window, "cbPeriod");
    auto *item = child<QComboBox>(*window, "cbSel");
    auto *first = child<QDateEdit>(*window, "stDa");

    // The change to months disables adding, and the load that follows clears that state, so the
    // next step starts from an unchanged selection.
    period->setCurrentIndex(1);
    EXPECT_TRUE(window->selChanged()) << "another kind of period";
    load(*window);
    item->setCurrentIndex(0);
    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
    // test sends it itself.
    emit item->activated(0);
    EXPECT_FALSE(window->selChanged()) << "another month";
    // The first date moved to 1 January through the month list and adding stayed enabled, whereas
    // setting the date directly, as below, disables it.
    EXPECT_EQ(first->date(), QDate(2026, 1, 1));
    EXPECT_NE(enabledKinds(*window), "");

    first->setDate(QDate(2026, 1, 5));
    EXPECT_TRUE(window->selChanged()) << "another date";
    EXPECT_EQ(enabledKinds(*window), "");
}

TEST_F(RegisterWindowTest, EachKindOfPeriodShowsItsDates)
{
    struct Case {
        const char *name;
        int kind;
        bool itemShown;
        bool lastDateShown;
        QString item;
        QDate first;
        QDate last;
    };
    // For 20 August 2026 the month runs from the 1st to the 31st, the quarter is the third, July
    // to September, and a day or a free period starts with the same date at both ends.
    const Case cases[] = {
        {"a day", 0, false, false, QString(), kWindowToday, kWindowToday},
        {"a month", 1, true, false, QStringLiteral("Серпень"), QDate(2026, 8, 1), QDate(2026, 8, 31)},
        {"a quarter", 2, true, false, QStringLiteral("\u0406\u0406\u0406 квартал"), QDate(2026, 7, 1),
         QDate(2026, 9, 30)},
        {"a year", 3, true, false, QStringLiteral("2026"), QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {"a free period", 4, false, true, QString(), kWindowToday, kWindowToday},
    };
    const auto window = openRegister();
    auto *period = child<QComboBox>(*window, "cbPeriod");
    auto *item = child<QComboBox>(*window, "cbSel");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from months makes the next line a real change of index for the other kinds,
        // because setting the index a combo box already has sends no signal.
        period->setCurrentIndex(1); // from another kind
        period->setCurrentIndex(c.kind);
        EXPECT_EQ(item->isVisibleTo(window.get()), c.itemShown);
        EXPECT_EQ(child<QDateEdit>(*window, "FinDA")->isVisibleTo(window.get()), c.lastDateShown);
        // The first date has to be visible only where no item list is shown, that is for a day and
        // a free period.
        EXPECT_TRUE(child<QDateEdit>(*window, "stDa")->isVisibleTo(window.get()) || c.itemShown);
        if (c.itemShown) {
            EXPECT_EQ(item->currentText(), c.item);
        }
        EXPECT_EQ(child<QDateEdit>(*window, "stDa")->date(), c.first);
        EXPECT_EQ(child<QDateEdit>(*window, "FinDA")->date(), c.last);
    }
}

TEST_F(RegisterWindowTest, ActionsWithoutAnAccountSayItIsMissing)
{
    struct Case {
        const char *name;
        Qt::Key key; // with Ctrl; none: the action is triggered
        const char *action;
        const char *shown;
    };
    const Case cases[] = {
        {"Ctrl+1 adds an instruction", Qt::Key_1, nullptr, "error: Не вказано рахунок платника!"},
        {"Ctrl+Ins adds an obligation", Qt::Key_Insert, nullptr, "error: Не вказано або невірний рахунок платника!"},
        {"the remainders", Qt::Key_unknown, "acZal",
         "message: Для перегляду залишків зобов\"язань/фінзобов\"язань потрібно задати рахунок!"},
    };
    const auto window = openRegister();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the comparison below sees one case's message and would also
        // catch a second one.
        messages.shown.clear();
        if (c.action)
            child<QAction>(*window, c.action)->trigger();
        else
            QTest::keyClick(window.get(), c.key, Qt::ControlModifier);
        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.shown)});
    }
    EXPECT_TRUE(editorKinds.empty());
}

TEST_F(RegisterWindowTest, AShortcutOpensTheEditorWithTheNextNumberWhileTheButtonsAreDisabled)
{
    const auto window = openRegister();
    chooseAccount(*window, Fund1Account);
    EXPECT_EQ(enabledKinds(*window), "") << "not loaded yet";
    // Ctrl+3 gives kind 7, the third in the menu order 6 2 7 5 9. It works before the load,
    // although the menu items are still disabled.
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(editorKinds, std::vector<int>{7});
    // The account has no documents, so the next number is 1, set to the right in ten characters:
    // nine blanks and the digit.
    EXPECT_EQ(nextNumbers, QStringList{QStringLiteral("         1")});
    EXPECT_EQ(editModes, std::vector<int>{1});
}

TEST_F(RegisterWindowTest, ANextNumberTooWideForItsFieldStopsTheAddWithItsMessage)
{
    const auto window = openRegister();
    // Ten nines fill the field, and one more is 10000000000, which has eleven digits. The add must
    // end with the message and never reach the editor.
    addInstruction(QStringLiteral("9999999999"), Fund1Account);
    chooseAccount(*window, Fund1Account);
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("error: Довжина номера документа не може перевищувати 10 "
                                         "символів: наступний номер по рахунку %1 - 10000000000.")
                              .arg(Fund1Account)});
    EXPECT_TRUE(editorKinds.empty());
}

TEST_F(RegisterWindowTest, TheLoadFillsTheSheetsAndTellsItsStages)
{
    const auto window = openRegister();
    chooseAccount(*window, Fund1Account);
    load(*window);
    // The whole list is compared, so the order of the stages and the single hiding at the end are
    // checked as well.
    EXPECT_EQ(gauge.calls,
              QStringList({QStringLiteral("ShowGauge: Завантажуються юридичні зобов\"язання ..."),
                           QStringLiteral("AddGaugeLine: Завантажуються фінансові зобов\"язання ..."),
                           QStringLiteral("AddGaugeLine: Завантажуються платіжні документи ..."),
                           QStringLiteral("HideGauge")}));
    EXPECT_TRUE(dm->dxMemR_ZP.isActive());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST_F(RegisterWindowTest, AFailedStageKeepsTheSheetsLoadedBeforeIt)
{
    // Removed before the window opens. The payments are loaded last, so the legal and financial
    // sheets are complete by the time the load fails.
    QFile::remove(temp.file(QStringLiteral("QZ.dbf")));
    const auto window = openRegister();
    chooseAccount(*window, Fund1Account);
    load(*window);
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral(
                  "error: Виникла помилка під час завантаження даних з бази платіжних інструкцій QZ.dbf")});
    EXPECT_TRUE(dm->dxMemR_ZU.isActive());
    EXPECT_TRUE(dm->dxMemR_ZF.isActive());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RegisterWindowTest, MissingDictionariesAreToldAndTheRegisterStaysOpen)
{
    // Both dictionaries are missing, so two messages are expected, the funds before the accounts,
    // and the account menu stays empty.
    QFile::remove(temp.file(QStringLiteral("NDI/Rsk.dbf")));
    QFile::remove(temp.file(QStringLiteral("NDI/Accounts.dbf")));
    const auto window = openRegister();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown,
              QStringList(
                  {QStringLiteral("message: Файл Rsk.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"),
                   QStringLiteral(
                       "message: Файл Accounts.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI")}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(child<QMenu>(*window, "PopupMenuSKNLS")->actions().isEmpty());
}

TEST_F(RegisterWindowTest, ClosingClosesTheWorkingTablesAndForgetsThePurpose)
{
    const auto window = openRegister();
    chooseAccount(*window, Fund1Account);
    load(*window);
    // Set by hand, so that the empty text at the end is the work of closing and not the initial
    // state.
    window->documentRegister().LastPurposeText = QStringLiteral("Оплата за договором");
    // Closing does not destroy the window, which the test still owns, so its register can be read
    // afterwards.
    child<QAction>(*window, "acExit")->trigger();
    EXPECT_FALSE(dm->dxMemR_ZU.isActive());
    EXPECT_FALSE(dm->dxMemR_ZF.isActive());
    EXPECT_FALSE(dm->dxMemR_ZP.isActive());
    EXPECT_TRUE(window->documentRegister().LastPurposeText.isEmpty());
}

TEST_F(RegisterWindowTest, ADoubleClickMarksTheRowAndTakesTheMarkAway)
{
    const auto window = openRegister();
    addInstruction(QStringLiteral("         1"), Fund1Account);
    addInstruction(QStringLiteral("         2"), Fund1Account);
    chooseAccount(*window, Fund1Account);
    // Sheet 2 holds the payments; it has to be the current one for the grid to have visible rows
    // to click.
    child<QTabWidget>(*window, "cxGrid1")->setCurrentIndex(2);
    load(*window);
    ASSERT_EQ(dm->dxMemR_ZP.rowCount(), 2);
    // Two instructions of 10.5 each.
    EXPECT_EQ(child<ui::DataGrid>(*window, "tvZP")->footerText(u"S"), QStringLiteral("21.00"));
    EXPECT_TRUE(child<QToolButton>(*window, "tbCheck")->isEnabled());

    QTableView *view = child<ui::DataGrid>(*window, "tvZP")->view();
    // The centre of the second row's second cell, in coordinates of the viewport, which is where
    // an item view takes its mouse events.
    const QPoint point = view->visualRect(view->model()->index(1, 1)).center();
    const auto doubleClick = [&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    };
    doubleClick();
    // The mark is kept in the status itself, so a marked row no longer reads as stored. The count
    // in the register has to move with it in both directions.
    EXPECT_EQ(dm->dxMemR_ZP.value(1, u"OP").toInt(), documents::op::Marked);
    EXPECT_EQ(window->documentRegister().MarkCount, 1);
    doubleClick();
    EXPECT_EQ(dm->dxMemR_ZP.value(1, u"OP").toInt(), documents::op::Stored);
    EXPECT_EQ(window->documentRegister().MarkCount, 0);
}

// A deleted document is shown with its picture but leaves the totals; a
// marked one still counts.
TEST_F(RegisterWindowTest, TheTotalsLeaveOutDeletedDocuments)
{
    const auto window = openRegister();
    addInstruction(QStringLiteral("         1"), Fund1Account);
    addInstruction(QStringLiteral("         2"), Fund1Account, documents::op::Deleted);
    chooseAccount(*window, Fund1Account);
    child<QTabWidget>(*window, "cxGrid1")->setCurrentIndex(2);
    load(*window);
    ASSERT_EQ(dm->dxMemR_ZP.rowCount(), 2);
    ui::DataGrid *grid = child<ui::DataGrid>(*window, "tvZP");
    EXPECT_EQ(grid->footerText(u"S"), QStringLiteral("10.50"));

    // Found by status, so the test does not depend on which of the two rows comes first.
    const int stored = dm->dxMemR_ZP.find({QStringLiteral("OP")}, {documents::op::Stored});
    ASSERT_GE(stored, 0);
    // The footer is read straight after each change without another load: the total of 10.50 stays
    // when the row is marked and drops to 0.00 when it is deleted.
    documents::setStatus(dm->dxMemR_ZP, stored, u"OP", documents::op::Marked);
    EXPECT_EQ(grid->footerText(u"S"), QStringLiteral("10.50"));
    documents::setStatus(dm->dxMemR_ZP, stored, u"OP", documents::op::Deleted);
    EXPECT_EQ(grid->footerText(u"S"), QStringLiteral("0.00"));
}

TEST_F(RegisterWindowTest, CtrlTabTurnsTheSheets)
{
    const auto window = openRegister();
    // The test reads the focus widget below, and there is one only while a window of the
    // application is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *sheets = child<QTabWidget>(*window, "cxGrid1");
    sheets->setCurrentIndex(0);
    QWidget *grid = child<ui::DataGrid>(*window, "tvZU")->view();
    grid->setFocus();

    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheets->currentIndex(), 1);
    // Turning the sheet moves the focus, so the key goes to whatever holds it now and not to the
    // first grid, which is hidden. Qt reports Tab with Shift as Backtab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheets->currentIndex(), 0);
}

TEST_F(RegisterWindowTest, HelpShowsTheGuideOfTheActiveSheet)
{
    const auto window = openRegister();
    const char *const helps[] = {"frmR_ZUHlp", "frmR_ZFHlp", "frmR_ZPHlp"};
    for (int sheet = 0; sheet < 3; ++sheet) {
        SCOPED_TRACE(helps[sheet]);
        child<QTabWidget>(*window, "cxGrid1")->setCurrentIndex(sheet);
        QString shown;
        // The help is modal and trigger returns only after it closes, so the check is queued
        // beforehand and runs inside the dialog's event loop. Escape then ends that loop. If no
        // dialog is active, the assertion leaves just the lambda and shown stays empty.
        QTimer::singleShot(0, [&shown] {
            QWidget *help = QApplication::activeModalWidget();
            ASSERT_NE(help, nullptr);
            shown = help->objectName();
            QTest::keyClick(help, Qt::Key_Escape);
        });
        child<QAction>(*window, "acHelp")->trigger();
        EXPECT_EQ(shown, QLatin1String(helps[sheet]));
    }
}

} // namespace
