/*
 * Follows rows of the plan of use between the working table in memory and the year table on disk.
 * Each test starts from two stored rows that are loaded into memory, changes the current working
 * row, and lets the register or removePlanRow carry the change to the file, which is then read
 * back. The two rows are twins, alike but for KPK, KFK and the amount, so a writer that matched
 * too little of the key would hit the wrong one. Messages and answers go through a recorder, so
 * the tests also fix what the user is told and asked.
 */
#include "period_plans/planfixture.h"

#include "period_plans/core/planloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/core/planrow.h"
#include "period_plans/core/planwriter.h"

#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/dbfreadback.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace period_plans;
using namespace plantests;

using data::Money;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;

namespace {

// Amounts are parsed from text, so that values such as 1234.505 reach the writer exactly and the
// rounding under test is not blurred by binary fractions.
QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

// A stored row of KEKVB 2281: of programme `kpk` or, with kpk "0", of
// functional code `kfk`.
fixtures::Row storedRow(const char *kpk, const char *kfk, const char *sutvg)
{
    return planRow({{u"BUDGET"_qs, u"9900000000"_qs},
                    {u"SRK"_qs, u"2"_qs},
                    {u"KVK"_qs, u"350"_qs},
                    {u"KPOL"_qs, u"350021"_qs},
                    {u"UTRV"_qs, u"26"_qs},
                    {u"VTRV"_qs, u"1"_qs},
                    {u"KPK"_qs, QString::fromLatin1(kpk)},
                    {u"KFK"_qs, QString::fromLatin1(kfk)},
                    {u"KEKVB"_qs, u"2281"_qs},
                    {u"KEKV"_qs, u"2210"_qs},
                    {u"SK"_qs, u"10"_qs},
                    {u"SUTVG"_qs, QString::fromLatin1(sutvg)}});
}

class PlanWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same unit and code under a programme and under a functional code.
        folder.addYearTable(kYearTable, {storedRow("3501010", "0", "100.00"), storedRow("0", "10116", "200.00")});
        ASSERT_TRUE(loadPlanRows(folder.dm(), u"2281"_qs, gauge));
        ASSERT_EQ(table().rowCount(), 2);
    }

    data::MemTable &table() { return folder.dm().dxMemPvdb_gg; }
    // The number that ties the current working row to its record in the file; it is passed to
    // writeRow for an update and filled in by an insert.
    qint64 recordNumber() { return table().fieldValue(kRecordNumberField).toLongLong(); }

    PlanFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    // Declared after the folder, whose data module it takes, because members are built in the
    // order of declaration. The spaces around 2281 are there to be trimmed by kekvb().
    PlanRegister reg{folder.dm(), PlanTable::PlanOfUse, [] { return u" 2281 "_qs; }};
};

