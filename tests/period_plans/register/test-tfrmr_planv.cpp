/*
 * Drives the register of the yearly and monthly plan over small tables and checks what a user
 * would see: rows, sums, names, messages and the editors asked for. A typical test writes the year
 * table, opens the window, puts a code in the box and triggers acExec, which fills a working table
 * in dm; the assertions then read that table, the grid or the recorders. Two tests run the change
 * register as well, where both must behave alike. Since dm belongs to the folder and not to the
 * window, it also shows what a closed window leaves behind.
 */
#include "period_plans/planfixture.h"
#include "period_plans/register/openedwindows.h"

#include "period_plans/commands.h"
#include "period_plans/core/planloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/register/tfrmr_planv.h"
#include "period_plans/register/tfrmr_planvzm.h"

#include "app/tfrmmainform.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <map>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;

namespace {

const QString kLoading =
    QStringLiteral("ShowGauge: Завантажуються дані річного та помісячного плану використання бюджетних коштів ...");
// The carriage return is part of the expected text and comes after a space; the comparison is
// exact, so neither may be dropped.
const QString kCannotLoad = QStringLiteral("message: Неможливо загрузити файл \rпомилкова структура");
const QString kNeeded = QStringLiteral("message: ") + QString::fromUtf16(kKekvbNeeded);

// The columns of one record as text, by name, so that the same values can make a plan row or a
// change row. KEKVB, the code the register loads by, is an argument, while KEKV stays 2210 in
// every row; a load that matched the wrong column would find nothing for 2281.
std::map<QString, QString> rowValues(const char *kekvb, const char *sk, const char *sutvg, const char *kpol = "350021")
{
    return {{u"BUDGET"_qs, u"9900000000"_qs},
            {u"KVK"_qs, u"350"_qs},
            {u"KPOL"_qs, QString::fromLatin1(kpol)},
            {u"UTRV"_qs, u"26"_qs},
            {u"KPK"_qs, u"3501010"_qs},
            {u"KFK"_qs, u"0"_qs},
            {u"KEKVB"_qs, QString::fromLatin1(kekvb)},
            {u"KEKV"_qs, u"2210"_qs},
            {u"SK"_qs, QString::fromLatin1(sk)},
            {u"SUTVG"_qs, QString::fromLatin1(sutvg)}};
}

fixtures::Row row(const char *kekvb, const char *sk, const char *sutvg, const char *kpol = "350021")
{
    return planRow(rowValues(kekvb, sk, sutvg, kpol));
}

// The window is declared last and so goes first: it is built on the folder's dm and on the gauge,
// which must still be there while it is destroyed.
class PlanRegisterWindow : public ::testing::Test {
protected:
    // May be called again in the same test: the new window is built before the old one is
    // released. A failed ASSERT leaves only this helper, and the test itself goes on.
    void open(PlanRegisterWindows windows = {})
    {
        window = std::make_unique<TfrmR_PlanV>(folder.dm(), gauge, std::move(windows));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        box()->setFocus();
    }

