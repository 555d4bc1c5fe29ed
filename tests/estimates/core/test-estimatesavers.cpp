/*
 * Checks the functions that insert, update and delete rows of the year table against a table file
 * in a test folder and the working table loaded from it. Each test puts the working table on a
 * row, changes it, calls one saver, and then reads the file back to compare it with the working
 * row and the messages recorded. Since the savers act on the current working row, moving to the
 * right row always comes before the call. The failure tests run the saver inside the editors' own
 * save, or break the removal halfway, to show that file and working row stay in step.
 */
#include "estimates/estimatefixture.h"

#include "estimates/core/estimatekinds.h"
#include "estimates/core/estimateregister.h"
#include "estimates/core/estimaterow.h"
#include "estimates/core/estimatesavers.h"

#include "common/documents/rowremoval.h"
#include "common/documents/workingrow.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace estimates;
using namespace estimatetests;

using data::Money;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;

namespace {

// Wraps the amount as Money inside the QVariant, so a working field gets a typed amount and not a
// text or a floating number; 1234.5 stays exact.
QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

// The same key in two offices: KPOL 350021 of office 26 and of office 27.
std::map<QString, QString> storedRow(const char *utrv, const char *sutvg)
{
    // S100 starts at 7.00 on purpose: when an update later reads back 0.00, the saver must have
    // written the zero, as the field was not empty before.
    return {{u"BUDGET"_qs, u"9900000000"_qs},
            {u"SRK"_qs, u"2"_qs},
            {u"KVK"_qs, u"350"_qs},
            {u"KPOL"_qs, u"350021"_qs},
            {u"UTRV"_qs, QString::fromLatin1(utrv)},
            {u"VTRV"_qs, u"1"_qs},
            {u"KPK"_qs, u"3501010"_qs},
            {u"KFK"_qs, u"0"_qs},
            {u"KEKV"_qs, u"2210"_qs},
            {u"SK"_qs, u"10"_qs},
            {u"SUTVG"_qs, QString::fromLatin1(sutvg)},
            {u"S100"_qs, u"7.00"_qs}};
}

// Fixture with two stored rows that differ in their key only by UTRV. A saver that matched rows
// without the office would touch the wrong twin, and the tests would see it in the other row.
class EstimateSavers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file has to exist before the load below, which fills the working table from it. The
        // order matters too: live[0] is office 26 and live[1] office 27 in the tests.
        folder.addYearTable(kYearTable,
                            {estimateRow(storedRow("26", "100.00")), estimateRow(storedRow("27", "200.00"))});
        loadEstimateTables(folder.dm(), 1, gauge);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-loaded table.
        ASSERT_EQ(table().rowCount(), 2);
    }

    data::MemTable &table() { return folder.dm().dxMemZvdb_gg; }

    // Goes to the working row of office `utrv` and edits it as the editor does.
    EstimateKey edit(qint64 utrv, const Values &values)
    {
        // EXPECT and not ASSERT, because the fatal macros return without a value and so compile
        // only in functions returning void.
        EXPECT_TRUE(table().locate({u"UTRV"_qs}, {utrv}));
        // The key must be taken before the edit: the new values may overwrite key fields such as
        // KEKV, and the update looks for the stored row by the old ones.
        const EstimateKey key = keyOfRow(table(), table().currentRow());
        editWorking(folder.dm(), values);
        return key;
    }

    // Reads the current row, so its result changes with the cursor; take it while the table stands
    // on the row to be saved.
    qint64 recordNumber() { return table().fieldValue(kRecordNumberField).toLongLong(); }

    EstimateFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
};

