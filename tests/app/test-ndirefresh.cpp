/*
 * Checks how a table file from a disk is read into memory with LoadNdiFile and how ReplaceNdiTable
 * puts it in place of the matching table in the program's NDI folder. The fixture builds a program
 * folder holding an old table and a disk folder holding a newer one, and stops the clock so that
 * the name of the archive folder is known beforehand. Refusals arrive as qz::Error, and the tests
 * compare their text with NdiLoadMessage() followed by a reason. After a refusal they compare the
 * bytes in NDI with those saved earlier and look for an archive folder that must not have
 * appeared.
 */
#include "app/ndirefresh.h"
#include "common/programfolders.h"
#include "fixtures/demofolder.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "support/dbfbytes.h"
#include "support/dbffixture.h"
#include "support/heldlock.h"
#include "support/python.h"
#include "support/recordinglockwaits.h"
#include "support/tempfolder.h"
#include "support/texts.h"
#include "tablelockwait.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace app;
using testsupport::makeTable;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::u8;
using testsupport::writeFile;

namespace {

// Comparisons go through std::string because GoogleTest prints it as readable text when an
// expectation fails.
std::string text(const QString &value)
{
    return value.toStdString();
}

// Each entry is a name, type, width and number of decimals. NA stands at index 2, which a later
// test uses to recognise that this table is still the one loaded.
const std::vector<dbf::FieldDef> kKlsttFields = {
    {QStringLiteral("KEKV"), 'N', 4, 0},
    {QStringLiteral("NAMEK"), 'C', 50, 0},
    {QStringLiteral("NA"), 'C', 125, 0},
    {QStringLiteral("PRIM"), 'C', 30, 0},
};

// A program folder whose NDI holds the economic codes as "KLstt.dbf", and a
// newer edition of them as "KLSTT.DBF" on a disk folder. The clock stands at
// 15 March 2026, 10:00:00.123.
class NdiRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The milliseconds matter: they are the last three digits of the archive folder's name
        // that archived() expects.
        qz::setClockForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0, 123)));
        // NDI has to exist before makeTable writes the installed table into it.
        QDir(program.path()).mkdir(QStringLiteral("NDI"));
        folders = {program.path(), program.file(QStringLiteral("NDI"))};
        // The installed table has one row and the newer one two, so their bytes and row counts
        // tell which of them a test is looking at.
        makeTable(installed, kKlsttFields, {{u8("2111"), u8("Заробітна плата")}});
        makeTable(newer, kKlsttFields, {{u8("2111"), u8("Заробітна плата")}, {u8("2112"), u8("Грошове забезпечення")}});
        installedBytes = readFile(installed);
    }
    // Lets the real time run again, so that the fixed moment does not reach tests outside this
    // fixture.
    void TearDown() override { qz::resetClock(); }

    // Follows from the fixed clock: 15 March 2026, 10:00:00.123 becomes the folder
    // 20260315_100000123. A change of the time in SetUp needs the same change here.
    QString archived(const QString &name) const
    {
        return program.file(QStringLiteral("ARCHIVE/20260315_100000123/") + name);
    }

    // Gives the names as they are spelled on disk, so a test notices a table whose letter case has
    // changed as well as an additional file.
    QStringList ndiFiles() const { return QDir(folders.ndiDir).entryList(QDir::Files); }

    // Both folders must stay declared before the paths below, because members are initialised in
    // the order of declaration and the paths are built from the folders.
    TempFolder program;
    TempFolder disk;
    common::ProgramFolders folders;
    QString installed = program.file(QStringLiteral("NDI/KLstt.dbf"));
    QString newer = disk.file(QStringLiteral("KLSTT.DBF"));
    QByteArray installedBytes;
};

} // namespace

