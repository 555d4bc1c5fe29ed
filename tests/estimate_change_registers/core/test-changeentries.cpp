/*
 * Runs the add and edit commands of the change register and checks which editor each opens, in
 * which mode and with which economic codes. A command stores the mode in both the register and the
 * data module, refreshes the code list where the kind calls for it, and then calls the matching
 * function in ChangeRegisterWindows. The tests put lambdas in those slots, so no real window opens
 * and the calls can be recorded. The kind has to be chosen, and for edits the rows loaded, before
 * a command runs. Further tests cover a missing code list, an editor that throws, and a shared
 * mode changed while an edit is open.
 */
#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeentries.h"
#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/core/changerows.h"
#include "estimate_change_registers/core/changetables.h"

#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

// The first column of each row of the code list.
QStringList codes(const data::MemTable &table)
{
    // Checks isActive in the loop condition, so a table that was never opened gives an empty list.
    QStringList values;
    for (int row = 0; table.isActive() && row < table.rowCount(); ++row)
        values << table.value(row, 0).toString();
    return values;
}

// The codes of the folder's NDI (2210, 4112) offered for annual rows and in
// the monthly plan.
const QStringList kAnnualCodes = {u"2210"_qs};
// Neither 2210 nor 4112 belongs to the monthly plan. An empty result still differs from the 9999
// put in beforehand, so it proves that the list was reloaded and not just left alone.
const QStringList kMonthlyCodes = {};
// What the kind's choice left in the code list, standing for the credit codes.
const QStringList kKept = {u"9999"_qs};

// Selects the command a case runs in the switch below.
enum class Entry { Insert, Insert1, Update, InsertDov };

// The cases fill these fields by position, so a new field belongs at the end. The sheet matters
// only to InsertDov; the other commands do not receive it.
struct EntryCase {
    const char *name;
    const ChangeProfile &profile;
    int kind;
    Entry entry;
    ChangeSheet sheet = ChangeSheet::Changes;
    int sk = 0; // of the one loaded change row; 0 an empty sheet, -1 nothing loaded
    QStringList calls{};
    int mode = 0; // stored, -1 none
    QStringList offered{};
    QStringList shown{};
};

} // namespace

