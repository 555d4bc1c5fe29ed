/*
 * Drives the annual estimate and monthly plan editors through their widgets, by typed texts, keys
 * and clicks, and checks what reaches the year table, the working table, the window and the
 * messages. An editor made with mode 1 adds a row, one with mode 0 edits the current working row,
 * so the editing tests go to their row before they build the window. Each window is filled before
 * anything is typed into it. Tests common to both editors reach them through their base
 * YearRowEditor.
 */
#include "estimates/editors/editorfixture.h"

#include "estimates/editors/tfrmkosht.h"
#include "estimates/editors/tfrmplan.h"

#include "common/tdm.h"
#include "dictionaries/otherreceiptswindow.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/ellipsisedit.h"
#include "support/refusedtexts.h"
#include "support/tabchain.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

namespace {

// Shows the window as the active one, where its shortcuts work.
void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

// Each test gets a folder of its own with three stored rows, so counts after a save are 4 for an
// added row and 3 for a refused one.
class EstimateEditors : public ::testing::Test {
protected:
    std::map<QString, QString> storedAnnual(const char *utrv)
    {
        // Reads the file again on each call, so it shows what was really stored. SK 10 picks the
        // annual row, since office 26 also has a plan row with SK 11. If none fits, the empty map
        // makes the caller's at() throw and the test fail.
        for (const auto &record : folder.folder.liveRecords(kYearTable)) {
            if (record.at(u"UTRV"_qs) == QLatin1String(utrv) && record.at(u"SK"_qs) == u"10"_qs)
                return record;
        }
        return {};
    }

