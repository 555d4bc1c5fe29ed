/*
 * Drives the annual notice editor through its widgets and compares the fields, the messages, the
 * focus and the rows stored in the table. A window is built on the register, filled, and then
 * shown as active, because focus and keys depend on that. Leaving a field triggers its check, and
 * saving checks the line, inserts it and prepares the window for the next one. Several tests
 * remove the table file to see what survives a failure.
 */
#include "noticefolder.h"

#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"
#include "support/tabchain.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

class AnnualNoticeEditor : public NoticeEditorTest { };

TEST_F(AnnualNoticeEditor, ItOpensOnTheLastRecordsNumberAndDateWithTodayAsTheEntryDate)
{
    TfrmDovKoshtZmf window(folder.reg);
    EXPECT_EQ(window.windowTitle(), u"Довідка про зміни річного розпису "_qs);
    // Before this call the caption names no kind; filling adds the word for the register's kind,
    // here that of kind 1.
    window.fill();
    EXPECT_EQ(window.windowTitle(), u"Довідка про зміни річного розпису асигнувань"_qs);
    EXPECT_EQ(window.cxNmin->text(), u"12/3"_qs);
    EXPECT_EQ(ui::optionalDate(window.cxDtsp), QDate(2026, 3, 5));
    EXPECT_EQ(ui::optionalDate(window.cxDatvv), QDate(2026, 6, 15));
    EXPECT_EQ(window.cxSk->text(), u"10"_qs);
    EXPECT_EQ(window.cxkvk->text(), u"350"_qs);
    EXPECT_EQ(window.Panel8->text(), u"Назва 3500000"_qs);
    EXPECT_EQ(window.cxBudget->text(), u"9900000000"_qs);
    EXPECT_EQ(window.Panel2->text(), u"Державний бюджет"_qs);
    // The application reports a focus widget only while one of its windows is active.
    showActiveWindow(window);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"cxNmin"_qs);
    // cxKfk is not among the stops, as a state budget types KPK instead.
    EXPECT_EQ(testsupport::tabStops(window),
              (QStringList{u"cxNmin"_qs, u"cxDtsp"_qs, u"cxDatvv"_qs, u"cxKpk"_qs, u"cxKekv"_qs, u"cxSUTVG"_qs,
                           u"cxSUTVSG"_qs, u"bSave"_qs, u"bCut"_qs, u"bCancel"_qs}));

    // An empty table (of credits granted): number and notice date empty, the entry date today.
    folder.folder.addAnnualNotices(u"Dvdrk_26.dbf"_qs, {});
    folder.reg.setKind(2);
    TfrmDovKoshtZmf empty(folder.reg);
    empty.fill();
    EXPECT_TRUE(empty.cxNmin->text().isEmpty());
    EXPECT_TRUE(ui::optionalDate(empty.cxDtsp).isNull());
    EXPECT_EQ(ui::optionalDate(empty.cxDatvv), QDate(2026, 6, 15));
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(AnnualNoticeEditor, ALocalBudgetTypesTheFunctionalCodeAndItsDepartmentHasNoNameOfItsOwn)
{
    folder.dm().settings.BudgetKind = u"МБ"_qs;
    // NaVk is given a value so that the empty Panel8 below means the editor leaves the name out,
    // not that there was none to show.
    folder.dm().dxMemR_ZPBudg.edit();
    folder.dm().dxMemR_ZPBudg.setFieldValue(u"NaVk", u"Власна назва"_qs);
    folder.dm().dxMemR_ZPBudg.post();
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    EXPECT_TRUE(window.cxKfk->isVisible());
    EXPECT_FALSE(window.cxKpk->isVisible());
    EXPECT_TRUE(window.Panel8->text().isEmpty());
}

