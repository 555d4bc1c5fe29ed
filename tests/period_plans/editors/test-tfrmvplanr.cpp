#include "period_plans/editors/yearlyfixture.h"

#include "period_plans/editors/tfrmvplanr.h"
#include "period_plans/periodplans.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/ellipsisedit.h"
#include "support/tabchain.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

// The six totals as they read, without their group separators.
QStringList shownTotals(const TfrmVPlanR &window)
{
    QStringList result;
    for (const QLabel *total : window.totals)
        result << total->text().remove(u' ').remove(QChar(0xa0));
    return result;
}

class YearlyEditor : public ::testing::Test {
protected:
    std::vector<Record> stored() const { return folder.folder.liveRecords(kYearTable); }

    YearlyFolder folder;
};

TEST(YearlyEditorTotals, FollowTheAmountsTypedAndTheRowsStored)
{
    struct Case {
        const char *name;
        bool storedRows;
        int mode;
        std::function<void(YearlyFolder &, TfrmVPlanR &)> act;
        QStringList totals; // ЗФ/СФ по КВК, по КПК, по КПОЛ
    };
    const Case cases[] = {
        {"a new row on an empty table",
         false,
         1,
         [](YearlyFolder &, TfrmVPlanR &) {},
         {u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}},
        {"a first amount typed once the codes were left",
         false,
         1,
         [](YearlyFolder &, TfrmVPlanR &window) {
             enter(window.cxKpk, u"3501010"_qs);
             enter(window.cxKpol, u"123"_qs);
             window.cxSUTVG->setText(u"1500"_qs);
         },
         {u"1500"_qs, u"0"_qs, u"1500"_qs, u"0"_qs, u"1500"_qs, u"0"_qs}},
        {"an amount typed before the programme was left",
         true,
         1,
         [](YearlyFolder &, TfrmVPlanR &window) { window.cxSUTVSG->setText(u"5"_qs); },
         {u"300"_qs, u"45"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}},
        {"a changed row against its stored amount",
         true,
         0,
         [](YearlyFolder &, TfrmVPlanR &window) { window.cxSUTVG->setText(u"120"_qs); },
         {u"320"_qs, u"40"_qs, u"120"_qs, u"40"_qs, u"120"_qs, u"40"_qs}},
        {"after a new row is saved",
         true,
         1,
         [](YearlyFolder &, TfrmVPlanR &window) {
             enter(window.cxKpk, u"3501010"_qs);
             enter(window.cxKpol, u"123"_qs);
             window.cxKekv->setText(u"2282"_qs);
             window.cxSUTVG->setText(u"7"_qs);
             window.cxSUTVSG->setText(u"3"_qs);
             window.bSave->click();
         },
         {u"307"_qs, u"43"_qs, u"107"_qs, u"43"_qs, u"107"_qs, u"43"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearlyFolder folder(c.storedRows);
        if (c.mode == 0)
            folder.goToRow(2210, 10);
        TfrmVPlanR window(folder.reg, c.mode);
        window.fill();
        showActive(window);
        c.act(folder, window);
        EXPECT_EQ(shownTotals(window), c.totals)
            << shownTotals(window).join(u' ').toStdString() << " " << folder.messages.shown.join(u'|').toStdString();
    }
}

TEST_F(YearlyEditor, OpensWithTheNetworksOnlyRecipientAndItsTotals)
{
    folder.dm().settings.cxObl = u"27"_qs;
    TfrmVPlanR window(folder.reg, 1);
    window.fill();
    EXPECT_EQ(window.cxUtrv->text(), u"27"_qs);
    EXPECT_EQ(window.cxKpol->text(), u"350031"_qs);
    EXPECT_EQ(window.cxSrk->text(), u"2"_qs);
    EXPECT_EQ(window.cxKekvb->text(), u"2281"_qs);
    EXPECT_EQ(window.cxkvk->text(), u"350"_qs);
    EXPECT_EQ(window.findChild<QLabel *>(u"Panel2"_qs)->text(), u"Державний бюджет"_qs);
    EXPECT_EQ(window.findChild<QLabel *>(u"cxCurrencyEdit10"_qs), window.totals[0]);
    EXPECT_EQ(shownTotals(window), (QStringList{u"300"_qs, u"40"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
}

TEST_F(YearlyEditor, TwoNewRowsByF4AreTwoRowsInFileAndGrid)
{
    TfrmVPlanR window(folder.reg, 1);
    window.fill();
    showActive(window);
    enter(window.cxKpk, u"3501020"_qs);
    enter(window.cxKpol, u"350022"_qs);
    for (const char *kekv : {"2210", "2282"}) {
        window.cxKekv->setText(QString::fromLatin1(kekv));
        window.cxSUTVG->setText(u"70"_qs);
        // A dictionary window opened from a pick may leave another mode.
        folder.dm().EditMode = 0;
        window.cxSUTVG->setFocus();
        QTest::keyClick(window.cxSUTVG, Qt::Key_F4);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.cxKekv->text().isEmpty());
        EXPECT_EQ(window.cxSUTVG->text(), u"0"_qs);
        EXPECT_EQ(window.cxKpol->text(), u"350022"_qs);
        EXPECT_EQ(QApplication::focusWidget(), window.cxKpk);
    }
    const QString stored = u"message: Запис внесено в базу плану використання бюджетних коштів !"_qs;
    EXPECT_EQ(folder.messages.shown, (QStringList{stored, stored})) << folder.messages.shown.join(u'|').toStdString();
    const std::vector<Record> records = this->stored();
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 4; i < 6; ++i) {
        EXPECT_EQ(records[i].at(u"KPOL"_qs), u"350022"_qs);
        EXPECT_EQ(records[i].at(u"VTRV"_qs), u"3"_qs);
        EXPECT_EQ(records[i].at(u"KPK"_qs), u"3501020"_qs);
        EXPECT_EQ(records[i].at(u"KFK"_qs), u"0"_qs);
        EXPECT_EQ(records[i].at(u"KEKVB"_qs), u"2281"_qs);
        EXPECT_EQ(records[i].at(u"SK"_qs), u"10"_qs);
        EXPECT_EQ(records[i].at(u"SUTVG"_qs), u"70.00"_qs);
        EXPECT_EQ(records[i].at(u"SUTVR"_qs), u"0.00"_qs);
    }
    EXPECT_EQ(records[4].at(u"KEKV"_qs), u"2210"_qs);
    EXPECT_EQ(records[5].at(u"KEKV"_qs), u"2282"_qs);
    EXPECT_EQ(folder.dm().dxMemPvdb_gg.rowCount(), 6);
}

TEST_F(YearlyEditor, AChangedRowOfSk20IsStoredAsSk10AndCloses)
{
    folder.goToRow(2240, 20);
    TfrmVPlanR window(folder.reg, 0);
    window.fill();
    showActive(window);
    EXPECT_EQ(window.cxSUTVG->text(), u"30"_qs);
    window.cxSUTVG->setText(u"35"_qs);
    folder.dm().EditMode = 1;
    window.bSave->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'|').toStdString();
    const std::vector<Record> records = stored();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].at(u"SK"_qs), u"10"_qs);
    EXPECT_EQ(records[1].at(u"KEKV"_qs), u"2240"_qs);
    EXPECT_EQ(records[1].at(u"SUTVG"_qs), u"35.00"_qs);
    EXPECT_EQ(folder.dm().dxMemPvdb_gg.fieldValue(u"SK").toLongLong(), 10);
}

