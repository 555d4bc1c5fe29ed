/*
 * Drives the estimate register window through its actions, tabs, keys and closing, and checks the
 * data module's tables, the grids and the exported file. The fixture writes a small dictionary and
 * two year tables, and acExec loads the year tables into memory tables that belong to the data
 * module, not to the window. Settings such as the mode or the kopeck display are therefore set
 * before the window opens or loads, and closing has to undo what the window did to the shared
 * tables. Recording objects take the place of message boxes, the gauge, the save dialog and the
 * editors.
 */
#include "estimates/exchangefixture.h"

#include "estimates/core/estimateregister.h"
#include "estimates/register/tfrmr_kosht.h"

#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/datagrid.h"
#include "support/mappedfiles.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonObject>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::RecordingSaveChooser;
using testsupport::u8;

namespace {

// Field values to pass to estimateRow; budget, recipient and programme are the same for each row,
// so tests tell rows apart by the arguments. The text is read as Latin-1, which suits codes and
// sums but not Cyrillic.
std::map<QString, QString> row(const char *kvk, const char *utrv, const char *kekv, const char *sk, const char *sutvg)
{
    return {{u"BUDGET"_qs, u"9900000000"_qs},    {u"KVK"_qs, QString::fromLatin1(kvk)},
            {u"KPOL"_qs, u"350021"_qs},          {u"UTRV"_qs, QString::fromLatin1(utrv)},
            {u"KPK"_qs, u"3501010"_qs},          {u"KEKV"_qs, QString::fromLatin1(kekv)},
            {u"SK"_qs, QString::fromLatin1(sk)}, {u"SUTVG"_qs, QString::fromLatin1(sutvg)}};
}

class EstimateRegisterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three economic codes: the full list has 3 rows, and the test of closing relies on that
        // count after the kind has narrowed it.
        folder.builder().addTable(QStringLiteral("NDI/KLstt.dbf"), fixtures::KlsttFieldList(),
                                  {{u"2210"_qs, u"Предмети"_qs},
                                   {u"4110"_qs, u"Кредити"_qs},
                                   {u"4120"_qs, u"Повернення"_qs}},
                                  dbf::kLanguageByte866);
        folder.dm().ADOConnection1.open();
        // Two estimate rows against one schedule row, so the tests can tell which table was
        // loaded. The second estimate row has KVK 0, which the register treats as removed; its
        // 0.25 would also show up in a footer sum.
        folder.addYearTable(kYearTable,
                            {estimateRow(row("350", "26", "2210", "10", "1234.50")),
                             estimateRow(row("0", "27", "2210", "12", "0.25"))});
        folder.addYearTable(QStringLiteral("Rvdb_26.dbf"), {estimateRow(row("350", "26", "2210", "10", "7"))});
    }

    // The window with every editor slot recording its calls.
    std::unique_ptr<TfrmR_Kosht> open(EstimateRegisterWindows windows = {})
    {
        // The window works on the fixture's folder and gauge, so it must be destroyed before the
        // fixture. The tests hold it in a local variable, which ensures this.
        auto window = std::make_unique<TfrmR_Kosht>(folder.dm(), gauge, std::move(windows));
        window->show();
        // Shortcuts are matched against the active window, so without this the key tests could
        // pass or fail for the wrong reason.
        QApplication::setActiveWindow(window.get());
        return window;
    }

    // The callbacks write the name and the number they were given into calls, in the order of the
    // calls. They capture this, so they are valid only while the fixture lives.
    EstimateRegisterWindows recordingWindows()
    {
        EstimateRegisterWindows windows;
        windows.ShowKosht = [this](EstimateRegister &, int mode) { calls << QStringLiteral("ShowKosht %1").arg(mode); };
        windows.ShowPlan = [this](EstimateRegister &, int mode) { calls << QStringLiteral("ShowPlan %1").arg(mode); };
        windows.print = [this](EstimateRegister &, int item) { calls << QStringLiteral("print %1").arg(item); };
        return windows;
    }

    // The assertion ends this helper only, not the test that called it: after an unknown action
    // name the test goes on with a recorded failure. QAction::trigger does nothing on a disabled
    // action, so a caller has to check the effect.
    static void trigger(QWidget *window, const char *action)
    {
        auto *found = window->findChild<QAction *>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    EstimateFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    QStringList calls;
};

