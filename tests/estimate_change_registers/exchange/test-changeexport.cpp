/*
 * Tests the path of change rows from the loaded year table to an exchange file. A test loads rows,
 * hands exportChanges a function that marks certificates in place of the user, and lets a
 * recording chooser answer the save dialog; the file is then compared as raw bytes and through
 * readDbf. Other tests cover the ways an export ends without a file and the refusal of a value
 * that does not fit, which the split shares. The last test adds the import and follows two rows
 * into a second program folder. The register has to be loaded before it is exported.
 */
#include "estimate_change_registers/changefixture.h"
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changerows.h"
#include "estimate_change_registers/core/changetables.h"
#include "estimate_change_registers/exchange/changeexport.h"
#include "estimate_change_registers/exchange/changeimport.h"
#include "estimate_change_registers/exchange/changesplit.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbfbytes.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <functional>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

// The exchange file's fields as the owner's table of them has them.
std::vector<testsupport::RawField> exchangeFields()
{
    // The layout is written out here and not taken from the program's own field list, so a mistake
    // in that list cannot hide by appearing on both sides of a comparison. Order and widths
    // matter, since header and record bytes are built from them.
    std::vector<testsupport::RawField> fields = {
        {"BUDGET", 'C', 10}, {"SRK", 'N', 1},       {"NR", 'N', 3},         {"NOM", 'C', 15},
        {"DAT", 'D', 8},     {"KVK", 'N', 3},       {"KPOL", 'N', 6},       {"UTRV", 'N', 2},
        {"VTRV", 'N', 2},    {"KPK", 'N', 7},       {"KFK", 'N', 6},        {"KEKV", 'N', 8},
        {"SK", 'N', 2},      {"SUTVG", 'N', 17, 2}, {"SUTVSG", 'N', 17, 2}, {"SUTVS", 'N', 17, 2},
    };
    for (const char *name : {"S100", "S101", "S102", "S103", "S104"})
        fields.push_back({name, 'N', 15, 2});
    fields.push_back({"SUTVD", 'N', 17, 2});
    for (const char *name : {"S200", "S201", "S202", "S203", "S204", "S205"})
        fields.push_back({name, 'N', 15, 2});
    fields.push_back({"SUTVI", 'N', 17, 2});
    fields.push_back({"SUTVR", 'N', 17, 2});
    // The fields receive plain pointers to the names. The static vector keeps those bytes in place
    // after the function returns, where local strings would leave the pointers dangling.
    static const std::vector<QByteArray> months = [] {
        std::vector<QByteArray> names;
        for (int month = 1; month <= 12; ++month)
            names.push_back("SUTV" + QByteArray::number(month));
        return names;
    }();
    for (const QByteArray &name : months)
        fields.push_back({name.constData(), 'N', 15, 2});
    return fields;
}

// The golden row: each amount its field's number and 25 kopecks, so that a
// field out of place shows.
std::map<QString, QString> goldenValues()
{
    // The number has exactly 15 characters, the full width of NOM, so a cut of even one character
    // shows.
    std::map<QString, QString> values = {
        {u"BUDGET"_qs, u"Одеса"_qs}, {u"SRK"_qs, u"3"_qs},
        {u"NR"_qs, u"7"_qs},         {u"NOM"_qs, u"Д-123/456-78901"_qs},
        {u"DAT"_qs, u"20260301"_qs}, {u"KVK"_qs, u"350"_qs},
        {u"KPOL"_qs, u"350021"_qs},  {u"UTRV"_qs, u"26"_qs},
        {u"VTRV"_qs, u"1"_qs},       {u"KPK"_qs, u"3501010"_qs},
        {u"KFK"_qs, u"0"_qs},        {u"KEKV"_qs, u"2210"_qs},
        {u"SK"_qs, u"10"_qs},
    };
    const std::vector<testsupport::RawField> fields = exchangeFields();
    // Index 13 is SUTVG, the first amount, and numbers count from 1: SUTVSG at index 14 gets 15.25
    // and SUTV12 at index 41 gets 42.25. A new field before SUTVG would move this start.
    for (std::size_t i = 13; i < fields.size(); ++i)
        values[QString::fromLatin1(fields[i].name)] = QString::number(i + 1) + u".25"_qs;
    // Replaces the 14.25 set by the loop, so that a negative amount is written as well.
    values[u"SUTVG"_qs] = u"-1234.50"_qs;
    return values;
}

