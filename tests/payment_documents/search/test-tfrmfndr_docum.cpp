/*
 * Drives the search window through its own widgets and actions over a freshly built folder, with
 * the clock held at 20 May 2026. The fixture gives each test its own data module, gauge and
 * message recorder, and the window writes its outcome into them: rows into the working tables,
 * calls into the gauge, texts into the recorder. Tests set criteria, trigger acExec and compare
 * the result line with the two instructions that SetUp puts into QZ.DBF. The clock, the tables,
 * the connections and the fund cache have to be ready before the window is constructed, because it
 * takes its opening dates and fund from them.
 */
#include "payment_documents/search/tfrmfndr_docum.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/clock.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/cardview.h"
#include "platform/ui/ellipsisedit.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using payment_documents::TfrmFndR_Docum;
using namespace Qt::Literals::StringLiterals;

namespace {

// The expected periods below follow from this day: May of 31 days, the quarter from 1 April to 30
// June, and a current year that ends on 20 May rather than on 31 December.
const QDate kToday(2026, 5, 20);

// A row of QZ.DBF with the values given, the other fields blank.
fixtures::Row instruction(const std::map<QString, QString> &values)
{
    fixtures::Row row;
    // The row follows the field order of the layout. A name in values that the layout lacks is
    // dropped without an error, so a misspelt field shows only as a blank.
    for (const dbf::FieldDef &field : common::QzFieldList().fields)
        row.push_back(values.contains(field.name) ? values.at(field.name) : QString());
    return row;
}

// The search window over the demo folder, shown and active, on 20 May 2026.
class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set first, so that both the dates written into the rows and those the window opens with
        // come from the same day.
        qz::setClockForTesting(QDateTime(kToday, QTime(10, 0)));
        // Two instructions of today in the demo's empty QZ.DBF, the second of
        // status 3 without the deletion mark, as older data may hold.
        const QString account = u"UA128201720000034310000000001"_s;
        const QString today = kToday.toString(u"yyyyMMdd"_s);
        // Both rows are of fund 1 and one account, so a search that finds both gives 100.50 +
        // 20.25 = 120.75. The tests that count 2 documents rely on these rows still being there
        // after buildDemoFolder.
        fixtures::FolderBuilder(folder.path())
            .addTable(u"QZ.DBF"_s, common::QzFieldList(),
                      {instruction({{u"OP"_s, u"0"_s},
                                    {u"ND"_s, u"         5"_s},
                                    {u"DA"_s, today},
                                    {u"SK"_s, u"1"_s},
                                    {u"NLSA"_s, account},
                                    {u"S"_s, u"100.50"_s}}),
                       instruction({{u"OP"_s, u"3"_s},
                                    {u"ND"_s, u"         6"_s},
                                    {u"DA"_s, today},
                                    {u"SK"_s, u"1"_s},
                                    {u"NLSA"_s, account},
                                    {u"S"_s, u"20.25"_s}})},
                      dbf::kLanguageByte866);
        fixtures::buildDemoFolder(folder.path());
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
        dm->settings = common::ReadSettings(dm->IniFileName);
        dm->ADOConnection1.open();
        dm->ADOConnection2.open();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs and
        // puts the clock back.
        ASSERT_TRUE(common::RefreshMem(dm->qrSelRSK, dm->dxMemR_SK));
        window = std::make_unique<TfrmFndR_Docum>(*dm, gauge);
        window->show();
        window->activateWindow();
        // Qt delivers focus changes only in an active window, and typeAndLeave and the focus
        // checks depend on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { qz::resetClock(); }

    // Types into the edit and leaves it for the number field.
    void typeAndLeave(QLineEdit *edit, const QString &text)
    {
        // The edit must hold the focus first, otherwise moving to Ndoc would not count as leaving
        // it. setText alone does not emit editingFinished, so the completion and formatting under
        // test come from the focus change; processEvents then lets queued work finish before the
        // caller compares.
        edit->setFocus();
        edit->setText(text);
        window->Ndoc->setFocus();
        QApplication::processEvents();
    }