TEST_F(EstimateRegisterWindow, PrintMenuOffersTheItemsOfTheMode)
{
    const struct {
        const char *vrosp;
        std::vector<bool> visible;
    } cases[] = {
        {"звед.", {true, true, true, false, false, false}},
        {"інд.", {false, false, false, true, true, true}},
    };
    // Same order as the visible flags above: the first three items belong to the consolidated
    // mode, the last three to the individual one.
    const char *const items[] = {"acPrintKosht", "miPlanZF", "miPlanSF", "acPrintKoshtI2", "miIPlanZF", "miIPlanSF"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vrosp);
        folder.dm().settings.Vrosp = QString::fromUtf8(c.vrosp);
        // Opened after the mode is set and anew for each case, so the menu starts out in that
        // mode.
        const auto window = open();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(window->findChild<QAction *>(QLatin1String(items[i]))->isVisible(), c.visible[i]) << items[i];
    }
}

TEST_F(EstimateRegisterWindow, LoadFillsBothTabsWithRecordNumbersAndHidesTheGauge)
{
    const auto window = open();
    trigger(window.get(), "acExec");

    data::MemTable &estimate = folder.dm().dxMemZvdb_gg;
    ASSERT_EQ(estimate.rowCount(), 2);
    // Rows are addressed from 0 but RecId and RecNo count from 1, so row 1 carries number 2.
    EXPECT_EQ(estimate.value(1, u"RecId").toLongLong(), 2);
    EXPECT_EQ(estimate.value(1, u"RecNo").toLongLong(), 2);
    EXPECT_EQ(folder.dm().dxMemRvdb_gg.rowCount(), 1);
    // Comparing the whole list also fixes the order: the schedule's line opens the gauge, the
    // estimate's line is added, and hiding comes last.
    EXPECT_EQ(gauge.calls,
              (QStringList{u"ShowGauge: Завантажується річний розпис та поміс. план ..."_qs,
                           u"AddGaugeLine: Завантажується річний кошторис та поміс. план ..."_qs, u"HideGauge"_qs}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

// Fault: the hidden buttons of the estimate tab kept their keys.
TEST_F(EstimateRegisterWindow, EstimateKeysDoNothingOnTheScheduleTab)
{
    const auto window = open(recordingWindows());
    trigger(window.get(), "acExec");
    auto *tabs = window->findChild<QTabWidget *>(u"cxGrid1"_qs);
    auto *grid = window->findChild<ui::DataGrid *>(u"tvZvdb"_qs);
    tabs->setCurrentIndex(0);
    grid->view()->setFocus();
    // Sent to the window, because the grid lies on the tab that is not shown. Rows are already
    // loaded, so an empty table cannot be what keeps the keys quiet.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Insert), Qt::CTRL | Qt::Key_Insert,
                                      Qt::CTRL | Qt::Key_Delete, Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_V})
        QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u", ").toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());

    tabs->setCurrentIndex(1);
    grid->view()->setFocus();
    // A row with KVK 350, as the change key opens no editor on the removed row 1.
    folder.dm().dxMemZvdb_gg.setCurrentRow(0);
    QTest::keyClick(grid->view(), Qt::Key_Insert);
    QTest::keyClick(grid->view(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(grid->view(), Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(grid->view(), Qt::Key_P, Qt::ControlModifier);
    // In the order pressed: Insert opens the estimate editor with mode 1, Ctrl+V the plan editor
    // with mode 1, Ctrl+Insert the estimate editor with mode 0, and Ctrl+P prints item 1.
    EXPECT_EQ(calls, (QStringList{u"ShowKosht 1"_qs, u"ShowPlan 1"_qs, u"ShowKosht 0"_qs, u"print 1"_qs}));
}

// Fault: a change without a loaded row read a row that was not there; a
// removed row (KVK 0) opens no editor either and says so.
TEST_F(EstimateRegisterWindow, ChangeOpensNoEditorWithNothingLoadedOrOnARemovedRow)
{
    const auto window = open(recordingWindows());
    trigger(window.get(), "acUpdateItem");
    EXPECT_TRUE(calls.isEmpty());

    trigger(window.get(), "acExec");
    // Row 1 is the one with KVK 0. Its message is the only one expected, so the earlier attempt
    // with nothing loaded must have stayed silent.
    folder.dm().dxMemZvdb_gg.setCurrentRow(1);
    trigger(window.get(), "acUpdateItem");
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(messages.shown, QStringList{u"error: Запис вилучено"_qs});

    folder.dm().dxMemZvdb_gg.setCurrentRow(0);
    trigger(window.get(), "acUpdateItem");
    EXPECT_EQ(calls, QStringList{u"ShowKosht 0"_qs});
}

TEST_F(EstimateRegisterWindow, FirstLevelNetworkHidesTheScheduleDetailForTheWindowsLife)
{
    folder.dm().settings.cxRiv = QStringLiteral("1");
    const auto window = open();
    auto *grid = window->findChild<ui::DataGrid *>(u"tvRvdb"_qs);
    // Visible before the first load: it is loading that hides the columns, not opening the window.
    EXPECT_FALSE(grid->view()->isColumnHidden(grid->columnIndex(u"KPOL")));

    trigger(window.get(), "acExec");
    // The level changes while the window is open and the rows are loaded again, yet the columns
    // must stay hidden.
    folder.dm().settings.cxRiv = QStringLiteral("2");
    trigger(window.get(), "acExec");

    for (const char *field : {"SRK", "KPOL", "SUTVS", "S101", "S104", "SUTVD", "S201", "S205", "SUTVI"})
        EXPECT_TRUE(grid->view()->isColumnHidden(grid->columnIndex(QString::fromLatin1(field)))) << field;
    EXPECT_FALSE(grid->view()->isColumnHidden(grid->columnIndex(u"SUTVG")));
}

TEST_F(EstimateRegisterWindow, RowsAndFooterShowKopecksOnlyWhenTheSettingAsksAndTheAmountHasThem)
{
    const struct {
        const char *sumK;
        const char *sutvg;
        const char *footer;
    } cases[] = {
        {"коп.", "1234.50", "1 234.50"},
        {"коп.", "1234.00", "1 234"},
        {"грн.", "1234.50", "1 235"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sumK) + " " + c.sutvg);
        folder.dm().settings.SumK = QString::fromUtf8(c.sumK);
        const auto window = open();
        trigger(window.get(), "acExec");
        data::MemTable &estimate = folder.dm().dxMemZvdb_gg;
        // Emptying the second row's sum leaves the footer with the first row alone. With its 0.25
        // kept, 1234.50 would add up to 1234.75 and the footer could not be compared with the
        // cell.
        estimate.setCurrentRow(1);
        estimate.edit();
        estimate.setFieldValue(u"SUTVG", QVariant());
        estimate.post();
        estimate.setCurrentRow(0);
        estimate.edit();
        estimate.setFieldValue(u"SUTVG", QString::fromLatin1(c.sutvg));
        estimate.post();
        auto *grid = window->findChild<ui::DataGrid *>(u"tvZvdb"_qs);
        // With kopecks on, 1234.50 keeps its decimals and 1234.00 drops them; with kopecks off,
        // 1234.50 is rounded up to 1235.
        EXPECT_EQ(grid->footerText(u"SUTVG"), QString::fromUtf8(c.footer));
        const QModelIndex cell = grid->view()->model()->index(0, grid->columnIndex(u"SUTVG"));
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(c.footer)) << "the row as its sum";
    }
}

