/*
 * Checks marking and deleting documents in the register, both in the loaded tables and in the
 * files behind them. A test inserts records, loads a sheet into its memory table, marks rows or
 * leaves one current, and calls deleteMarked with prepared answers. The row status OP then shows
 * the result in memory, while readBack separates live from deleted records in the file. MarkCount
 * in the shared DocumentRegister has to stay in step with the marks.
 */
#include "payment_documents/registerfixture.h"

#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/register/documentdeletion.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// Taken from the program's clock, so the inserted documents fall in the current year whenever the
// tests run.
int year()
{
    return qz::today().year();
}

// Gives the OP of each row in table order. In the lists expected below, 4 is a marked row, 3 a
// deleted one and 0 an unmarked stored one.
std::vector<int> statuses(const data::MemTable &table)
{
    std::vector<int> ops;
    for (int r = 0; r < table.rowCount(); ++r)
        ops.push_back(table.value(r, u"OP").toInt());
    return ops;
}

// Changes the loaded table only, not the file, and leaves the given row current, so a test that
// depends on the current row must set it again afterwards.
void setStatus(data::MemTable &table, int row, int status)
{
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(u"OP", status);
    table.post();
}

// The number np also serves as the day in January, so it must be from 1 to 31: np 3 gives document
// Д-3 of 3 January, the text the gauge is expected to show.
void addLegal(RegisterFolder &folder, int np)
{
    folder.insert("URZB.dbf",
                  {{u"OP"_s, 0},
                   {u"NREE"_s, 1},
                   {u"NP"_s, np},
                   {u"DATER"_s, QDate(year(), 2, 1)},
                   {u"RRAX"_s, RegisterFolder::kAccount},
                   {u"SK"_s, 1},
                   {u"NDOC"_s, u"Д-%1"_s.arg(np)},
                   {u"DATEDOC"_s, QDate(year(), 1, np)}});
}

// The number nd doubles as the day in March. The recipient account, KEKV, default document number
// and its date equal those of the obligation ФЗ-9 in the cascade tests; passing another ndoc makes
// an instruction that does not belong to it.
void addInstruction(RegisterFolder &folder, int nd, const QString &ndoc = u"ФЗ-9"_s)
{
    folder.insert("QZ.dbf",
                  {{u"OP"_s, 0},
                   {u"ND"_s, NdText(nd)},
                   {u"DA"_s, QDate(year(), 3, nd)},
                   {u"NLSA"_s, RegisterFolder::kAccount},
                   {u"SK"_s, 1},
                   {u"NLSK"_s, u"UA418201720343110002000067890"_s},
                   {u"KEKV"_s, 2210},
                   {u"NDOC"_s, ndoc},
                   {u"DATEDOC"_s, QDate(year(), 2, 20)}});
}

TEST(Marking, MarksOnlyStoredRowsAndCountsThem)
{
    RegisterFolder folder;
    for (int np = 1; np <= 4; ++np)
        addLegal(folder, np);
    DocumentRegister &reg = folder.reg();
    loadLegalObligations(reg);
    data::MemTable &zu = folder.dm().dxMemR_ZU;
    // Gives rows 1 and 2 the statuses 2 and 3, which neither marking nor unmarking may overwrite.
    setStatus(zu, 1, 2);
    setStatus(zu, 2, 3);

    // Toggling row 1 must do nothing because its status is 2; toggling row 0 turns 0 into 4 and
    // makes the count 1.
    zu.setCurrentRow(1);
    toggleSheetMark(reg, Sheet::Legal);
    zu.setCurrentRow(0);
    toggleSheetMark(reg, Sheet::Legal);
    EXPECT_EQ(statuses(zu), (std::vector<int>{4, 2, 3, 0}));
    EXPECT_EQ(reg.MarkCount, 1);

    // Only row 3 is still free to mark, so the count rises by one to 2, not by the number of rows.
    // Row 0 must be current again after the pass over the table.
    markSheet(reg, Sheet::Legal);
    EXPECT_EQ(statuses(zu), (std::vector<int>{4, 2, 3, 4}));
    EXPECT_EQ(reg.MarkCount, 2);
    EXPECT_EQ(zu.currentRow(), 0);

    unmarkSheet(reg, Sheet::Legal);
    EXPECT_EQ(statuses(zu), (std::vector<int>{0, 2, 3, 0}));
    EXPECT_EQ(reg.MarkCount, 0);
}