TEST_F(EstimateSavers, InsertWritesEveryFieldZeroesTheForcedAmountsAndKeepsTheRecordNumber)
{
    // VTRV, S200 and SUTVR are left unset, while S100 and S204 get amounts that must not reach the
    // file. The two groups separate fields that are empty by default from fields the saver forces
    // to zero.
    appendWorking(folder.dm(),
                  {{u"BUDGET"_qs, u"9900000000"_qs},
                   {u"SRK"_qs, 2},
                   {u"KVK"_qs, 350},
                   {u"KPOL"_qs, 350022},
                   {u"UTRV"_qs, 26},
                   {u"KPK"_qs, 3501010},
                   {u"KFK"_qs, 0},
                   {u"KEKV"_qs, 2240},
                   {u"SK"_qs, 10},
                   {u"SUTVG"_qs, money("1234.5")},
                   {u"SUTVS"_qs, money("3")},
                   {u"S101"_qs, money("3")},
                   {u"S100"_qs, money("9")},
                   {u"S204"_qs, money("4")},
                   {u"SUTV12"_qs, money("0.01")}});

    insertEstimateRow(folder.dm(), kYearTable);

    const auto live = folder.liveRecords(kYearTable);
    ASSERT_EQ(live.size(), 3u);
    // The new record follows the two from SetUp, hence index 2.
    const std::map<QString, QString> &row = live[2];
    // Values as the file returns them: 1234.5 comes back as 1234.50, S100 given as 9 and S204
    // given as 4 both come back as 0.00. The unset VTRV stays an empty text, but the unset amounts
    // S200 and SUTVR read 0.00.
    const std::pair<const char *, const char *> expected[] = {
        {"BUDGET", "9900000000"}, {"SRK", "2"},     {"KVK", "350"},       {"KPOL", "350022"},
        {"UTRV", "26"},           {"VTRV", ""},     {"KPK", "3501010"},   {"KFK", "0"},
        {"KEKV", "2240"},         {"SK", "10"},     {"SUTVG", "1234.50"}, {"SUTVS", "3.00"},
        {"S101", "3.00"},         {"S100", "0.00"}, {"S204", "0.00"},     {"S200", "0.00"},
        {"SUTV12", "0.01"},       {"SUTVR", "0.00"}};
    for (const auto &[field, value] : expected)
        EXPECT_EQ(row.at(QLatin1String(field)), QLatin1String(value)) << field;
    // Two records were there, so the new one is number 3. The working row has to carry it, because
    // a later update of the same row passes this number along with the key.
    EXPECT_EQ(recordNumber(), 3);
    // No box while the table is locked: the editor says it once it is stored.
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(EstimateSavers, UpdateFindsTheRowByItsOldKeyAndKeepsBudgetAndKvk)
{
    // KEKV and VTRV belong to the row as it was found, so after this edit the working row no
    // longer matches the file: it says 2240 where the file still says 2210. Only the returned old
    // key leads back to the record.
    const EstimateKey old = edit(26,
                                 {{u"KEKV"_qs, 2240},
                                  {u"VTRV"_qs, QVariant()},
                                  {u"BUDGET"_qs, u"1111111111"_qs},
                                  {u"KVK"_qs, 999},
                                  {u"S100"_qs, money("5")},
                                  {u"SUTVG"_qs, money("150")}});

    updateEstimateRow(folder.dm(), kYearTable, old, recordNumber());

    const auto live = folder.liveRecords(kYearTable);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].at(u"KEKV"_qs), u"2240"_qs);
    // A null VTRV is written as 0 by an update, whereas an insert leaves it empty.
    EXPECT_EQ(live[0].at(u"VTRV"_qs), u"0"_qs);
    // The working row held 1111111111 and 999 at the time of the save; the file keeps the budget
    // and KVK it had.
    EXPECT_EQ(live[0].at(u"BUDGET"_qs), u"9900000000"_qs);
    EXPECT_EQ(live[0].at(u"KVK"_qs), u"350"_qs);
    EXPECT_EQ(live[0].at(u"S100"_qs), u"0.00"_qs);
    EXPECT_EQ(live[0].at(u"SUTVG"_qs), u"150.00"_qs);
    EXPECT_EQ(live[1].at(u"KEKV"_qs), u"2210"_qs) << "the twin of the other office stays";
    EXPECT_EQ(live[1].at(u"SUTVG"_qs), u"200.00"_qs);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EstimateSavers, UpdateOfARowTheFileNoLongerHoldsNamesFileAndKey)
{
    ASSERT_TRUE(table().locate({u"UTRV"_qs}, {27}));
    const EstimateKey own = keyOfRow(table(), table().currentRow());
    // Copies the key of the office 27 row field by field and changes just KPK, to 3501020, which
    // neither stored row has.
    const EstimateKey other(own.fields(), [&](const common::KeyField &field) {
        return field.name == u"KPK" ? QVariant(3501020) : own.value(field.name);
    });
    // This number belongs to a record that does exist. The update must still refuse, since the key
    // does not fit: a number alone is not enough to overwrite a row.
    const qint64 stored = recordNumber();

    // The editors' save (documents::WriteWorkingRow) around the update.
    const bool written = documents::WriteWorkingRow(
        table(), QString(), false, [&] { table().setFieldValue(u"SUTVG", money("1")); },
        [&] { updateEstimateRow(folder.dm(), kYearTable, other, stored); });

    EXPECT_FALSE(written);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(kYearTable));
    EXPECT_TRUE(messages.shown.front().contains(u"КПК 3501020"));
    // The 1 typed into SUTVG is in neither place afterwards: the file was not written and the
    // working row went back to 200.
    EXPECT_EQ(folder.liveRecords(kYearTable)[1].at(u"SUTVG"_qs), u"200.00"_qs);
    EXPECT_EQ(table().fieldValue(u"SUTVG").value<Money>(), Money::parse(u"200"));
}

