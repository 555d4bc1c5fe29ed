/*
 * Drives the monthly change editor through its boxes and checks the year's sum, the certificate's
 * total, the refusals and the stored records. The twelve month boxes add up to the year, which in
 * turn moves the total of the certificate within its fund. Adding starts from the certificate of
 * the last record and keeps the window open after a save, while changing starts from the line the
 * register stands on and closes. Stored lines are read back from the table's file, and the
 * folder's message list shows what the user would have been told.
 */
#include "estimate_change_editors/editorfolder.h"

#include "estimate_change_editors/editors/changelinecheck.h"
#include "estimate_change_editors/editors/tfrmplanzmf.h"

#include "estimate_change_registers/core/changerows.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

// The mode picks whose certificates are named, one wording for 0 and 1 and another for 11 and 12.
// The SK picks the subject: 11 and 12 are appropriations, 22 and 23 the granting of credits, 24
// and 25 their return.
TEST(PlanChangeCaption, FollowsTheKindWhenAddingAndTheLinesSkWhenChanging)
{
    const struct {
        qint64 sk;
        int mode;
        QString caption;
    } cases[] = {
        {11, 1, u"Зміни помісячного плану асигнувань за довідками Мінфіну"_qs},
        {22, 1, u"Зміни помісячного плану надання кредитів за довідками Мінфіну "_qs},
        {24, 1, u"Зміни помісячног плану повернення кредитів за довідками Мінфіну"_qs},
        {11, 11, u"Зміни помісячного плану асигнувань за довідками ГРК"_qs},
        {22, 11, u"Зміни помісячного плану надання кредитів за довідками ГРК"_qs},
        {24, 11, u"Зміни помісячного плану повернення кредитів за довідками ГРК"_qs},
        {12, 0, u"Зміни помісячного плану асигнувань за довідками Мінфіну"_qs},
        {23, 0, u"Зміни помісячного плану надання кредитів за довідками Мінфіну"_qs},
        {25, 0, u"Зміни помісячного плану повернення кредитів за довідками Мінфіну"_qs},
        {23, 12, u"Зміни помісячного плану надання кредитів за довідками ГРК"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(planChangeCaption(c.sk, c.mode), c.caption) << c.sk << " " << c.mode;
}

class PlanChangeEditor : public ::testing::Test {
protected:
    // A new folder for each test, with its own stored lines, settings and message list.
    MonthlyFolder folder;
};

TEST_F(PlanChangeEditor, AddingTakesTheCertificateOfTheLastRecordOfAnotherFund)
{
    TfrmPlanZmf window(folder.reg, 1);
    window.fill();
    EXPECT_EQ(window.windowTitle(), u"Зміни помісячного плану асигнувань за довідками Мінфіну"_qs);
    EXPECT_EQ(window.BaseNum->value(), 5);
    EXPECT_EQ(window.cxNdov->text(), u"8"_qs);
    EXPECT_EQ(ui::optionalDate(window.Dat), QDate(2026, 4, 7));
    // The last record gives the number and date although it belongs to another fund; the fund
    // itself stays the one of the register's kind.
    EXPECT_EQ(window.cxSk->text(), u"11"_qs);
    EXPECT_TRUE(window.general->isChecked());
    EXPECT_EQ(window.cxkvk->text(), u"350"_qs);
    // Certificate "8" has nothing stored under SK 11, so its total starts at 0 and not at the
    // other fund's sum.
    EXPECT_EQ(window.cxCurrencyEdit15->text(), u"0"_qs);
    EXPECT_TRUE(folder.messages.shown.isEmpty());
    // The status bar shows the hints, F4's as it is written.
    window.findChild<QAction *>(u"acSave"_qs)->showStatusText(&window);
    EXPECT_EQ(window.StatusBar1->currentMessage(), u"Збереження строчки помісячного планув базі даних"_qs);
}

TEST_F(PlanChangeEditor, TheOfficeComesByTheNetworkLevelAndOnlyModeOneEmptiesTheRecipient)
{
    struct Case {
        const char *cxRiv, *cxObl;
        QString UTRV, KPOL, SRK;
    };
    for (const Case &c :
         {Case{"1", "2601", QString(), QString(), QString()}, Case{"2", "2601", u"26"_qs, QString(), QString()},
          Case{"3", "27", u"27"_qs, u"350021"_qs, u"2"_qs}}) {
        // Level "1" leaves the office empty although the settings name one; level "2" fills in the
        // office, but its several recipients leave that box empty.
        SCOPED_TRACE(c.cxRiv);
        folder.dm().settings.cxRiv = QString::fromLatin1(c.cxRiv);
        folder.dm().settings.cxObl = QString::fromLatin1(c.cxObl);
        TfrmPlanZmf window(folder.reg, 1);
        window.fill();
        EXPECT_EQ(window.cxUtrv->text(), c.UTRV);
        EXPECT_EQ(window.cxKpol->text(), c.KPOL);
        EXPECT_EQ(window.cxSrk->text(), c.SRK);
    }
    // Office 26 has three recipients.
    for (const int mode : {1, 11}) {
        SCOPED_TRACE(mode);
        TfrmPlanZmf window(folder.reg, mode);
        window.fill();
        showActive(window);
        // The settings of the last case above are still in force, so the box holds 27 before this
        // and the office really changes.
        window.cxUtrv->setText(u"26"_qs);
        window.cxKpol->setText(u"350021"_qs);
        window.cxSrk->setText(u"2"_qs);
        // Leaving the office box starts the lookup of its recipient. With three to choose from,
        // mode 1 empties the old recipient and its level, while mode 11 leaves both as typed.
        leave(window.cxUtrv, window.cxKekv);
        EXPECT_EQ(window.cxKpol->text(), mode == 1 ? QString() : u"350021"_qs);
        EXPECT_EQ(window.cxSrk->text(), mode == 1 ? QString() : u"2"_qs);
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(PlanChangeEditor, TheCertificateTotalAddsTheYearToTheStoredSum)
{
    // Adding: the stored 35 of certificate "12" and SK 11 plus the year.
    TfrmPlanZmf adding(folder.reg, 1);
    adding.fill();
    showActive(adding);
    adding.cxNdov->setText(u"12"_qs);
    // The stored sum is looked up when the number box is left, not while the number is being set.
    leave(adding.cxNdov, adding.cxSUTV[0]);
    EXPECT_EQ(adding.cxCurrencyEdit15->text(), u"35"_qs);
    adding.cxSUTV[0]->setText(u"4"_qs);
    adding.cxSUTV[11]->setText(u"6"_qs);
    EXPECT_EQ(adding.cxSUTVR->text(), u"10"_qs);
    // January's 4 and December's 6 make a year of 10, and 35 + 10 is 45.
    EXPECT_EQ(adding.cxCurrencyEdit15->text(), u"45"_qs);
    // The special fund holds none of "12": the stored sum alone until the year changes.
    adding.special->setChecked(true);
    EXPECT_EQ(adding.cxSk->text(), u"12"_qs);
    EXPECT_EQ(adding.cxCurrencyEdit15->text(), u"0"_qs);
    adding.cxSUTV[1]->setText(u"1"_qs);
    // The next change of a month counts the whole year again: nothing stored plus 4 + 1 + 6.
    EXPECT_EQ(adding.cxCurrencyEdit15->text(), u"11"_qs);
    adding.close();

    // Changing the first line (SUTVR 30): the stored sum plus the difference;
    // the other fund keeps SK and the caption.
    folder.goToLine(u"12"_qs, 2210);
    folder.reg.editMode = 0;
    TfrmPlanZmf changing(folder.reg, 0);
    changing.fill();
    EXPECT_EQ(changing.cxSUTV[1]->text(), u"20"_qs);
    EXPECT_EQ(changing.cxSUTVR->text(), u"30"_qs);
    EXPECT_EQ(changing.cxCurrencyEdit15->text(), u"35"_qs);
    changing.cxSUTV[2]->setText(u"3"_qs);
    // March's 3 raises the year from 30 to 33, and only that difference is added to the stored 35.
    EXPECT_EQ(changing.cxCurrencyEdit15->text(), u"38"_qs);
    const QString caption = changing.windowTitle();
    changing.special->setChecked(true);
    // When changing, the fund button must not move the line into another fund, so the SK stays at
    // 11.
    EXPECT_EQ(changing.cxSk->text(), u"11"_qs);
    EXPECT_EQ(changing.windowTitle(), caption);
    // Switching brings back the stored sum alone, without the difference of 3, just as it did when
    // adding.
    EXPECT_EQ(changing.cxCurrencyEdit15->text(), u"35"_qs);
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(PlanChangeEditor, ARegisterNumberOverTheLimitIsRefusedOnLeaving)
{
    TfrmPlanZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    // A negative number is accepted on leaving; only the upper limit is checked.
    window.BaseNum->setValue(-3);
    leave(window.BaseNum, window.cxNdov);
    EXPECT_TRUE(folder.messages.shown.isEmpty());
    window.BaseNum->setValue(1000);
    leave(window.BaseNum, window.cxNdov);
    EXPECT_EQ(folder.messages.shown,
              QStringList{u"error: Значення реквізиту \"№ реєстру змін\" не може бути більше 999 !"_qs});
    // The refused box takes the focus back, so the user cannot go on with the number uncorrected.
    EXPECT_EQ(QApplication::focusWidget(), window.BaseNum);
}

TEST_F(PlanChangeEditor, EscWithAWrongCodeClosesWithoutAMessage)
{
    TfrmPlanZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    // Leaving the box with this code would give a message, so silence shows that Esc skips the
    // check.
    window.cxKekv->setText(u"1"_qs);
    window.cxKekv->setFocus();
    QTest::keyClick(window.cxKekv, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(folder.messages.shown.isEmpty());
}

// Types a new line of certificate "12": recipient 350021, KPK 3501020, KEKV 2210.
void typeNewLine(TfrmPlanZmf &window)
{
    // The fund, KVK and office are left to fill, so the window has to be filled before this is
    // called.
    window.cxNdov->setText(u"12"_qs);
    ui::setOptionalDate(window.Dat, QDate(2026, 3, 2));
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKpol->setText(u"350021"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2210"_qs);
}

TEST_F(PlanChangeEditor, F4InsideAMonthStoresTheYearAndTheWindowStaysOnTheCertificate)
{
    TfrmPlanZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    typeNewLine(window);
    window.cxSUTV[0]->setText(u"4"_qs);
    window.cxSUTV[5]->setFocus();
    // Typed with real keys and never left, so the save has to pick up June's amount from the box
    // that still has the focus.
    QTest::keyClicks(window.cxSUTV[5], u"6"_qs);
    // A dictionary dialog opened meanwhile may leave another mode behind.
    folder.dm().EditMode = 0;
    QTest::keyClick(window.cxSUTV[5], Qt::Key_F4);
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу змін кошторисів !"_qs});

    const auto records = folder.records(kChanges);
    ASSERT_EQ(records.size(), 5u);
    const QJsonObject &saved = records.back();
    EXPECT_EQ(saved.value(u"SK").toInt(), 11);
    EXPECT_EQ(saved.value(u"SUTV1").toDouble(), 4);
    EXPECT_EQ(saved.value(u"SUTV6").toDouble(), 6);
    // The year is stored as the sum of the months: 4 of January and 6 of June.
    EXPECT_EQ(saved.value(u"SUTVR").toDouble(), 10);
    EXPECT_EQ(saved.value(u"VTRV").toInt(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.cxNdov->text(), u"12"_qs);
    EXPECT_EQ(window.cxKpk->text(), u"3501020"_qs);
    EXPECT_EQ(window.cxKpol->text(), u"350021"_qs);
    EXPECT_TRUE(window.cxKekv->text().isEmpty());
    EXPECT_EQ(window.cxSUTVR->text(), u"0"_qs);
    // The saved year has moved into the stored sum, 35 + 10, while the year box itself is back at
    // 0.
    EXPECT_EQ(window.cxCurrencyEdit15->text(), u"45"_qs);
    EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 5);
}

TEST_F(PlanChangeEditor, AMonthLeftShowsItsAmountAsTheSettingWritesIt)
{
    // With "коп." an amount is written with two decimals, and an empty box becomes 0.00; with
    // "грн." a whole amount stays without decimals.
    const struct {
        const char *sumK;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"коп.", "10.5", "10.50"},
        {"коп.", "10", "10.00"},
        {"коп.", "", "0.00"},
        {"грн.", "10", "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sumK) + " «" + c.typed + "»");
        // Set before the window is built, so each case gets a fresh editor under its own setting.
        folder.dm().settings.SumK = QString::fromUtf8(c.sumK);
        TfrmPlanZmf window(folder.reg, 1);
        window.fill();
        showActive(window);
        window.cxSUTV[0]->setFocus();
        window.cxSUTV[0]->selectAll();
        // The box is emptied by a key of its own because one case types nothing; without this it
        // would keep its old amount.
        QTest::keyClick(window.cxSUTV[0], Qt::Key_Backspace);
        QTest::keyClicks(window.cxSUTV[0], QString::fromLatin1(c.typed));
        // The amount is rewritten only when the box is left, so the focus has to move to the next
        // month.
        leave(window.cxSUTV[0], window.cxSUTV[1]);
        EXPECT_EQ(window.cxSUTV[0]->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(PlanChangeEditor, AFailedSaveKeepsTheValuesAndTheLoadedTable)
{
    TfrmPlanZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    typeNewLine(window);
    window.cxSUTV[2]->setText(u"70"_qs);
    // The change table is gone under the editor: the insert cannot write.
    ASSERT_TRUE(QFile::remove(folder.folder.file(kChanges)));
    window.bSave->click();
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.cxKekv->text(), u"2210"_qs);
    EXPECT_EQ(window.cxSUTV[2]->text(), u"70"_qs);
    // A failed insert must leave the loaded rows at four, in step with what was stored.
    EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 4);
}

TEST_F(PlanChangeEditor, AMissingYearTableOpensNoWindow)
{
    // Removed only now, after the folder was built, so that it is the opening of the editor which
    // finds the table missing.
    ASSERT_TRUE(QFile::remove(folder.folder.file(kChanges)));
    ShowPlanZmf(folder.reg, 1);
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
}

} // namespace

namespace {

// The register's own save of a changed line: the stored row of the old key
// alone, a row of the same codes under another certificate untouched.
TEST(PlanChangeEditorEndToEnd, ChangingALineUpdatesTheRowOfItsOldKey)
{
    MonthlyFolder folder;
    // The editor takes the line from the register's current row, so the move has to come before
    // the window is filled.
    folder.goToLine(u"12"_qs, 2210);
    folder.reg.editMode = 0;
    TfrmPlanZmf window(folder.reg, 0);
    window.fill();
    showActive(window);
    window.cxSUTV[0]->setText(u"11"_qs);
    // A key change onto a code that another line of this certificate holds, which the check must
    // refuse before anything is written.
    window.cxKekv->setText(u"2240"_qs);
    window.bSave->click();
    // KEKV 2240 is stored under "12" already.
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().contains(u"КЕКВ: 2240"_qs));
    folder.messages.shown.clear();
    // Back to the line's own key: it is stored already, but by the very line being changed, so it
    // is no duplicate.
    window.cxKekv->setText(u"2210"_qs);
    window.bSave->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();

    const auto records = folder.records(kChanges);
    ASSERT_EQ(records.size(), 4u);
    // January goes from 10 to 11 and February keeps its 20, so the year becomes 31.
    EXPECT_EQ(records[0].value(u"SUTV1").toDouble(), 11);
    EXPECT_EQ(records[0].value(u"SUTV2").toDouble(), 20);
    EXPECT_EQ(records[0].value(u"SUTVR").toDouble(), 31);
    EXPECT_EQ(records[0].value(u"KFK").toInt(), 0);
    // The monthly editor must leave the annual amounts of the same record at 0.
    for (const char *annual : {"SUTVG", "SUTVSG", "SUTVS", "SUTVD", "SUTVI", "S100", "S204"})
        EXPECT_EQ(records[0].value(QLatin1String(annual)).toDouble(), 0) << annual;
    // This row shares the codes of the changed one and differs by its certificate, so an update
    // that left the number out of its key would show up here.
    EXPECT_EQ(records[2].value(u"NOM").toString(), u"9"_qs);
    EXPECT_EQ(records[2].value(u"SUTV1").toDouble(), 1);
    EXPECT_EQ(records[2].value(u"SUTVR").toDouble(), 1);
}

} // namespace