TEST(Marking, MarksOfTheFinancialSheetDoNotCount)
{
    RegisterFolder folder;
    folder.insert("FINZB.dbf",
                  {{u"NREE"_s, 1},
                   {u"NP"_s, 1},
                   {u"DATER"_s, QDate(year(), 2, 1)},
                   {u"RRAX"_s, RegisterFolder::kAccount},
                   {u"SK"_s, 1}});
    loadFinancialObligations(folder.reg());
    // The row does get status 4, yet MarkCount stays 0, so the count cannot be used to tell
    // whether this sheet has marks.
    toggleSheetMark(folder.reg(), Sheet::Financial);
    EXPECT_EQ(statuses(folder.dm().dxMemR_ZF), std::vector<int>{4});
    EXPECT_EQ(folder.reg().MarkCount, 0);
}

TEST(Deletion, MarkedLegalObligationsLeaveTheRegister)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    messages.answers = {true};
    for (int np = 1; np <= 3; ++np)
        addLegal(folder, np);
    DocumentRegister &reg = folder.reg();
    loadLegalObligations(reg);
    data::MemTable &zu = folder.dm().dxMemR_ZU;
    // Marks the first and third rows, leaving the one between them to show that deletion follows
    // the marks and not a range.
    for (int row : {0, 2}) {
        zu.setCurrentRow(row);
        toggleSheetMark(reg, Sheet::Legal);
    }

    deleteMarked(reg, Sheet::Legal, gauge);

    EXPECT_EQ(messages.shown,
              QStringList{u"question: Ви бажаєте вилучити відмічені записи\r з бази юридичних зобов\"язань?"_s});
    const QString y = QString::number(year());
    EXPECT_EQ(gauge.calls,
              (QStringList{u"ShowGauge1 0..2 step 1: вилучення відмічених документів з бази..."_s,
                           u"StepGauge1: вилучення зобо\"язання №  Д-1 від 01.01."_s + y,
                           u"StepGauge1: вилучення зобо\"язання №  Д-3 від 03.01."_s + y, u"HideGauge1"_s}));
    // Deleted rows stay in the loaded table with status 3 until the sheet is loaded again; after
    // the reload below, one row is left.
    EXPECT_EQ(statuses(zu), (std::vector<int>{3, 0, 3}));
    EXPECT_EQ(reg.MarkCount, 0);
    const ReadBack stored = readBack(folder.file(u"URZB.DBF"_s));
    ASSERT_EQ(stored.live.size(), 1u);
    ASSERT_EQ(stored.deleted.size(), 2u);
    // A deleted record also carries status 3 in the file, in addition to being flagged as deleted.
    for (const RawRecord &r : stored.deleted)
        EXPECT_EQ(r.at(u"OP"_s), "3");
    loadLegalObligations(reg);
    EXPECT_EQ(zu.rowCount(), 1);
}