    // Widgets and actions are found by object name, so renaming one in the window makes these
    // return null.
    ui::EllipsisEdit *box() const { return window->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs); }
    ui::DataGrid *grid() const { return window->findChild<ui::DataGrid *>(u"cxGrid1"_qs); }
    QAction *action(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    // The working table lives in dm, so it can still be asked about after the window has closed.
    data::MemTable &rows() { return folder.dm().dxMemPvdb_gg; }

    // Sets the text without key presses and triggers the action directly, so neither focus nor a
    // shortcut matters here.
    void load(const QString &code)
    {
        box()->setText(code);
        action("acExec")->trigger();
    }

    PlanFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    std::unique_ptr<TfrmR_PlanV> window;
};

TEST_F(PlanRegisterWindow, LoadTakesTheRowsOfTheCodeOrSaysWhyNot)
{
    struct Case {
        const char *name;
        const char *code;
        std::function<void(PlanFolder &)> table;
        QStringList shown; // the first messages
        int shownCount;    // all of them
        QStringList gauge;
        int rowCount; // -1: the working table is left closed
    };
    // The code 2281 stands in records 1 and 3 with another code between them, so the loaded rows
    // are numbered differently from the records they come from.
    const auto planTable = [](PlanFolder &f) {
        f.addYearTable(kYearTable, {row("2281", "10", "100.00"), row("2282", "10", "7.00"), row("2281", "11", "0")});
    };
    const auto notADbf = [](PlanFolder &f) { testsupport::writeFile(f.file(kYearTable), "not a table"); };
    // A readable table, but with KPOL as its single column, so it is the structure that fails and
    // not the reading of the file.
    const auto otherStructure = [](PlanFolder &f) {
        fixtures::FolderBuilder(f.path()).addTable(kYearTable, {{{"KPOL", 'N', 6, 0}}, {}}, {{u"350021"_qs}}, 0x65);
    };
    // Expected of the failed loads too: the gauge that was shown must be hidden again when the
    // table is missing or wrong.
    const QStringList loaded = {kLoading, u"HideGauge"_qs};
    // A code is judged before the table is touched: blanks, 22a1 and 2210 each give one message
    // and no gauge call, although the table is there. The three table failures get past that
    // check, show the gauge and end in two messages. An empty function stands for a folder without
    // the table.
    const Case cases[] = {
        {"the code's rows, yearly and monthly", "2281", planTable, {}, 0, loaded, 2},
        {"blanks ask for a code", "    ", planTable, {kNeeded}, 1, {}, -1},
        {"no number is not a choice",
         "22a1",
         planTable,
         {u"error: Введений КЕКВ відсутній в довіднику!"_qs},
         1,
         {},
         -1},
        {"a code of the dictionary outside the choices",
         "2210",
         planTable,
         {u"error: Введений КЕКВ відсутній в довіднику!"_qs},
         1,
         {},
         -1},
        {"a missing table", "2281", {}, {kCannotLoad}, 2, loaded, -1},
        {"a file that is no table", "2281", notADbf, {kCannotLoad}, 2, loaded, -1},
        {"a table of another structure", "2281", otherStructure, {kCannotLoad}, 2, loaded, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that no table or loaded rows carry over from the case before.
        PlanFolder own;
        if (c.table)
            c.table(own);
        messages.shown.clear();
        gauge.calls.clear();
        TfrmR_PlanV register_(own.dm(), gauge);
        register_.show();
        register_.findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs)->setText(QString::fromUtf8(c.code));
        register_.findChild<QAction *>(u"acExec"_qs)->trigger();

        // Compares just the messages the case lists and then the total; a failed load gives two,
        // of which the text of the first is checked.
        EXPECT_EQ(messages.shown.mid(0, c.shown.size()), c.shown);
        EXPECT_EQ(messages.shown.size(), c.shownCount) << messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(gauge.calls, c.gauge);
        const data::MemTable &loadedRows = own.dm().dxMemPvdb_gg;
        // A closed table counts as -1, which keeps it apart from one that is open but empty, 0.
        EXPECT_EQ(loadedRows.isActive() ? loadedRows.rowCount() : -1, c.rowCount);
        // Row 1 is the second row loaded, with SK 11. Its RecId is 2, its place among the loaded
        // rows, and its RecNo 3, its place in the year table, where the row of 2282 comes between.
        if (c.rowCount > 0) {
            EXPECT_EQ(loadedRows.value(0, u"KEKVB").toLongLong(), 2281);
            EXPECT_EQ(loadedRows.value(1, u"SK").toLongLong(), 11);
            EXPECT_EQ(loadedRows.value(1, u"RecId").toLongLong(), 2);
            EXPECT_EQ(loadedRows.value(1, u"RecNo").toLongLong(), 3);
        }
        register_.close();
    }
}

// Both registers write their rows' amounts as their footers write the sums,
// and their codes as bare digits.
TEST_F(PlanRegisterWindow, AmountsShowKopecksOnlyWhenAskedAndTheyHaveThemCodesTheirDigits)
{
    struct Case {
        const char *sumK;
        const char *first;
        const char *second;
        const char *code;
        QString firstRow;
        QString footer;
    };
    // With kopecks asked for, 1000.25 + 234.25 shows as 1 234.50, but 1000.75 + 233.25 is exactly
    // 1234 and shows no fraction. In whole hryvnias the footer rounds the sum and does not add
    // rounded rows: 1234.50 becomes 1 235, while 1000 + 234 would give 1 234.
    const Case cases[] = {
        {"коп.", "1000.25", "234.25", "2281", u"1 000.25"_qs, u"1 234.50"_qs},
        {"коп.", "1000.75", "233.25", "2281", u"1 000.75"_qs, u"1 234"_qs},
        {"коп.", "1000.00", "234.50", "2281", u"1 000"_qs, u"1 234.50"_qs},
        {"грн.", "1000.25", "234.25", "2281", u"1 000"_qs, u"1 235"_qs},
        {"коп.", "1000.25", "234.25", "3210", QString(), u"0"_qs}, // no row of the code: no sum
    };
    // Each register over a table of the two rows, by their values.
    struct Register {
        const char *name;
        std::function<std::unique_ptr<QDialog>(PlanFolder &, const std::map<QString, QString> &,
                                               const std::map<QString, QString> &)>
            open;
    };
    const Register registers[] = {
        {"the plan of use",
         [this](PlanFolder &f, const auto &first, const auto &second) -> std::unique_ptr<QDialog> {
             f.addYearTable(kYearTable, {planRow(first), planRow(second)});
             return std::make_unique<TfrmR_PlanV>(f.dm(), gauge);
         }},
        {"the plan changes",
         [this](PlanFolder &f, const auto &first, const auto &second) -> std::unique_ptr<QDialog> {
             f.addChangeTable(kChangeTable, {changeRow(first), changeRow(second)});
             return std::make_unique<TfrmR_PlanvZm>(f.dm(), gauge);
         }},
    };
    for (const Register &reg : registers) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(reg.name) + " " + c.sumK + " " + c.first + " " + c.code);
            PlanFolder own;
            // Set before the register is built, so the window has the unit from the start.
            own.dm().settings.SumK = QString::fromUtf8(c.sumK);
            const auto register_ =
                reg.open(own, rowValues("2281", "10", c.first), rowValues("2281", "10", c.second, "350022"));
            register_->show();
            register_->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs)->setText(QString::fromLatin1(c.code));
            register_->findChild<QAction *>(u"acExec"_qs)->trigger();
            const auto *grid = register_->findChild<ui::DataGrid *>(u"cxGrid1"_qs);
            EXPECT_EQ(grid->footerText(u"SUTVG"), c.footer);
            // Without a loaded row there is no cell to read; the footer has already been checked.
            if (c.firstRow.isEmpty())
                continue;
            // Reads the text the grid displays, not the stored value, since the formatting is what
            // is tested. The column is looked up by its field name, so the order of columns does
            // not matter.
            const auto cell = [grid](const char16_t *column) {
                return grid->view()->model()->index(0, grid->columnIndex(column)).data().toString();
            };
            EXPECT_EQ(cell(u"SUTVG"), c.firstRow);
            // The codes must not be grouped as the amounts are: 350021, not 350 021.
            EXPECT_EQ(cell(u"KPOL"), u"350021"_qs);
            EXPECT_EQ(cell(u"BUDGET"), u"9900000000"_qs);
            EXPECT_EQ(cell(u"KPK"), u"3501010"_qs);
        }
    }
}

