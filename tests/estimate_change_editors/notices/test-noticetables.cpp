/*
 * Follows saved notices from the annual and monthly editors to the table they land in, and checks
 * what the register shows when an editor cannot open. The table name must come from the kind, the
 * sheet and the working year, while the entry date must come from the clock. To tell the two
 * apart, the working year is 2025 and the clock stands in 2026.
 */
#include "estimate_change_editors/editorfolder.h"

#include "estimate_change_editors/changeeditorwindows.h"
#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"
#include "estimate_change_editors/notices/tfrmdovplanzmf.h"

#include "estimate_change_registers/core/changeentries.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

// Types a line of number "1" and saves it.
void typeAndSave(NoticeEditor &window, QLineEdit *amount)
{
    // The tables start without rows, so there is no last record to supply a number and a notice
    // date, and both are typed here. The entry date is left as the window set it.
    window.cxNmin->setText(u"1"_qs);
    ui::setOptionalDate(window.cxDtsp, QDate(2025, 12, 1));
    window.cxKpk->setText(u"3501010"_qs);
    window.cxKekv->setText(u"2210"_qs);
    amount->setText(u"1"_qs);
    window.bSave->click();
}

} // namespace

TEST(NoticeTables, ALineLandsInTheTableOfItsKindAndFundOfTheWorkingYearNotTheClocks)
{
    qz::setClockForTesting(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    struct Case {
        int kind;
        const char *table;
        bool monthly, special;
        int sk;
    };
    // Both funds of a monthly notice share one table and differ only in SK: kind 1 writes 11 or 12
    // into Dvdmv_25.dbf. The file name alone would therefore not show that the fund was honoured.
    const Case cases[] = {
        {1, "Dvdrv_25.dbf", false, false, 10}, {2, "Dvdrk_25.dbf", false, false, 20},
        {3, "Dvdrp_25.dbf", false, false, 21}, {1, "Dvdmv_25.dbf", true, false, 11},
        {1, "Dvdmv_25.dbf", true, true, 12},   {2, "Dvdmk_25.dbf", true, false, 22},
        {2, "Dvdmk_25.dbf", true, true, 23},   {3, "Dvdmp_25.dbf", true, false, 24},
        {3, "Dvdmp_25.dbf", true, true, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.table)).arg(c.sk).toStdString());
        EditorFolder folder(estimate_change_registers::ministryProfile(), u"2025"_qs);
        folder.dm().settings.BudgetKind = u"ДБ"_qs;
        // The kind is set before the window is built and filled, as the editor takes it from the
        // register.
        folder.reg.setKind(c.kind);
        const QString table = QString::fromLatin1(c.table);
        if (c.monthly)
            folder.folder.addMonthlyNotices(table, {});
        else
            folder.folder.addAnnualNotices(table, {});
        if (c.monthly) {
            TfrmDovplanZmf window(folder.reg);
            window.fill();
            window.show();
            // The fund is switched before the save, since it decides the SK written.
            if (c.special)
                window.special->click();
            typeAndSave(window, window.cxSUTV[0]);
        } else {
            TfrmDovKoshtZmf window(folder.reg);
            window.fill();
            window.show();
            typeAndSave(window, window.cxSUTVG);
        }
        const auto records = folder.records(table);
        ASSERT_EQ(records.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
        // SK shows the kind and fund, and DATVV the clock's day in 2026, although the table
        // belongs to 2025.
        EXPECT_EQ(records.front().value(u"SK").toInt(), c.sk);
        EXPECT_EQ(records.front().value(u"DATVV").toString(), u"2026-01-10"_qs);
    }
    qz::resetClock();
}

TEST(NoticeTables, TheRegistersAddShowsAnEditorThatCannotOpen)
{
    EditorFolder folder;
    // No notice tables of kind 2 are added to this folder, so neither editor has a table to open.
    folder.reg.setKind(2);
    for (const auto sheet : {estimate_change_registers::ChangeSheet::AnnualNotices,
                             estimate_change_registers::ChangeSheet::MonthlyNotices}) {
        // Cleared for each sheet, so that the count of one below belongs to this attempt alone.
        folder.messages.shown.clear();
        estimate_change_registers::acInsertItemDov(folder.reg, changeRegisterWindows(), sheet, nullptr);
        ASSERT_EQ(folder.messages.shown.size(), 1);
        EXPECT_TRUE(folder.messages.shown.front().startsWith(u"error: "_qs));
    }
}