// Fills the current row of a loaded change table from texts, each as an
// editor holds its field's type.
void fill(data::MemTable &rows, const std::map<QString, QString> &values)
{
    // Each field must have a text in `values`: at() throws for a missing one.
    for (const testsupport::RawField &field : exchangeFields()) {
        const QString text = values.at(QString::fromLatin1(field.name));
        QVariant value = text;
        if (field.type == 'D')
            value = QDate::fromString(text, u"yyyyMMdd"_qs);
        else if (field.decimals > 0)
            value = QVariant::fromValue(data::Money::parse(text));
        else if (field.type == 'N')
            value = text.toLongLong();
        rows.setFieldValue(QString::fromLatin1(field.name), value);
    }
}

class ChangeExport : public ::testing::Test {
protected:
    // The own unit is the one the test rows carry in KPOL.
    void SetUp() override { folder.dm().OwnKpol = u"350021"_qs; }

    // Writes the rows under the table name the register itself gives for its profile and kind,
    // then loads them, so the register needs its profile and kind beforehand.
    void load(ChangeRegister &reg, const std::vector<fixtures::Row> &rows)
    {
        folder.addChanges(reg.changeTable(), rows);
        loadChanges(reg, kAllCertificates);
    }

    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    testsupport::TempFolder media;
    testsupport::RecordingSaveChooser chooser;
};

} // namespace

TEST_F(ChangeExport, OneRowIsWrittenByteForByteAsTheFieldTableLaysItOut)
{
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    const std::map<QString, QString> values = goldenValues();
    // The second certificate is loaded but not marked below, so it must not reach the file; the
    // header is expected to count one record.
    load(reg, {changeRow(values), exchangeRow(2240, "Д-2", "2026-03-01", "5.00")});
    // The answer is set before the export, which asks for the target path while it runs.
    chooser.answers = {media.file(u"Zminv_350021.dbf"_qs)};

    exportChanges(reg, marking({{values.at(u"NOM"_qs), u"2026-03-01"_qs}}), nullptr);

    ASSERT_EQ(messages.shown.size(), 1);
    const QString path = media.file(u"Zminv_350021.dbf"_qs);
    const QByteArray file = testsupport::readFile(path);
    const QByteArray header = testsupport::dbfHeader(exchangeFields(), 1, dbf::kLanguageByte1251);
    // The date of the last change is left out of this comparison, as the expected header is built
    // separately, and is checked by itself just below.
    EXPECT_EQ(testsupport::undatedHeader(file), testsupport::undatedHeader(header));
    const QDate today = QDate::currentDate();
    // A DBF header stores the year as one byte counted from 1900, so 2026 is kept as 126. The cast
    // to unsigned is needed because a plain char may be signed and would then give a negative
    // number.
    EXPECT_EQ(int(quint8(file[1])), today.year() - 1900);
    EXPECT_EQ(int(file[2]), today.month());
    EXPECT_EQ(int(file[3]), today.day());
    // Byte 29 of the header is the language byte, which tells a reader the code page of the texts.
    EXPECT_EQ(quint8(file[29]), dbf::kLanguageByte1251);
    // The field list of a DBF header ends with 0x0D, the last byte before the records.
    EXPECT_EQ(file[header.size() - 1], '\x0D');
    // What follows the header is exactly one record and the end mark 0x1A, so an extra record or
    // stray bytes would fail here.
    EXPECT_EQ(file.mid(header.size()), testsupport::dbfRecord(exchangeFields(), values) + '\x1A');

    // A second look through readDbf confirms that the file is also understood as cp1251 and that
    // its values can be read by field name.
    const testsupport::DbfRead read = testsupport::readDbf(path);
    EXPECT_EQ(read.encoding, u"cp1251"_qs);
    ASSERT_EQ(read.records.size(), 1u);
    testsupport::expectRecord(read, 0, exchangeFields(), values);
}