TEST_F(PlanWriter, TheRegisterInsertsByTheModeItIsGivenWithAmountsRoundedHalfAwayFromZero)
{
    folder.dm().EditMode = 0; // a dictionary window may have changed it
    appendWorking(folder.dm(),
                  {{u"BUDGET"_qs, u"9900000000"_qs},
                   {u"SRK"_qs, 2},
                   {u"KVK"_qs, 350},
                   {u"KPOL"_qs, 350022},
                   {u"UTRV"_qs, 26},
                   {u"VTRV"_qs, 2},
                   {u"KPK"_qs, 3501010},
                   {u"KFK"_qs, 0},
                   {u"KEKVB"_qs, 2281},
                   {u"KEKV"_qs, 2230},
                   {u"SK"_qs, 11},
                   {u"SUTVR"_qs, money("1234.505")},
                   {u"SUTV1"_qs, money("1234.5")},
                   {u"SUTV2"_qs, money("-0.005")},
                   {u"SUTV12"_qs, money("0.0049")}});

    // An insert has no earlier row, hence the empty old key and record number 0.
    reg.writeRow(1, {}, 0);
    reg.writeRow(7, {}, 0);

    const auto live = folder.liveRecords(kYearTable);
    // The module's EditMode is 0 throughout, the value that means update when passed to writeRow,
    // so a third record proves that the argument decides.
    ASSERT_EQ(live.size(), 3u) << "mode 1 inserts once, mode 7 writes nothing";
    // Halves move away from zero on both sides: 1234.505 gives 1234.51 and -0.005 gives -0.01,
    // while 0.0049 lies below the half and gives 0.00. SUTVG was not set and is stored as 0.00.
    const std::pair<const char *, const char *> expected[] = {
        {"BUDGET", "9900000000"}, {"KPOL", "350022"}, {"VTRV", "2"},      {"KEKVB", "2281"},
        {"KEKV", "2230"},         {"SK", "11"},       {"SUTVG", "0.00"},  {"SUTVR", "1234.51"},
        {"SUTV1", "1234.50"},     {"SUTV2", "-0.01"}, {"SUTV12", "0.00"},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(live[2].at(QLatin1String(field)), QLatin1String(value)) << field;
    // The file held two records, so the new one is the third, and the working row has taken over
    // its number.
    EXPECT_EQ(recordNumber(), 3);
    EXPECT_EQ(reg.kekvb(), u"2281"_qs);
    EXPECT_TRUE(messages.shown.isEmpty()) << "the writer shows nothing";
}

TEST_F(PlanWriter, UpdateFindsTheRowByItsOldKeyRewritesTheKeyAndKeepsBudgetAndKvk)
{
    ASSERT_TRUE(table().locate({u"KFK"_qs}, {10116}));
    // The key has to be taken before the edit: KEKV and KPOL are part of what changes, and
    // afterwards the working row no longer tells which stored row it came from.
    const common::YearRowKey old = planKeyOfRow(table(), table().currentRow());
    editWorking(folder.dm(),
                {{u"KEKV"_qs, 2240},
                 {u"KPOL"_qs, 350022},
                 {u"BUDGET"_qs, u"1111111111"_qs},
                 {u"KVK"_qs, 999},
                 {u"SUTVG"_qs, money("150")}});

    // Mode 0 updates. The row is looked up by the old key, and the new KEKV, KPOL and amount are
    // written over it, while the edited BUDGET and KVK do not reach the file.
    reg.writeRow(0, old, recordNumber());

    const auto live = folder.liveRecords(kYearTable);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[1].at(u"KEKV"_qs), u"2240"_qs);
    EXPECT_EQ(live[1].at(u"KPOL"_qs), u"350022"_qs);
    EXPECT_EQ(live[1].at(u"SUTVG"_qs), u"150.00"_qs);
    EXPECT_EQ(live[1].at(u"BUDGET"_qs), u"9900000000"_qs);
    EXPECT_EQ(live[1].at(u"KVK"_qs), u"350"_qs);
    EXPECT_EQ(live[0].at(u"SUTVG"_qs), u"100.00"_qs) << "the twin under the programme stays";

    // The record now stands under KEKV 2240 and KPOL 350022, so the same old key matches nothing,
    // and the update throws instead of adding a row.
    EXPECT_THROW(reg.writeRow(0, old, recordNumber()), qz::Error) << "the old key is no longer stored";
}

TEST_F(PlanWriter, RemovalFindsTheRowByItsStoredCodesUnderEitherClassificationKind)
{
    struct Case {
        const char *kind;
        qint64 kfk; // of the row removed; 0: the programme's row
    };
    // Both kinds of classification are crossed with both twins: whichever kind is set, the row
    // removed must be the one chosen by its stored KFK.
    const Case cases[] = {{"ТКВМБ", 0}, {"ТКВМБ", 10116}, {"ПКВМБ", 0}, {"ПКВМБ", 10116}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " KFK " + std::to_string(c.kfk));
        // Each case needs both rows intact, so it works in a folder of its own and leaves the
        // fixture's alone.
        PlanFolder own;
        own.addYearTable(kYearTable, {storedRow("3501010", "0", "100.00"), storedRow("0", "10116", "200.00")});
        own.dm().settings.BudgetVidB = QString::fromUtf8(c.kind);
        ASSERT_TRUE(loadPlanRows(own.dm(), u"2281"_qs, gauge));
        data::MemTable &rows = own.dm().dxMemPvdb_gg;
        ASSERT_TRUE(rows.locate({u"KFK"_qs}, {c.kfk}));
        // The recorder is shared by the four cases, and the expected list below holds the question
        // of one case.
        messages.shown.clear();
        messages.answers = {true};

        EXPECT_TRUE(removePlanRow(own.dm(), kYearTable));

        const auto live = own.liveRecords(kYearTable);
        ASSERT_EQ(live.size(), 1u);
        EXPECT_NE(live[0].at(u"KFK"_qs), QString::number(c.kfk));
        const auto deleted = own.deletedRecords(kYearTable);
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].at(u"KFK"_qs), QString::number(c.kfk));
        // Removal shows in two places: the record is deleted with its KVK set to 0, and the
        // working row stays in memory with the same 0 as its mark.
        EXPECT_EQ(deleted[0].at(u"KVK"_qs), u"0"_qs);
        EXPECT_EQ(rows.fieldValue(u"KVK").toLongLong(), 0);
        EXPECT_EQ(messages.shown,
                  QStringList{
                      u"question: Ви бажаєте вилучити запис\r з бази плану використання бюджетних коштів ?"_qs});

        // The row is still current and carries the mark, so a second call returns false before
        // asking; the message count stays at 1.
        EXPECT_FALSE(removePlanRow(own.dm(), kYearTable));
        EXPECT_EQ(messages.shown.size(), 1) << "a removed row asks nothing";
    }
}