    EditorFolder folder;
};

TEST_F(EstimateEditors, AddingSavesByF4ClearsTheAmountsAndKeepsTheCodes)
{
    TfrmKosht window(folder.reg, 1);
    window.fill();
    showActive(window);
    // Office and SK are there before anything is typed: a new row starts with them filled in.
    EXPECT_EQ(window.cxUtrv->text(), u"26"_qs);
    EXPECT_EQ(window.cxSk->text(), u"10"_qs);
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKpol->setText(u"350022"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2240"_qs);
    window.cxSUTVG->setText(u"70"_qs);
    window.cxS10x[0]->setText(u"5"_qs);
    // A dictionary window opened meanwhile may leave another mode behind.
    folder.dm().EditMode = 0;
    // The focus stays in the amount just typed and F4 does not move it, so the save itself has to
    // take in the value and work out the sums.
    window.cxS10x[0]->setFocus();
    QTest::keyClick(window.cxS10x[0], Qt::Key_F4);

    ASSERT_EQ(folder.folder.liveRecords(kYearTable).size(), 4u);
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу кошторисів !"_qs});
    const auto saved = folder.folder.liveRecords(kYearTable).back();
    EXPECT_EQ(saved.at(u"KPOL"_qs), u"350022"_qs);
    // Nobody typed this 3: it is the VTRV of recipient 350022 in the recipients table of office
    // 26.
    EXPECT_EQ(saved.at(u"VTRV"_qs), u"3"_qs);
    EXPECT_EQ(saved.at(u"KPK"_qs), u"3501020"_qs);
    EXPECT_EQ(saved.at(u"KFK"_qs), u"0"_qs);
    // The sums of the parts, though no field was left.
    EXPECT_EQ(saved.at(u"SUTVS"_qs), u"5.00"_qs);
    EXPECT_EQ(saved.at(u"SUTVSG"_qs), u"5.00"_qs);
    // The grid numbers the new row at once, after the three it held.
    const data::MemTable &rows = folder.reg.workingTable();
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.value(3, u"RecId").toLongLong(), 4);
    // After adding, the window stays for the next row: KPK and KPOL are kept, while KEKV is
    // emptied and the amounts go back to 0.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.cxKekv->text().isEmpty());
    EXPECT_EQ(window.cxKpk->text(), u"3501020"_qs);
    EXPECT_EQ(window.cxKpol->text(), u"350022"_qs);
    EXPECT_EQ(window.cxSUTVG->text(), u"0"_qs);
}

TEST_F(EstimateEditors, AnUnknownKpkSavedByF4WithoutLeavingIsRefusedAndNothingWritten)
{
    TfrmKosht window(folder.reg, 1);
    window.fill();
    showActive(window);
    // The dictionary holds 3501010, 3501020 and 3500000. The other codes are valid, so this one
    // alone can cause the refusal, and as the field is never left, the check has to happen in the
    // save.
    window.cxKpk->setText(u"3509999"_qs);
    window.cxKpol->setText(u"350022"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2240"_qs);
    window.cxKpk->setFocus();
    QTest::keyClick(window.cxKpk, Qt::Key_F4);
    EXPECT_EQ(folder.messages.shown,
              QStringList{u"error: Виявлено помилки:\r\rВведений КПК відсутній в довіднику!"_qs});
    EXPECT_EQ(folder.folder.liveRecords(kYearTable).size(), 3u);
}

TEST_F(EstimateEditors, EditingSavesTheRowAndCloses)
{
    // Must come before the window is built and filled, since mode 0 takes the row that is current.
    folder.goToRow(26, 10);
    TfrmKosht window(folder.reg, 0);
    window.fill();
    showActive(window);
    EXPECT_EQ(window.windowTitle(), u"Річний кошторис асигнувань"_qs);
    // The total covers both offices, 100 + 200 = 300. Typing 150 over the 100 makes it 350 at
    // once, before anything is saved.
    EXPECT_EQ(window.totals[0]->text(), u"300"_qs);
    window.cxSUTVG->setText(u"150"_qs);
    EXPECT_EQ(window.totals[0]->text(), u"350"_qs);
    window.bSave->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(folder.messages.shown, QStringList());
    EXPECT_EQ(storedAnnual("26").at(u"SUTVG"_qs), u"150.00"_qs);
    // The row of office 27 has the same codes apart from the office and must not change.
    EXPECT_EQ(storedAnnual("27").at(u"SUTVG"_qs), u"200.00"_qs);
}

TEST_F(EstimateEditors, AFailedWriteLeavesTheWorkingRowAndTheWindowOpen)
{
    folder.goToRow(26, 10);
    TfrmKosht window(folder.reg, 0);
    window.fill();
    showActive(window);
    // The year table is gone under the editor: the update cannot write.
    ASSERT_TRUE(QFile::remove(folder.folder.file(kYearTable)));
    window.cxSUTVG->setText(u"150"_qs);
    window.bSave->click();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
    // The window still shows the typed 150 to be saved again or given up, but the working row is
    // back at the stored 100.
    EXPECT_EQ(folder.dm().dxMemZvdb_gg.fieldValue(u"SUTVG").value<data::Money>(), data::Money::parse(u"100"));
}

// The typed-text door of both row editors: a budget code the year table
// (code page 866) or the exchange files cannot hold is refused by its field,
// and nothing is written.
TEST_F(EstimateEditors, ABudgetCodeTheTablesCannotHoldIsRefusedByItsField)
{
    // Holds a factory and not a window, because each refused text needs a freshly filled editor.
    struct Editor {
        const char *name;
        std::function<std::unique_ptr<documentwindows::YearRowEditor>(EstimateRegister &)> make;
    };
    const Editor editors[] = {
        {"the annual estimate", [](EstimateRegister &reg) { return std::make_unique<TfrmKosht>(reg, 1); }},
        {"the monthly plan", [](EstimateRegister &reg) { return std::make_unique<TfrmPlan>(reg, 1); }},
    };
    for (const Editor &editor : editors) {
        for (const testsupport::RefusedText &refused : testsupport::refusedTexts()) {
            SCOPED_TRACE(std::string(editor.name) + ": " + refused.name);
            // The folder is shared by all passes of the loops, so the messages of the pass before
            // have to go, or the count of 1 below would fail.
            folder.messages.shown.clear();
            // Compares the whole file byte by byte, which also catches a changed header or a
            // record added and then deleted.
            const QByteArray before = testsupport::readFile(folder.folder.file(kYearTable));
            const int rows = folder.dm().dxMemZvdb_gg.rowCount();
            const std::unique_ptr<documentwindows::YearRowEditor> window = editor.make(folder.reg);
            window->fill();
            showActive(*window);
            window->cxKpk->setText(u"3501020"_qs);
            window->cxKpol->setText(u"350022"_qs);
            window->cxSrk->setText(u"2"_qs);
            window->cxKekv->setText(u"2240"_qs);
            // The other codes are valid, so the single error can only be about the budget code.
            window->cxBudget->setText(refused.text);

            window->bSave->click();

            ASSERT_EQ(folder.messages.shown.size(), 1);
            EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
            EXPECT_TRUE(folder.messages.shown.front().contains(refused.says(u"Код бюджету"_qs, u"BUDGET"_qs)))
                << folder.messages.shown.front().left(300).toStdString();
            EXPECT_EQ(testsupport::readFile(folder.folder.file(kYearTable)), before);
            EXPECT_EQ(folder.dm().dxMemZvdb_gg.rowCount(), rows);
            EXPECT_TRUE(window->isVisible());
        }
    }
}

TEST_F(EstimateEditors, EscAndCloseInAnInvalidFieldCloseWithoutAMessage)
{
    for (const bool byEsc : {true, false}) {
        TfrmKosht window(folder.reg, 1);
        window.fill();
        window.show();
        // A KPK that no dictionary entry matches. Leaving the field would normally bring up an
        // error, but someone who gives up the entry must not be held back by it.
        window.cxKpk->setText(u"1"_qs);
        window.cxKpk->setFocus();
        if (byEsc)
            QTest::keyClick(window.cxKpk, Qt::Key_Escape);
        else
            window.bCancel->click();
        // Lets queued events run first, so that a message or a reopening that comes late is still
        // seen by the checks.
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty());
}

TEST_F(EstimateEditors, APlanRowThatCannotBeFilledIsNotOpened)
{
    // Goes to the plan row. The file is removed after the load, so the working row is still there
    // and it is the filling of the window that fails.
    folder.goToRow(26, 11);
    QFile::remove(folder.folder.file(kYearTable));
    ShowPlan(folder.reg, 0);
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
}

TEST_F(EstimateEditors, APlanFundChangeResetsTheProgrammeAndRecipientTotals)
{
    TfrmPlan window(folder.reg, 1);
    window.fill();
    showActive(window);
    // The 50 is the SUTVR of the one stored plan row. The special fund changes SK to 12, for which
    // no row is stored, so all three totals must fall to 0 and not keep the figures of the former
    // fund.
    EXPECT_EQ(window.totals[2]->text(), u"50"_qs);
    window.special->setChecked(true);
    EXPECT_EQ(window.cxSk->text(), u"12"_qs);
    EXPECT_EQ(window.totals[0]->text(), u"0"_qs);
    EXPECT_EQ(window.totals[1]->text(), u"0"_qs);
    EXPECT_EQ(window.totals[2]->text(), u"0"_qs);
}

TEST_F(EstimateEditors, TheyOpenOnTheirFirstFieldTabFollowsTheFormAndEnterEndsOnSave)
{
    // Joins prefix and number, so "cxS10" with 1 and 2 gives cxS101 and cxS102.
    const auto names = [](const char *prefix, std::initializer_list<int> numbers) {
        QStringList result;
        for (const int n : numbers)
            result << QString::fromLatin1(prefix) + QString::number(n);
        return result;
    };
    const QStringList codes{u"cxKpk"_qs, u"cxUtrv"_qs, u"cxKpol"_qs, u"cxKekv"_qs};
    const QStringList buttons{u"bSave"_qs, u"bClear"_qs, u"bCancel"_qs};
    struct Case {
        const char *name;
        std::function<std::unique_ptr<documentwindows::YearRowEditor>()> make;
        QStringList stops;
    };
    // The stops are listed in the order Tab must visit them. The annual form goes from cxS203 to
    // cxS205, so cxS204 is not a stop.
    const Case cases[] = {
        {"annual", [this] { return std::make_unique<TfrmKosht>(folder.reg, 1); },
         codes + QStringList{u"cxSUTVG"_qs} + names("cxS10", {1, 2, 3, 4}) + names("cxS20", {1, 2, 3, 5})
             + QStringList{u"cxSUTVI"_qs} + buttons},
        {"plan", [this] { return std::make_unique<TfrmPlan>(folder.reg, 1); },
         QStringList{u"general"_qs} + codes + names("cxSUTV", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) + buttons},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block destroys this window before the second one is built, so that the
            // focus checks below meet one window only.
            const auto window = c.make();
            window->fill();
            showActive(*window);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.stops.front());
            EXPECT_EQ(testsupport::tabStops(*window), c.stops);
        }
        // The last field, entered before the window shows so that no code is
        // checked on the way.
        const auto window = c.make();
        window->fill();
        // The field just before the buttons. The annual form has 17 stops, 17 - 3 - 1 = 13, which
        // is cxSUTVI; the plan has 20, giving 16, which is cxSUTV12.
        auto *last = window->findChild<QWidget *>(c.stops.at(c.stops.size() - buttons.size() - 1));
        last->setFocus();
        showActive(*window);
        QTest::keyClick(last, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), window->bSave);
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'|').toStdString();
}

