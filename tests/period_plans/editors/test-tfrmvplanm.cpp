/*
 * Tests the monthly editor of the plan of use: its totals, what a save stores, the order of its
 * boxes, the limits of a month's amount and the names shown beside the codes. A test prepares the
 * folder, makes the row to be changed current, and only then builds, fills and shows the window.
 * It is made the active window as well, since the steps move the focus between boxes. The results
 * are read from the window's labels and from the year table, so a save is judged by the record it
 * left.
 */
#include "period_plans/editors/yearlyfixture.h"

#include "period_plans/editors/tfrmvplanm.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/ellipsisedit.h"
#include "support/tabchain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

// The three totals ("по КПОЛ", "по КПК", "по КВК") and the year sum as they
// read, without their group separators.
QStringList shownSums(const TfrmVPlanm &window)
{
    // The order is fixed: the totals as the window lists them, then the year sum. The expected
    // lists below depend on it.
    QStringList result;
    for (const QLabel *total : window.totals)
        result << total->text().remove(u' ').remove(QChar(0xa0));
    result << window.cxSUTVR->text().remove(u' ').remove(QChar(0xa0));
    return result;
}

// Stores a monthly row of recipient 123, KPK 3501010 through the register,
// its year sum in January; the working row is then current.
void storeMonthly(YearlyFolder &folder, qint64 kekv, qint64 sk, const char *year)
{
    // The same amount goes to SUTVR and SUTV1, so the stored year agrees with its months.
    const QVariant amount = QVariant::fromValue(data::Money::parse(QString::fromLatin1(year)));
    appendWorking(folder.dm(),
                  {{u"BUDGET"_qs, u"9900000000"_qs},
                   {u"SRK"_qs, 2},
                   {u"KVK"_qs, 350},
                   {u"KPOL"_qs, 123},
                   {u"UTRV"_qs, 26},
                   {u"VTRV"_qs, 1},
                   {u"KPK"_qs, 3501010},
                   {u"KFK"_qs, 0},
                   {u"KEKVB"_qs, 2281},
                   {u"KEKV"_qs, kekv},
                   {u"SK"_qs, sk},
                   {u"SUTVR"_qs, amount},
                   {u"SUTV1"_qs, amount}});
    // Writes the row appended just above, as a new record. A test that wants to change another row
    // has to move to it afterwards.
    folder.reg.writeRow(1, {}, 0);
}

void newRowCodes(TfrmVPlanm &window)
{
    // KEKV is left out on purpose: each test sets it, or leaves it empty, according to its case.
    enter(window.cxKpk, u"3501010"_qs);
    enter(window.cxKpol, u"123"_qs);
}

} // namespace