// New rows open in mode 1 for the ministry and 11 for the main unit, edits in 0 and 12. An edit
// picks its editor by the SK of the current row: 10, 20 and 21 lead to the annual one, 11, 12, 22
// and 25 to the monthly one. SK 30 opens neither, though mode 0 is still stored. Kinds 2 and 3
// keep the code list as it was.
TEST(ChangeEntries, EachEntryStoresItsModeLoadsItsCodesAndOpensItsEditor)
{
    const ChangeProfile &ministry = ministryProfile();
    const ChangeProfile &mainUnit = mainUnitProfile();
    const QString notLoaded = u"message: Потрібно завантажити дані!"_qs;
    const EntryCase cases[] = {
        {"new annual row", ministry, 1, Entry::Insert, {}, 0, {u"ShowKoshtZmf 1"_qs}, 1, kAnnualCodes},
        {"new annual credit row", mainUnit, 2, Entry::Insert, {}, 0, {u"ShowKoshtZmf 11"_qs}, 11, kKept},
        {"new monthly row", ministry, 1, Entry::Insert1, {}, 0, {u"ShowPlanZmf 1"_qs}, 1, kMonthlyCodes},
        {"new monthly repayment row", mainUnit, 3, Entry::Insert1, {}, 0, {u"ShowPlanZmf 11"_qs}, 11, kKept},
        {"edit SK 10", ministry, 1, Entry::Update, {}, 10, {u"ShowKoshtZmf 0"_qs}, 0, kAnnualCodes},
        {"edit SK 20", ministry, 2, Entry::Update, {}, 20, {u"ShowKoshtZmf 0"_qs}, 0, kKept},
        {"edit SK 21", mainUnit, 3, Entry::Update, {}, 21, {u"ShowKoshtZmf 12"_qs}, 12, kKept},
        {"edit SK 11", ministry, 1, Entry::Update, {}, 11, {u"ShowPlanZmf 0"_qs}, 0, kMonthlyCodes},
        {"edit SK 12", mainUnit, 1, Entry::Update, {}, 12, {u"ShowPlanZmf 12"_qs}, 12, kMonthlyCodes},
        {"edit SK 22", ministry, 2, Entry::Update, {}, 22, {u"ShowPlanZmf 0"_qs}, 0, kKept},
        {"edit SK 25", ministry, 3, Entry::Update, {}, 25, {u"ShowPlanZmf 0"_qs}, 0, kKept},
        {"edit SK 30", ministry, 1, Entry::Update, {}, 30, {}, 0, kKept},
        {"edit on an empty sheet", ministry, 1, Entry::Update, {}, 0, {}, 0, kKept},
        {"edit with nothing loaded", ministry, 1, Entry::Update, {}, -1, {}, -1, kKept, {notLoaded}},
        {"annual notice",
         ministry,
         1,
         Entry::InsertDov,
         ChangeSheet::AnnualNotices,
         0,
         {u"ShowDovKoshtZmf 1"_qs},
         1,
         kAnnualCodes},
        {"monthly notice",
         ministry,
         1,
         Entry::InsertDov,
         ChangeSheet::MonthlyNotices,
         0,
         {u"ShowDovplanZmf 1"_qs},
         1,
         kMonthlyCodes},
        {"credit notice",
         ministry,
         2,
         Entry::InsertDov,
         ChangeSheet::AnnualNotices,
         0,
         {u"ShowDovKoshtZmf 1"_qs},
         1,
         kKept},
        {"notice on the change sheet", ministry, 1, Entry::InsertDov, ChangeSheet::Changes, 0, {}, -1, kKept},
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        common::Tdm &dm = folder.dm();
        // The year table exists only for cases with a row to edit. Kinds count from 1 and prefixes
        // from 0, so kind 1 takes changePrefixes[0]. KVK must not be 0, since that marks a removed
        // row.
        if (c.sk > 0)
            folder.addChanges(QLatin1String(c.profile.changePrefixes[size_t(c.kind - 1)]) + u"26.dbf"_qs,
                              {changeRow({{u"SK"_qs, QString::number(c.sk)}, {u"KVK"_qs, u"1"_qs}})});
        ChangeRegister reg(dm, folder.gauge, c.profile);
        chooseKind(reg, c.kind);
        if (c.sk >= 0)
            loadChanges(reg, kAllCertificates);
        // Done after the kind is chosen and the rows are loaded, so that neither step can
        // overwrite the 9999. Whatever differs from it afterwards was put there by the command.
        dm.dxMemR_ZPK.replaceContent({{u"KEKV"_qs, data::MemFieldKind::Integer}}, {{9999}});
        // Mode 0 is a real result, that of an edit, so -1 is needed to tell a stored 0 from no
        // store at all.
        dm.EditMode = -1;
        reg.editMode = -1;
        QStringList calls;
        ChangeRegisterWindows windows;
        windows.ShowKoshtZmf = [&](ChangeRegister &, int mode, QWidget *) { calls << u"ShowKoshtZmf %1"_qs.arg(mode); };
        windows.ShowPlanZmf = [&](ChangeRegister &, int mode, QWidget *) { calls << u"ShowPlanZmf %1"_qs.arg(mode); };
        windows.ShowDovKoshtZmf = [&](ChangeRegister &, int mode, QWidget *) {
            calls << u"ShowDovKoshtZmf %1"_qs.arg(mode);
        };
        windows.ShowDovplanZmf = [&](ChangeRegister &, int mode, QWidget *) {
            calls << u"ShowDovplanZmf %1"_qs.arg(mode);
        };

        switch (c.entry) {
        case Entry::Insert:
            acInsertItem(reg, windows, nullptr);
            break;
        case Entry::Insert1:
            acInsertItem1(reg, windows, nullptr);
            break;
        case Entry::Update:
            acUpdateItem(reg, windows, nullptr);
            break;
        case Entry::InsertDov:
            acInsertItemDov(reg, windows, c.sheet, nullptr);
            break;
        }

        EXPECT_EQ(calls, c.calls);
        // Both copies are compared because the register and the data module each keep a mode, and
        // a command has to set the two alike.
        EXPECT_EQ(reg.editMode, c.mode);
        EXPECT_EQ(dm.EditMode, c.mode);
        EXPECT_EQ(codes(dm.dxMemR_ZPK), c.offered);
        EXPECT_EQ(messages.shown, c.shown);
    }
}