    // Unlike isVisible, this does not depend on whether the window itself is on screen, only on
    // the widget and the parents between them.
    bool shown(QWidget *widget) const { return widget->isVisibleTo(window.get()); }

    // The order matters: members are destroyed from the last to the first, so the window goes
    // before the gauge and data module it was built on, and the data module before the folder that
    // holds its tables.
    testsupport::TempFolder folder;
    std::unique_ptr<common::Tdm> dm;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    std::unique_ptr<TfrmFndR_Docum> window;
};

TEST_F(SearchWindowTest, OpensOnTodayAndTheCurrentFundWithTheAccountsLoaded)
{
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->cbPeriod->currentIndex(), 0);
    EXPECT_EQ(window->stDa->date(), kToday);
    EXPECT_EQ(window->FinDA->date(), kToday);
    EXPECT_EQ(window->cbSK->text(), u"0-Не визначено"_s) << "the cache's current row, its first";
    EXPECT_TRUE(window->cbPeriod->hasFocus());
    // SetUp refreshes only the fund cache itself, so rows here are not its doing.
    EXPECT_GT(dm->dxMemR_ACC.rowCount(), 0);
    EXPECT_FALSE(window->Nzp->isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SearchWindowTest, EachKindOfPeriodGivesItsItemsAndDates)
{
    struct Case {
        const char *name;
        int kind;
        QDate first, last; // when the kind is chosen
        int items;         // of cbSel, shown unless 0
        QString chosen;    // the item chosen for today
        // An index into cbSel, or -1 for the kinds that have no items.
        int other;         // another item chosen then
        QDate otherFirst, otherLast;
        bool bothDates; // both date pickers shown
    };
    // Month item 1 is February, with 28 days in 2026; quarter item 0 is January to March. The
    // years start at 2008, so there are 2026 - 2008 + 1 = 19 of them and item 2 is 2010. A past
    // year runs to 31 December, the current one only to today.
    const Case cases[] = {
        {"day", 0, kToday, kToday, 0, QString(), -1, {}, {}, false},
        {"month", 1, QDate(2026, 5, 1), QDate(2026, 5, 31), 12, u"Травень"_s, 1, QDate(2026, 2, 1), QDate(2026, 2, 28),
         false},
        {"quarter", 2, QDate(2026, 4, 1), QDate(2026, 6, 30), 4, u"ІІ квартал"_s, 0, QDate(2026, 1, 1),
         QDate(2026, 3, 31), false},
        {"year, up to today", 3, QDate(2026, 1, 1), kToday, 19, u"2026"_s, 2, QDate(2010, 1, 1), QDate(2010, 12, 31),
         false},
        {"free", 4, kToday, kToday, 0, QString(), -1, {}, {}, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Setting the index a combo box already has emits no change signal. Kind 0 is therefore
        // reached by way of 4, and the others by way of 0.
        window->cbPeriod->setCurrentIndex(test.kind == 0 ? 4 : 0); // the kind is chosen anew
        window->cbPeriod->setCurrentIndex(test.kind);
        // Both dates are checked for every kind, since the pickers hold the period even while they
        // are hidden.
        EXPECT_EQ(window->stDa->date(), test.first);
        EXPECT_EQ(window->FinDA->date(), test.last);
        EXPECT_EQ(shown(window->cbSel), test.items > 0);
        EXPECT_EQ(shown(window->FinDA), test.bothDates);
        EXPECT_EQ(shown(window->stDa), test.items == 0);
        if (test.items == 0)
            continue;
        EXPECT_EQ(window->cbSel->count(), test.items);
        EXPECT_EQ(window->cbSel->currentText(), test.chosen);
        // A change made from code emits currentIndexChanged but not activated, so the dates must
        // follow the index and not just a user's click.
        window->cbSel->setCurrentIndex(test.other);
        EXPECT_EQ(window->stDa->date(), test.otherFirst);
        EXPECT_EQ(window->FinDA->date(), test.otherLast);
    }
}

TEST_F(SearchWindowTest, TheYearsRunUpToTheCurrentOneInAscendingOrder)
{
    window->cbPeriod->setCurrentIndex(3);
    QStringList years;
    for (int i = 0; i < window->cbSel->count(); ++i)
        years << window->cbSel->itemText(i);
    EXPECT_EQ(years.first(), u"2008"_s);
    EXPECT_EQ(years.last(), u"2026"_s);
    // With both ends fixed above, steps of exactly one rule out gaps and duplicates.
    for (int i = 1; i < years.size(); ++i)
        EXPECT_EQ(years[i].toInt(), years[i - 1].toInt() + 1) << i;
}

TEST_F(SearchWindowTest, WithoutAKindOfPeriodNothingIsSearched)
{
    // In a combo box -1 means that nothing is chosen.
    window->cbPeriod->setCurrentIndex(-1);
    window->acExec->trigger();
    EXPECT_EQ(messages.shown, QStringList{u"message: Потрібно задати період або дату для пошуку документів!"_s});
    // An empty list shows that the search was refused before the gauge came up.
    EXPECT_TRUE(gauge.calls.isEmpty());
}

TEST_F(SearchWindowTest, LeavingTheFundCompletesACodeOfTheCache)
{
    struct Case {
        const char *typed;
        QString shown;
    };
    // Blank falls back to the first row of the cache, a known code gains its name, and an unknown
    // one stays as typed without a message. The cases share one window, so each starts from the
    // text the previous one left.
    const Case cases[] = {
        {"", u"0-Не визначено"_s},
        {"2", u"2-Плата за послуги бюджетних установ"_s},
        {"9", u"9"_s},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.typed);
        typeAndLeave(window->cbSK, QString::fromUtf8(test.typed));
        EXPECT_EQ(window->cbSK->text(), test.shown);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SearchWindowTest, TheAmountShowsTwoDecimalsAndNothingForZero)
{
    // Point and comma both work as the decimal sign, and the text is rewritten with a point.
    const std::pair<QString, QString> cases[] = {{u"12.5"_s, u"12.50"_s},
                                                 {u"12,5"_s, u"12.50"_s},
                                                 {u"0"_s, QString()},
                                                 {u"7"_s, u"7.00"_s}};
    for (const auto &[typed, shownText] : cases) {
        SCOPED_TRACE(typed.toStdString());
        typeAndLeave(window->Sum, typed);
        EXPECT_EQ(window->Sum->text(), shownText);
    }
}

TEST_F(SearchWindowTest, SearchesTheActiveSheetAndShowsTheResultLine)
{
    // Sheet 2 works on dxMemR_ZP, which cvZP shows; sheet 0, where the window opens, works on
    // dxMemR_ZU.
    window->PageControl1->setCurrentIndex(2);
    typeAndLeave(window->cbSK, u"1"_s);
    window->acExec->trigger();
    EXPECT_TRUE(messages.shown.isEmpty());
    // The whole list is compared, so the gauge must come up once and go away once.
    EXPECT_EQ(gauge.calls,
              (QStringList{u"ShowGauge: Виконується завантаження платіжних документів"_s, u"HideGauge"_s}));
    EXPECT_EQ(window->sbResult->text(), u"Кількість документів- 2 на суму- 120.75"_s)
        << "the instruction of status 3 is found and counted";
    EXPECT_EQ(window->cvZP->cardCount(), 2);
    EXPECT_FALSE(dm->dxMemR_ZU.isActive()) << "the other sheets' tables stay as they were";
}

TEST_F(SearchWindowTest, NothingFoundUnderTheFundTheWindowOpensOnSaysToChooseTheFund)
{
    struct Case {
        const char *fund; // typed; empty: the fund the window opens on
        const char *result;
        bool hint;
    };
    // The empty case has to come first, while the fund is still the opening one. Fund 2 finds
    // nothing either, but it was chosen by the user, so no hint follows. A zero total is written
    // as 0, without decimals.
    const Case cases[] = {
        {"", "Кількість документів- 0 на суму- 0", true},
        {"1", "Кількість документів- 2 на суму- 120.75", false},
        {"2", "Кількість документів- 0 на суму- 0", false},
    };
    window->PageControl1->setCurrentIndex(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fund);
        // The recorder keeps adding to its list, so it is emptied to compare each search alone.
        messages.shown.clear();
        if (*c.fund)
            typeAndLeave(window->cbSK, QString::fromUtf8(c.fund));
        window->acExec->trigger();
        EXPECT_EQ(window->sbResult->text(), QString::fromUtf8(c.result));
        EXPECT_EQ(messages.shown,
                  c.hint ? QStringList{u"message: Документів фонду \"0-Не визначено\" за цими параметрами не "
                                       u"знайдено.\rВиберіть фонд документів у полі \"Фонд\"."_s}
                         : QStringList());
    }
}