TEST_F(NdiRefreshTest, LoadsAnyOfTheFourInAnyCaseWithoutDeletedRecords)
{
    struct Case {
        const char *name;
        std::vector<dbf::FieldDef> fields;
        QStringList row;
    };
    // The spellings mix upper and lower case on purpose. PKLVID also carries EXTRA, a field that
    // no refusal in this document asks for; the table must load with it, and it counts among the
    // six fields expected below.
    const Case cases[] = {
        {"bnk.DBF",
         {{"MFO", 'N', 9, 0}, {"NAZ", 'C', 38, 0}, {"NCKS", 'C', 4, 0}},
         {u8("820172"), u8("Тарвель"), u8("0001")}},
        {"Klstt.dbf", kKlsttFields, {u8("2230"), u8("Продукти харчування"), u8("Продукти харчування"), u8("")}},
        {"PKLVID.DBF",
         {{"KPK", 'N', 7, 0},
          {"KFK", 'N', 7, 0},
          {"NAMEK", 'C', 50, 0},
          {"NAMEP", 'C', 254, 0},
          {"PRIM", 'C', 50, 0},
          {"EXTRA", 'C', 3, 0}},
         {u8("3501010"), u8("1090"), u8("Казна"), u8("Казначейська справа")}},
        {"BNP.dbf", {{"NOMG", 'N', 2, 0}, {"NOM", 'N', 4, 0}, {"NAP", 'C', 160, 0}}, {u8("1"), u8("2"), u8("Аванс")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file(QString::fromLatin1(c.name));
        // The same row is written twice and the first copy is marked deleted, so a row count of 1
        // shows that the deleted record was skipped. The temporary DbfTable ends with its
        // statement, before the file is loaded.
        makeTable(path, c.fields, {c.row, c.row});
        dbf::DbfTable(path).setDeleted(0, true);

        data::MemTable table(QStringLiteral("dxMemNDI"));
        // Stops this case on a failure, since the value checks below need a loaded row.
        ASSERT_NO_THROW(LoadNdiFile(path, table));
        ASSERT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.fieldCount(), int(c.fields.size()));
        EXPECT_EQ(text(table.value(0, 1).toString()), text(c.row[1]));
    }
}

TEST_F(NdiRefreshTest, ABankTableOfAVisualFoxProWriterLoadsWithItsBinaryFields)
{
    const QString path = disk.file(QStringLiteral("BNK.DBF"));
    // The table is written by Python's dbf module, so the reader is tried on a file that the
    // project's own table writer did not make. KOD, KURS, SUMA and STAMP are the integer, double,
    // currency and date-time types of Visual FoxPro, and PRIM is a memo.
    testsupport::pythonOutput(R"(
import datetime, dbf, sys
t = dbf.Table(sys.argv[1], 'MFO N(9,0); NAZ C(38); NCKS C(4); KOD I; KURS B; SUMA Y; STAMP T; PRIM M',
              dbf_type='vfp', codepage='cp866')
t.open(dbf.READ_WRITE)
t.append((820172, 'Тарвель', '0001', 7, 0.25, 1.5, datetime.datetime(2026, 3, 1, 8, 30), 'нотатка'))
t.close()
)",
                              {path});
    data::MemTable table(QStringLiteral("dxMemNDI"));
    LoadNdiFile(path, table);
    ASSERT_EQ(table.rowCount(), 1);
    QStringList values;
    for (const char *field : {"MFO", "NAZ", "NCKS", "KOD", "KURS", "SUMA", "STAMP", "PRIM"})
        values << table.value(0, QString::fromLatin1(field)).toString();
    // The values are compared as the text QVariant makes of them, which gives the date-time its
    // ISO form with milliseconds. The memo comes back empty although the record was written with a
    // note in it.
    EXPECT_EQ(values,
              (QStringList{u8("820172"), u8("Тарвель"), u8("0001"), u8("7"), u8("0.25"), u8("1.5"),
                           u8("2026-03-01T08:30:00.000"), QString()}));
    // The fixture's NDI has no bank table, so the file arrives there under its own spelling,
    // BNK.DBF.
    EXPECT_EQ(text(ReplaceNdiTable(folders, path)), text(program.file(QStringLiteral("NDI/BNK.DBF"))));
}