TEST_F(EstimateEditors, TheOtherReceiptsGetTheNineTextsInOrder)
{
    folder.dm().settings.Vrosp = u"інд."_qs;
    // One letter is enough as content: the files are only copied here, and no window opens them.
    folder.folder.builder().addFile(u"NDI/kldoh.Dbf"_qs, "a");
    folder.folder.builder().addFile(u"NDI/klfin.Dbf"_qs, "b");
    QStringList given;
    // The callback takes the place of the receipts window and keeps the texts it would be given.
    TfrmKosht window(folder.reg, 1,
                     [&given](const QStringList &texts, dictionaries::ReceiptsTotal &) { given = texts; });
    window.fill();
    // The codes are still empty, so this first call has to end in an error; the second, with the
    // codes typed, gets through.
    window.SpeedButton1Click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"error: Попередньо потрібно заповнити дані кошторису!"_qs});
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKekv->setText(u"2240"_qs);
    window.cxKpol->setText(u"350021"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.SpeedButton1Click();
    // The order is the contract with the receipts window: budget, SK, office, SRK, KVK, KPOL, KPK,
    // KFK, KEKV. The texts carry no names, so two swapped ones would go unnoticed there.
    EXPECT_EQ(given,
              (QStringList{u"9900000000"_qs, u"10"_qs, u"26"_qs, u"2"_qs, u"350"_qs, u"350021"_qs, u"3501010"_qs,
                           u"0"_qs, u"2240"_qs}));
    // Looked up without NDI: opening the receipts has put copies beside the year table.
    EXPECT_TRUE(QFile::exists(folder.folder.file(u"kldoh.Dbf"_qs)));
    EXPECT_TRUE(QFile::exists(folder.folder.file(u"klfin.Dbf"_qs)));
}