TEST_F(ChangeExport, SaysWhatStopsItAndNeverTheDoneMessageWithoutTheCopy)
{
    // `confirmed` is separate from `marks`, so that a list can be marked and still be closed
    // without confirmation. An empty `answer` is a cancelled save dialog.
    struct Case {
        const char *name;
        bool loaded;
        std::vector<std::pair<QString, QString>> marks;
        bool confirmed;
        QString answer;
        const char *message; // the start of the one message, or none
    };
    // The path treats the file Zmin.Dbf as if it were a folder, so nothing can be created there
    // and the copy fails whatever rights the user has.
    const QString blocked = folder.file(u"Zmin.Dbf"_qs) + u"/Zminv_350021.dbf"_qs;
    // The cases follow the course of an export: no rows, no confirmation, no marks, no target, no
    // copy. The two in which the user backs out expect no message at all.
    const std::vector<Case> cases = {
        {"nothing loaded",
         false,
         {},
         true,
         {},
         "message: Потрібно завантажити зміни кошторису та помісячного плану за довідками Мінфіну !"},
        {"the list closed", true, {{u"Д-1"_qs, u"2026-03-01"_qs}}, false, {}, nullptr},
        {"nothing marked", true, {}, true, {}, "message: Відсутні відмічені довідки для запису на магнітний носій !"},
        {"the dialog cancelled", true, {{u"Д-1"_qs, u"2026-03-01"_qs}}, true, {}, nullptr},
        {"the copy failing", true, {{u"Д-1"_qs, u"2026-03-01"_qs}}, true, blocked, "message: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
        // The loaded rows live in the data module, which the cases share, so a new register alone
        // would still see the rows of the case before.
        folder.dm().dxMemZminv_gg.close();
        if (c.loaded)
            load(reg, {exchangeRow(2210, "Д-1", "2026-03-01", "1.00")});
        chooser.answers = {c.answer};
        const documents::CertificateMarker mark = marking(c.marks);

        // Marking runs first and its result is then combined with `confirmed`, so the closed list
        // does hold a marked certificate that the export must ignore.
        exportChanges(
            reg, [&](data::MemTable &list) { return mark(list) && c.confirmed; }, nullptr);

        ASSERT_EQ(messages.shown.size(), c.message ? 1 : 0) << messages.shown.join(u'|').toStdString();
        if (c.message) {
            EXPECT_TRUE(messages.shown[0].startsWith(QString::fromUtf8(c.message)));
            // The word belongs to the message of a finished export and must not appear when no
            // copy was made.
            EXPECT_FALSE(messages.shown[0].contains(u"зформовано"_qs));
        }
        EXPECT_FALSE(QFileInfo::exists(folder.file(u"fZmnv_350021.dbf"_qs))) << "the work file goes";
    }
}

// A change table another program widened holds a certificate number too long
// for the exchange file: the export of either register and the split refuse
// it by the table's row, the field and the value, never by their work file,
// before the dialog, and leave no file.
TEST_F(ChangeExport, AValueTooLongForTheExchangeFileIsNamedByItsYearTableRow)
{
    // These 17 characters fit the widened field of 20 but not the 15 of the exchange file. The
    // letters Є and ї also exist in code page 866, in which the table is stored.
    const QString nom = u"Є-7ї/№5-довгий-20"_qs;
    // Each profile reads its own table, so both get the same two rows. The row that fits comes
    // first, which means the refusal has to name the second.
    for (const QString &table : {u"Zminv_26.dbf"_qs, u"Zmglv_26.dbf"_qs})
        folder.builder().addTable(table, testsupport::widened(common::ChangeRowFieldList(), u"NOM", 20),
                                  {exchangeRow(2210, "Д-1", "2026-03-01", "1.00"),
                                   exchangeRow(2240, nom.toUtf8().constData(), "2026-03-01", "5.00")},
                                  dbf::kLanguageByte866);
    folder.builder().addTable(u"Fpo.dbf"_qs, common::FpoFieldList(), {}, dbf::kLanguageByte1251);
    // Returns a job that marks both certificates, so the long number is part of the export. Name
    // and number are captured by value because the job runs after exportTo has returned.
    const auto exportTo = [&](const QString &name) {
        return [this, name, nom](ChangeRegister &reg) {
            chooser.answers = {media.file(name)};
            exportChanges(reg, marking({{u"Д-1"_qs, u"2026-03-01"_qs}, {nom, u"2026-03-01"_qs}}), nullptr);
        };
    };
    // The split takes its unit from a function, which here gives 350021 without asking.
    const auto split = [](ChangeRegister &reg) { splitChanges(reg, [](data::MemTable &) { return 350021; }); };
    // `workFile` is the name that must not show up in the message, since a user knows the year
    // table and not the temporary file.
    const struct {
        const char *name;
        const ChangeProfile &profile;
        std::function<void(ChangeRegister &)> run;
        QString workFile;
    } jobs[] = {
        {"the ministry's export", ministryProfile(), exportTo(u"Zminv_350021.dbf"_qs), u"fZmnv_350021.dbf"_qs},
        {"the ministry's split", ministryProfile(), split, u"Zminv_26_350021.dbf"_qs},
        {"the main unit's export", mainUnitProfile(), exportTo(u"Zmglv_350021.dbf"_qs), u"fZmgv_350021.dbf"_qs},
        {"the main unit's split", mainUnitProfile(), split, u"Zmglv_26_350021.dbf"_qs},
    };
    // The job folder made first, so that only what a job leaves shows.
    folder.workTable(u"fZmnv_350021.dbf"_qs);
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.name);
        messages.shown.clear();
        ChangeRegister reg(folder.dm(), folder.gauge, job.profile);
        reg.setKind(1);
        loadChanges(reg, kAllCertificates);
        // Both snapshots are taken after loading, so differences found later come from the job
        // alone.
        const QByteArray yearTable = testsupport::readFile(folder.file(reg.changeTable()));
        const QStringList entries = testsupport::namesUnder(folder.path());

        job.run(reg);

        // The whole list is compared, so a second message would fail too. The row is identified by
        // its codes, with КЕКВ 2240 for the long number, and the limit of 15 is that of the
        // exchange field, not of the table's 20.
        EXPECT_EQ(messages.shown,
                  QStringList{
                      u"message: Таблиця %1, запис КПОЛ 350021, КПК 3501010, КФК 0, КЕКВ 2240, вид 10, "
                      u"№ реєстру 1, довідка %2: поле NOM: значення «%2» довше за 15 символів"_qs.arg(reg.changeTable(),
                                                                                                      nom)})
            << messages.shown.join(u'|').toStdString();
        EXPECT_FALSE(messages.shown.value(0).contains(job.workFile));
        EXPECT_FALSE(messages.shown.value(0).contains(u".job."_qs));
        // No caption was recorded, so the save dialog was not reached, although the export jobs
        // had an answer waiting.
        EXPECT_TRUE(chooser.captions.isEmpty());
        EXPECT_TRUE(QDir(media.path()).isEmpty());
        EXPECT_EQ(testsupport::namesUnder(folder.path()), entries) << "no work file, no exchange file";
        // The refused value stays in the year table as it was; nothing is shortened there.
        EXPECT_EQ(testsupport::readFile(folder.file(reg.changeTable())), yearTable);
    }
}