TEST_F(NdiRefreshTest, RefusesEveryOtherFileWithItsReasonAndKeepsWhatTheTableHad)
{
    struct Case {
        const char *name;
        std::vector<dbf::FieldDef> fields; // empty: the file is not a table at all
        const char *reason;                // a part of the line below the refusal
        int keptRecords = 6;               // of the 6 records a table is made with, those left in the file
    };
    // The name decides which fields are asked for: Rsk.dbf has the same fields as a complete BNP
    // table and is still refused. Bnp.dbf appears twice, once lacking a field and once as plain
    // text. The last case has the right fields but fewer records than its header declares.
    const Case cases[] = {
        {"a table of another name", {}, "Файл a table of another name не є жодним з довідників"},
        {"BNK.dbf", {{"MFO", 'N', 9, 0}, {"NAZ", 'C', 38, 0}}, "У файлі BNK.dbf немає поля NCKS"},
        {"KLSTT.dbf", {{"KEKV", 'N', 4, 0}, {"NAMEK", 'C', 50, 0}, {"NA", 'C', 125, 0}}, "немає поля PRIM"},
        {"Pklvid.dbf",
         {{"KPK", 'N', 7, 0}, {"NAMEK", 'C', 50, 0}, {"NAMEP", 'C', 254, 0}, {"PRIM", 'C', 50, 0}},
         "У файлі Pklvid.dbf немає поля KFK"},
        {"Bnp.dbf", {{"NOMG", 'N', 2, 0}, {"NOM", 'N', 4, 0}}, "немає поля NAP"},
        {"Bnp.dbf", {}, "Bnp.dbf пошкоджено або це не таблиця DBF"},
        {"Rsk.dbf", {{"NOMG", 'N', 2, 0}, {"NOM", 'N', 4, 0}, {"NAP", 'C', 160, 0}}, "Rsk.dbf не є жодним"},
        {"Klstt.dbf", kKlsttFields, "у заголовку 6 записів, а файл вміщає лише 4", 4},
    };
    // One table serves the whole loop. It first takes the two rows of the newer file, and every
    // refused load must leave them there.
    data::MemTable table(QStringLiteral("dxMemNDI"));
    LoadNdiFile(newer, table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file(QString::fromUtf8(c.name));
        if (c.fields.empty()) {
            writeFile(path, "not a table");
        } else {
            makeTable(path, c.fields, std::vector<QStringList>(6, {u8("1")}));
            if (c.keptRecords < 6) {
                const dbf::DbfTable written(path);
                // Cuts the file after the header and four whole records, while the header goes on
                // saying six. The reason expected for this case names both numbers.
                const qint64 kept = written.header().headerLength + c.keptRecords * written.header().recordLength;
                QFile(path).resize(kept);
            }
        }
        try {
            // Must throw; reaching the next line records a failure, and the loop still goes on to
            // the other cases.
            LoadNdiFile(path, table);
            ADD_FAILURE() << "loaded";
        } catch (const qz::Error &error) {
            // The message has three parts separated by carriage returns. The first two together
            // are NdiLoadMessage(), and the third is the reason that differs from case to case.
            const QStringList lines = error.message().split(u'\r');
            ASSERT_EQ(lines.size(), 3) << error.what();
            EXPECT_EQ(text(lines[0] + u'\r' + lines[1]), text(NdiLoadMessage()));
            EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.reason))) << error.what();
        }
        // Two rows with NA at index 2 are the table loaded before the loop, so the refused file
        // has replaced neither the records nor the fields.
        EXPECT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.fieldIndex(u"NA"), 2);
    }
}

