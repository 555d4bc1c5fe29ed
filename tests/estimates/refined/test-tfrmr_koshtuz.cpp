/*
 * Drives the register window of the refined estimate through its named actions and controls, as a
 * user would. The fixture supplies a yearly estimate with one ministry change, and open() shows a
 * window bound to the fixture's data module and gauge. Triggering acExec loads the table of the
 * chosen kind, after forming it first when acSumAll was triggered. The last test starts the
 * register through its modal Show procedure and collects the titles of the previews instead of
 * showing them.
 */
#include "estimates/exchangefixture.h"

#include "estimates/refined/refinedestimate.h"
#include "estimates/refined/tfrmr_koshtuz.h"

#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/reportpreview.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

// The window keeps working with folder.dm() and gauge, so each test holds it in a local variable
// that is destroyed before these members.
class RefinedRegisterWindow : public ::testing::Test {
protected:
    // Only source tables are written here. No refined table exists until a test forms or builds
    // one.
    void SetUp() override
    {
        addExchangeTemplates(folder);
        folder.addYearTable(kYearTable, {amountRow(2210, 10, u"1000.00"_qs), amountRow(2240, 10, u"30.50"_qs)});
        addChanges(folder, u"Zminv_26.dbf"_qs, {changeRow(2210, "-200.00", "20260301")});
    }

    std::unique_ptr<TfrmR_KoshtUz> open()
    {
        // The set of prints is empty, so these windows can form and load but have no form to run.
        auto window = std::make_unique<TfrmR_KoshtUz>(folder.dm(), gauge, RefinedPrints{});
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    // Finds the action by its object name. The assertion returns from this helper alone, so after
    // a failed lookup the calling test goes on.
    static void trigger(QWidget *window, const char *action)
    {
        auto *found = window->findChild<QAction *>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    // The text the grid shows in the row under the column's field.
    static QString cell(const ui::DataGrid &grid, int row, QStringView field)
    {
        // The model is asked for its display text, which is already rounded and formatted, so the
        // result can differ from the stored amount.
        const QAbstractItemModel *model = grid.view()->model();
        return model->data(model->index(row, grid.columnIndex(field))).toString();
    }

    EstimateFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
};

TEST_F(RefinedRegisterWindow, FormsAndShowsTheRefinedRowsWithTheirDatesAndTotals)
{
    folder.dm().settings.SumK = u8("коп.");
    const auto window = open();
    EXPECT_EQ(window->windowTitle(), u8("Уточнений кошторис (з урахуванням змін)"));
    // With acSumAll triggered, acExec forms the refined table and then loads it. The tab caption
    // test leaves this step out, and there acExec just tries to read the table.
    trigger(window.get(), "acSumAll");
    trigger(window.get(), "acExec");

    auto *grid = window->findChild<ui::DataGrid *>(u"tvZvdb"_qs);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->view()->model()->rowCount(), 2);
    // The rows are collected by KEKV, so the checks do not depend on the order of the grid.
    std::map<QString, std::pair<QString, QString>> shown; // KEKV: SUTVG, DAGL
    for (int row = 0; row < 2; ++row)
        shown[cell(*grid, row, u"KEKV")] = {cell(*grid, row, u"SUTVG"), cell(*grid, row, u"DAGL")};
    EXPECT_EQ(shown[u"2210"_qs].first, u"800"_qs);
    // Cells round to whole units, so 30.50 shows as 31. The footer adds the stored amounts and
    // keeps kopecks: 800.00 + 30.50 = 830.50.
    EXPECT_EQ(shown[u"2240"_qs].first, u"31"_qs);
    // The two dates are compared with each other and not with a fixed text, which keeps the test
    // independent of the display format.
    EXPECT_NE(shown[u"2210"_qs].second, shown[u"2240"_qs].second) << "the change's date, the year's first day";
    EXPECT_EQ(grid->footerText(u"SUTVG"), u"830.50"_qs);
    EXPECT_EQ(grid->view()->model()->headerData(grid->columnIndex(u"DAGL"), Qt::Horizontal).toString(),
              u8("Дата ост.змін"));
    EXPECT_TRUE(grid->view()->isColumnHidden(grid->columnIndex(u"S204")));
    EXPECT_EQ(messages.shown,
              QStringList{u8("message: Уточнений кошторис %1 зформовано!")
                              .arg(QDir::toNativeSeparators(folder.file(u"UZvdb_26.dbf"_qs)))});
    // The gauge must be hidden as the last step, or it would stay on screen after the work is
    // done.
    EXPECT_EQ(gauge.calls.back(), u"HideGauge"_qs);

    window->close();
    // The data set belongs to the data module and outlives the window, so closing has to
    // deactivate it.
    EXPECT_FALSE(folder.dm().dxMemZvdb_gg.isActive());
}

TEST_F(RefinedRegisterWindow, TabCaptionFollowsTheKindAndLoadingReadsThatKindsTable)
{
    // The list index counts from 0 and the kind from 1. Index 0 comes last, after other kinds were
    // chosen, so its caption has to be set by a real change of the selection.
    const struct {
        int index;
        const char *caption;
        const char *missing;
    } cases[] = {
        {1, "Уточнений кошторис надання кредитів (з урахуванням змін)", "UZkdb_26.dbf"},
        {2, "Уточнений кошторис повернення кредитів (з урахуванням змін)", "UZpdb_26.dbf"},
        {0, "Уточнений кошторис асигнувань (з урахуванням змін)", "UZvdb_26.dbf"},
    };
    const auto window = open();
    auto *tabs = window->findChild<QTabWidget *>(u"cxGrid1"_qs);
    auto *kind = window->findChild<QComboBox *>(u"cxNrgl"_qs);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        kind->setCurrentIndex(c.index);
        EXPECT_EQ(window->kind(), c.index + 1);
        EXPECT_EQ(tabs->tabText(0), u8(c.caption));
        // Clearing first makes the count below refer to this kind alone.
        messages.shown.clear();
        // Nothing is formed here, so even kind 1, which has its yearly estimate, reports that its
        // refined table is absent.
        trigger(window.get(), "acExec");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].contains(QLatin1String(c.missing))) << messages.shown[0].toStdString();
    }
}