// A removal that breaks off part way must leave no trace: the file reads as before, and the KVK of
// the working row is 350 again.
TEST_F(PlanWriter, AFailedDeleteTakesTheMarkBackAndSaysSo)
{
    const auto before = testsupport::readBack(folder.file(kYearTable));
    ASSERT_TRUE(table().locate({u"KFK"_qs}, {0}));
    messages.answers = {true};
    // Throws from inside the removal, after the user has agreed, so the steps already taken have
    // to be undone.
    documents::testhooks::afterRemovalStep = [](int step) {
        if (step == 1)
            throw std::runtime_error("диск недоступний");
    };

    EXPECT_FALSE(removePlanRow(folder.dm(), kYearTable));
    // The hook is global and would make removals in later tests fail if it stayed set.
    documents::testhooks::afterRemovalStep = nullptr;

    // The question was recorded first, so the error is looked for at the end of the list.
    EXPECT_EQ(messages.shown.last(), u"error: диск недоступний"_qs);
    EXPECT_EQ(testsupport::readBack(folder.file(kYearTable)).live, before.live);
    EXPECT_TRUE(testsupport::readBack(folder.file(kYearTable)).deleted.empty());
    EXPECT_EQ(table().fieldValue(u"KVK").toLongLong(), 350);
}

// The same row is offered twice with different KFK: 10116 belongs to a stored row and is refused,
// 10117 is free and is stored.
TEST_F(PlanWriter, TheSaveDoorRefusesAKeyAnotherRowHoldsAndTellsANewRowStored)
{
    // The editor's fields: the check reads them, the fill puts them in the row.
    const auto save = [this](qint64 kfk) {
        const Values values = {{u"KVK"_qs, 350},    {u"KPOL"_qs, 350021}, {u"KPK"_qs, 0}, {u"KFK"_qs, kfk},
                               {u"KEKVB"_qs, 2281}, {u"KEKV"_qs, 2210},   {u"SK"_qs, 10}};
        // KPK is left out of the key values; it is 0 both in the new row and in the stored row
        // that the key with 10116 has to match.
        const common::YearRowKey key(
            planKeyFields(),
            {{u"KPOL"_qs, 350021}, {u"KFK"_qs, kfk}, {u"KEKVB"_qs, 2281}, {u"KEKV"_qs, 2210}, {u"SK"_qs, 10}});
        return documentwindows::saveYearTableRow(reg,
                                                 {.table = table(),
                                                  .check =
                                                      [this, key] {
                                                          return rowsWithKey(folder.dm(), kYearTable, key) > 0
                                                              ? u"Такий запис вже є"_qs
                                                              : QString();
                                                      },
                                                  .fill =
                                                      [this, values] {
                                                          for (const auto &[name, value] : values)
                                                              table().setFieldValue(name, value);
                                                      }},
                                                 1, {}, 0);
    };

    EXPECT_FALSE(save(10116));
    EXPECT_TRUE(save(10117));

    // Comparing the whole list shows that each save speaks once, the refusal as an error and the
    // stored row as a message.
    EXPECT_EQ(messages.shown,
              (QStringList{u"error: Такий запис вже є"_qs,
                           u"message: Запис внесено в базу плану використання бюджетних коштів !"_qs}));
    EXPECT_EQ(folder.liveRecords(kYearTable).size(), 3u);
    // Three rows and not four: the refused save leaves no half-filled row in the working table.
    // The stored one is current and has the next RecId, 3.
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_EQ(table().fieldValue(u"RecId").toLongLong(), 3);
}

} // namespace