TEST_F(AnnualNoticeEditor, TheTotalsAddTheTypedAmountToTheNoticesStoredSumAndReadItBackAfterTheSave)
{
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    // Leaving the number makes the editor sum the stored rows of that notice, which become the
    // base of the totals.
    leaveField(window.cxNmin, window.cxDtsp);
    // "12/3" of KVK 350 holds 10 and 2; "12/34" and KVK 351 are not its.
    EXPECT_EQ(window.cxCurrencyEdit10->text(), u"10.000"_qs);
    EXPECT_EQ(window.cxCurrencyEdit11->text(), u"2.000"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"12.000"_qs);
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKekv->setText(u"2210"_qs);
    // Typing alone updates the totals: 10 + 1.5 = 11.5 and 2 + 0.125 = 2.125 in the first two,
    // their sum 13.625 in the third, and only the typed amounts, 1.5 + 0.125 = 1.625, in the last.
    window.cxSUTVG->setText(u"1.5"_qs);
    window.cxSUTVSG->setText(u"0.125"_qs);
    EXPECT_EQ(window.cxCurrencyEdit10->text(), u"11.500"_qs);
    EXPECT_EQ(window.cxCurrencyEdit11->text(), u"2.125"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"13.625"_qs);
    EXPECT_EQ(window.cxCurrencyEdit13->text(), u"1.625"_qs);
    window.bSave->click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу довідок про зміни розпису !"_qs});
    EXPECT_EQ(window.cxSUTVG->text(), u"0.000"_qs);
    // The typed amount is zero again, so 11.500 now has to come from the table, as the stored 10
    // plus the saved 1.5. A total that was merely reset would show 10.000.
    EXPECT_EQ(window.cxCurrencyEdit10->text(), u"11.500"_qs);
    EXPECT_EQ(window.cxCurrencyEdit11->text(), u"2.125"_qs);
    EXPECT_EQ(window.cxCurrencyEdit13->text(), u"0.000"_qs);
    EXPECT_TRUE(window.cxKekv->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window.cxKpk);

    const auto records = folder.records(kAnnualNotices);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records.back().value(u"SUTVG").toDouble(), 1.5);
    EXPECT_EQ(records.back().value(u"SUTVSG").toDouble(), 0.125);
    // The sheet in memory holds just the line saved from this window, while the table holds all
    // five.
    EXPECT_EQ(folder.dm().dxMemDvdrv_gg.rowCount(), 1);
}

TEST_F(AnnualNoticeEditor, TwoSavesKeepTheNumberTheDatesAndTheCodeAndWriteKfkZeroForTheStateBudget)
{
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    window.cxNmin->setText(u"15"_qs);
    ui::setOptionalDate(window.cxDtsp, QDate(2026, 6, 1));
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKekv->setText(u"2210"_qs);
    window.cxSUTVG->setText(u"4"_qs);
    // F4 saves as the button does, and works only in the active window.
    QTest::keyClick(window.cxSUTVG, Qt::Key_F4);
    // KEKV has to be typed again because the first save cleared it. The number, the notice date
    // and KPK are not retyped, so the second row shows that they were kept.
    window.cxKekv->setText(u"2240"_qs);
    window.cxSUTVSG->setText(u"-2.5"_qs);
    window.bSave->click();
    EXPECT_EQ(window.cxNmin->text(), u"15"_qs);
    EXPECT_EQ(window.cxKpk->text(), u"3501020"_qs);

    const auto records = folder.records(kAnnualNotices);
    ASSERT_EQ(records.size(), 6u);
    // Indexes 4 and 5 are the two new rows, after the folder's four.
    for (const std::size_t line : {4u, 5u}) {
        const QJsonObject &saved = records[line];
        EXPECT_EQ(saved.value(u"NMIN").toString(), u"15"_qs);
        EXPECT_EQ(saved.value(u"DTSP").toString(), u"2026-06-01"_qs);
        EXPECT_EQ(saved.value(u"DATVV").toString(), u"2026-06-15"_qs);
        EXPECT_EQ(saved.value(u"BUDGET").toString(), u"9900000000"_qs);
        EXPECT_EQ(saved.value(u"KVK").toInt(), 350);
        EXPECT_EQ(saved.value(u"KPK").toInt(), 3501020);
        EXPECT_EQ(saved.value(u"KFK").toInt(), 0);
        EXPECT_EQ(saved.value(u"SK").toInt(), 10);
    }
    EXPECT_EQ(records[4].value(u"KEKV").toInt(), 2210);
    EXPECT_EQ(records[4].value(u"SUTVG").toDouble(), 4);
    EXPECT_EQ(records[5].value(u"KEKV").toInt(), 2240);
    EXPECT_EQ(records[5].value(u"SUTVSG").toDouble(), -2.5);
}

TEST_F(AnnualNoticeEditor, ALocalBudgetWritesKpkZeroAndTheTypedKfk)
{
    folder.dm().settings.BudgetKind = u"МБ"_qs;
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    // KPK is filled although a local budget hides it, to show that the save writes zero in its
    // place and does not pass on what the field holds.
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKfk->setText(u"110"_qs);
    window.cxKekv->setText(u"2210"_qs);
    // No amount is typed, and the line is still accepted: the check asks for codes, number and
    // dates, not for a sum.
    window.bSave->click();
    const auto records = folder.records(kAnnualNotices);
    ASSERT_EQ(records.size(), 5u) << folder.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(records.back().value(u"KPK").toInt(), 0);
    EXPECT_EQ(records.back().value(u"KFK").toInt(), 110);
}

