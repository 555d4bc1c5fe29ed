/*
 * Drives the annual change editor through its widgets and reads the result back from the boxes,
 * the collected messages and the stored records. Modes 1 and 11 add a line and stay open for the
 * next one, while modes 0 and 12 change the line the register stands on and close after saving.
 * When changing, a test first moves to the line, then sets the register's mode, then builds the
 * window and calls fill. A save has to reach both the table's file and the rows loaded in memory,
 * or neither.
 */
#include "estimate_change_editors/editorfolder.h"

#include "estimate_change_editors/editors/tfrmkoshtzmf.h"

#include "common/tdm.h"
#include "dictionaries/otherreceipts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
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
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

// Types a new line of certificate "12": recipient 350022, KPK 3501020, KEKV 2240.
void typeNewLine(TfrmKoshtZmf &window)
{
    // The fund, KVK and office are not set here, so a test that saves this line relies on what
    // fill put in those boxes. Setting texts moves no focus, so no box is left on the way.
    window.cxNdov->setText(u"12"_qs);
    ui::setOptionalDate(window.Dat, QDate(2026, 3, 2));
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKpol->setText(u"350022"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2240"_qs);
}

class ChangeLineEditor : public ::testing::Test {
protected:
    // Made anew for every test, so stored lines, settings and messages do not carry over from one
    // test to the next.
    EditorFolder folder;
};

TEST_F(ChangeLineEditor, AddingTakesTheCertificateOfTheLastRecordAndTheOfficesOnlyRecipient)
{
    struct Case {
        const char *cxObl;
        QString KPOL, SRK;
    };
    // Office 26 has three recipients, office 27 one.
    for (const Case &c : {Case{"2601", QString(), QString()}, Case{"27", u"350021"_qs, u"2"_qs}}) {
        SCOPED_TRACE(c.cxObl);
        // Has to precede fill, which takes the office and its recipient from the settings.
        folder.dm().settings.cxObl = QString::fromLatin1(c.cxObl);
        TfrmKoshtZmf window(folder.reg, 1);
        window.fill();
        EXPECT_EQ(window.windowTitle(), u"Зміни річного кошторису асигнувань за довідками Мінфіну"_qs);
        // The last record belongs to recipient 350022 and KFK 110: it gives the certificate all the same.
        EXPECT_EQ(window.BaseNum->value(), 4);
        EXPECT_EQ(window.cxNdov->text(), u"5"_qs);
        EXPECT_EQ(ui::optionalDate(window.Dat), QDate(2026, 4, 6));
        EXPECT_EQ(window.cxSk->text(), u"10"_qs);
        EXPECT_EQ(window.cxkvk->text(), u"350"_qs);
        EXPECT_EQ(window.laKvkName->text(), u"Назва 3500000"_qs);
        // A recipient is filled in only when the office leaves no choice: three of them give an
        // empty box, a single one gives its code and its level.
        EXPECT_EQ(window.cxKpol->text(), c.KPOL);
        EXPECT_EQ(window.cxSrk->text(), c.SRK);
        // The window is not shown in this test, so isVisible would be false in any case;
        // isVisibleTo tells whether the button itself is hidden.
        EXPECT_FALSE(window.sbSUTVI->isVisibleTo(&window));
    }
}

TEST_F(ChangeLineEditor, ItOpensOnTheRegisterNumberAndTabFollowsTheFormToTheButtons)
{
    // The fifth box of the second group is S205: the form has no stop for S204, although stored
    // lines can hold an amount there.
    const QStringList amounts = {u"cxSUTVG"_qs, u"cxS100"_qs, u"cxS101"_qs, u"cxS102"_qs, u"cxS103"_qs, u"cxS104"_qs,
                                 u"cxS200"_qs,  u"cxS201"_qs, u"cxS202"_qs, u"cxS203"_qs, u"cxS205"_qs, u"cxSUTVI"_qs};
    const QStringList buttons = {u"bSave"_qs, u"bClear"_qs, u"bCancel"_qs};
    for (const char *classifier : {"ДБ", "ТКВМБ"}) {
        SCOPED_TRACE(classifier);
        folder.dm().settings.BudgetVidB = QString::fromUtf8(classifier);
        TfrmKoshtZmf window(folder.reg, 1);
        window.fill();
        showActive(window);
        QApplication::processEvents();
        // The classifier decides which of the two programme boxes takes part in the tab order; the
        // other one must not be a stop.
        const QString programme = folder.dm().settings.BudgetVidB == u"ТКВМБ" ? u"cxKfk"_qs : u"cxKpk"_qs;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), u"BaseNum"_qs);
        EXPECT_EQ(testsupport::tabStops(window),
                  QStringList(
                      {u"BaseNum"_qs, u"cxNdov"_qs, u"Dat"_qs, programme, u"cxUtrv"_qs, u"cxKpol"_qs, u"cxKekv"_qs})
                      + amounts + buttons);
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'|').toStdString();
}