TEST(ChangeEntries, AMissingCodeListIsToldAndTheEditorStillOpensAndANoticeEditorsErrorIsShown)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    // Kind 1 is used below because it is the one that reads this file; the other kinds keep their
    // list and would give no message.
    QFile::remove(folder.file(u"NDI/KLstt.dbf"_qs));
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    chooseKind(reg, 1);
    QStringList calls;
    ChangeRegisterWindows windows;
    windows.ShowKoshtZmf = [&](ChangeRegister &, int mode, QWidget *) { calls << QString::number(mode); };
    // The exception has to end inside acInsertItemDov and become the third message; if it escaped,
    // the test would fail before its checks.
    windows.ShowDovplanZmf = [&](ChangeRegister &, int, QWidget *) { throw std::runtime_error("вікно не відкрилось"); };

    acInsertItem(reg, windows, nullptr);
    acInsertItemDov(reg, windows, ChangeSheet::MonthlyNotices, nullptr);

    EXPECT_EQ(calls, QStringList{u"1"_qs});
    // Each of the two commands reports the missing file once, and the thrown text follows. The
    // size is asserted first because the lines below index the list.
    ASSERT_EQ(messages.shown.size(), 3) << messages.shown.join(u'|').toStdString();
    EXPECT_TRUE(messages.shown[0].contains(u"Файл Klstt.dbf не знайдено!"_qs));
    EXPECT_TRUE(messages.shown[1].contains(u"Файл Klstt.dbf не знайдено!"_qs));
    EXPECT_EQ(messages.shown[2], u"error: вікно не відкрилось"_qs);
}

TEST(ChangeEntries, ADictionaryDialogThatSetsTheSharedModeDuringAnEditStillEndsInAnUpdate)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.addChanges(
        u"Zminv_26.dbf"_qs,
        {changeRow({{u"SK"_qs, u"10"_qs}, {u"KVK"_qs, u"350"_qs}, {u"NOM"_qs, u"Д-1"_qs}, {u"SUTVG"_qs, u"5.00"_qs}})});
    common::Tdm &dm = folder.dm();
    ChangeRegister reg(dm, folder.gauge, ministryProfile());
    loadChanges(reg, kAllCertificates);
    ChangeRegisterWindows windows;
    // Stays false if the editor is never called, so the check after the command also proves that
    // it opened.
    bool saved = false;
    windows.ShowKoshtZmf = [&](ChangeRegister &opened, int, QWidget *) {
        // Taken before the save changes the row, because the key has to identify the row as it is
        // stored.
        const common::YearRowKey oldKey = changeKeyOfRow(dm.dxMemZminv_gg, dm.dxMemZminv_gg.currentRow());
        dm.EditMode = 1; // a dictionary's add dialog opened from the editor
        // Passes the register's own mode, still 0 from acUpdateItem, while dm.EditMode already
        // says 1. Going by the shared value would save the row as a new one.
        saved = documentwindows::saveYearTableRow(
            opened,
            {.table = dm.dxMemZminv_gg,
             .fill =
                 [&] { dm.dxMemZminv_gg.setFieldValue(u"SUTVG", QVariant::fromValue(data::Money::parse(u"7.25"))); }},
            opened.editMode, oldKey, 0);
    };

    acUpdateItem(reg, windows, nullptr);

    EXPECT_TRUE(saved);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    // Reads the file itself and not the memory table. Exactly one live row with 7.25 means the old
    // row was replaced and none was added.
    const testsupport::ReadBack stored = testsupport::readBack(folder.file(u"Zminv_26.dbf"_qs));
    ASSERT_EQ(stored.live.size(), 1u);
    EXPECT_EQ(stored.live[0].at(u"SUTVG"_qs).trimmed(), "7.25");
}