TEST_F(AnnualNoticeEditor, ARefusedSaveWritesNothingAndKeepsTheWindow)
{
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    // The number and both dates are filled on opening, which leaves KPK and KEKV as the only
    // faults to report.
    window.cxSUTVG->setText(u"1"_qs);
    window.bSave->click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"error: Виявлено помилки:\r\rВідсутній КПК !\rВідсутній КЕКВ!"_qs});
    EXPECT_EQ(folder.records(kAnnualNotices).size(), 4u);
    EXPECT_EQ(window.cxSUTVG->text(), u"1"_qs);
}

TEST_F(AnnualNoticeEditor, AFailedInsertKeepsTheWindowAndTheSheetAndARetryWritesOneLine)
{
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKekv->setText(u"2210"_qs);
    window.cxSUTVG->setText(u"7"_qs);
    const QString file = folder.folder.file(kAnnualNotices);
    // The bytes are kept so that the same table can be put back for the retry.
    const QByteArray stored = testsupport::readFile(file);
    ASSERT_TRUE(QFile::remove(file));
    window.bSave->click();
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
    EXPECT_EQ(window.cxKekv->text(), u"2210"_qs);
    EXPECT_EQ(window.cxSUTVG->text(), u"7"_qs);
    // A line joins the sheet only once its insert has succeeded; otherwise the retry would leave
    // two lines there for one in the table.
    EXPECT_EQ(folder.dm().dxMemDvdrv_gg.rowCount(), 0);

    testsupport::writeFile(file, stored);
    // Nothing is typed again: the retry saves what the window kept after the failure.
    window.bSave->click();
    EXPECT_EQ(folder.records(kAnnualNotices).size(), 5u);
    EXPECT_EQ(folder.dm().dxMemDvdrv_gg.rowCount(), 1);
}

TEST_F(AnnualNoticeEditor, AnUnreadableTableWhenTheNumberIsLeftRefusesItAndKeepsTheTotals)
{
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    // The first leave loads the totals of "12/3" while the table can still be read, giving the
    // 10.000 expected at the end.
    leaveField(window.cxNmin, window.cxDtsp);
    ASSERT_TRUE(QFile::remove(folder.folder.file(kAnnualNotices)));
    // "7" is a number the table held, with SUTVG 3. The refusal therefore comes from the failed
    // read, although its text is the one used for a missing number.
    window.cxNmin->setText(u"7"_qs);
    leaveField(window.cxNmin, window.cxDtsp);
    EXPECT_EQ(folder.messages.shown, QStringList{u"error: Не задано номер довідки змін розпису !"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.cxNmin);
    EXPECT_EQ(window.cxCurrencyEdit10->text(), u"10.000"_qs);
}

TEST_F(AnnualNoticeEditor, ACodeNotInItsDictionaryIsRefusedOnLeavingIt)
{
    TfrmDovKoshtZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    window.cxKekv->setText(u"9999"_qs);
    // The refusal puts the focus back into the field, so the move to cxSUTVG does not last.
    leaveField(window.cxKekv, window.cxSUTVG);
    EXPECT_EQ(folder.messages.shown, QStringList{u"error: Введений КЕКВ відсутній в довіднику!"_qs});
    EXPECT_EQ(QApplication::focusWidget(), window.cxKekv);
    // A code found in the dictionary lets the focus go and brings its name into Panel4.
    window.cxKekv->setText(u"2240"_qs);
    leaveField(window.cxKekv, window.cxSUTVG);
    EXPECT_EQ(window.Panel4->text(), u"Назва 2240"_qs);
    // The name goes with the code typed over.
    window.cxKekv->setFocus();
    QTest::keyClick(window.cxKekv, Qt::Key_Backspace);
    EXPECT_EQ(window.Panel4->text(), QString());
}

TEST_F(AnnualNoticeEditor, EscAndTheTitleBarCloseWithoutACheck)
{
    // Both ways of closing are tried, each on a new window, and the message list is shared so that
    // one check at the end covers them.
    for (const bool byEsc : {true, false}) {
        TfrmDovKoshtZmf window(folder.reg);
        window.fill();
        showActiveWindow(window);
        // A code cut short, in the focused field, would give a leave check something to refuse.
        window.cxKpk->setText(u"1"_qs);
        window.cxKpk->setFocus();
        if (byEsc)
            QTest::keyClick(window.cxKpk, Qt::Key_Escape);
        else
            window.close();
        // Lets any check queued by the lost focus run before the window is examined, so that a
        // late message would still be caught.
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(AnnualNoticeEditor, AMissingNoticeTableOpensNothingAndReachesTheCaller)
{
    ASSERT_TRUE(QFile::remove(folder.folder.file(kAnnualNotices)));
    // The exception leaves the function without a message being shown; reporting it is up to the
    // caller, as the register's add command does.
    EXPECT_ANY_THROW(ShowDovKoshtZmf(folder.reg));
    EXPECT_TRUE(folder.messages.shown.isEmpty());
}

} // namespace