// In individual mode the annual item of the register shown by its Show
// procedure previews the unit's refined estimate, then its special-fund
// summary.
TEST_F(RefinedRegisterWindow, IndividualEstimateItemPreviewsTheUnitsTwoForms)
{
    folder.dm().settings.Vrosp = u8("інд.");
    std::map<QString, QString> values = unitRow(2210, 10);
    values[u"SUTVG"_qs] = u"800.00"_qs;
    // The same amount goes into the special fund's total and its parts, which gives the summary
    // something to print beside the general fund's 800.00.
    values[u"SUTVSG"_qs] = values[u"SUTVS"_qs] = values[u"S101"_qs] = u"20.00"_qs;
    // The refined table is built directly, so the item can be tested without forming it first.
    folder.builder().addTable(u"UZvdb_26.dbf"_qs, fixtures::RefinedRowFieldList(), {estimateRow(values)},
                              dbf::kLanguageByte1251);
    folder.builder().addTable(u"NDI/Utrv.Dbf"_qs, fixtures::UtrvFieldList(), {}, dbf::kLanguageByte866);
    QStringList previewed;
    // The shower holds a reference to previewed. The guard below is destroyed before that list, so
    // the callback never outlives it.
    ui::setReportPreviewShower([&previewed](const report::LaidOutDocument &document) { previewed << document.title; });
    const auto unset = qScopeGuard([] { ui::setReportPreviewShower({}); });
    // ShowR_KoshtUz blocks in a modal loop, so the click must be queued beforehand. The timer
    // fires inside that loop, and closing the window lets the call return.
    QTimer::singleShot(0, [] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        trigger(window, "acPrintKoshtZmF");
        window->close();
    });
    ShowR_KoshtUz(folder.dm(), gauge);
    // The order matters: the estimate is previewed first and the special fund summary second, both
    // from one action.
    EXPECT_EQ(previewed, (QStringList{u8("Уточнений кошторис"), u8("Уточнені зведені показники спеціального фонду")}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

} // namespace