TEST_F(EstimateEditors, OkOfTheOtherReceiptsRaisesTheEditorsTotal)
{
    folder.dm().settings.Vrosp = u"інд."_qs;
    fixtures::FolderBuilder &builder = folder.folder.builder();
    builder.addTable(u"NDI/Kldoh.dbf"_qs, fixtures::KldohFieldList(),
                     {{u"11010100"_qs, u"1"_qs, u"ПДФО"_qs, u"Податок"_qs}}, dbf::kLanguageByte866);
    builder.addTable(u"NDI/Klfin.dbf"_qs, fixtures::KlfinFieldList(), {}, dbf::kLanguageByte866);
    // One stored receipt of 2500.00 whose codes equal those typed into the editor below; with any
    // of them different, it would not count for this row.
    builder.addTable(u"Zvdbf_26.dbf"_qs, fixtures::OtherReceiptsFieldList(),
                     {{u"9900000000"_qs, u"2"_qs, u"350"_qs, u"350021"_qs, u"26"_qs, u"1"_qs, u"3501010"_qs, u"0"_qs,
                       u"2240"_qs, u"10"_qs, u"11010100"_qs, u"0"_qs, u"2500.00"_qs}},
                     dbf::kLanguageByte866);
    folder.dm().ADOConnection1.open();
    TfrmKosht window(folder.reg, 1, [this](const QStringList &texts, dictionaries::ReceiptsTotal &total) {
        dictionaries::ShowOtherReceipts(folder.dm(), texts, total);
    });
    window.fill();
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKekv->setText(u"2240"_qs);
    window.cxKpol->setText(u"350021"_qs);
    window.cxSrk->setText(u"2"_qs);
    // Less than the 2500 of the receipts, so that OK has something to raise and the warning has a
    // reason.
    window.cxSUTVI->setText(u"2000"_qs);
    // The receipts window is modal and holds up the click until it closes. The timer is therefore
    // set beforehand: it fires within the window's own event loop and presses OK there.
    QTimer::singleShot(0, [] {
        QWidget *receipts = QApplication::activeModalWidget();
        ASSERT_NE(receipts, nullptr);
        EXPECT_EQ(receipts->objectName(), u"TfrmSutvf"_qs);
        receipts->findChild<QPushButton *>(u"bOK"_qs)->click();
    });
    window.SpeedButton1Click();
    // Spaces are taken out because the field may show the amount with its thousands grouped.
    EXPECT_EQ(window.cxSUTVI->text().remove(u' '), u"2500"_qs);
    // The sum follows the raised field although nobody typed in it; with no other amounts it is
    // the same 2500.
    EXPECT_EQ(window.cxSUTVSG->text().remove(u' '), u"2500"_qs);
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: УВАГА!!! Сума інші надходження менша за 2500"_qs});
}

} // namespace