TEST_F(NdiRefreshTest, AFieldOfAnotherTypeIsRefusedByFileAndFieldAndNdiKeepsItsTable)
{
    const std::vector<dbf::FieldDef> bankFields = {{"MFO", 'N', 9, 0}, {"NAZ", 'C', 38, 0}, {"NCKS", 'C', 4, 0}};
    const QString bank = program.file(QStringLiteral("NDI/BNK.dbf"));
    // NDI gets a bank table too, so that the refused bank files have something they could have
    // overwritten.
    makeTable(bank, bankFields, {{u8("820172"), u8("Тарвель"), u8("0001")}});
    const QByteArray bankBytes = readFile(bank);

    // A bank table whose NAZ holds numbers, written by python3-dbf.
    const QString numericName = disk.file(QStringLiteral("numeric/BNK.dbf"));
    // A separate folder is needed because both bank files must be called BNK.dbf, the name by
    // which they are recognised.
    QDir(disk.path()).mkdir(QStringLiteral("numeric"));
    testsupport::pythonOutput(R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'MFO N(9,0); NAZ N(10,0); NCKS C(4)', dbf_type='db3', codepage='cp866')
t.open(dbf.READ_WRITE)
t.append((820172, 5, '0001'))
t.close()
)",
                              {numericName});
    // Written byte by byte: a bank table whose MFO is text, economic codes with decimals.
    const QString textMfo = disk.file(QStringLiteral("BNK.dbf"));
    // Each record starts with a space, the mark of a record that is not deleted. After it come 9
    // characters of MFO, 38 of NAZ and 4 of NCKS, matching the widths declared.
    writeFile(textMfo,
              testsupport::dbfBytes({{"MFO", 'C', 9}, {"NAZ", 'C', 38}, {"NCKS", 'C', 4}},
                                    {" 820172   " + QByteArray("Tarvel").leftJustified(38) + "0001"}));
    // Overwrites the fixture's newer table. The record is the deletion mark, seven characters of
    // KEKV and 205 spaces, which fill NAMEK, NA and PRIM: 50 + 125 + 30.
    writeFile(newer,
              testsupport::dbfBytes({{"KEKV", 'N', 7, 2}, {"NAMEK", 'C', 50}, {"NA", 'C', 125}, {"PRIM", 'C', 30}},
                                    {" 2111.00" + QByteArray(205, ' ')}));

    struct Case {
        const char *name;
        QString path;
        QString installed;
        QByteArray installedBytes;
        const char *reason;
    } cases[] = {
        {"NAZ numeric", numericName, bank, bankBytes, "У файлі BNK.dbf поле NAZ N(10,0) замість C(38,0)"},
        {"MFO of text", textMfo, bank, bankBytes, "У файлі BNK.dbf поле MFO C(9,0) замість N(9,0)"},
        {"KEKV with decimals", newer, installed, installedBytes, "У файлі KLSTT.DBF поле KEKV N(7,2) замість N(4,0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data::MemTable table(QStringLiteral("dxMemNDI"));
        // Loading and replacing are run on the same file and must refuse it with the same message,
        // so the check cannot be passed by in either call.
        for (const auto &step : {std::function<void()>([&] { LoadNdiFile(c.path, table); }),
                                 std::function<void()>([&] { ReplaceNdiTable(folders, c.path); })}) {
            try {
                step();
                ADD_FAILURE() << "taken";
            } catch (const qz::Error &error) {
                EXPECT_EQ(text(error.message()), text(NdiLoadMessage() + u'\r' + u8(c.reason)));
            }
        }
        // The table was new for this case, and a refused load must leave it unopened.
        EXPECT_FALSE(table.isActive());
        EXPECT_EQ(readFile(c.installed), c.installedBytes);
    }
    // A missing folder shows that the refusal comes before the step that archives the old table.
    EXPECT_FALSE(QDir(program.file(QStringLiteral("ARCHIVE"))).exists());
}

// A value of a field the program reads that it cannot read refuses the file
// by its record and field, before anything is written.
TEST_F(NdiRefreshTest, AValueItCannotReadIsRefusedByRecordAndFieldAndNdiKeepsItsTable)
{
    struct Case {
        const char *name;
        QByteArray kekv; // of the second record
        const char *shown;
    } cases[] = {
        {"stars", " ***", "« ***»"},
        {"a hexadecimal number", "0x1F", "«0x1F»"},
        {"NULs", QByteArray("21\0\0", 4), "«21␀␀»"},
        {"a lone minus", "   -", "«   -»"},
    };
    const QByteArray rest(205, ' ');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first record holds a good 2111 and the second the bad value, so the message has to
        // name record 2. The leading space of both is the mark of a record that is not deleted.
        writeFile(newer,
                  testsupport::dbfBytes({{"KEKV", 'N', 4}, {"NAMEK", 'C', 50}, {"NA", 'C', 125}, {"PRIM", 'C', 30}},
                                        {" 2111" + rest, " " + c.kekv + rest}));
        // The value is shown with its spaces kept and each NUL as a visible sign. Both arguments
        // go into one arg call, so a percent sign in the path cannot be taken for the second
        // place.
        const QString reason = QStringLiteral("Файл %1, запис 2, поле KEKV: значення %2 не є числом")
                                   .arg(qz::nativeName(newer), QString::fromUtf8(c.shown));
        data::MemTable table(QStringLiteral("dxMemNDI"));
        for (const auto &step : {std::function<void()>([&] { LoadNdiFile(newer, table); }),
                                 std::function<void()>([&] { ReplaceNdiTable(folders, newer); })}) {
            try {
                step();
                ADD_FAILURE() << "taken";
            } catch (const qz::Error &error) {
                EXPECT_EQ(text(error.message()), text(NdiLoadMessage() + u'\r' + reason));
            }
        }
        EXPECT_FALSE(table.isActive());
        EXPECT_EQ(readFile(installed), installedBytes);
    }
    EXPECT_FALSE(QDir(program.file(QStringLiteral("ARCHIVE"))).exists());
}

