#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/register/tfrmr_koshtzm.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/toolspec.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

std::map<QString, QString> change(const char *nom, const char *sutvg)
{
    return {{u"NOM"_qs, QString::fromUtf8(nom)},
            {u"KVK"_qs, u"350"_qs},
            {u"KPOL"_qs, u"350021"_qs},
            {u"SK"_qs, u"10"_qs},
            {u"SUTV1"_qs, u"10.50"_qs},
            {u"SUTVR"_qs, u"126.00"_qs},
            {u"SUTVG"_qs, QString::fromLatin1(sutvg)},
            {u"SUTVSG"_qs, u"1500.00"_qs},
            {u"S101"_qs, QString::fromLatin1(sutvg)}};
}

class ChangeRegisterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.addChanges(u"Zminv_26.dbf"_qs, {changeRow(change("Д-1", "1234.50"))});
        folder.addChanges(u"Zmglv_26.dbf"_qs, {changeRow(change("Г-1", "1234.50"))});
        folder.addAnnualNotices(u"Dvdrv_26.dbf"_qs,
                                {annualNotice({{u"NMIN"_qs, u"Д-1"_qs}, {u"SUTVG"_qs, u"1.235"_qs}})});
    }

    template <class Window>
    std::unique_ptr<Window> open(ChangeRegisterWindows windows = {})
    {
        auto window = std::make_unique<Window>(folder.dm(), folder.gauge, std::move(windows));
        window->resize(1366, 768); // the screen the registers are used on
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

    ChangeRegisterWindows recordingWindows()
    {
        ChangeRegisterWindows windows;
        windows.ShowKoshtZmf = [this](ChangeRegister &reg, int mode, QWidget *) {
            calls << QStringLiteral("ShowKoshtZmf %1 kind %2").arg(mode).arg(reg.kind());
        };
        windows.ShowPlanZmf = [this](ChangeRegister &, int mode, QWidget *) {
            calls << QStringLiteral("ShowPlanZmf %1").arg(mode);
        };
        windows.ShowDovKoshtZmf = [this](ChangeRegister &, int mode, QWidget *) {
            calls << QStringLiteral("ShowDovKoshtZmf %1").arg(mode);
        };
        return windows;
    }

    static QAction *action(QWidget *window, const char *name)
    {
        auto *found = window->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Whether the tool bar shows the button (when it fits).
    static bool buttonShown(QWidget *window, const char *name)
    {
        return ui::toolButton(window->findChild<QToolBar *>(u"ToolBar1"_qs), name)->defaultAction()->isVisible();
    }

    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    QStringList calls;
};

TEST_F(ChangeRegisterWindow, EachSheetShowsItsButtonsAndKeepsTheKeysOfTheHiddenOnes)
{
    const auto window = open<TfrmR_KoshtZm>(recordingWindows());
    auto *sheets = window->findChild<QTabWidget *>(u"cxGrid1"_qs);
    const char *const changeOnly[] = {"ToolButton1", "ToolButton2",  "ToolButton5",
                                      "ToolButton7", "ToolButton11", "ToolButton27"};
    const char *const always[] = {"ToolButton6", "ToolButton3", "ToolButton10",
                                  "ToolButton8", "ToolButton9", "ToolButton4"};
    for (int sheet : {0, 1, 2, 0}) {
        SCOPED_TRACE(sheet);
        sheets->setCurrentIndex(sheet);
        const bool changes = sheet == 2;
        for (const char *name : changeOnly)
            EXPECT_EQ(buttonShown(window.get(), name), changes) << name;
        for (const char *name : always)
            EXPECT_TRUE(buttonShown(window.get(), name)) << name;
        auto *add = ui::toolButton(window->findChild<QToolBar *>(u"ToolBar1"_qs), "ToolButton3");
        EXPECT_EQ(add->menu() != nullptr, changes);
    }
    EXPECT_EQ(sheets->tabText(2), u"Зміни кошторису та плану асигнувань"_qs);

    // Insert on a notice sheet opens the annual change editor, Ctrl+V the
    // monthly one also from the certificate box.
    QTest::keyClick(window.get(), Qt::Key_Insert);
    window->findChild<QComboBox *>(u"cxNom"_qs)->setFocus();
    QTest::keyClick(window->findChild<QComboBox *>(u"cxNom"_qs)->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    action(window.get(), "acInsertItemDov")->trigger();
    EXPECT_EQ(calls, (QStringList{u"ShowKoshtZmf 1 kind 1"_qs, u"ShowPlanZmf 1"_qs, u"ShowDovKoshtZmf 1"_qs}))
        << calls.join(u'|').toStdString();
    EXPECT_EQ(folder.dm().EditMode, 1);
}

TEST_F(ChangeRegisterWindow, AnEmptySlotKeepsItsButtonsDisabled)
{
    ChangeRegisterWindows windows;
    windows.ShowKoshtZmf = [this](ChangeRegister &, int mode, QWidget *) { calls << QString::number(mode); };
    const auto empty = open<TfrmR_KoshtZm>();
    for (const char *name : {"acInsertItemDov", "acInsertItem", "acInsertItem1", "acUpdateItem"})
        EXPECT_FALSE(action(empty.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(action(empty.get(), "acDelete")->isEnabled()); // needs no editor
    QTest::keyClick(empty.get(), Qt::Key_Insert);

    const auto window = open<TfrmR_KoshtZmGl>(windows);
    EXPECT_TRUE(action(window.get(), "acInsertItem")->isEnabled());
    EXPECT_FALSE(action(window.get(), "acInsertItem1")->isEnabled());
    EXPECT_TRUE(action(window.get(), "acUpdateItem")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Insert);
    EXPECT_EQ(calls, QStringList{u"11"_qs});
}

// The register of plan changes and the general-fund plan certificate are
// offered once their previews are given; the certificate does nothing in
// the consolidated mode.
TEST_F(ChangeRegisterWindow, ThePlanPrintsNeedTheirPreviews)
{
    ChangeRegisterWindows windows;
    const auto empty = open<TfrmR_KoshtZm>(windows);
    EXPECT_FALSE(action(empty.get(), "acPrintPlanZmZf")->isEnabled());
    EXPECT_FALSE(action(empty.get(), "acPrintPlanZmZFI2")->isEnabled());

    windows.ShowR_PlanZmPr = [this](ChangeRegister &, int, QWidget *) { calls << u"register"_qs; };
    windows.ShowR_iPlanZmPr = [this](ChangeRegister &, QWidget *) { calls << u"register"_qs; };
    windows.ShowR_iplanZmPr2 = [this](ChangeRegister &, qint64, qint64, int, QWidget *) { calls << u"certificate"_qs; };
    for (const bool ministry : {true, false}) {
        SCOPED_TRACE(ministry ? "ministry" : "main unit");
        const auto window = ministry ? open<TfrmR_KoshtZm>(windows) : open<TfrmR_KoshtZmGl>(windows);
        EXPECT_TRUE(action(window.get(), "acPrintPlanZmZf")->isEnabled());
        QAction *certificate = action(window.get(), ministry ? "acPrintPlanZmZFI2" : "N22");
        EXPECT_TRUE(certificate->isEnabled());
        certificate->trigger();
    }
    EXPECT_TRUE(calls.isEmpty());
}

// The certificate of changes is offered once its preview is given; in the
// consolidated mode it does nothing.
TEST_F(ChangeRegisterWindow, TheChangeCertificateNeedsItsPreview)
{
    const auto empty = open<TfrmR_KoshtZm>();
    EXPECT_FALSE(action(empty.get(), "acPrintKoshtZmI2")->isEnabled());

    ChangeRegisterWindows windows;
    windows.ShowR_ikoshtZmPr2 = [this](ChangeRegister &, qint64, qint64, int, QWidget *) {
        calls << u"certificate"_qs;
    };
    for (const bool ministry : {true, false}) {
        const auto window = ministry ? open<TfrmR_KoshtZm>(windows) : open<TfrmR_KoshtZmGl>(windows);
        QAction *print = action(window.get(), "acPrintKoshtZmI2");
        EXPECT_TRUE(print->isEnabled()) << ministry;
        print->trigger();
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ChangeRegisterWindow, HelpOpensTheRegistersOwnWindow)
{
    for (const bool mainUnit : {false, true}) {
        SCOPED_TRACE(mainUnit);
        std::unique_ptr<TfrmR_KoshtZm> window;
        if (mainUnit)
            window = open<TfrmR_KoshtZmGl>();
        else
            window = open<TfrmR_KoshtZm>();
        QString shown;
        QTimer::singleShot(0, [&shown] {
            QWidget *help = QApplication::activeModalWidget();
            ASSERT_NE(help, nullptr);
            shown = help->objectName();
            help->close();
        });
        action(window.get(), "acHelp")->trigger();
        EXPECT_EQ(shown, mainUnit ? u"frmR_KoshtZmGHlp"_qs : u"frmR_KoshtZmHlp"_qs);
    }
}

TEST_F(ChangeRegisterWindow, TheCheckWaitsForBothProtocolsTheWorkbookAndTheSplitForNothing)
{
    ChangeRegisterWindows annualOnly;
    annualOnly.ShowChZmDovRPr = [](ChangeRegister &, QWidget *) {};
    ChangeRegisterWindows both = annualOnly;
    both.ShowChZmDovMPr = [](ChangeRegister &, QWidget *) {};
    const struct {
        const char *name;
        ChangeRegisterWindows windows;
        bool check;
    } cases[] = {{"none", {}, false}, {"annual only", annualOnly, false}, {"both", both, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = open<TfrmR_KoshtZm>(c.windows);
        window->findChild<QTabWidget *>(u"cxGrid1"_qs)->setCurrentIndex(2); // the changes
        EXPECT_EQ(action(window.get(), "acCheckZmR")->isEnabled(), c.check);
        EXPECT_TRUE(action(window.get(), "Excel_Export_1")->isEnabled());
        EXPECT_TRUE(action(window.get(), "acPartAll")->isEnabled());
    }
}

TEST_F(ChangeRegisterWindow, CtrlDelRemovesTheCurrentRowOfEachSheetOnYesOnly)
{
    struct Sheet {
        bool ministry;
        int index;
        QString table;
        const data::MemTable &rows;
    };
    common::Tdm &dm = folder.dm();
    const Sheet sheets[] = {
        {true, 0, u"Dvdrv_26.dbf"_qs, dm.dxMemDvdrv_gg},
        {true, 1, u"Dvdmv_26.dbf"_qs, dm.dxMemDvdmv_gg},
        {true, 2, u"Zminv_26.dbf"_qs, dm.dxMemZminv_gg},
        {false, 0, u"Zmglv_26.dbf"_qs, dm.dxMemZminv_gg},
    };
    folder.addMonthlyNotices(u"Dvdmv_26.dbf"_qs, {monthlyNotice({{u"NMIN"_qs, u"Д-1"_qs}, {u"KVK"_qs, u"350"_qs}})});
    QFile::remove(folder.file(u"Dvdrv_26.dbf"_qs)); // a live line in place of the set-up's
    folder.addAnnualNotices(u"Dvdrv_26.dbf"_qs, {annualNotice({{u"NMIN"_qs, u"Д-1"_qs}, {u"KVK"_qs, u"350"_qs}})});
    for (const Sheet &sheet : sheets) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(sheet.table.toStdString() + (yes ? " Yes" : " No"));
            messages.shown.clear();
            messages.answers = {yes};
            std::unique_ptr<TfrmR_KoshtZm> window;
            if (sheet.ministry)
                window = open<TfrmR_KoshtZm>();
            else
                window = open<TfrmR_KoshtZmGl>();
            action(window.get(), "acExec")->trigger();
            window->findChild<QTabWidget *>()->setCurrentIndex(sheet.index);

            QTest::keyClick(window.get(), Qt::Key_Delete, Qt::ControlModifier);

            ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(u'|').toStdString();
            EXPECT_TRUE(messages.shown[0].startsWith(u"question: Ви бажаєте вилучити запис"_qs));
            EXPECT_EQ(fieldValues(sheet.rows, u"KVK"_qs), QStringList{yes ? u"0"_qs : u"350"_qs});
            window->close();
        }
    }
}

TEST_F(ChangeRegisterWindow, HoweverItClosesTheChangeAndNoticeTablesAreClosed)
{
    for (const bool exit : {true, false}) {
        SCOPED_TRACE(exit ? "Вихід" : "title bar");
        const auto window = open<TfrmR_KoshtZm>();
        action(window.get(), "acExec")->trigger();
        common::Tdm &dm = folder.dm();
        dm.dxMemR_ZPK.close();
        if (exit)
            action(window.get(), "acExit")->trigger();
        else
            window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(dm.dxMemDvdrv_gg.isActive());
        EXPECT_TRUE(dm.dxMemDvdmv_gg.isActive());
        EXPECT_FALSE(dm.dxMemZminv_gg.isActive());
        EXPECT_EQ(dm.dxMemR_ZPK.rowCount(), 2);
    }
}

// Every amount of a row shows its kopecks under "коп." (the ministry's as
// its footer does, only when it has them) and a code its digits only.
TEST_F(ChangeRegisterWindow, RowsShowKopecksByTheSettingAndCodesTheirDigitsOnly)
{
    const struct {
        bool mainUnit;
        const char *sumK;
        const char *cell;
        const char *month;
        const char *year;
        const char *footer;
        const char *wholeFooter;
    } cases[] = {
        {true, "коп.", "1 234.50", "10.50", "126.00", "1 234.50", "1 500.00"},
        {true, "грн.", "1 235", "11", "126", "1 235", "1 500"},
        {false, "коп.", "1 234.50", "10.50", "126", "1 234.50", "1 500"},
        {false, "грн.", "1 235", "11", "126", "1 235", "1 500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mainUnit ? "ГРК " : "Мінфін ") + c.sumK);
        folder.dm().settings.SumK = QString::fromUtf8(c.sumK);
        std::unique_ptr<TfrmR_KoshtZm> window;
        if (c.mainUnit)
            window = open<TfrmR_KoshtZmGl>();
        else
            window = open<TfrmR_KoshtZm>();
        action(window.get(), "acExec")->trigger();
        auto *grid = window->findChild<ui::DataGrid *>(c.mainUnit ? u"tvZmglv"_qs : u"tvZminv"_qs);
        ASSERT_NE(grid, nullptr);
        const auto cell = [grid](const char16_t *field) {
            return grid->view()->model()->index(0, grid->columnIndex(field)).data().toString();
        };
        EXPECT_EQ(cell(u"S101"), QString::fromUtf8(c.cell));
        EXPECT_EQ(cell(u"SUTV1"), QString::fromUtf8(c.month));
        EXPECT_EQ(cell(u"SUTVR"), QString::fromUtf8(c.year));
        EXPECT_EQ(grid->footerText(u"SUTVG"), QString::fromUtf8(c.footer));
        EXPECT_EQ(grid->footerText(u"SUTVSG"), QString::fromUtf8(c.wholeFooter));
        EXPECT_EQ(cell(u"KPOL"), u"350021"_qs);
        EXPECT_EQ(cell(u"KVK"), u"350"_qs);
    }
}

TEST_F(ChangeRegisterWindow, AKindChangeEmptiesTheGridAndRenamesTheSheets)
{
    const auto window = open<TfrmR_KoshtZm>();
    action(window.get(), "acExec")->trigger();
    EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 1);
    EXPECT_EQ(folder.dm().dxMemDvdrv_gg.rowCount(), 1);
    auto *nom = window->findChild<QComboBox *>(u"cxNom"_qs);
    EXPECT_EQ(nom->count(), 2);

    auto *kind = window->findChild<QComboBox *>(u"cxNrgl"_qs);
    EXPECT_FALSE(kind->isEditable()); // a kind is chosen, never typed
    kind->setCurrentIndex(1);

    EXPECT_FALSE(folder.dm().dxMemZminv_gg.isActive());
    EXPECT_FALSE(folder.dm().dxMemDvdrv_gg.isActive());
    EXPECT_EQ(window->findChild<QTabWidget *>(u"cxGrid1"_qs)->tabText(0),
              u"Довідки про зміни розпису надання кредитів"_qs);
    EXPECT_EQ(nom->count(), 1);
    EXPECT_EQ(window->changeRegister().changeTable(), u"Zmink_26.dbf"_qs);
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(ChangeRegisterWindow, AMissingTemplateKeepsTheRegisterFromOpening)
{
    QFile::remove(folder.file(u"Zdvdm.Dbf"_qs));
    ShowKoshtZmRegister(folder.dm(), folder.gauge, {});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(u"Zdvdm.Dbf"_qs)) << messages.shown.front().toStdString();
}

} // namespace

TEST_F(ChangeRegisterWindow, ThePrintMenuServesTheRegisterPrintsOnceTheyAreGiven)
{
    ChangeRegisterWindows windows;
    windows.ShowR_koshtZmPr = [](ChangeRegister &, int, QWidget *) {};
    EXPECT_FALSE(action(open<TfrmR_KoshtZm>(windows).get(), "acPrintKoshtZmF")->isEnabled())
        << "the individual register's print is missing";
    windows.ShowR_ikoshtZmPr = [](ChangeRegister &, QWidget *) {};
    for (const bool mainUnit : {false, true}) {
        SCOPED_TRACE(mainUnit ? "main unit" : "ministry");
        const std::unique_ptr<TfrmR_KoshtZm> window =
            mainUnit ? open<TfrmR_KoshtZmGl>(windows) : open<TfrmR_KoshtZm>(windows);
        window->findChild<QTabWidget *>(u"cxGrid1"_qs)->setCurrentIndex(mainUnit ? 0 : 2);
        EXPECT_TRUE(action(window.get(), "acPrintKoshtZmF")->isEnabled());

        // Neither mode: the dispatch forms nothing and closes the progress window.
        folder.dm().settings.Vrosp.clear();
        folder.gauge.calls.clear();
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(folder.gauge.calls, QStringList{u"HideGauge"_qs});

        auto *menu = window->findChild<QMenu *>(u"PopupMenu2"_qs);
        const char *const certificates[] = {"acPrintKoshtZmI2", mainUnit ? "N22" : "acPrintPlanZmZFI2",
                                            mainUnit ? "N3" : "acPrintPlanZmSFI2"};
        for (const char *mode : {"звед.", "інд."}) {
            folder.dm().settings.Vrosp = QString::fromUtf8(mode);
            emit menu->aboutToShow();
            for (const char *name : certificates)
                EXPECT_EQ(action(window.get(), name)->isVisible(), QString::fromUtf8(mode) == u"інд.") << name;
            EXPECT_TRUE(action(window.get(), "acPrintPlanZmZf")->isVisible());
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

namespace {

// The pick list a print or the split has opened, once it is up; nullptr when
// none is.
dictionaries::DictionaryWindow *modalList()
{
    return qobject_cast<dictionaries::DictionaryWindow *>(QApplication::activeModalWidget());
}

// The texts a list shows in the column of `field`, row by row.
QStringList listColumn(dictionaries::DictionaryWindow &list, const char16_t *field)
{
    QStringList texts;
    const QAbstractItemModel *model = list.grid()->view()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, list.grid()->columnIndex(field)).data().toString();
    return texts;
}

} // namespace

TEST_F(ChangeRegisterWindow, TheCertificateBoxListsEachNumberOnceAndOpensItsListByAClick)
{
    QFile::remove(folder.file(u"Zminv_26.dbf"_qs));
    folder.addChanges(u"Zminv_26.dbf"_qs, {changeRow(change("Д-1", "1.00")), changeRow(change("  Д-1", "2.00"))});
    const auto window = open<TfrmR_KoshtZm>();
    auto *nom = window->findChild<QComboBox *>(u"cxNom"_qs);
    ASSERT_EQ(nom->count(), 2) << "all certificates, then Д-1 once";
    EXPECT_EQ(nom->itemText(1), u"Д-1"_qs);

    QTest::mouseClick(nom->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(nom->view()->isVisible());
    nom->hidePopup();
    EXPECT_EQ(messages.shown, QStringList());
}

// A change table whose NOM another program widened opens with a number
// longer than the program's 15 characters listed whole.
TEST_F(ChangeRegisterWindow, ANumberOfAWidenedChangeTableIsListedWhole)
{
    const QString number = u"Д-7/2026-довгий-1"_qs;
    QFile::remove(folder.file(u"Zminv_26.dbf"_qs));
    folder.builder().addTable(u"Zminv_26.dbf"_qs, testsupport::widened(common::ChangeRowFieldList(), u"NOM", 25),
                              {changeRow(change("Д-7/2026-довгий-1", "1.00"))}, dbf::kLanguageByte866);
    const auto window = open<TfrmR_KoshtZm>();
    auto *nom = window->findChild<QComboBox *>(u"cxNom"_qs);
    ASSERT_EQ(nom->count(), 3) << "all certificates, Д-1 of the notices and the long number";
    EXPECT_EQ(nom->itemText(2), number);
    EXPECT_EQ(messages.shown, QStringList());
}

// Ctrl+Ins edits the change row in view: on a removed one it says that the
// row is removed and opens nothing, and a notice sheet has no change row to
// edit.
TEST_F(ChangeRegisterWindow, CtrlInsEditsOnlyALiveChangeRowInView)
{
    const struct {
        const char *name;
        bool mainUnit;
        int sheet;
        bool removed;
        bool opens;
    } cases[] = {
        {"ministry, live change", false, 2, false, true},     {"ministry, removed change", false, 2, true, false},
        {"ministry, annual notices", false, 0, false, false}, {"ministry, monthly notices", false, 1, false, false},
        {"main unit, removed change", true, 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        calls.clear();
        std::unique_ptr<TfrmR_KoshtZm> window;
        if (c.mainUnit)
            window = open<TfrmR_KoshtZmGl>(recordingWindows());
        else
            window = open<TfrmR_KoshtZm>(recordingWindows());
        action(window.get(), "acExec")->trigger();
        window->findChild<QTabWidget *>(u"cxGrid1"_qs)->setCurrentIndex(c.sheet);
        data::MemTable &changes = folder.dm().dxMemZminv_gg;
        if (c.removed) { // as a removal leaves the loaded row
            changes.edit();
            changes.setFieldValue(u"KVK", 0);
            changes.post();
        }

        QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ControlModifier);

        EXPECT_EQ(calls.size(), c.opens ? 1 : 0) << calls.join(u'|').toStdString();
        EXPECT_EQ(messages.shown, c.removed ? QStringList{u"error: Запис вилучено"_qs} : QStringList());
        window->close();
    }
}

TEST_F(ChangeRegisterWindow, APlanPrintWithNothingToPrintSaysSo)
{
    ChangeRegisterWindows windows;
    windows.ShowR_PlanZmPr = [this](ChangeRegister &, int, QWidget *) { calls << u"register"_qs; };
    windows.ShowR_iPlanZmPr = [this](ChangeRegister &, QWidget *) { calls << u"individual"_qs; };
    const struct {
        const char *vrosp;
        bool emptyTable;
    } cases[] = {{"звед.", false}, {"інд.", false}, {"інд.", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.vrosp) + (c.emptyTable ? " no rows" : " annual rows only"));
        if (c.emptyTable) {
            QFile::remove(folder.file(u"Zmglv_26.dbf"_qs));
            folder.addChanges(u"Zmglv_26.dbf"_qs, {});
        }
        messages.shown.clear();
        folder.dm().settings.Vrosp = QString::fromUtf8(c.vrosp);
        const auto window = open<TfrmR_KoshtZmGl>(windows);
        bool listShown = false;
        QTimer::singleShot(0, [&listShown] {
            if (QWidget *list = QApplication::activeModalWidget()) {
                listShown = true;
                list->close();
            }
        });
        action(window.get(), "acPrintPlanZmZf")->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(listShown);
        EXPECT_EQ(messages.shown, QStringList{u"message: Інформація відсутня !"_qs});
    }
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
}

TEST_F(ChangeRegisterWindow, TheCertificateListNamesTheFundOfEachLine)
{
    QFile::remove(folder.file(u"Zminv_26.dbf"_qs));
    std::map<QString, QString> general = change("Д-3", "0.00");
    general[u"SK"_qs] = u"11"_qs;
    std::map<QString, QString> special = general;
    special[u"SK"_qs] = u"12"_qs;
    folder.addChanges(u"Zminv_26.dbf"_qs, {changeRow(general), changeRow(special)});
    ChangeRegisterWindows windows;
    windows.ShowR_PlanZmPr = [](ChangeRegister &, int, QWidget *) {};
    windows.ShowR_iPlanZmPr = [](ChangeRegister &, QWidget *) {};
    folder.dm().settings.Vrosp = u"звед."_qs;
    const auto window = open<TfrmR_KoshtZm>(windows);
    QStringList funds;
    QTimer::singleShot(0, [&funds] {
        dictionaries::DictionaryWindow *list = modalList();
        ASSERT_NE(list, nullptr);
        funds = listColumn(*list, u"Sk");
        list->reject();
    });
    action(window.get(), "acPrintPlanZmZf")->trigger();
    EXPECT_EQ(funds, (QStringList{u"загальний"_qs, u"спеціальний"_qs}));
    EXPECT_EQ(messages.shown, QStringList());
}

// The split lists the units of live rows only, and Enter chooses one.
TEST_F(ChangeRegisterWindow, EnterChoosesAUnitOfTheSplitsListOfLiveUnits)
{
    QFile::remove(folder.file(u"Zmglv_26.dbf"_qs));
    std::map<QString, QString> removed = change("Г-2", "5.00");
    removed[u"KVK"_qs] = u"0"_qs;
    folder.addChanges(u"Zmglv_26.dbf"_qs, {changeRow(change("Г-1", "1.00")), changeRow(removed)});
    folder.builder().addTable(u"Fpo.dbf"_qs, common::FpoFieldList(),
                              {fixtures::Row{u"1"_qs, u"350"_qs, u""_qs, u""_qs, u""_qs, u"350021"_qs, u"26"_qs, u""_qs,
                                             u""_qs, u""_qs, u""_qs, u""_qs, u"Центр"_qs}},
                              dbf::kLanguageByte1251);
    const auto window = open<TfrmR_KoshtZmGl>();
    action(window.get(), "acExec")->trigger();
    QStringList units;
    QTimer::singleShot(0, [&units] {
        dictionaries::DictionaryWindow *list = modalList();
        ASSERT_NE(list, nullptr);
        units = listColumn(*list, u"Kvk");
        list->grid()->view()->setFocus();
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
        if (modalList() != nullptr) // left open: the test goes on
            modalList()->reject();
    });
    action(window.get(), "acPartAll")->trigger();
    EXPECT_EQ(units, QStringList{u"350"_qs}) << "the removed row's unit (КВК 0) is not listed";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(u"message: Файл індивідуальних змін кошторису "_qs))
        << messages.shown[0].toStdString();
}

TEST_F(ChangeRegisterWindow, BothRegistersSpellTheirPrintItemsAlike)
{
    const auto ministry = open<TfrmR_KoshtZm>();
    const auto mainUnit = open<TfrmR_KoshtZmGl>();
    for (const char *name : {"acPrintKoshtZmF", "acPrintPlanZmZf", "acPrintKoshtZmI2"})
        EXPECT_EQ(action(mainUnit.get(), name)->text(), action(ministry.get(), name)->text()) << name;
}