// Rows saved through the register, exported, read back by another reader and
// imported into the empty change table of a second program folder.
TEST(ChangeRoundTrip, SavedRowsComeBackEqualThroughTheExchangeFile)
{
    testsupport::RecordingMessages messages;
    ChangeFolder first;
    first.dm().OwnKpol = u"350021"_qs;
    ChangeRegister reg(first.dm(), first.gauge, mainUnitProfile());
    // Makes the empty Zmglv_26.dbf from its template, which the load and the saves below need.
    chooseKind(reg, 1);
    loadChanges(reg, kAllCertificates);
    // Insert mode makes each save below add a row.
    reg.editMode = mainUnitProfile().insertMode;
    data::MemTable &rows = first.dm().dxMemZminv_gg;
    std::map<QString, QString> values = goldenValues();
    values[u"NOM"_qs] = u"Г-15/3"_qs;
    values[u"DAT"_qs] = u"20260312"_qs;
    values[u"BUDGET"_qs] = u"2650100000"_qs;
    // The second row differs in KEKV and has a zero SUTVG, so the trip also covers an amount of
    // 0.00 beside a negative one. Both keep number and date, so one mark selects the two of them.
    const std::map<QString, QString> golden[] = {values, [values] {
                                                     std::map<QString, QString> other = values;
                                                     other[u"KEKV"_qs] = u"2240"_qs;
                                                     other[u"SUTVG"_qs] = u"0.00"_qs;
                                                     return other;
                                                 }()};
    // The values are filled in through a callback that saveYearTableRow receives, as an editor
    // would supply them. A failed save ends the test, since the later comparisons would mean
    // nothing.
    for (const std::map<QString, QString> &row : golden)
        ASSERT_TRUE(documentwindows::saveYearTableRow(reg, {.table = rows, .fill = [&] { fill(rows, row); }},
                                                      reg.editMode, {}, 0));
    // Loads the saved rows from the year table again, so the export starts from what was stored
    // and not from what the callback left in memory.
    loadChanges(reg, kAllCertificates);
    testsupport::RoundTrip trip(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
    const QString file = trip.answerSaveDialog(u"Zmglv_350021.dbf"_qs);

    exportChanges(reg, marking({{u"Г-15/3"_qs, u"2026-03-12"_qs}}), nullptr);

    // The exchange file is checked before the import, so an error can be placed in one half of the
    // trip. The records are expected in the order they were saved.
    const testsupport::DbfRead read = testsupport::readDbf(file);
    ASSERT_EQ(read.records.size(), 2u) << trip.shown();
    for (std::size_t record = 0; record < 2; ++record)
        testsupport::expectRecord(read, record, exchangeFields(), golden[record]);

    // The second folder has its own data module and a freshly made empty table, so rows found
    // there can only come from the file.
    ChangeFolder second;
    ChangeRegister other(second.dm(), second.gauge, mainUnitProfile());
    chooseKind(other, 1);
    EXPECT_TRUE(importChanges(other, file, marking({{u"Г-15/3"_qs, u"2026-03-12"_qs}}))) << trip.shown();
    // Only the records are compared, with their order, so a difference in the headers of the two
    // tables does not matter here.
    EXPECT_EQ(testsupport::readDbf(second.file(u"Zmglv_26.dbf"_qs)).records,
              testsupport::readDbf(first.file(u"Zmglv_26.dbf"_qs)).records);
}