TEST_F(NdiRefreshTest, ReplacesTheTableInItsOwnSpellingAfterArchivingIt)
{
    // The installed KLstt.dbf and the newer KLSTT.DBF differ in letter case. The result must have
    // the old spelling and the new bytes, while the archive holds the old bytes under the old
    // name.
    const QString written = ReplaceNdiTable(folders, newer);

    EXPECT_EQ(text(written), text(installed));
    EXPECT_EQ(ndiFiles(), QStringList{QStringLiteral("KLstt.dbf")});
    EXPECT_EQ(readFile(installed), readFile(newer));
    EXPECT_EQ(readFile(archived(QStringLiteral("KLstt.dbf"))), installedBytes);
}

TEST_F(NdiRefreshTest, FieldsWiderOrNarrowerThanTheProgramReadsAreTakenWithEveryValueWhole)
{
    // The file becomes NDI's table as it is, so a wider field keeps its
    // longest value; a narrower one holds what it has.
    const QString bank = disk.file(QStringLiteral("BNK.dbf"));
    // MFO has 12 digits where the program's field has 9, the name is longer than 38 letters, and
    // NCKS has 2 characters instead of 4. Differences of width are accepted, unlike the
    // differences of type and decimals refused above.
    const QStringList row = {u8("123456789012"), u8("Банк з дуже довгою назвою, що довша за 38 букв, наприклад така"),
                             u8("01")};
    makeTable(bank, {{"MFO", 'N', 12, 0}, {"NAZ", 'C', 64, 0}, {"NCKS", 'C', 2, 0}}, {row});

    const QString written = ReplaceNdiTable(folders, bank);

    data::MemTable table(QStringLiteral("dxMemNDI"));
    // Reads the table back from the path in NDI that ReplaceNdiTable returned, so a value cut
    // short on the way would show here.
    LoadNdiFile(written, table);
    ASSERT_EQ(table.rowCount(), 1);
    for (int field = 0; field < 3; ++field)
        EXPECT_EQ(text(table.value(0, field).toString()), text(row[field])) << field;
}

TEST_F(NdiRefreshTest, WritesATableNdiLacksUnderTheFilesOwnName)
{
    // With no old table there is no spelling to keep and nothing to archive, so the file's own
    // name is used and no archive folder appears.
    QFile::remove(installed);
    ReplaceNdiTable(folders, newer);
    EXPECT_EQ(ndiFiles(), QStringList{QStringLiteral("KLSTT.DBF")});
    EXPECT_FALSE(QDir(program.file(QStringLiteral("ARCHIVE"))).exists());
}