// The stored rows give 50 in the general fund and, through storeMonthly, 30 in the special one. A
// new year of 1000 + 500 brings the KVK total to 50 + 1500 = 1550; a changed row gives up its
// stored 50 for the 70 typed. In the two fund cases no KEKV is entered, and the first two totals
// read 0 while the KVK total follows the fund.
TEST(MonthlyEditorTotals, FollowTheYearSumTheFundAndTheRowsStored)
{
    struct Case {
        const char *name;
        int mode;
        std::function<void(TfrmVPlanm &)> act;
        QStringList sums; // по КПОЛ, по КПК, по КВК, за рік
    };
    const Case cases[] = {
        {"a new row with two months typed",
         1,
         [](TfrmVPlanm &window) {
             newRowCodes(window);
             enter(window.cxKekv, u"2282"_qs);
             enter(window.cxSUTV[0], u"1000"_qs);
             enter(window.cxSUTV[1], u"500"_qs);
         },
         {u"50"_qs, u"50"_qs, u"1550"_qs, u"1500"_qs}},
        {"a changed row against its stored year",
         0,
         [](TfrmVPlanm &window) { enter(window.cxSUTV[0], u"70"_qs); },
         {u"70"_qs, u"70"_qs, u"70"_qs, u"70"_qs}},
        {"the special fund chosen",
         1,
         [](TfrmVPlanm &window) {
             newRowCodes(window);
             window.special->setChecked(true);
         },
         {u"0"_qs, u"0"_qs, u"30"_qs, u"0"_qs}},
        {"the general fund chosen back",
         1,
         [](TfrmVPlanm &window) {
             newRowCodes(window);
             window.special->setChecked(true);
             window.general->setChecked(true);
         },
         {u"0"_qs, u"0"_qs, u"50"_qs, u"0"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearlyFolder folder;
        storeMonthly(folder, 2240, 12, "30.00");
        // storeMonthly has left its own row current, so the row of SK 11 is chosen again for the
        // case that changes it.
        folder.goToRow(2210, 11);
        TfrmVPlanm window(folder.reg, c.mode);
        window.fill();
        window.show();
        QApplication::setActiveWindow(&window);
        c.act(window);
        EXPECT_EQ(shownSums(window), c.sums)
            << shownSums(window).join(u' ').toStdString() << " " << folder.messages.shown.join(u'|').toStdString();
    }
}

// The year sum is worked out from the months at the save. SK comes from the fund chosen, 11 or 12,
// but a stored row of another code such as 22 keeps it until a fund is picked. Since SK is part of
// the key, the same codes can be stored once in each fund.
TEST(MonthlyEditorSave, StoresTheSumOfTheMonthsWithTheFundsCodeOnceAKey)
{
    struct Case {
        const char *name;
        qint64 openSk; // the stored row changed; 0 a new row
        std::function<void(TfrmVPlanm &)> act;
        const char *message; // the start of the one message, or none
        const char *sk;      // of the row written
        const char *sutvr;
    };
    const Case cases[] = {
        {"a stored year against its months, F4 in a month box", 11,
         [](TfrmVPlanm &window) {
             // The amount is set without leaving the box, and F4 saves from there. The record must
             // hold the 5 in its year sum, 5.00, in place of the year it had before.
             window.cxSUTV[1]->setFocus();
             window.cxSUTV[1]->setText(u"5"_qs);
             QTest::keyClick(window.cxSUTV[1], Qt::Key_F4);
         },
         nullptr, "11", "5.00"},
        {"a row of another plan code", 22, [](TfrmVPlanm &window) { window.bSave->click(); }, nullptr, "22", "7.00"},
        {"a row of another plan code with a fund chosen", 22,
         [](TfrmVPlanm &window) {
             window.special->setChecked(true);
             window.bSave->click();
         },
         nullptr, "12", "7.00"},
        {"a stored key in its fund", 0,
         [](TfrmVPlanm &window) {
             newRowCodes(window);
             // No fund is picked, so the row counts as general, and 2210 of SK 11 is already
             // stored for this recipient.
             window.cxKekv->setText(u"2210"_qs);
             window.bSave->click();
         },
         "error: Виявлено помилки:", nullptr, nullptr},
        {"the same key in the other fund", 0,
         [](TfrmVPlanm &window) {
             newRowCodes(window);
             window.special->setChecked(true);
             window.cxKekv->setText(u"2210"_qs);
             // December, index 11, is the one month filled, and the year sum becomes 8.00.
             enter(window.cxSUTV[11], u"8"_qs);
             window.bSave->click();
         },
         "message: Запис внесено", "12", "8.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearlyFolder folder;
        // The row is stored in every case. For `openSk` 22 it is the one to be changed and is
        // already current, so no move is needed below.
        storeMonthly(folder, 2282, 22, "7.00");
        if (c.openSk == 11)
            folder.goToRow(2210, 11);
        const std::size_t before = folder.folder.liveRecords(kYearTable).size();
        TfrmVPlanm window(folder.reg, c.openSk == 0 ? 1 : 0);
        window.fill();
        window.show();
        QApplication::setActiveWindow(&window);
        // The shared EditMode is set against the window's mode: 0 while a row is added, 1 while
        // one is changed. The record counts below then show that the editor goes by the mode it
        // was opened with.
        folder.dm().EditMode = c.openSk == 0 ? 0 : 1; // as a dictionary window may leave it
        c.act(window);

        const QStringList &shown = folder.messages.shown;
        // Stops the case on a wrong count, so that shown[0] below is read only when there is a
        // message. A changed row is saved without one.
        ASSERT_EQ(shown.size(), c.message ? 1 : 0) << shown.join(u'|').toStdString();
        if (c.message)
            EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(c.message))) << shown[0].toStdString();
        const std::vector<Record> records = folder.folder.liveRecords(kYearTable);
        // A refused row: the message ends with the text for a duplicate and the table keeps its
        // number of records.
        if (!c.sk) {
            EXPECT_TRUE(shown[0].endsWith(QString::fromUtf16(kMonthlyPlanOfUseDuplicate)));
            EXPECT_EQ(records.size(), before);
            continue;
        }
        ASSERT_EQ(records.size(), before + (c.openSk == 0 ? 1 : 0));
        // The fixture's row of SK 11 is the third record and stays in place when changed. The row
        // of SK 22 and a new row are both last.
        const Record &written = c.openSk == 11 ? records[2] : records.back();
        EXPECT_EQ(written.at(u"SK"_qs), QLatin1String(c.sk));
        EXPECT_EQ(written.at(u"SUTVR"_qs), QLatin1String(c.sutvr));
        // A monthly row carries its money in SUTVR and the months; the two yearly amounts have to
        // be zero, not left empty.
        EXPECT_EQ(written.at(u"SUTVG"_qs), u"0.00"_qs);
        EXPECT_EQ(written.at(u"SUTVSG"_qs), u"0.00"_qs);
    }
}

TEST(MonthlyEditorLayout, MonthsStandInTwoColumnsThatTabGoesDownInTurn)
{
    YearlyFolder folder;
    TfrmVPlanm window(folder.reg, 1);
    window.fill();
    window.show();
    QApplication::setActiveWindow(&window);
    // Lets the layout run, as the geometry read below is settled only then.
    QApplication::processEvents();
    for (int month = 0; month < 6; ++month) {
        SCOPED_TRACE(month + 1);
        // Month n stands beside month n + 6: January beside July, June beside December.
        const QRect left = window.cxSUTV[std::size_t(month)]->geometry();
        const QRect right = window.cxSUTV[std::size_t(month + 6)]->geometry();
        EXPECT_LT(left.right(), right.left());
        EXPECT_EQ(left.top(), right.top());
        if (month > 0)
            EXPECT_GT(left.top(), window.cxSUTV[std::size_t(month - 1)]->geometry().bottom());
    }
    QStringList months;
    // Object names count the months from 1, while the array counts from 0.
    for (int month = 1; month <= 12; ++month)
        months << u"cxSUTV%1"_qs.arg(month);
    // The two fund buttons make one tab stop, at the checked `general`. After the codes Tab goes
    // from January to December, thus down the left column and then down the right.
    EXPECT_EQ(testsupport::tabStops(window),
              QStringList({u"general"_qs, u"cxKpk"_qs, u"cxUtrv"_qs, u"cxKpol"_qs, u"cxKekv"_qs}) + months
                  + QStringList({u"bSave"_qs, u"bClear"_qs, u"bCancel"_qs}));
}

// The box takes ten characters, with the minus sign among them: of eleven nines ten remain, and a
// minus leaves room for nine. With two decimals the stored text is 13 characters long in both
// cases.
TEST(MonthlyEditorMonths, TakeWhatTheMonthFieldHoldsAndNoMore)
{
    struct Case {
        const char *typed;
        const char *shown;
        const char *stored; // SUTV1 as written
    };
    const Case cases[] = {
        {"99999999999", "9999999999", "9999999999.00"},
        {"-9999999999", "-999999999", "-999999999.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        YearlyFolder folder;
        TfrmVPlanm window(folder.reg, 1);
        window.fill();
        window.show();
        QApplication::setActiveWindow(&window);
        newRowCodes(window);
        enter(window.cxKekv, u"2282"_qs);
        window.cxSUTV[0]->setFocus();
        // The keys are sent one by one because the limit has to act on typing; the last character
        // is the one that doesn't get in.
        QTest::keyClicks(window.cxSUTV[0], QString::fromLatin1(c.typed));
        EXPECT_EQ(window.cxSUTV[0]->text(), QLatin1String(c.shown));
        window.bSave->click();

        const std::vector<Record> records = folder.folder.liveRecords(kYearTable);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().at(u"SUTV1"_qs), QLatin1String(c.stored))
            << folder.messages.shown.join(u'|').toStdString();
    }
}

// The KEKVB is named from its choices, which the codes the editor offers need
// not hold; a name shows only for the code in its box.
TEST(MonthlyEditorNames, TheKekvbIsNamedAndANameGoesWithItsCode)
{
    const struct {
        const char *name;
        int mode;
        const char *kekvb; // in the register's box
        QString kekvbName;
    } cases[] = {
        {"a new row", 1, "2282", u"Окремі заходи програм"_qs},
        {"a stored row under its own", 0, "2282", u"Дослідження і розробки"_qs},
    };
    // The register's box says 2282 in both cases. A new row takes its KEKVB from there, a stored
    // row shows the name of the 2281 it was saved with.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        YearlyFolder folder;
        folder.goToRow(2210, 11);
        // A second register over the same data, differing from the folder's in the KEKVB it
        // reports. `c` can be captured by reference because the array outlives the window.
        PlanRegister reg(folder.dm(), PlanTable::PlanOfUse, [&c] { return QString::fromLatin1(c.kekvb); });
        TfrmVPlanm window(reg, c.mode);
        window.fill();
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_EQ(window.laKekvbName->text(), c.kekvbName);

        enter(window.cxKekv, u"2240"_qs);
        EXPECT_EQ(window.laKekvName->text(), u"Назва 2240"_qs);
        // The code is shortened without leaving the box, so the name must vanish with the change
        // of text and not wait for the next lookup.
        window.cxKekv->setText(u"224"_qs);
        EXPECT_EQ(window.laKekvName->text(), QString()) << "a code typed over";
        enter(window.cxKpk, u"3501010"_qs);
        EXPECT_EQ(window.laKpkName->text(), u"Назва 3501010"_qs);
        window.cxKpk->clear();
        EXPECT_EQ(window.laKpkName->text(), QString()) << "a code cleared";
        enter(window.cxKpk, u"3501010"_qs);
        enter(window.cxKekv, u"2240"_qs);
        // Clearing empties the KEKV but leaves the KPK in its box, so that further rows of the
        // same programme can follow.
        window.bClear->click();
        EXPECT_EQ(window.cxKekv->text(), QString());
        EXPECT_EQ(window.laKekvName->text(), QString()) << "the row cleared";
        EXPECT_EQ(window.laKpkName->text(), u"Назва 3501010"_qs) << "a code kept keeps its name";
    }
}