TEST_F(YearlyEditor, AFailedWriteLeavesTheWorkingTableAndTheFileAndARetryInsertsOnce)
{
    TfrmVPlanR window(folder.reg, 1);
    window.fill();
    showActive(window);
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKpol->setText(u"350022"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2282"_qs);
    window.cxSUTVG->setText(u"9"_qs);
    // A departmental code wider than its field: the insert is refused.
    window.cxkvk->setText(u"3500"_qs);
    const QByteArray before = testsupport::readFile(folder.folder.file(kYearTable));
    window.bSave->click();
    ASSERT_EQ(folder.messages.shown.size(), 1);
    EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
    EXPECT_EQ(testsupport::readFile(folder.folder.file(kYearTable)), before);
    EXPECT_EQ(folder.dm().dxMemPvdb_gg.rowCount(), 4);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.cxKekv->text(), u"2282"_qs);
    EXPECT_EQ(window.cxSUTVG->text(), u"9"_qs);

    window.cxkvk->setText(u"350"_qs);
    window.bSave->click();
    EXPECT_EQ(stored().size(), 5u);
    EXPECT_EQ(folder.dm().dxMemPvdb_gg.rowCount(), 5);
}

TEST_F(YearlyEditor, EnterWalksTheInputBoxesAndEscClosesWithoutAMessage)
{
    {
        TfrmVPlanR window(folder.reg, 1);
        window.fill();
        showActive(window);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), window.cxKpk);
        EXPECT_EQ(testsupport::tabStops(window),
                  (QStringList{u"cxKpk"_qs, u"cxUtrv"_qs, u"cxKpol"_qs, u"cxKekv"_qs, u"cxSUTVG"_qs, u"cxSUTVSG"_qs,
                               u"bSave"_qs, u"bClear"_qs, u"bCancel"_qs}));
        window.cxKpk->setText(u"3501010"_qs);
        for (QWidget *next : std::initializer_list<QWidget *>{window.cxUtrv, window.cxKpol}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
    }
    TfrmVPlanR window(folder.reg, 1);
    window.fill();
    showActive(window);
    window.cxKekv->setText(u"1"_qs);
    window.cxKekv->setFocus();
    QTest::keyClick(window.cxKekv, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'|').toStdString();
}

