/*
 * Opens the pick and list windows over their tables and checks what comes back to the caller. A
 * pick call blocks until its window closes, so the steps are handed to whenOpen() first and the
 * call is made after that. A choice reaches the caller as the returned text or number, through
 * dm().PickConfirmed for the certificate lists, and in the current row and marks of the caller's
 * own table. Where a window sorts its rows, the loaded order has to be back once it has closed.
 * The last tests go over the main window's items and the lists' popup items and tool bars.
 */
#include "dictionaryfixture.h"
#include "localfixture.h"

#include "app/tfrmmainform.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/datagrid.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

data::MemTable::State browse()
{
    return data::MemTable::State::Browse;
}

// managers and notices are tables that a caller would own and hand to a pick, so the tests can
// look at them again afterwards. The network and the ministry budgets come from folder instead.
class PicksTest : public ::testing::Test {
protected:
    PicksTest()
    {
        using data::MemFieldKind;
        managers.replaceContent({{QStringLiteral("Kpol"), MemFieldKind::Integer},
                                 {QStringLiteral("Npopr"), MemFieldKind::Text},
                                 {QStringLiteral("Kvk"), MemFieldKind::Integer}},
                                {{350021, QStringLiteral("Перший"), 350}, {350022, QStringLiteral("Другий"), 350}});
        // The register numbers NR run 2, 1, 3, 4, so a sorted list differs from the loaded one. Op
        // covers the marks the list has to tell apart: 0 twice, 2, and no value.
        notices.replaceContent({{QStringLiteral("Op"), MemFieldKind::Integer},
                                {QStringLiteral("NR"), MemFieldKind::Integer},
                                {QStringLiteral("NOM"), MemFieldKind::Text},
                                {QStringLiteral("DAT"), MemFieldKind::Date},
                                {QStringLiteral("SK"), MemFieldKind::Integer},
                                {QStringLiteral("KPOL"), MemFieldKind::Integer},
                                {QStringLiteral("NPOR"), MemFieldKind::Text}},
                               {{0, 2, QStringLiteral("N-2"), QDate(2024, 3, 1), 1, 350021, QStringLiteral("Перший")},
                                {0, 1, QStringLiteral("N-1"), QDate(2024, 2, 1), 1, 350021, QStringLiteral("Перший")},
                                {2, 3, QStringLiteral("N-3"), QDate(2024, 4, 1), 2, 350021, QStringLiteral("Перший")},
                                {QVariant(), 4, QStringLiteral("N-4"), QDate(2024, 5, 1), 2, 350021,
                                 QStringLiteral("Перший")}});
    }

    common::Tdm &dm() { return folder.dm(); }

    testsupport::RecordingMessages messages;
    LocalFolder folder;
    data::MemTable managers{QStringLiteral("qrKpol")};
    data::MemTable notices{QStringLiteral("qrNDov")};
};