TEST_F(ChangeLineEditor, AMissingYearTableOpensNoWindow)
{
    // The file is removed after the folder has been set up, so the failure happens when the editor
    // is opened and not earlier.
    ASSERT_TRUE(QFile::remove(folder.folder.file(kChanges)));
    ShowKoshtZmf(folder.reg, 1);
    ASSERT_EQ(folder.messages.shown.size(), 1);
    // Only the prefix is compared, which tells an error from a plain message; the rest of the
    // wording is left open.
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
}

TEST_F(ChangeLineEditor, TheCertificateTotalsAddTheTypedAmountToTheStoredSum)
{
    // Adding: the stored 150 of certificate "12" plus the value; "1" holds none.
    TfrmKoshtZmf adding(folder.reg, 1);
    adding.fill();
    showActive(adding);
    adding.cxNdov->setText(u"12"_qs);
    // Leaving the number box is what looks up the stored sums of the newly typed certificate.
    leave(adding.cxNdov, adding.cxSUTVG);
    EXPECT_EQ(adding.cxSumZF->text(), u"150"_qs);
    EXPECT_EQ(adding.cxSumSF->text(), u"47"_qs);
    // The totals follow the amount boxes at once, without a change of focus: 150 + 20 is 170, and
    // 47 + 3 is 50.
    adding.cxSUTVG->setText(u"20"_qs);
    adding.cxS10x[1]->setText(u"3"_qs);
    EXPECT_EQ(adding.cxSumZF->text(), u"170"_qs);
    EXPECT_EQ(adding.cxSumSF->text(), u"50"_qs);
    adding.cxNdov->setText(u"1"_qs);
    leave(adding.cxNdov, adding.cxSUTVG);
    // Nothing is stored under "1", so the total is the typed 20 alone.
    EXPECT_EQ(adding.cxSumZF->text(), u"20"_qs);
    adding.close();

    // Changing the first line (SUTVG 100): the stored sum plus the difference.
    folder.goToLine(u"12"_qs, 2210);
    folder.reg.editMode = 0;
    TfrmKoshtZmf changing(folder.reg, 0);
    changing.fill();
    EXPECT_EQ(changing.cxSumZF->text(), u"150"_qs);
    changing.cxSUTVG->setText(u"20"_qs);
    // The line's own 100 is already part of the stored 150, so only the difference counts: 150 +
    // (20 - 100) = 70.
    EXPECT_EQ(changing.cxSumZF->text(), u"70"_qs);
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(ChangeLineEditor, EscAndCloseWithAWrongCodeInTheFocusedBoxCloseWithoutAMessage)
{
    // Both ways out need the test, because each closes the window while the focus is still in a
    // box whose check would fail.
    for (const bool byEsc : {true, false}) {
        TfrmKoshtZmf window(folder.reg, 1);
        window.fill();
        showActive(window);
        // A code that would be reported if the box were left in the usual way, so a message at the
        // end would show that closing ran the check.
        window.cxKpk->setText(u"1"_qs);
        window.cxKpk->setFocus();
        if (byEsc)
            QTest::keyClick(window.cxKpk, Qt::Key_Escape);
        else
            window.bCancel->click();
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty());
}

TEST_F(ChangeLineEditor, APickButtonRunsNoCheckOfItsBox)
{
    TfrmKoshtZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    window.cxKekv->setText(u"1"_qs);
    window.cxKekv->setFocus();
    // The pick's dictionary is left with its cancel: the box keeps "1".
    QTimer::singleShot(0, [] {
        if (QWidget *pick = QApplication::activeModalWidget())
            pick->close();
    });
    window.cxKekv->button()->click();
    QApplication::processEvents();
    EXPECT_EQ(window.cxKekv->text(), u"1"_qs);
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(ChangeLineEditor, ANamePanelShowsANameOnlyForTheCodeInItsBox)
{
    TfrmKoshtZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    const struct {
        const char *name;
        QLineEdit *box;
        QLabel *panel;
        const char *code;
    } cases[] = {
        {"КПК", window.cxKpk, window.laKpkName, "3501010"},
        {"ГУТРВ", window.cxUtrv, window.cxNob, "26"},
        {"КЕКВ", window.cxKekv, window.laKekvName, "2210"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setText(QString::fromLatin1(c.code));
        leave(c.box, window.cxSUTVG);
        // An assertion rather than an expectation: if no name was ever shown, the empty panel
        // checked below would prove nothing.
        ASSERT_FALSE(c.panel->text().isEmpty());
        c.box->setFocus();
        // One character less, for example "26" becoming "2", makes a different code, so the old
        // name has to go at once and not only when the box is left.
        QTest::keyClick(c.box, Qt::Key_Backspace);
        EXPECT_EQ(c.panel->text(), QString());
        c.box->setText(QString::fromLatin1(c.code));
        leave(c.box, window.cxSUTVG);
        EXPECT_FALSE(c.panel->text().isEmpty()) << "named again once the code is left";
    }
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(ChangeLineEditor, TwoSavesAppendTwoLinesKeepingTheCertificateOfficeAndRecipient)
{
    TfrmKoshtZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    typeNewLine(window);
    window.cxSUTVG->setText(u"70"_qs);
    // A dictionary dialog opened meanwhile may leave another mode behind.
    folder.dm().EditMode = 0;
    window.bSave->click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу змін кошторисів !"_qs});
    EXPECT_TRUE(window.isVisible());
    // Only what differs from line to line is emptied. The certificate, office and recipient stay
    // for the next line.
    EXPECT_TRUE(window.cxKekv->text().isEmpty());
    EXPECT_EQ(window.cxSUTVG->text(), u"0"_qs);
    EXPECT_EQ(window.cxNdov->text(), u"12"_qs);
    EXPECT_EQ(window.cxUtrv->text(), u"26"_qs);
    EXPECT_EQ(window.cxKpol->text(), u"350022"_qs);
    // The saved line now belongs to the stored sum: 150 + 70 = 220, with the amount box back at 0.
    EXPECT_EQ(window.cxSumZF->text(), u"220"_qs);

    // The economic code and an amount are enough for the second line, which proves that the other
    // boxes kept usable values.
    window.cxKekv->setText(u"2210"_qs);
    window.cxSUTVG->setText(u"1"_qs);
    window.bSave->click();

    const auto records = folder.records(kChanges);
    // Four stored lines plus two. The count is asserted because the loop indexes records 4 and 5.
    ASSERT_EQ(records.size(), 6u);
    for (const std::size_t line : {4u, 5u}) {
        const QJsonObject &saved = records[line];
        // The register number was never typed: it comes from the last record at fill and has to
        // survive the first save.
        EXPECT_EQ(saved.value(u"NR").toInt(), 4);
        EXPECT_EQ(saved.value(u"NOM").toString(), u"12"_qs);
        EXPECT_EQ(saved.value(u"DAT").toString(), u"2026-03-02"_qs);
        EXPECT_EQ(saved.value(u"UTRV").toInt(), 26);
        EXPECT_EQ(saved.value(u"KPOL").toInt(), 350022);
        EXPECT_EQ(saved.value(u"VTRV").toInt(), 3);
        EXPECT_EQ(saved.value(u"KPK").toInt(), 3501020);
        EXPECT_EQ(saved.value(u"KFK").toInt(), 0);
        EXPECT_EQ(saved.value(u"KVK").toInt(), 350);
    }
    EXPECT_EQ(records[4].value(u"KEKV").toInt(), 2240);
    EXPECT_EQ(records[5].value(u"KEKV").toInt(), 2210);
    // The loaded table grows together with the file, so the register shows the new lines without a
    // reload.
    EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 6);
}

TEST_F(ChangeLineEditor, F4InsideAnAmountStoresTheSumsOfTheParts)
{
    // Stays null until the callback below runs, so it tells whether the button got as far as
    // asking for the receipts. It is only compared with null and never followed.
    dictionaries::ReceiptsTotal *given = nullptr;
    // With this setting the button for the other receipts is shown; the first test of this fixture
    // finds it hidden without it.
    folder.dm().settings.Vrosp = u"інд."_qs;
    // Each file holds its own name as content, so a copy can be recognised later by reading it.
    for (const QString &name : {u"kldoh.Dbf"_qs, u"klfin.Dbf"_qs})
        testsupport::writeFile(folder.folder.file(u"NDI/"_qs + name), name.toLatin1());
    // The callback takes the place of the receipts window and gives 9 as its total, so no dialog
    // has to be driven.
    TfrmKoshtZmf window(folder.reg, 1, [&](int, const ChangeLineInput &, dictionaries::ReceiptsTotal &total) {
        given = &total;
        total.setTotal(data::Money::parse(u"9"));
    });
    window.fill();
    showActive(window);
    EXPECT_TRUE(window.sbSUTVI->isVisibleTo(&window));
    typeNewLine(window);
    // The programme box is the one the classifier uses: the functional box's "0" does not stand in for it.
    window.cxKpk->clear();
    window.sbSUTVI->click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"error: Попередньо потрібно заповнити дані змін кошторису!"_qs});
    // A line without its programme code must be refused before the callback is reached.
    EXPECT_EQ(given, nullptr);
    folder.messages.shown.clear();
    window.cxKpk->setText(u"3501020"_qs);
    window.sbSUTVI->click();
    ASSERT_NE(given, nullptr) << folder.messages.shown.join(u'\n').toStdString();
    // The receipts flow into the special fund's sum at once: nothing else is typed yet, so it
    // equals 9.
    EXPECT_EQ(window.cxSUTVSG->text(), u"9"_qs);
    // The dictionaries of the other receipts are refreshed from NDI first.
    EXPECT_EQ(testsupport::readFile(folder.folder.file(u"klfin.Dbf"_qs)), "klfin.Dbf");
    window.cxS20x[4]->setFocus();
    QTest::keyClicks(window.cxS20x[4], u"3"_qs);
    window.cxS10x[0]->setFocus();
    QTest::keyClicks(window.cxS10x[0], u"5"_qs);
    // F4 is pressed with the cursor still in the box, so the save has to take in an amount whose
    // box was never left.
    QTest::keyClick(window.cxS10x[0], Qt::Key_F4);

    const auto records = folder.records(kChanges);
    ASSERT_EQ(records.size(), 5u);
    const QJsonObject &saved = records.back();
    EXPECT_EQ(saved.value(u"S100").toDouble(), 5);
    EXPECT_EQ(saved.value(u"SUTVS").toDouble(), 5);
    EXPECT_EQ(saved.value(u"S205").toDouble(), 3);
    EXPECT_EQ(saved.value(u"SUTVD").toDouble(), 3);
    EXPECT_EQ(saved.value(u"SUTVI").toDouble(), 9);
    // The special fund is the sum of its three parts: 5 of S100, 3 of S205 and 9 of the receipts
    // make 17.
    EXPECT_EQ(saved.value(u"SUTVSG").toDouble(), 17);
    // All amounts 0 warns and the save goes on.
    folder.messages.shown.clear();
    // The save before emptied this code and set the amounts back to 0. Filling in the code alone
    // leaves a valid line without any amount.
    window.cxKekv->setText(u"2210"_qs);
    window.bSave->click();
    EXPECT_EQ(folder.messages.shown,
              (QStringList{u"message: Зверніть увагу, що ЖОДЕН показник не змінюється !?!"_qs,
                           u"message: Запис внесено в базу змін кошторисів !"_qs}));
}

TEST_F(ChangeLineEditor, AFailedSaveKeepsTheWindowAndTheLoadedTableAndARetryAppendsOneLine)
{
    TfrmKoshtZmf window(folder.reg, 1);
    window.fill();
    showActive(window);
    typeNewLine(window);
    window.cxSUTVG->setText(u"70"_qs);
    const QString file = folder.folder.file(kChanges);
    // The content is kept so that the same table can be put back for the retry.
    const QByteArray stored = testsupport::readFile(file);
    // The change table is gone under the editor: the insert cannot write.
    ASSERT_TRUE(QFile::remove(file));
    window.bSave->click();
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.cxKekv->text(), u"2240"_qs);
    EXPECT_EQ(window.cxSUTVG->text(), u"70"_qs);
    // The row must not appear in memory when the file could not be written, or the register would
    // show a line that is not stored.
    EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 4);

    QFile back(file);
    ASSERT_TRUE(back.open(QIODevice::WriteOnly));
    back.write(stored);
    // Closed before the retry so that the bytes are flushed to disk when the editor opens the
    // table.
    back.close();
    window.bSave->click();
    EXPECT_EQ(folder.records(kChanges).size(), 5u);
    // Exactly one row more than the four: the failed attempt must not have left a second one
    // behind.
    EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 5);
}