TEST_F(SearchWindowTest, ThePayerAccountIsTypedInCapitalsAsTwoLettersAndDigits)
{
    window->PageControl1->setCurrentIndex(2);
    typeAndLeave(window->cbSK, u"1"_s);
    // The account has 2 letters and 27 digits. The first one is that of both rows; the second
    // differs in its last digit and finds nothing.
    const std::pair<QString, QString> cases[] = {
        {u"ua128201720000034310000000001"_s, u"Кількість документів- 2 на суму- 120.75"_s},
        {u"ua128201720000034310000000002"_s, u"Кількість документів- 0 на суму- 0"_s},
    };
    for (const auto &[typed, line] : cases) {
        SCOPED_TRACE(typed.toStdString());
        window->aAccount->clear();
        window->aAccount->setFocus();
        window->aAccount->home(false);
        // Real key presses are sent because the capitals and the length limit are under test. The
        // two extra digits 77 must be refused, which leaves the 29 characters compared below.
        QTest::keyClicks(window->aAccount, typed + u"77"_s);
        EXPECT_EQ(window->aAccount->text(), typed.toUpper());
        window->acExec->trigger();
        EXPECT_EQ(window->sbResult->text(), line);
    }
}

TEST_F(SearchWindowTest, ABadCriterionIsShownAndTheResultLineStays)
{
    window->pKekv->setText(u"22x"_s);
    window->acExec->trigger();
    EXPECT_EQ(messages.shown, QStringList{u"message: Неможливо загрузити файл \rпомилкова структура"_s});
    // The gauge must go away after a failed search as well.
    EXPECT_EQ(gauge.calls.last(), u"HideGauge"_s);
    EXPECT_TRUE(window->sbResult->text().isEmpty());
}