// Yes deletes the instructions of the obligation in "QZ.dbf" even when none
// of them is loaded; an instruction of another obligation stays.
TEST(Deletion, CascadeWithNoInstructionLoaded)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    // The first answer confirms deleting the obligation, the second deleting its instructions.
    messages.answers = {true, true};
    folder.insert("FINZB.dbf",
                  {{u"NREE"_s, 1},
                   {u"NP"_s, 1},
                   {u"DATER"_s, QDate(year(), 2, 1)},
                   {u"RRAX"_s, RegisterFolder::kAccount},
                   {u"SK"_s, 1},
                   {u"KEKV"_s, 2210},
                   {u"NLSK"_s, u"UA418201720343110002000067890"_s},
                   {u"NDOCF"_s, u"ФЗ-9"_s},
                   {u"DATEDOCF"_s, QDate(year(), 2, 20)}});
    addInstruction(folder, 1);
    addInstruction(folder, 2);
    addInstruction(folder, 3, u"ФЗ-10"_s);
    // Payment instructions are deliberately not loaded, so the cascade has to find them in the
    // file.
    loadFinancialObligations(folder.reg());

    // Nothing is marked, so the current row is deleted: the question speaks of one record and the
    // gauge is not shown.
    deleteMarked(folder.reg(), Sheet::Financial, gauge);

    EXPECT_EQ(messages.shown,
              (QStringList{u"question: Ви бажаєте вилучити запис\r з бази фінансових зобов\"язань?"_s,
                           u"question: Фінзобо\"язання № ФЗ-9 від 20.02.%1 вилучено з бази фінансових зобов\"язань.\r"
                           "Ви бажаєте одночасно вилучити платіжні доручення, які відповідають вилученому "
                           "фінзобов\"язанню?"_s.arg(year())}));
    EXPECT_TRUE(gauge.calls.isEmpty());
    EXPECT_EQ(statuses(folder.dm().dxMemR_ZF), std::vector<int>{3});
    const ReadBack instructions = readBack(folder.file(u"QZ.DBF"_s));
    ASSERT_EQ(instructions.live.size(), 1u);
    // Of the three instructions, the one left is number 3, which names ФЗ-10.
    EXPECT_EQ(instructions.live[0].at(u"ND"_s), NdText(3).toLatin1());
    ASSERT_EQ(instructions.deleted.size(), 2u);
    EXPECT_EQ(instructions.deleted[0].at(u"OP"_s), "3");
    EXPECT_EQ(readBack(folder.file(u"FINZB.DBF"_s)).deleted.size(), 1u);
}

TEST(Deletion, CascadeShowsTheLoadedInstructionsDeleted)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    messages.answers = {true, true};
    folder.insert("FINZB.dbf",
                  {{u"NREE"_s, 1},
                   {u"NP"_s, 1},
                   {u"DATER"_s, QDate(year(), 2, 1)},
                   {u"RRAX"_s, RegisterFolder::kAccount},
                   {u"SK"_s, 1},
                   {u"KEKV"_s, 2210},
                   {u"NLSK"_s, u"UA418201720343110002000067890"_s},
                   {u"NDOCF"_s, u"ФЗ-9"_s},
                   {u"DATEDOCF"_s, QDate(year(), 2, 20)}});
    addInstruction(folder, 1);
    addInstruction(folder, 2, u"ФЗ-10"_s);
    addInstruction(folder, 3);
    loadFinancialObligations(folder.reg());
    // Loading the instructions first is what sets this test apart: the cascade must also update
    // the rows on display. The first and third belong to ФЗ-9 and turn to 3, and the second stays
    // 0.
    loadPaymentInstructions(folder.reg());

    deleteMarked(folder.reg(), Sheet::Financial, gauge);

    EXPECT_EQ(statuses(folder.dm().dxMemR_ZP), (std::vector<int>{3, 0, 3}));
}