TEST_F(ChangeLineEditor, ChangingALineUpdatesItByItsOldKeyAndCloses)
{
    folder.goToLine(u"12"_qs, 2210);
    folder.reg.editMode = 0;
    TfrmKoshtZmf window(folder.reg, 0);
    window.fill();
    showActive(window);
    EXPECT_EQ(window.BaseNum->value(), 1);
    EXPECT_EQ(window.cxNdov->text(), u"12"_qs);
    EXPECT_EQ(window.cxS10x[1]->text(), u"40"_qs);
    // 40 of S101 plus 7 of S204, an amount that has no box in the form's tab order but still
    // counts.
    EXPECT_EQ(window.cxSUTVSG->text(), u"47"_qs);
    window.cxSUTVG->setText(u"120"_qs);
    window.bSave->click();
    EXPECT_FALSE(window.isVisible());
    // Unlike adding, a successful change gives no message; the closed window is the only sign.
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
    const auto records = folder.records(kChanges);
    // Still four records, so the line was updated in place and not appended.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].value(u"SUTVG").toDouble(), 120);
    // The untouched S204 has to be written back as loaded, otherwise the 47 beside it would no
    // longer match its parts.
    EXPECT_EQ(records[0].value(u"S204").toDouble(), 7);
    EXPECT_EQ(records[0].value(u"SUTVSG").toDouble(), 47);
}

} // namespace