TEST_F(PicksTest, ClosingPathsGiveTheResultAndTheConfirmedFlag)
{
    enum class List { Network, Kpol, NDov, NDovKpol, NDovW };
    struct Case {
        List list;
        Action action;
        bool staysOpen; // then closed by "Закрити"
        const char *result;
        int confirmed; // dm.PickConfirmed afterwards; -1: not set by the list
    };
    // Close and Escape leave the caller without a choice: the network list gives back the text
    // passed in, with its trailing space, PickKpol() gives 0 and the certificate lists that return
    // a number give an empty text.
    const Case cases[] = {
        {List::Network, Action::Enter, false, "350300", -1},
        {List::Network, Action::DoubleClick, false, "350300", -1},
        {List::Network, Action::Ok, false, "350300", -1},
        {List::Network, Action::Close, false, "350300 ", -1},
        {List::Network, Action::Escape, false, "350300 ", -1},
        {List::Kpol, Action::Enter, false, "350022", -1},
        {List::Kpol, Action::DoubleClick, false, "350022", -1},
        {List::Kpol, Action::Ok, false, "350022", -1},
        {List::Kpol, Action::Close, false, "0", -1},
        {List::Kpol, Action::Escape, false, "0", -1},
        {List::NDov, Action::Enter, false, "N-2", 1},
        {List::NDov, Action::DoubleClick, false, "N-2", 1},
        {List::NDov, Action::Ok, false, "N-2", 1},
        {List::NDov, Action::Close, false, "", 0},
        {List::NDov, Action::Escape, false, "", 0},
        {List::NDovKpol, Action::Enter, false, "N-2", 1},
        {List::NDovKpol, Action::DoubleClick, false, "N-2", 1},
        {List::NDovKpol, Action::Ok, false, "N-2", 1},
        {List::NDovKpol, Action::Close, false, "", 0},
        {List::NDovKpol, Action::Escape, false, "", 0},
        {List::NDovW, Action::Enter, false, "", 1},
        {List::NDovW, Action::DoubleClick, true, "", 0},
        {List::NDovW, Action::Ok, false, "", 1},
        {List::NDovW, Action::Close, false, "", 0},
        {List::NDovW, Action::Escape, false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("list ") + std::to_string(int(c.list)) + ", " + nameOf(c.action));
        // The flag starts at a value that the case does not expect: 1 - confirmed turns an
        // expected 1 into 0 and an expected 0 into 1, and a 7 still there shows that the list left
        // the flag alone. A value merely left over from the previous case thus cannot pass.
        dm().PickConfirmed = c.confirmed == -1 ? 7 : 1 - c.confirmed;
        managers.setCurrentRow(1);
        ASSERT_TRUE(notices.locate({QStringLiteral("NOM")}, {QStringLiteral("N-2")}));
        bool stayedOpen = false;
        whenOpen([&](DictionaryWindow &window) {
            act(window, c.action);
            stayedOpen = window.isVisible();
            // A window still open after the action is closed here, as the pick call below would
            // otherwise not return.
            if (stayedOpen)
                click(&window, "bCancel");
        });
        QString result;
        switch (c.list) {
        case List::Network:
            // The trailing space makes the outcomes differ: a chosen unit comes from the table as
            // 350300, a closed window returns the given text with its space.
            result = PickFpo(dm(), QStringLiteral("350300 "));
            break;
        case List::Kpol:
            result = QString::number(PickKpol(dm(), managers));
            break;
        case List::NDov:
            result = PickNDov(dm(), notices);
            break;
        case List::NDovKpol:
            result = PickNDovKpol(dm(), notices);
            break;
        case List::NDovW:
            // This pick returns nothing, so result stays empty and the flag is the sole sign of a
            // confirmation.
            PickNDovW(dm(), notices);
            break;
        }
        EXPECT_EQ(stayedOpen, c.staysOpen);
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        EXPECT_EQ(dm().PickConfirmed, c.confirmed == -1 ? 7 : c.confirmed);
        EXPECT_EQ(notices.fieldValue(u"NOM"), QStringLiteral("N-2")) << "the caller's rows keep their row";
        EXPECT_EQ(columnOf(notices, QStringLiteral("NR")),
                  (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}))
            << "and their order";
        // A double click in the marking list changes Op, so the current row, N-2, is set back to 0
        // and the next case starts from the same rows.
        notices.edit();
        notices.setFieldValue(u"Op", 0);
        notices.post();
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// The monthly plan changes keep one number per fund: the list tells the two
// apart.
TEST_F(PicksTest, TheMonthlyPlanChangesListShowsTheFundOfEachCertificate)
{
    data::MemTable certificates{QStringLiteral("qrSelNdKpol")};
    // Number, date and unit are equal in both rows; Sk alone differs, and the list shows 11 as the
    // general fund and 12 as the special one.
    certificates.replaceContent({{QStringLiteral("Nom"), data::MemFieldKind::Text},
                                 {QStringLiteral("Dat"), data::MemFieldKind::Date},
                                 {QStringLiteral("Sk"), data::MemFieldKind::Integer},
                                 {QStringLiteral("Kpol"), data::MemFieldKind::Integer},
                                 {QStringLiteral("Npor"), data::MemFieldKind::Text}},
                                {{QStringLiteral("Д-2"), QDate(2026, 3, 10), 11, 350021, QStringLiteral("Перший")},
                                 {QStringLiteral("Д-2"), QDate(2026, 3, 10), 12, 350021, QStringLiteral("Перший")}});
    certificates.open();
    QStringList shown;
    whenOpen([&](DictionaryWindow &window) {
        const auto *grid = window.findChild<ui::DataGrid *>();
        const int fund = grid->columnIndex(u"Sk");
        EXPECT_EQ(grid->columns()[std::size_t(fund)].caption, QStringLiteral("Фонд"));
        for (int row = 0; row < 2; ++row)
            shown << grid->view()->model()->index(row, fund).data().toString();
        certificates.setCurrentRow(1);
        act(window, Action::Ok);
    });
    EXPECT_EQ(PickNDovKpolFund(dm(), certificates), QStringLiteral("Д-2"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("загальний"), QStringLiteral("спеціальний")}));
    EXPECT_EQ(dm().PickConfirmed, 1);
    // Д-2 names both rows, so the caller learns which one was chosen from the current row of its
    // own table.
    EXPECT_EQ(certificates.fieldValue(u"Sk").toInt(), 12) << "the chosen one current";
}