TEST_F(SearchWindowTest, ExitClosesTheThreeWorkingTables)
{
    window->acExec->trigger();
    // Makes sure the search opened the table, so that finding it closed after acExit means
    // something.
    ASSERT_TRUE(dm->dxMemR_ZU.isActive());
    window->acExit->trigger();
    EXPECT_FALSE(dm->dxMemR_ZU.isActive());
    EXPECT_FALSE(dm->dxMemR_ZF.isActive());
    EXPECT_FALSE(dm->dxMemR_ZP.isActive());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SearchWindowTest, HelpShowsItsThirteenLinesModally)
{
    QStringList lines;
    // Queued before the trigger, because acHelp returns only once the modal dialog is closed. The
    // timer fires inside the dialog's own event loop, reads the text and clicks bCancel, which
    // lets the trigger below return.
    QTimer::singleShot(0, [&lines] {
        QWidget *help = QApplication::activeModalWidget();
        ASSERT_NE(help, nullptr);
        lines = help->findChild<QTextBrowser *>(u"RichEdit1"_s)->toPlainText().split(u'\n');
        help->findChild<QPushButton *>(u"bCancel"_s)->click();
    });
    window->acHelp->trigger();
    EXPECT_EQ(lines.size(), 13);
    // This blank line is one of the 13.
    EXPECT_TRUE(lines.first().isEmpty());
}

} // namespace