TEST_F(NdiRefreshTest, AFailedStepLeavesNdiAsItWas)
{
    // A file where the archive folder should be.
    const auto archiveBlocked = [this] { writeFile(program.file(QStringLiteral("archive")), "a file"); };
    const auto wrongFile = [this] {
        makeTable(newer, {{QStringLiteral("KEKV"), 'N', 4, 0}, {QStringLiteral("NAMEK"), 'C', 50, 0}}, {{u8("1")}});
    };
    struct Case {
        const char *name;
        std::function<void()> prepare;
        const char *messageStart;
    };
    // The order matters, because the file that blocks the archive stays for the second case. That
    // case then has both faults, and its message about loading shows that the new file is checked
    // before the archive folder is made.
    const Case cases[] = {
        {"the archive folder cannot be made", archiveBlocked, "Помилка утворення каталогу: "},
        {"the new file lacks fields", wrongFile, "Неможливо загрузити файл"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        try {
            ReplaceNdiTable(folders, newer);
            ADD_FAILURE() << "replaced";
        } catch (const qz::Error &error) {
            EXPECT_TRUE(error.message().startsWith(u8(c.messageStart))) << text(error.message());
        }
        // The table must keep its bytes and its name, and no copy may have reached the archive.
        EXPECT_EQ(readFile(installed), installedBytes);
        EXPECT_EQ(ndiFiles(), QStringList{QStringLiteral("KLstt.dbf")});
        EXPECT_FALSE(QFile::exists(archived(QStringLiteral("KLstt.dbf"))));
    }
}

TEST_F(NdiRefreshTest, ATableAnotherProgramHoldsIsNotReplaced)
{
    // The other program holds the installed table, not the new file, so the message has to name
    // KLstt.dbf.
    testsupport::HeldByAnotherProgram changing(installed);
    const ShortTableLockWait quick;
    try {
        ReplaceNdiTable(folders, newer);
        ADD_FAILURE() << "replaced";
    } catch (const qz::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("KLstt.dbf"))) << text(error.message());
    }
    // The hold is given up before the bytes are read back for the comparison.
    changing.release();
    EXPECT_EQ(readFile(installed), installedBytes);
    EXPECT_FALSE(QDir(program.file(QStringLiteral("ARCHIVE"))).exists());
}

TEST_F(NdiRefreshTest, ATableOpenForEditingElsewhereIsRefusedAtOnceSayingSo)
{
    const testsupport::HeldByAnotherProgram editing(installed, testsupport::Hold::Editing);
    // Counts the waits for a lock. A table open for editing must be refused without starting one,
    // so the count is expected to stay 0.
    const testsupport::RecordingLockWaits waits;
    try {
        ReplaceNdiTable(folders, newer);
        ADD_FAILURE() << "replaced";
    } catch (const qz::Error &error) {
        EXPECT_EQ(text(error.message()),
                  text(QStringLiteral("Файл %1 відкрито для редагування в іншій програмі")
                           .arg(QDir::toNativeSeparators(installed))));
    }
    EXPECT_EQ(waits.starts, 0) << "the table held for editing was waited for";
    EXPECT_EQ(readFile(installed), installedBytes);
    EXPECT_FALSE(QDir(program.file(QStringLiteral("ARCHIVE"))).exists());
}

TEST(DemoUpdates, EachReplacesTheDemoFoldersTableInItsSpellingWithMoreRows)
{
    // The fixture is not used here, so the clock runs normally and the name of the archive folder
    // is left unchecked.
    TempFolder program;
    TempFolder disk;
    fixtures::buildDemoFolder(program.path());
    fixtures::buildDemoUpdates(disk.path());
    const common::ProgramFolders folders{program.path(), program.file(QStringLiteral("NDI"))};
    // Taken before any replacement and compared at the end, so a table that was renamed, added or
    // lost would show.
    const QStringList ndiNames = QDir(folders.ndiDir).entryList(QDir::Files);

    for (const NdiReference &reference : NdiReferences()) {
        SCOPED_TRACE(text(reference.fileName));
        const QString edition = qz::resolvePath(disk.path(), reference.fileName);
        const QString installed = qz::resolvePath(folders.ndiDir, reference.fileName);
        // Counted before the replacement, since afterwards the installed table has the rows of the
        // new edition.
        const int installedRows = dbf::DbfTable(installed).recordCount();
        data::MemTable table(QStringLiteral("dxMemNDI"));
        LoadNdiFile(edition, table);
        EXPECT_GT(table.rowCount(), installedRows);

        // The path was found in NDI before the call, so equality means the table kept the spelling
        // it had there.
        EXPECT_EQ(text(ReplaceNdiTable(folders, edition)), text(installed));
        EXPECT_EQ(readFile(installed), readFile(edition));
    }
    EXPECT_EQ(QDir(folders.ndiDir).entryList(QDir::Files), ndiNames);
}