// An annual certificate's assignments (SK 10) and credits (SK 20) share the
// number, date and funds: the list still tells the two apart.
TEST_F(PicksTest, TheCertificatesListTellsApartLinesThatDifferOnlyInTheirRowCode)
{
    data::MemTable certificates{QStringLiteral("dxMemNDov")};
    certificates.replaceContent({{QStringLiteral("NR"), data::MemFieldKind::Integer},
                                 {QStringLiteral("NOM"), data::MemFieldKind::Text},
                                 {QStringLiteral("DAT"), data::MemFieldKind::Date},
                                 {QStringLiteral("SK"), data::MemFieldKind::Integer}},
                                {{7, QStringLiteral("Д-7"), QDate(2026, 6, 1), 10},
                                 {7, QStringLiteral("Д-7"), QDate(2026, 6, 1), 20}});
    certificates.open();
    QStringList shown;
    whenOpen([&](DictionaryWindow &window) {
        const QAbstractItemModel *model = window.findChild<ui::DataGrid *>()->view()->model();
        // Everything the grid displays in a row is joined into one text, and two equal texts would
        // leave the user nothing to choose by. The check does not fix which column has to make the
        // difference.
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            shown << cells.join(u" · ");
        }
        act(window, Action::Close);
    });
    PickNDov(dm(), certificates);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown[0], shown[1]) << shown[0].toStdString();
}

TEST_F(PicksTest, TheMarkingListTogglesOnlyBetweenZeroAndFour)
{
    QStringList shownOrder;
    QStringList marks;
    whenOpen([&](DictionaryWindow &window) {
        // The window sorts notices itself, so the order can be read from the table while the
        // window is open.
        shownOrder = columnOf(notices, QStringLiteral("NOM"));
        EXPECT_TRUE(window.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->isVisible());
        for (int row = 0; row < notices.rowCount(); ++row) {
            notices.setCurrentRow(row);
            doubleClickCurrent(window);
        }
        marks << columnOf(notices, QStringLiteral("Op")).join(u',');
        notices.setCurrentRow(0);
        // tbSelect toggles the current row as a double click does; on row 0, which is N-1 here, it
        // takes the 4 back.
        window.findChild<QAction *>(QStringLiteral("tbSelect"))->trigger();
        marks << columnOf(notices, QStringLiteral("Op")).join(u',');
        // Browse state means that the toggle was posted and no row was left in editing.
        EXPECT_EQ(notices.state(), browse());
        window.findChild<QAction *>(QStringLiteral("tbExit"))->trigger();
    });
    // The flag starts at 1, so the 0 found later must have been written by the list.
    dm().PickConfirmed = 1;
    PickNDovW(dm(), notices);

    EXPECT_EQ(shownOrder,
              (QStringList{QStringLiteral("N-1"), QStringLiteral("N-2"), QStringLiteral("N-3"), QStringLiteral("N-4")}))
        << "listed by register number";
    // By register: 0 → 4, 0 → 4, 2 stays, none → 4; then the first back to 0.
    EXPECT_EQ(marks, (QStringList{QStringLiteral("4,4,2,4"), QStringLiteral("0,4,2,4")}));
    EXPECT_EQ(dm().PickConfirmed, 0) << "\"Вихід\" closes unconfirmed";
    // By now the loaded order N-2, N-1, N-3, N-4 is back, so the unmarked N-1 is second here,
    // while it was first in marks.
    EXPECT_EQ(columnOf(notices, QStringLiteral("Op")).join(u','), QStringLiteral("4,0,2,4")) << "the marks stay";
}