TEST_F(EstimateSavers, DeleteMarksAndDeletesOnlyTheEditedRow)
{
    ASSERT_TRUE(table().locate({u"UTRV"_qs}, {27}));
    // Queues a Yes for the question; without a queued answer the recorder answers No, which the
    // next test relies on.
    messages.answers = {true};

    EXPECT_TRUE(deleteEstimateRow(folder.dm(), kYearTable));

    const auto live = folder.liveRecords(kYearTable);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].at(u"UTRV"_qs), u"26"_qs);
    // Deleting in a dbf table only flags the record, so it can still be read here. Its KVK of 0
    // shows that the removal first marks the row and then deletes it.
    const auto deleted = folder.deletedRecords(kYearTable);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].at(u"UTRV"_qs), u"27"_qs);
    EXPECT_EQ(deleted[0].at(u"KVK"_qs), u"0"_qs);
    // The working row is not taken out of the table: it stays with KVK 0 as the sign of a removed
    // row, and its other fields, such as UTRV 27, are untouched.
    EXPECT_EQ(table().fieldValue(u"KVK").toLongLong(), 0);
    EXPECT_EQ(table().fieldValue(u"UTRV").toLongLong(), 27);
    EXPECT_EQ(messages.shown,
              QStringList{u"question: Ви бажаєте вилучити запис\r з бази кошторису та плану асигнувань ?"_qs});
}

TEST_F(EstimateSavers, DeleteAsksNothingOnARemovedRowAndChangesNothingOnNo)
{
    // Taken before the first call, so the comparison at the end covers all three refused deletions
    // at once.
    const auto before = testsupport::readBack(folder.file(kYearTable));
    ASSERT_TRUE(table().locate({u"UTRV"_qs}, {26}));
    EXPECT_FALSE(deleteEstimateRow(folder.dm(), kYearTable)) << "answered No";
    ASSERT_EQ(messages.shown.size(), 1);

    // Sets the removal sign in the working row alone. The file still holds KVK 350, so the silent
    // refusal must come from the working row.
    editWorking(folder.dm(), {{u"KVK"_qs, 0}});
    EXPECT_FALSE(deleteEstimateRow(folder.dm(), kYearTable));
    EXPECT_EQ(messages.shown.size(), 1) << "a removed row asks nothing";

    // With the working table closed there is no current row, and the call has to return false.
    table().close();
    EXPECT_FALSE(deleteEstimateRow(folder.dm(), kYearTable));
    EXPECT_EQ(testsupport::readBack(folder.file(kYearTable)).live, before.live);
}