// The name beside each register's code box is that of the code in the box,
// whatever the cache of economic codes was left on.
TEST_F(PlanRegisterWindow, TheNameBesideTheBoxIsOnlyThatOfItsCode)
{
    // The order counts, because the cases follow one another in the same box: 228, the beginning
    // of two choices, comes after 2282 and must clear its name. The leading blank of " 2281" does
    // not keep the code from being found.
    const struct {
        const char *typed;
        QString name;
    } cases[] = {
        {"2282", u"Окремі заходи програм"_qs},
        {"228", QString()},
        {"", QString()},
        {"2210", QString()}, // an economic code, but none of the choices
        {" 2281", u"Дослідження і розробки"_qs},
    };
    folder.addChangeTable(kChangeTable, {});
    // Both registers exist at once over the same dm, so they share the cache that the names come
    // from.
    std::unique_ptr<QDialog> registers[] = {std::make_unique<TfrmR_PlanV>(folder.dm(), gauge),
                                            std::make_unique<TfrmR_PlanvZm>(folder.dm(), gauge)};
    for (const auto &register_ : registers) {
        SCOPED_TRACE(register_->objectName().toStdString());
        register_->show();
        auto *code = register_->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs);
        const auto *name = register_->findChild<QLabel *>(u"Panel4"_qs);
        folder.dm().dxMemR_ZPK.first(); // the cache on a code of its own
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            code->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(name->text(), c.name);
        }
        register_->close();
    }
    // Typing a code that is not a choice leaves the name blank and gives no message; the complaint
    // waits for the load.
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(PlanRegisterWindow, EditOpensTheEditorOfTheRowCode)
{
    // SK decides the editor: 12 opens the monthly one, 10 the yearly one and 30 neither. The
    // expected lists below follow this order of rows. Mode and EditMode are 0 here, against 1 for
    // a new row.
    folder.addYearTable(kYearTable, {row("2281", "12", "0"), row("2281", "10", "5.00"), row("2281", "30", "0")});
    OpenedWindows editors;
    open(editors.windows(folder.dm()));
    load(u"2281"_qs);
    const QStringList expected[] = {{u"monthly 0 KEKVB 2281, 2 codes, EditMode 0"_qs},
                                    {u"yearly 0 KEKVB 2281, 7 codes, EditMode 0"_qs},
                                    {}};
    for (int r = 0; r < 3; ++r) {
        editors.opened.clear();
        rows().setCurrentRow(r);
        action("acUpdateItem")->trigger();
        EXPECT_EQ(editors.opened, expected[r]) << "row " << r;
    }
}