namespace {

// The register of the main spending unit in a working year before the
// clock's: its lines land in its own table of that year, the months 0 and
// S204 as loaded.
TEST(ChangeLineEditorEndToEnd, TheMainUnitsLinesLandInItsTableOfTheWorkingYear)
{
    EditorFolder folder(estimate_change_registers::mainUnitProfile(), u"2025"_qs);
    const QString table = u"Zmglv_25.dbf"_qs;
    // Asserted first, since the rest of the test reads this table by name: the year's last two
    // digits come from the working year 2025.
    ASSERT_EQ(folder.reg.changeTable(), table);

    folder.reg.editMode = 11;
    TfrmKoshtZmf adding(folder.reg, 11);
    adding.fill();
    showActive(adding);
    EXPECT_EQ(adding.windowTitle(), u"Зміни річного кошторису асигнувань за довідками ГРК"_qs);
    typeNewLine(adding);
    adding.cxSUTVG->setText(u"70"_qs);
    adding.bSave->click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу змін кошторисів !"_qs});

    // Loads the table again so that the second editor starts from stored lines and not from what
    // the first one left in memory.
    folder.reload();
    folder.goToLine(u"12"_qs, 2210);
    folder.reg.editMode = 12;
    TfrmKoshtZmf changing(folder.reg, 12);
    changing.fill();
    showActive(changing);
    EXPECT_EQ(changing.windowTitle(), u"Зміни річного кошторису асигнувань за довідками ГРК"_qs);
    changing.cxSUTVG->setText(u"120"_qs);
    changing.bSave->click();
    EXPECT_FALSE(changing.isVisible());

    const auto records = folder.records(table);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].value(u"SUTVG").toDouble(), 120);
    EXPECT_EQ(records[0].value(u"S204").toDouble(), 7);
    EXPECT_EQ(records[4].value(u"SUTVG").toDouble(), 70);
    // The new line has nothing in S204, while the changed one above keeps its loaded 7.
    EXPECT_EQ(records[4].value(u"S204").toDouble(), 0);
    for (const std::size_t line : {0u, 4u}) {
        EXPECT_EQ(records[line].value(u"SUTVR").toDouble(), 0);
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(records[line].value(QStringLiteral("SUTV%1").arg(month)).toDouble(), 0) << month;
    }
    // A table for the clock's year would mean that a save had followed today's date instead of the
    // working year.
    EXPECT_FALSE(QFile::exists(folder.folder.file(u"Zmglv_26.dbf"_qs)));
}

} // namespace
