/*
 * Tests the register of plan changes, whose rows carry a certificate number NOM and a date DAT:
 * listing the numbers, loading, inserting, updating and removing. A load brings stored rows into
 * the working table dxMemZmPv_gg; the tests edit the working row, and writeRow or removePlanRow
 * carries the change to the file. For an update the key has to be taken before the edit, since the
 * number is part of it and may change. Results are read back from the file itself, its numbers in
 * the code page the header names.
 */
#include "period_plans/planfixture.h"

#include "period_plans/core/changeloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/core/planrow.h"
#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"

#include "app/codepages.h"
#include "common/documents/rowremoval.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbfreadback.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace period_plans;
using namespace plantests;

using data::Money;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;

namespace {

// The first entry of the certificate box. A load given this text takes all certificates, rows with
// a blank NOM included.
const QString kAll = QStringLiteral("ВСІ довідки");

// A change row of the unit 350021 and KEKV 2210 under certificate `nom`.
fixtures::Row stored(const QString &nom, const char *kekvb, const char *sk, const char *kpk = "3501010",
                     const char *kfk = "0")
{
    // The budget is the same in all these rows; the update test counts on it when it checks that
    // BUDGET was not rewritten.
    return changeRow({{u"BUDGET"_qs, u"9900000000"_qs},
                      {u"SRK"_qs, u"2"_qs},
                      {u"NOM"_qs, nom},
                      {u"DAT"_qs, u"20260310"_qs},
                      {u"KVK"_qs, u"350"_qs},
                      {u"KPOL"_qs, u"350021"_qs},
                      {u"KPK"_qs, QString::fromLatin1(kpk)},
                      {u"KFK"_qs, QString::fromLatin1(kfk)},
                      {u"KEKVB"_qs, QString::fromLatin1(kekvb)},
                      {u"KEKV"_qs, u"2210"_qs},
                      {u"SK"_qs, QString::fromLatin1(sk)},
                      {u"SUTVG"_qs, u"10.00"_qs}});
}

// Byte 29 of a DBF header, counted from 0, names the code page of the table's text, so 30 bytes
// have to be read to reach it.
unsigned char languageByte(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return static_cast<unsigned char>(file.read(30).at(29));
}

// The stored NOM of each live record, read in the page the file's byte
// names.
QStringList storedNumbers(const QString &path)
{
    // The page comes from the file and is not assumed, so a Cyrillic number written in one page
    // under the byte of another would read back changed. The byte must name a page
    // codePageOfLanguageByte knows, as the result is dereferenced at once.
    const qz::CodePage page = *dbf::codePageOfLanguageByte(languageByte(path));
    QStringList numbers;
    for (const testsupport::RawRecord &record : testsupport::readBack(path).live)
        numbers << qz::decode(page, record.at(u"NOM"_qs)).trimmed();
    return numbers;
}

QStringList loadedNumbers(const data::MemTable &table)
{
    QStringList numbers;
    for (int row = 0; row < table.rowCount(); ++row)
        numbers << table.value(row, u"NOM").toString().trimmed();
    return numbers;
}

class ChangeRegister : public ::testing::Test {
protected:
    data::MemTable &rows() { return folder.dm().dxMemZmPv_gg; }
    // Belongs to the current row, so a test has to make its row current first.
    qint64 recordNumber() { return rows().fieldValue(kRecordNumberField).toLongLong(); }

    PlanFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    // Declared after the folder, whose dm it is built on. The code comes with blanks around it,
    // and the update test still has to find its row stored under 2281.
    PlanRegister reg{folder.dm(), PlanTable::Change, [] { return u" 2281 "_qs; }};
};

TEST_F(ChangeRegister, TheCertificateBoxListsEveryStoredNumberAfterTheAllEntry)
{
    ASSERT_TRUE(makePlanTable(folder.dm(), kChangeTable, common::PlanChangeFieldList()));
    EXPECT_EQ(certificateNumbers(folder.dm()), QStringList{kAll}) << "a table just made";

    PlanFolder stocked;
    stocked.addChangeTable(kChangeTable,
                           {stored(u"7"_qs, "2281", "10"), stored(u"12"_qs, "2282", "11"),
                            stored(u"7"_qs, "2282", "12"), stored(u"Б-3"_qs, "2281", "10")});
    // The numbers sort as text, so 12 stands before 7, and Б-3 after the digits. 7 is stored twice
    // and listed once, and the numbers of both KEKVB are in the list.
    EXPECT_EQ(certificateNumbers(stocked.dm()), (QStringList{kAll, u"12"_qs, u"7"_qs, u"Б-3"_qs}));
}

TEST_F(ChangeRegister, ALoadTakesTheCodeAndTheCertificateAsABoundPattern)
{
    folder.addChangeTable(kChangeTable,
                          {stored(u"12"_qs, "2281", "10"), stored(u"1"_qs, "2281", "11"),
                           stored(QString(), "2281", "10"), stored(u"Б-3"_qs, "2281", "12"),
                           stored(u"12"_qs, "2282", "10")});
    struct Case {
        const char *name;
        const char *code;
        QString certificate;
        QStringList numbers;
    };
    // The number acts as a LIKE pattern once its outer blanks are cut: " 1 " finds 1 and not 12,
    // 1% finds both, _ finds the number of one character and not the blank one. Being bound as a
    // value, the text with apostrophes is matched as it stands; it finds nothing, and the load
    // still succeeds.
    const Case cases[] = {
        {"every certificate, the one without a number too", "2281", kAll, {u"12"_qs, u"1"_qs, u""_qs, u"Б-3"_qs}},
        {"a number that begins another", "2281", u" 1 "_qs, {u"1"_qs}},
        {"a pattern", "2281", u"1%"_qs, {u"12"_qs, u"1"_qs}},
        {"one character", "2281", u"_"_qs, {u"1"_qs}},
        {"an apostrophe", "2281", u"1' OR '1'='1"_qs, {}},
        {"Cyrillic letters", "2281", u"Б-3"_qs, {u"Б-3"_qs}},
        {"letters of the other case", "2281", u"б-3"_qs, {}},
        {"another KEKVB", "2282", u"12"_qs, {u"12"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders collect across loads, so they are emptied to show this case alone.
        messages.shown.clear();
        gauge.calls.clear();

        ASSERT_TRUE(loadChangeRows(folder.dm(), QString::fromLatin1(c.code), c.certificate, gauge));

        EXPECT_EQ(loadedNumbers(rows()), c.numbers);
        for (int row = 0; row < rows().rowCount(); ++row)
            EXPECT_EQ(rows().value(row, u"KEKVB").toString(), QString::fromLatin1(c.code));
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(gauge.calls,
                  (QStringList{u"ShowGauge: Завантажуються дані змін річного та помісячного плану "
                               u"використання бюджетних коштів ..."_qs,
                               u"HideGauge"_qs}));
    }
    // Row 3 is the fourth loaded, that of Б-3. RecId and RecNo count from 1, so both give 4; the
    // row left out for its KEKVB stands after it in the file.
    ASSERT_TRUE(loadChangeRows(folder.dm(), u"2281"_qs, kAll, gauge));
    EXPECT_EQ(rows().value(3, u"DAT").toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(rows().value(3, u"RecId").toLongLong(), 4);
    EXPECT_EQ(rows().value(3, u"RecNo").toLongLong(), 4);
}

TEST_F(ChangeRegister, AnInsertWritesTheNumberInThePageOfTheTablesByteBeforeAndAfterTheStartUpMarking)
{
    struct Case {
        const char *name;
        bool markedBeforeInsert;
        unsigned char byte; // after the insert and a marking
    };
    // The outcome depends on when the marking meets the table: while empty it gets the byte of
    // page 866, but once it holds the inserted row it keeps its 1251 byte. The insert has to write
    // Дов-5 in the page the byte names at that moment, so that the number reads back the same in
    // both cases.
    const Case cases[] = {
        {"made by the register, then marked at a start", false, dbf::kLanguageByte1251Ansi},
        {"marked at a start while empty", true, dbf::kLanguageByte866},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlanFolder own;
        PlanRegister ownReg(own.dm(), PlanTable::Change, [] { return u"2281"_qs; });
        ASSERT_TRUE(makePlanTable(own.dm(), kChangeTable, common::PlanChangeFieldList()));
        EXPECT_EQ(languageByte(own.file(kChangeTable)), dbf::kLanguageByte1251Ansi);
        if (c.markedBeforeInsert)
            app::FixCodePages(own.dm(), nullptr);
        appendWorking(own.dm().dxMemZmPv_gg,
                      {{u"BUDGET"_qs, u"9900000000"_qs},
                       {u"SRK"_qs, 2},
                       {u"NOM"_qs, u"Дов-5"_qs},
                       {u"DAT"_qs, QDate(2026, 3, 15)},
                       {u"KVK"_qs, 350},
                       {u"KPOL"_qs, 350021},
                       {u"KPK"_qs, 3501010},
                       {u"KEKVB"_qs, 2281},
                       {u"KEKV"_qs, 2210},
                       {u"SK"_qs, 10},
                       {u"SUTVG"_qs, QVariant::fromValue(Money::parse(u"-12.345"_qs))}});

        // Mode 1 adds the working row as a new record, so there is no old key and no record number
        // to give.
        ownReg.writeRow(1, {}, 0);
        EXPECT_EQ(storedNumbers(own.file(kChangeTable)), QStringList{u"Дов-5"_qs});
        app::FixCodePages(own.dm(), nullptr);

        EXPECT_EQ(languageByte(own.file(kChangeTable)), c.byte);
        EXPECT_EQ(storedNumbers(own.file(kChangeTable)), QStringList{u"Дов-5"_qs});
        const auto live = own.liveRecords(kChangeTable);
        EXPECT_EQ(live[0].at(u"DAT"_qs), u"20260315"_qs);
        // -12.345 is stored with two decimals, the half rounded away from zero.
        EXPECT_EQ(live[0].at(u"SUTVG"_qs), u"-12.35"_qs);
    }
}

TEST_F(ChangeRegister, AnUpdateFindsTheRowByItsOldNumberAndRewritesNumberAndDate)
{
    // 1 begins 12, so a key matched by its beginning would touch both rows.
    folder.addChangeTable(kChangeTable, {stored(u"1"_qs, "2281", "10"), stored(u"12"_qs, "2281", "10")});
    ASSERT_TRUE(loadChangeRows(folder.dm(), u"2281"_qs, kAll, gauge));
    ASSERT_TRUE(rows().locate({u"NOM"_qs}, {u"1"_qs}));
    // Taken before the edit; afterwards the working row holds the new number, which the file does
    // not have yet.
    const common::YearRowKey old = planKeyOfRow(rows(), rows().currentRow(), PlanTable::Change);
    EXPECT_EQ(old.value(u"NOM"), u"1"_qs);
    editWorking(rows(),
                {{u"NOM"_qs, u"1А"_qs},
                 {u"DAT"_qs, QDate(2026, 4, 1)},
                 {u"BUDGET"_qs, u"1111111111"_qs},
                 {u"SUTVG"_qs, QVariant::fromValue(Money::parse(u"15"_qs))}});

    reg.writeRow(7, old, recordNumber());
    EXPECT_EQ(storedNumbers(folder.file(kChangeTable)), (QStringList{u"1"_qs, u"12"_qs})) << "mode 7 writes nothing";
    // Mode 12 writes number, date and sum to the row of the old key. The edited BUDGET is not
    // carried over: the file keeps 9900000000.
    reg.writeRow(12, old, recordNumber());

    EXPECT_EQ(storedNumbers(folder.file(kChangeTable)), (QStringList{u"1А"_qs, u"12"_qs}));
    const auto live = folder.liveRecords(kChangeTable);
    EXPECT_EQ(live[0].at(u"DAT"_qs), u"20260401"_qs);
    EXPECT_EQ(live[0].at(u"SUTVG"_qs), u"15.00"_qs);
    EXPECT_EQ(live[0].at(u"BUDGET"_qs), u"9900000000"_qs);
    EXPECT_EQ(live[1].at(u"SUTVG"_qs), u"10.00"_qs);
    // NOM 1 is gone after the write above, and a key that finds no row is an error; the row is not
    // added instead.
    EXPECT_THROW(reg.writeRow(0, old, recordNumber()), qz::Error) << "the old number is no longer stored";
}

TEST_F(ChangeRegister, RemovalUnderEitherClassificationKindKeepsTheSameCodesOfAnotherCertificate)
{
    struct Case {
        const char *kind;
        const char *kfk; // of the row removed; "0": the programme's row
    };
    const Case cases[] = {{"ТКВМБ", "0"}, {"ТКВМБ", "10116"}, {"ПКВМБ", "0"}, {"ПКВМБ", "10116"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " KFK " + c.kfk);
        PlanFolder own;
        // Four rows alike but for the number and the KFK, so a removal that ignored either would
        // hit more than one.
        own.addChangeTable(kChangeTable,
                           {stored(u"12"_qs, "2281", "10"), stored(u"7"_qs, "2281", "10"),
                            stored(u"12"_qs, "2281", "10", "0", "10116"), stored(u"7"_qs, "2281", "10", "0", "10116")});
        own.dm().settings.BudgetVidB = QString::fromUtf8(c.kind);
        ASSERT_TRUE(loadChangeRows(own.dm(), u"2281"_qs, u"12"_qs, gauge));
        data::MemTable &loaded = own.dm().dxMemZmPv_gg;
        ASSERT_TRUE(loaded.locate({u"KFK"_qs}, {QString::fromLatin1(c.kfk).toLongLong()}));
        messages.shown.clear();
        messages.answers = {true};

        EXPECT_TRUE(removePlanRow(own.dm(), kChangeTable, PlanTable::Change));

        const auto live = own.liveRecords(kChangeTable);
        ASSERT_EQ(live.size(), 3u);
        const auto deleted = own.deletedRecords(kChangeTable);
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].at(u"NOM"_qs), u"12"_qs);
        EXPECT_EQ(deleted[0].at(u"KFK"_qs), QString::fromLatin1(c.kfk));
        // A removal marks the record deleted and also sets KVK to 0, in the file and in the
        // working row. That row stays loaded, and the second call on it below returns false
        // without a question.
        EXPECT_EQ(deleted[0].at(u"KVK"_qs), u"0"_qs);
        EXPECT_EQ(loaded.fieldValue(u"KVK").toLongLong(), 0);
        EXPECT_EQ(messages.shown,
                  QStringList{u"question: Ви бажаєте вилучити запис\r з бази змін планів використання бюджетних "
                              u"коштів ?"_qs});
        EXPECT_FALSE(removePlanRow(own.dm(), kChangeTable, PlanTable::Change));
        EXPECT_EQ(messages.shown.size(), 1) << "a removed row asks nothing";
    }
}

TEST_F(ChangeRegister, AFailedDeleteLeavesTheFileAndTheRowAndSaysSo)
{
    folder.addChangeTable(kChangeTable, {stored(u"12"_qs, "2281", "10")});
    ASSERT_TRUE(loadChangeRows(folder.dm(), u"2281"_qs, kAll, gauge));
    const auto before = testsupport::readBack(folder.file(kChangeTable));
    messages.answers = {true};
    // Breaks the removal off after its first step, to show that the file then reads as before. The
    // hook is shared, so it is cleared below before another test can run into it.
    documents::testhooks::afterRemovalStep = [](int step) {
        if (step == 1)
            throw std::runtime_error("диск недоступний");
    };

    EXPECT_FALSE(removePlanRow(folder.dm(), kChangeTable, PlanTable::Change));
    documents::testhooks::afterRemovalStep = nullptr;

    // The question was recorded first, so the error comes last; its text is that of the exception.
    EXPECT_EQ(messages.shown.last(), u"error: диск недоступний"_qs);
    EXPECT_EQ(testsupport::readBack(folder.file(kChangeTable)).live, before.live);
    EXPECT_TRUE(testsupport::readBack(folder.file(kChangeTable)).deleted.empty());
    // The working row must not count as removed while its record is still in the file, so its KVK
    // stays 350 and does not become 0.
    EXPECT_EQ(rows().fieldValue(u"KVK").toLongLong(), 350);
}

} // namespace