// An open register cuts the shared cache of codes down to its 3 choices. Whichever way it closes,
// the cache must be back at 7 codes, or the next user of dm would find the short list.
TEST_F(PlanRegisterWindow, HoweverItClosesTheCacheHoldsTheWholeClassificationAndTheRowsGo)
{
    folder.addYearTable(kYearTable, {row("2281", "10", "5.00")});
    struct Case {
        const char *name;
        std::function<void(TfrmR_PlanV &)> close;
    };
    const Case cases[] = {
        {"Вихід", [](TfrmR_PlanV &w) { w.findChild<QAction *>(u"acExit"_qs)->trigger(); }},
        {"the title bar", [](TfrmR_PlanV &w) { w.close(); }},
        {"Esc", [](TfrmR_PlanV &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    // The folder and its dm stay the same throughout, so each case also proves that the register
    // opens and loads again after the previous way of closing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        load(u"2281"_qs);
        ASSERT_EQ(folder.dm().dxMemR_ZPK.rowCount(), 3) << "the choices in the dictionary";
        EXPECT_EQ(window->findChild<QLabel *>(u"Panel4"_qs)->text(), u"Дослідження і розробки"_qs);
        // The window object stays alive after closing, which is why it can still be asked whether
        // it is visible.
        c.close(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(folder.dm().dxMemR_ZPK.rowCount(), 7);
        EXPECT_FALSE(rows().isActive()) << "the rows let go";
    }
}

TEST_F(PlanRegisterWindow, TheMainWindowItemMakesTheTableAndOpensTheRegister)
{
    app::TfrmMainForm mainForm(folder.dm());
    registerPeriodPlanCommands(testsupport::mainWindowSite(folder.dm(), gauge, mainForm));
    QString opened;
    // Queued before the trigger below, which does not return while the dialog is open. The timer
    // fires inside the dialog's event loop, notes which window came up and leaves it through
    // acExit, so that the trigger can return.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->findChild<QAction *>(u"acExit"_qs)->trigger();
        }
    });
    mainForm.findChild<QAction *>(u"N28"_qs)->trigger();
    EXPECT_EQ(opened, u"frmR_PlanV"_qs);
    EXPECT_TRUE(QFile::exists(folder.file(kYearTable)));
    EXPECT_EQ(messages.shown, QStringList());

    // A table that cannot be made: the component's error, no window.
    folder.dm().settings.OnYear = QStringLiteral("2027");
    // A directory takes the name of the 2027 table, so the file cannot be written there.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"PVDB_27.DBF"_qs));
    opened.clear();
    // No dialog is expected this time. If one came up, the timer would close it, and the test
    // would fail instead of hanging. A local timer also goes away with the test, so its callback
    // cannot run later on an `opened` that no longer exists.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    guard.start(0);
    mainForm.findChild<QAction *>(u"N28"_qs)->trigger();
    EXPECT_EQ(opened, QString());
    EXPECT_EQ(messages.shown, QStringList{u"error: WriteHeader: Ошибка сохранения заголовка файла"_qs});
}

} // namespace