TEST_F(YearlyEditor, TheFunctionalClassifierShowsKfkAndStoresKpk0)
{
    folder.dm().settings.BudgetVidB = u"ТКВМБ"_qs;
    folder.dm().settings.SumK = u"коп."_qs;
    TfrmVPlanR window(folder.reg, 1);
    window.fill();
    showActive(window);
    EXPECT_FALSE(window.cxKpk->isVisible());
    EXPECT_TRUE(window.cxKfk->isVisible());
    EXPECT_EQ(window.findChild<QLabel *>(u"laqrZvZS_kpk"_qs)->text(), u"ЗФ по КФК"_qs);
    EXPECT_EQ(window.totals[0]->text().remove(u' ').remove(QChar(0xa0)), u"300.00"_qs);
    window.cxKfk->setText(u"10116"_qs);
    window.cxKpol->setText(u"350022"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2282"_qs);
    window.cxSUTVG->setText(u"1.25"_qs);
    window.bSave->click();
    const std::vector<Record> records = stored();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records.back().at(u"KPK"_qs), u"0"_qs);
    EXPECT_EQ(records.back().at(u"KFK"_qs), u"10116"_qs);
    EXPECT_EQ(records.back().at(u"SUTVG"_qs), u"1.25"_qs);
}

TEST_F(YearlyEditor, TheRegistersYearlyAddOpensTheEditorOnTheBoxsCode)
{
    QStringList opened;
    QTimer::singleShot(0, [&opened] {
        QWidget *planRegister = QApplication::activeModalWidget();
        ASSERT_NE(planRegister, nullptr);
        planRegister->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs)->setText(u"2281"_qs);
        QTimer::singleShot(0, [&opened] {
            if (auto *editor = qobject_cast<TfrmVPlanR *>(QApplication::activeModalWidget())) {
                opened << editor->objectName() << editor->cxKekvb->text();
                editor->close();
            }
        });
        planRegister->findChild<QAction *>(u"acInsertItem"_qs)->trigger();
        planRegister->findChild<QAction *>(u"acExit"_qs)->trigger();
    });
    ShowR_PlanV(folder.dm(), folder.gauge);
    EXPECT_EQ(opened, (QStringList{u"frmVPlanR"_qs, u"2281"_qs}));
}

} // namespace