// The codes of the estimate tab show whole as soon as they are loaded: each
// cell is as wide as its text and its margins, fractions of a pixel included.
TEST_F(EstimateRegisterWindow, AFreshLoadShowsEveryCodeWhole)
{
    const auto window = open();
    // A size whose digits are fractions of a pixel wide, as on many desktops.
    QFont font = window->font();
    // Set before the load, so that the column widths are worked out with this font.
    font.setPointSizeF(9.3);
    window->setFont(font);
    trigger(window.get(), "acExec");
    // Lets pending layout and resize events run before the columns are measured.
    QApplication::processEvents();
    auto *grid = window->findChild<ui::DataGrid *>(u"tvZvdb"_qs);
    ASSERT_TRUE(grid->isVisible());
    const QTableView *view = grid->view();
    const QFontMetricsF metrics(view->font());
    // Qt's common style leaves the focus frame margin plus one pixel on each side of an item's
    // text: a margin of 2 gives 2 * (2 + 1) = 6.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (const char16_t *code : {u"BUDGET", u"SRK", u"KVK", u"KPOL", u"UTRV", u"KPK", u"KFK", u"KEKV", u"SK"}) {
        const int column = grid->columnIndex(code);
        const QString text = view->model()->index(0, column).data().toString();
        SCOPED_TRACE(QString::fromUtf16(code).toStdString() + " " + text.toStdString());
        // The text width is fractional and the column width whole, so the width has to be rounded
        // up: 41.3 + 6 = 47.3 needs 48 pixels, and 47 would cut the code.
        EXPECT_LE(metrics.horizontalAdvance(text) + margins, view->visualRect(view->model()->index(0, column)).width())
            << metrics.horizontalAdvance(text) << " + " << margins;
    }
}

TEST_F(EstimateRegisterWindow, ClosingRestoresTheFullListOfEconomicCodes)
{
    const auto window = open();
    auto *kind = window->findChild<QComboBox *>(u"cxNrgl"_qs);
    // Index 1 is kind 2. Choosing it narrows the code list in the data module and makes the Zkdb
    // table of the year.
    kind->setCurrentIndex(1);
    EXPECT_EQ(folder.dm().dxMemR_ZPK.rowCount(), 1) << "the credit codes";
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"Zkdb_26.dbf"_qs)));

    window->close();

    // The list is shared through the data module, so a narrowed one would outlast the window.
    EXPECT_EQ(folder.dm().dxMemR_ZPK.rowCount(), 3);
}