// The file goes away before the third of five marked instructions: two are
// deleted, the other three keep their marks, and the message says so.
TEST(Deletion, AFailureSaysHowManyRowsWereDeleted)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    messages.answers = {true};
    for (int nd = 1; nd <= 5; ++nd)
        addInstruction(folder, nd);
    DocumentRegister &reg = folder.reg();
    loadPaymentInstructions(reg);
    markSheet(reg, Sheet::Payment);
    const QString file = folder.file(u"QZ.DBF"_s);
    const QString aside = folder.file(u"QZ.BAK"_s);

    // Makes the deletion fail at a known point. The gauge is stepped before each record is
    // deleted, so moving the file away during the third step lets two deletions succeed and breaks
    // the third.
    struct FailingGauge : testsupport::RecordingGauge {
        QString file, aside;
        void StepGauge1(const QString &item) override
        {
            // The base class records the call first, so the count below already includes the
            // current step.
            RecordingGauge::StepGauge1(item);
            if (calls.filter(u"StepGauge1"_s).size() == 3)
                QFile::rename(file, aside);
        }
    } gauge;
    gauge.file = file;
    gauge.aside = aside;

    deleteMarked(reg, Sheet::Payment, gauge);

    // The first message is the question and the second the error, which must end with the number
    // of rows already deleted.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].startsWith(u"error: Вилучення перервано помилкою:\r"_s));
    EXPECT_TRUE(messages.shown[1].endsWith(u"\rВилучено записів: 2."_s));
    // The gauge has to be hidden after a failure too.
    EXPECT_EQ(gauge.calls.back(), u"HideGauge1"_s);
    EXPECT_EQ(statuses(folder.dm().dxMemR_ZP), (std::vector<int>{3, 3, 4, 4, 4}));
    // Must equal the number of rows still at status 4, so the two deleted rows have been taken off
    // the initial five.
    EXPECT_EQ(reg.MarkCount, 3);
    // Puts the file back under its own name so that it can be read.
    ASSERT_TRUE(QFile::rename(aside, file));
    const ReadBack stored = readBack(file);
    EXPECT_EQ(stored.live.size(), 3u);
    EXPECT_EQ(stored.deleted.size(), 2u);
    // Status 4 exists only in the loaded table; in the file, the surviving records still have 0.
    for (const RawRecord &r : stored.live)
        EXPECT_EQ(r.at(u"OP"_s), "0");
}

// The instruction of the same number a year before stays in the file.
TEST(Deletion, AnInstructionOfAnotherYearStays)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    messages.answers = {true};
    // Has the same number, account and fund as the instruction added below and differs in the year
    // of its date, so finding the record by number alone could delete the wrong one.
    folder.insert("QZ.dbf",
                  {{u"OP"_s, 0},
                   {u"ND"_s, NdText(1)},
                   {u"DA"_s, QDate(year() - 1, 3, 1)},
                   {u"NLSA"_s, RegisterFolder::kAccount},
                   {u"SK"_s, 1}});
    addInstruction(folder, 1);
    loadPaymentInstructions(folder.reg());
    // Confirms that only this year's instruction was loaded, which makes it the current row to
    // delete.
    ASSERT_EQ(folder.dm().dxMemR_ZP.rowCount(), 1);

    deleteMarked(folder.reg(), Sheet::Payment, gauge);

    EXPECT_EQ(messages.shown, QStringList{u"question: Ви бажаєте вилучити запис\r з бази платіжних документів?"_s});
    EXPECT_TRUE(gauge.calls.isEmpty());
    const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
    ASSERT_EQ(stored.live.size(), 1u);
    // A DBF file keeps a date as eight digits, year, month and day, so 1 March ends in 0301.
    EXPECT_EQ(stored.live[0].at(u"DA"_s), QByteArray::number(year() - 1) + "0301");
    EXPECT_EQ(stored.live[0].at(u"OP"_s), "0");
    EXPECT_EQ(stored.deleted.size(), 1u);
}

// A current row that already has status 3 leaves nothing to delete, so no question is asked. The
// status was set in memory only, and the record must still be live in the file.
TEST(Deletion, ADeletedCurrentRowAsksNothing)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    addLegal(folder, 1);
    loadLegalObligations(folder.reg());
    setStatus(folder.dm().dxMemR_ZU, 0, 3);
    deleteMarked(folder.reg(), Sheet::Legal, gauge);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(readBack(folder.file(u"URZB.DBF"_s)).live.size(), 1u);
}

} // namespace