// The file is written first: a failure leaves the file as it was, and the
// editors' save (documents::WriteWorkingRow) the working row.
TEST_F(EstimateSavers, InsertRefusedByTheFileLeavesNoWorkingRow)
{
    // KPOL codes in these tests have six digits; the seven of 1234567 do not get into the file.
    // The true asks for a new working row, which must be gone again after the refusal, leaving 2
    // rows and not 3.
    const bool written = documents::WriteWorkingRow(
        table(), QString(), true,
        [&] {
            for (const auto &[name, value] : Values{{u"KPOL"_qs, 1234567}, {u"UTRV"_qs, 26}, {u"SK"_qs, 10}})
                table().setFieldValue(name, value);
        },
        [&] { insertEstimateRow(folder.dm(), kYearTable); });

    EXPECT_FALSE(written);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.front().contains(u"KPOL")) << messages.shown.front().toStdString();
    EXPECT_EQ(folder.liveRecords(kYearTable).size(), 2u);
    EXPECT_EQ(table().rowCount(), 2);
}

TEST_F(EstimateSavers, UpdateRefusedByTheFileGivesTheWorkingRowItsStoredValues)
{
    const auto before = testsupport::readBack(folder.file(kYearTable));
    ASSERT_TRUE(table().locate({u"UTRV"_qs}, {26}));
    // Key and number are both right here, so the record is found and it is the new KPOL value that
    // is refused.
    const EstimateKey old = keyOfRow(table(), table().currentRow());
    const qint64 stored = recordNumber();

    const bool written = documents::WriteWorkingRow(
        table(), QString(), false,
        [&] {
            table().setFieldValue(u"KPOL", 1234567);
            // A valid change beside the bad one: it must be undone as well, so that the row
            // returns to 100 as a whole and not just in the refused field.
            table().setFieldValue(u"SUTVG", money("5"));
        },
        [&] { updateEstimateRow(folder.dm(), kYearTable, old, stored); });

    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readBack(folder.file(kYearTable)).live, before.live);
    EXPECT_EQ(table().fieldValue(u"KPOL").toLongLong(), 350021);
    EXPECT_EQ(table().fieldValue(u"SUTVG").value<Money>(), Money::parse(u"100"));
}

TEST_F(EstimateSavers, FailedDeleteTakesTheMarkBackAndKeepsKvk)
{
    const auto before = testsupport::readBack(folder.file(kYearTable));
    ASSERT_TRUE(table().locate({u"UTRV"_qs}, {26}));
    messages.answers = {true};
    // Fails the removal after its first step, when the row is marked but not yet deleted. This is
    // the point where a row could be left with KVK 0 though still live.
    documents::testhooks::afterRemovalStep = [](int step) {
        if (step == 1)
            throw std::runtime_error("диск недоступний");
    };

    EXPECT_FALSE(deleteEstimateRow(folder.dm(), kYearTable));
    // The hook is a global and would outlive this test; left set, it would make later removals in
    // the same program throw.
    documents::testhooks::afterRemovalStep = nullptr;
    // The last message, because the question that was answered Yes is recorded before it.
    EXPECT_EQ(messages.shown.last(), u"error: диск недоступний"_qs);

    EXPECT_EQ(testsupport::readBack(folder.file(kYearTable)).live, before.live);
    EXPECT_EQ(table().fieldValue(u"KVK").toLongLong(), 350);
}

TEST_F(EstimateSavers, RegisterSavesByTheModeTheEditorPasses)
{
    EstimateRegister reg(folder.dm());
    folder.dm().EditMode = 0; // a dictionary window may have changed it
    appendWorking(folder.dm(), {{u"KPOL"_qs, 350023}, {u"UTRV"_qs, 26}, {u"SK"_qs, 11}, {u"KVK"_qs, 350}});

    // Mode 1 inserts, and so needs neither old key nor record number. Mode 7 stands for no kind of
    // save and must write nothing: the count goes from 2 to 3, not 4. EditMode is 0 throughout, so
    // the argument decides.
    reg.writeRow(1, {}, 0);
    reg.writeRow(7, {}, 0);

    EXPECT_EQ(reg.yearTableName(), kYearTable);
    EXPECT_EQ(folder.liveRecords(kYearTable).size(), 3u);
    EXPECT_EQ(reg.storedText(1), u"Запис внесено в базу кошторисів !"_qs);
    // Saving an edited row has no text of its own, which is why the editor closes without a
    // message then.
    EXPECT_EQ(reg.storedText(0), QString());
}

} // namespace