TEST_F(PicksTest, TheMarkingListTakesCertificatesWithoutRegisterNumbersInTheirOwnOrder)
{
    using data::MemFieldKind;
    data::MemTable certificates(QStringLiteral("dxMemNDov"));
    // There is no NR field to sort by. The numbers 7 and 12 would change places if the list sorted
    // by NOM as text, so the order expected below shows that the rows stay as given. The mark
    // field is spelled OP here and Op in notices, and marking works with both.
    certificates.replaceContent({{QStringLiteral("OP"), MemFieldKind::Integer},
                                 {QStringLiteral("NOM"), MemFieldKind::Text},
                                 {QStringLiteral("DAT"), MemFieldKind::Date}},
                                {{0, QStringLiteral("7"), QDate(2026, 3, 1)},
                                 {0, QStringLiteral("12"), QDate(2026, 3, 2)}});
    QStringList shownOrder;
    whenOpen([&](DictionaryWindow &window) {
        shownOrder = columnOf(certificates, QStringLiteral("NOM"));
        certificates.setCurrentRow(1);
        doubleClickCurrent(window);
        act(window, Action::Ok);
    });

    PickNDovW(dm(), certificates);

    EXPECT_EQ(shownOrder, (QStringList{QStringLiteral("7"), QStringLiteral("12")}));
    EXPECT_EQ(dm().PickConfirmed, 1);
    EXPECT_EQ(columnOf(certificates, QStringLiteral("OP")).join(u','), QStringLiteral("0,4"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(PicksTest, TheNetworkPickOpensSortedOnTheGivenUnitAndLeavesTheOrderAsLoaded)
{
    data::MemTable &network = dm().dxMemR_FPO;
    const QStringList loaded = columnOf(network, QStringLiteral("KPOL"));
    struct Case {
        const char *given;
        const char *openedOn;
    };
    // A unit that the list does not hold, be it empty or 999999, opens the window on the first row
    // by KPOL, which is 0; closing still returns the given text.
    const Case cases[] = {{"350200", "350200"}, {"", "0"}, {"999999", "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        QStringList sorted;
        QString current;
        whenOpen([&](DictionaryWindow &window) {
            sorted = columnOf(network, QStringLiteral("KPOL"));
            current = network.fieldValue(u"KPOL").toString();
            EXPECT_TRUE(window.grid()->headerSorting());
            click(&window, "bCancel");
        });
        EXPECT_EQ(PickFpo(dm(), QString::fromLatin1(c.given)), QString::fromLatin1(c.given));
        EXPECT_EQ(sorted,
                  (QStringList{QStringLiteral("0"), QStringLiteral("350100"), QStringLiteral("350200"),
                               QStringLiteral("350300")}));
        EXPECT_EQ(current, QString::fromLatin1(c.openedOn)) << "the first row by KPOL unless found";
        EXPECT_EQ(columnOf(network, QStringLiteral("KPOL")), loaded);
    }

    // A header click turns the order round.
    whenOpen([&](DictionaryWindow &window) {
        QHeaderView *header = window.grid()->view()->horizontalHeader();
        const int section = window.grid()->columnIndex(u"Kpol");
        // The point is the middle of the Kpol section, a little above the lower edge, in the
        // coordinates of the header's viewport, which is the widget that takes the mouse.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() - 3);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        // The window opens sorted upwards by KPOL, so one click on that column is enough to turn
        // it downwards. last() then moves to the smallest unit, 0, and that is what the pick
        // returns.
        EXPECT_EQ(network.sortOrder(), Qt::DescendingOrder);
        network.last();
        click(&window, "bOK");
    });
    EXPECT_EQ(PickFpo(dm(), QStringLiteral("350300")), QStringLiteral("0"));
}

TEST_F(PicksTest, ShowingTheNetworkListsEveryUnitOfTheProgramFolder)
{
    data::MemTable &network = dm().dxMemR_FPO;
    // Four units are loaded beforehand; ShowFpo() lists a fifth one of the program folder while
    // its window is open.
    ASSERT_EQ(network.rowCount(), 4) << "office 26 only";
    int listed = 0;
    whenOpen([&](DictionaryWindow &window) {
        listed = network.rowCount();
        EXPECT_EQ(network.sortFields(), QStringList{QStringLiteral("KPOL")});
        click(&window, "bCancel");
    });
    ShowFpo(dm());
    EXPECT_EQ(listed, 5);
    // After the window closes the sort is gone and the first loaded row is current: 350300, which
    // is not the lowest KPOL.
    EXPECT_TRUE(network.sortFields().isEmpty());
    EXPECT_EQ(network.currentRow(), 0);
    EXPECT_EQ(network.fieldValue(u"KPOL"), 350300);
}

TEST_F(PicksTest, MinistryBudgetsOfOneRegionStayFilteredAfterThePick)
{
    QStringList listed;
    whenOpen([&](DictionaryWindow &window) {
        listed = columnOf(dm().tbBudMF, QStringLiteral("MF"));
        dm().tbBudMF.last();
        click(&window, "bOK");
    });
    // The second argument is what a closed window returns, as the call further down shows; the
    // third is the region, 7, which selects the codes that start with 07.
    EXPECT_EQ(PickBudMf(dm(), QStringLiteral("26"), QStringLiteral("7")), QStringLiteral("07201100000"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("07100000000"), QStringLiteral("07201100000")}));
    EXPECT_EQ(columnOf(dm().tbBudMF, QStringLiteral("MF")), listed);
    // The condition in the query's third line is the general one, without the region, although the
    // rows in tbBudMF stay limited to it.
    EXPECT_EQ(dm().qrBudMF.sqlLines().value(2), QStringLiteral("where mf is not null"));

    // A quote in the region is a value like any other: it finds nothing.
    whenOpen([&](DictionaryWindow &window) { click(&window, "bCancel"); });
    EXPECT_EQ(PickBudMf(dm(), QStringLiteral("26"), QStringLiteral("'")), QStringLiteral("26"));
    EXPECT_EQ(dm().tbBudMF.rowCount(), 0);
    // Opening the query anew shows that the quote has not been left in its text, where it would
    // break the statement.
    dm().qrBudMF.close();
    EXPECT_NO_THROW(dm().qrBudMF.open());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(PicksTest, MainWindowItemsOpenTheNetworkAndTheLocalBudgetLists)
{
    app::TfrmMainForm mainForm(dm());
    testsupport::RecordingGauge gauge;
    registerDictionaryCommands(testsupport::mainWindowSite(dm(), gauge, mainForm));
    struct Case {
        const char *item;
        const char *window;
    };
    const Case cases[] = {{"N8", "TfrmFpo"}, {"N11", "TfrmKvkmb"}, {"N29", "TfrmKpkMb"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QString opened;
        bool toolBar = false;
        // Triggering an item blocks until its window closes, so the window's name and tool bar are
        // noted while it is open.
        whenOpen([&](DictionaryWindow &window) {
            opened = window.objectName();
            toolBar = window.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->isVisible();
            click(&window, "bCancel");
        });
        mainForm.findChild<QAction *>(QLatin1String(c.item))->trigger();
        EXPECT_EQ(opened, QLatin1String(c.window));
        EXPECT_EQ(toolBar, QLatin1String(c.item) != QLatin1String("N8")) << "the network list has no tool bar";
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(PicksTest, PopupItemsAndToolBarsOfTheLocalAndSmallLists)
{
    struct Item {
        const char *text;
        QKeySequence key;
    };
    const Item add{"Додати запис", QKeySequence(Qt::Key_Insert)};
    const Item change{"Змінити запис", QKeySequence(Qt::CTRL | Qt::Key_Return)};
    const Item clone{"Клонувати запис", QKeySequence(Qt::CTRL | Qt::Key_Insert)};
    using Make = std::function<DictionarySpec(common::Tdm & dm, data::MemTable & rows)>;
    struct Case {
        // Builds the description when its case is run. The table rows is made for that case, and
        // only TPklvkmbDictionary() takes it; the others need dm alone.
        Make make;
        std::vector<Item> popup;
        QStringList tools; // the tool bar's buttons in list mode
        bool toolBarShown;
        bool toolBarEnabled;
        bool inert; // the popup items change nothing
    };
    // There are three sorts of lists: KPK and KVK with working items and buttons, TPklvkmb with a
    // tool bar that is shown but disabled and empty, and the rest without a visible tool bar. The
    // popup items exist in all of them, but in the last four they do nothing.
    const Case cases[] = {
        {[](common::Tdm &dm, data::MemTable &) { return KpkMbDictionary(dm); },
         {add, clone, change},
         {QStringLiteral("tbAdd"), QStringLiteral("tbChange"), QStringLiteral("tbDelete")},
         true,
         true,
         false},
        {[](common::Tdm &dm, data::MemTable &) { return KvkMbDictionary(dm); },
         {add, change},
         {QStringLiteral("tbAdd"), QStringLiteral("tbChange")},
         true,
         true,
         false},
        {[](common::Tdm &dm, data::MemTable &rows) { return TPklvkmbDictionary(dm, rows); },
         {add, change},
         {},
         true,
         false,
         true},
        {[](common::Tdm &dm, data::MemTable &) { return KfbDictionary(dm); }, {add, change}, {}, false, true, true},
        {[](common::Tdm &dm, data::MemTable &) { return KkdDictionary(dm); }, {add, change}, {}, false, true, true},
        {[](common::Tdm &dm, data::MemTable &) { return BudMfDictionary(dm); }, {add, change}, {}, false, true, true},
    };
    for (const Case &c : cases) {
        // rows is declared before the window and so outlives it, which a description built over
        // this table needs.
        data::MemTable rows(QStringLiteral("rows"));
        const DictionarySpec spec = c.make(dm(), rows);
        SCOPED_TRACE(spec.name.toStdString());
        DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
        window.show();
        // isVisible() of the tool bar is true only while the window itself is shown, so the window
        // has to be up before the checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        const QList<QAction *> popup = window.grid()->view()->actions();
        ASSERT_EQ(popup.size(), qsizetype(c.popup.size()));
        for (qsizetype i = 0; i < popup.size(); ++i) {
            EXPECT_EQ(popup[i]->text(), QString::fromUtf8(c.popup[i].text));
            EXPECT_EQ(popup[i]->shortcut(), c.popup[i].key) << c.popup[i].text;
        }

        auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("ToolBar1"));
        QStringList tools;
        for (const QAction *action : toolBar->actions())
            tools << action->objectName();
        EXPECT_EQ(tools, c.tools);
        EXPECT_EQ(toolBar->isVisible(), c.toolBarShown);
        EXPECT_EQ(toolBar->isEnabled(), c.toolBarEnabled);

        // The items of the first two lists are meant to act, so triggering them is left out here.
        if (!c.inert)
            continue;
        const int rowCount = spec.cache->rowCount();
        const int currentRow = spec.cache->currentRow();
        for (QAction *action : popup) {
            SCOPED_TRACE(action->text().toStdString());
            QString opened;
            // A dialog opened against expectation is noted and closed, so that trigger() can
            // return. When none has come up, processEvents() below fires the timer before opened
            // goes out of scope.
            QTimer::singleShot(0, [&opened] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    opened = modal->objectName();
                    modal->close();
                }
            });
            action->trigger();
            QApplication::processEvents();
            EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
            // An add or change that was started and given up could still leave an extra row,
            // another current row or an open edit; the three checks exclude these in turn.
            EXPECT_EQ(spec.cache->rowCount(), rowCount);
            EXPECT_EQ(spec.cache->currentRow(), currentRow);
            EXPECT_EQ(spec.cache->state(), browse());
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

} // namespace
