#include "noticefolder.h"

#include "estimate_change_editors/notices/tfrmdovplanzmf.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"
#include "support/dbfreadback.h"
#include "support/tabchain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

class MonthlyNoticeEditor : public NoticeEditorTest { };

TEST_F(MonthlyNoticeEditor, ItOpensOnTheGeneralFundAndTabsFromTheFundThroughTheMonths)
{
    TfrmDovplanZmf window(folder.reg);
    window.fill();
    EXPECT_EQ(window.windowTitle(), u"Довідка про зміни помісячного розпису асигнувань"_qs);
    EXPECT_EQ(window.cxNmin->text(), u"12/3"_qs);
    EXPECT_EQ(ui::optionalDate(window.cxDtsp), QDate(2026, 3, 5));
    EXPECT_EQ(ui::optionalDate(window.cxDatvv), QDate(2026, 6, 15));
    EXPECT_EQ(window.cxSk->text(), u"11"_qs);
    EXPECT_TRUE(window.general->isChecked());
    showActiveWindow(window);
    QApplication::processEvents();
    QStringList expected = {u"cxNmin"_qs, u"cxDtsp"_qs, u"cxDatvv"_qs, u"general"_qs, u"cxKpk"_qs, u"cxKekv"_qs};
    for (int month = 1; month <= 12; ++month)
        expected << QStringLiteral("cxSUTV%1").arg(month);
    expected << u"bSave"_qs << u"bCut"_qs << u"bCancel"_qs;
    EXPECT_EQ(testsupport::tabStops(window), expected);
}

TEST_F(MonthlyNoticeEditor, TheMonthsGiveTheYearAndTheNoticeTotalOfTheChosenFund)
{
    TfrmDovplanZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    leaveField(window.cxNmin, window.cxDtsp);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"6.000"_qs);
    for (QLineEdit *month : window.cxSUTV)
        month->setText(u"1"_qs);
    EXPECT_EQ(window.cxSUTVR->text(), u"12.000"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"18.000"_qs);

    // The special fund's stored sum alone, until the year next changes.
    window.special->click();
    EXPECT_EQ(window.cxSk->text(), u"12"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"40.000"_qs);
    window.cxSUTV[0]->setText(u"1.125"_qs);
    EXPECT_EQ(window.cxSUTVR->text(), u"12.125"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"52.125"_qs);
    window.general->click();
    EXPECT_EQ(window.cxSk->text(), u"11"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"6.000"_qs);
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
}

TEST_F(MonthlyNoticeEditor, TwoSavesKeepTheNumberTheDatesTheCodeAndTheFund)
{
    TfrmDovplanZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    window.special->click();
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKekv->setText(u"2210"_qs);
    window.cxSUTV[1]->setText(u"2"_qs);
    window.bSave->click();
    EXPECT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу довідок про зміни розпису !"_qs});
    EXPECT_TRUE(window.special->isChecked());
    EXPECT_EQ(window.cxSUTVR->text(), u"0.000"_qs);
    EXPECT_EQ(window.cxCurrencyEdit12->text(), u"42.000"_qs);
    window.cxKekv->setText(u"2240"_qs);
    window.cxSUTV[2]->setText(u"3"_qs);
    window.bSave->click();

    const auto records = folder.records(kMonthlyNotices);
    ASSERT_EQ(records.size(), 5u);
    for (const std::size_t line : {3u, 4u}) {
        const QJsonObject &saved = records[line];
        EXPECT_EQ(saved.value(u"NMIN").toString(), u"12/3"_qs);
        EXPECT_EQ(saved.value(u"DTSP").toString(), u"2026-03-05"_qs);
        EXPECT_EQ(saved.value(u"DATVV").toString(), u"2026-06-15"_qs);
        EXPECT_EQ(saved.value(u"KPK").toInt(), 3501020);
        EXPECT_EQ(saved.value(u"KFK").toInt(), 0);
        EXPECT_EQ(saved.value(u"SK").toInt(), 12);
    }
    EXPECT_EQ(records[3].value(u"SUTVR").toDouble(), 2);
    EXPECT_EQ(records[4].value(u"SUTVR").toDouble(), 3);
    EXPECT_EQ(folder.dm().dxMemDvdmv_gg.rowCount(), 2);
}

TEST_F(MonthlyNoticeEditor, F4InAMonthStoresTheThousandsAsTypedWithTheirYear)
{
    TfrmDovplanZmf window(folder.reg);
    window.fill();
    showActiveWindow(window);
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKekv->setText(u"2210"_qs);
    window.cxSUTV[0]->setFocus();
    window.cxSUTV[0]->clear();
    QTest::keyClicks(window.cxSUTV[0], u"1,125"_qs);
    window.cxSUTV[11]->setFocus();
    window.cxSUTV[11]->clear();
    QTest::keyClicks(window.cxSUTV[11], u"-0.005"_qs);
    QTest::keyClick(window.cxSUTV[11], Qt::Key_F4);

    const testsupport::ReadBack stored = testsupport::readBack(folder.folder.file(kMonthlyNotices));
    ASSERT_EQ(stored.live.size(), 4u) << folder.messages.shown.join(u'\n').toStdString();
    const testsupport::RawRecord &saved = stored.live.back();
    EXPECT_EQ(saved.at(u"SUTV1"_qs).trimmed(), "1.125");
    EXPECT_EQ(saved.at(u"SUTV12"_qs).trimmed(), "-0.005");
    EXPECT_EQ(saved.at(u"SUTV2"_qs).trimmed(), "0.000");
    EXPECT_EQ(saved.at(u"SUTVR"_qs).trimmed(), "1.120");
    EXPECT_EQ(saved.at(u"SK"_qs).trimmed(), "11");
}

} // namespace