// Fault: the loaded tables of the data module stayed filled after the window
// was closed by its frame rather than by acExit.
TEST_F(EstimateRegisterWindow, ClosingLetsTheLoadedRowsGo)
{
    const auto window = open();
    trigger(window.get(), "acExec");
    ASSERT_EQ(folder.dm().dxMemZvdb_gg.rowCount(), 2);

    window->close();

    // The window object still exists here, so it is close() that releases the tables and not the
    // destructor.
    EXPECT_FALSE(folder.dm().dxMemZvdb_gg.isActive());
    EXPECT_FALSE(folder.dm().dxMemRvdb_gg.isActive());
}

// Fault: the year tables the register read stayed mapped after it closed.
TEST_F(EstimateRegisterWindow, ClosingLetsGoOfTheMapsOfTheTablesItReadAndOpeningAgainReadsThem)
{
    const QString tables[] = {folder.file(kYearTable), folder.file(u"Rvdb_26.dbf"_qs)};
    // The second round shows that the tables can be mapped and read again after being released.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto window = open();
        trigger(window.get(), "acExec");
        ASSERT_EQ(folder.dm().dxMemZvdb_gg.rowCount(), 2);
        EXPECT_EQ(folder.dm().dxMemZvdb_gg.value(0, u"SUTVG").value<data::Money>(), data::Money::parse(u"1234.50"));
        EXPECT_EQ(folder.dm().dxMemRvdb_gg.rowCount(), 1);
        // Without this check the one after closing would also pass if the tables had never been
        // mapped.
        for (const QString &table : tables)
            EXPECT_TRUE(testsupport::isMapped(table)) << table.toStdString();

        window->close();

        for (const QString &table : tables)
            EXPECT_FALSE(testsupport::isMapped(table)) << table.toStdString();
    }
}

// The register as the main window opens it: its export button asks about the
// plan that disagrees, then writes the loaded rows of KVK not 0 where the
// save dialog says; a cancelled dialog writes nothing there.
TEST_F(EstimateRegisterWindow, ExportButtonWritesTheLoadedEstimateWhereChosen)
{
    addExchangeTemplates(folder);
    folder.dm().OwnKpol = u"123"_qs;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"media"_qs));
    const QString target = folder.file(u"media/Zvdb_123.dbf"_qs);
    const QString question =
        u8("question: Виявлено помилки:\r\rСуми річного кошторису загального фонду\rне відповідають сумам "
           "помісячного плану!\r\rВи бажаєте виконати запис на змінний магнітний носій ?");
    // The cancelled case must come first: both cases share the folder, and the file written by the
    // other one would make the check for no file fail.
    const struct {
        const char *name;
        QString answer;
        bool written;
    } cases[] = {{"cancelled", QString(), false}, {"chosen", target, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSaveChooser chooser;
        // A null path is how the chooser reports a cancelled dialog.
        chooser.answers = {c.answer};
        messages.shown.clear();
        messages.answers = {true};
        bool driven = false;
        // Queued before the call because ShowR_Kosht returns only after its modal window closes;
        // the timer fires inside that window's event loop. An assertion that fails in the lambda
        // leaves only the lambda, so driven stays false and the test stops after the call.
        QTimer::singleShot(0, [&driven] {
            QWidget *window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            trigger(window, "acExec");
            trigger(window, "acSaveZvdb");
            window->close();
            driven = true;
        });
        ShowR_Kosht(folder.dm(), gauge);

        ASSERT_TRUE(driven);
        EXPECT_EQ(chooser.captions, QStringList{u8("Запис кошторису на змінний магнітний носій ")});
        ASSERT_EQ(QFileInfo::exists(target), c.written);
        if (!c.written) {
            // The question appears even when the dialog is then cancelled, so it is asked before a
            // place is chosen, and no message of success follows.
            EXPECT_EQ(messages.shown, QStringList{question});
            continue;
        }
        EXPECT_EQ(messages.shown,
                  (QStringList{question,
                               u8("message: Файл річного кошторису та помісячного плану %1 зформовано!")
                                   .arg(QDir::toNativeSeparators(target))}));
        const QJsonArray records = testsupport::readValues(target);
        // Two rows were loaded, but the one with KVK 0 is left out of the file.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].toObject()[u"KVK"_qs].toInt(), 350);
        EXPECT_EQ(records[0].toObject()[u"SUTVG"_qs].toDouble(), 1234.5);
    }
}

} // namespace
