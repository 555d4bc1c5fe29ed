/*
 * Checks TDBF, which creates, opens and closes DBF tables, by the bytes it leaves on disk and the
 * messages it raises. A new table is named, given its fields and created, which leaves it open; it
 * must be closed before it can be opened again or renamed. Most tests follow this path in a
 * temporary folder and then read the file back to compare header and descriptors with values
 * written out by hand. Where records are needed, DbfTable puts them in and TDBF reads them.
 */
#include "common/tdbf.h"

#include "platform/core/clock.h"
#include "platform/dbf/dbftable.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace common;
namespace fs = std::filesystem;

using testsupport::fromHex;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// The message of the ED `action` raises; "(no error)" when it raises none.
std::string errorOf(const std::function<void()> &action)
{
    // Catches ED alone; an exception of another type passes through to gtest and fails the test
    // there.
    try {
        action();
    } catch (const ED &e) {
        return e.message().toStdString();
    }
    return "(no error)";
}

std::string hex(const QByteArray &bytes)
{
    // As spaced hex, a failed comparison shows which byte differs, even among zeros and
    // unprintable characters.
    return bytes.toHex(' ').toStdString();
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // in a comparison.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readFile(folder + QLatin1Char('/') + name));
    return files;
}

// A 32-byte field descriptor: name bytes 0-10, type 11, width 16, decimals 17.
QByteArray descriptor(const QByteArray &name, char type, int width, int decimals)
{
    QByteArray bytes(32, '\0');
    // Replaces as many bytes as the name has, so the array stays 32 long and the zeros after the
    // name remain as its padding.
    bytes.replace(0, name.size(), name);
    bytes[11] = type;
    bytes[16] = char(width);
    bytes[17] = char(decimals);
    return bytes;
}

QByteArray cp1251(const QString &text)
{
    return dbf::encode(dbf::CodePage::Cp1251, text);
}

// Names PVDB_26.DBF in `folder`, adds one field, creates the table and leaves it open.
void createOpen(TDBF &dbf, const QString &folder)
{
    dbf.setTableName(folder + QStringLiteral("/PVDB_26.DBF"));
    dbf.AddFieldDefs(QStringLiteral("KPK"), 3, 0, 7);
    dbf.CreateTable();
}

// The five fields of the golden table, one of each kind.
void addFiveKinds(TDBF &dbf)
{
    // The arguments are name, kind, precision and size. Kinds 0 to 4 become the types L, D, F, N
    // and C, so Rate is F 10.3 and Budget N 13.2. The last name has more than ten characters on
    // purpose, to show the cut.
    dbf.AddFieldDefs(QStringLiteral("Flag"), 0, 0, 1);
    dbf.AddFieldDefs(QStringLiteral("Dat"), 1, 0, 8);
    dbf.AddFieldDefs(QStringLiteral("Rate"), 2, 3, 10);
    dbf.AddFieldDefs(QStringLiteral("Budget"), 3, 2, 13);
    dbf.AddFieldDefs(QStringLiteral("NameOfField1"), 4, 0, 40);
}

class TdbfTest : public ::testing::Test {
protected:
    // CreateTable stamps the date into the header, so the golden bytes hold for this day alone.
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
    void TearDown() override { qz::resetClock(); }
    TempFolder folder;
};

} // namespace

TEST_F(TdbfTest, CreatesOneFieldOfEachKindByteForByte)
{
    const QString path = folder.file(QStringLiteral("PVDB_26.DBF"));
    TDBF dbf;
    dbf.setTableName(path);
    addFiveKinds(dbf);
    dbf.CreateTable();
    ASSERT_TRUE(dbf.IsOpen());

    // Bytes 1 to 3 are the date, with the year counted from 1900: 7e is 126, for 2026. Header
    // length c1 is 193, from 32 for the header, 5 * 32 for the descriptors and 1 for the
    // terminator. Record length 49 is 73, from 1 for the deletion mark and 1 + 8 + 10 + 13 + 40
    // for the fields.
    QByteArray expected = fromHex("03 7e 03 05  00 00 00 00  c1 00 49 00  00 00 00 00"
                                  "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                  "464c4147000000000000004c0000000001000000000000000000000000000000" // FLAG L 1
                                  "4441540000000000000000440000000008000000000000000000000000000000" // DAT D 8
                                  "524154450000000000000046000000000a030000000000000000000000000000" // RATE F 10.3
                                  "42554447455400000000004e000000000d020000000000000000000000000000" // BUDGET N 13.2
                                  "4e414d454f464649454c00430000000028000000000000000000000000000000" // NAMEOFFIEL C 40
                                  "0d 1a");
    // Guards the literal above against a slip in its digits: the 34 is the 32-byte header with the
    // closing 0d and 1a.
    ASSERT_EQ(expected.size(), 32 * 5 + 34);
    EXPECT_EQ(testsupport::firstDifference(readFile(path), expected), "");

    // Reaches the file at once, while the table is still open, and changes byte 29 alone.
    dbf.SetCodePage(0);
    expected[29] = char(0x57);
    EXPECT_EQ(testsupport::firstDifference(readFile(path), expected), "");

    dbf.Close();
    EXPECT_FALSE(dbf.IsOpen());
    // Close drops the field definitions held in memory, so the five counted after Open come from
    // the file.
    EXPECT_EQ(dbf.FieldCount(), 0);
    dbf.Open();
    EXPECT_EQ(dbf.FieldCount(), 5);
    // An empty table has no current record, hence 0; a table with records opens at 1.
    EXPECT_EQ(dbf.RecNo(), 0);
    EXPECT_EQ(dbf.CodePage(), 0);
    EXPECT_EQ(testsupport::firstDifference(readFile(path), expected), "") << "Open writes nothing";
}

TEST_F(TdbfTest, EachMisuseRaisesItsMessageAndChangesNothing)
{
    // Each step gets the case's own empty folder.
    using Step = std::function<void(const QString &folder, TDBF &)>;
    struct Case {
        std::string name;
        Step prepare; // may be empty
        Step misuse;
        QString message; // "%1" stands for the table name
    };
    // The prepare steps bring the table to the state a case needs: open, closed again, named
    // without a file, or given a field but no name.
    const Step open = [](const QString &folder, TDBF &dbf) { createOpen(dbf, folder); };
    const Step openedAndClosed = [](const QString &folder, TDBF &dbf) {
        createOpen(dbf, folder);
        dbf.Close();
    };
    const Step named = [](const QString &folder, TDBF &dbf) {
        dbf.setTableName(folder + QStringLiteral("/PVDB_26.DBF"));
    };
    const Step oneField = [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("KPK"), 3, 0, 7); };
    // The returned step keeps the bare pointer, so the name must outlive it; the callers pass
    // string literals.
    auto renameTo = [](const char *name) {
        return [name](const QString &folder, TDBF &dbf) {
            dbf.setTableName(folder + QLatin1Char('/') + QLatin1String(name));
        };
    };

    // Precision for kinds 2 and 3 may reach size - 2: size 13 refuses 12 and size 10 refuses 9,
    // while 11 in size 13 is accepted in a later test. Names are compared without regard to case,
    // so kpk clashes with KPK.
    std::vector<Case> cases = {
        {"TableName of an open file", open, renameTo("OTHER.DBF"),
         QStringLiteral("TableName: Это свойство нельзя изменять, если файл открыт")},
        {"TableName ending in .txt", {}, renameTo("PVDB_26.txt"), QStringLiteral("TableName: Недопустимый тип файла")},
        {"TableName without an extension", named, renameTo("PVDB_26"),
         QStringLiteral("TableName: Недопустимый тип файла")},
        {"TableName ending in .dbf.bak", named, renameTo("PVDB_26.dbf.bak"),
         QStringLiteral("TableName: Недопустимый тип файла")},
        {"Exclusive of an open file", open, [](const QString &, TDBF &dbf) { dbf.setExclusive(true); },
         QStringLiteral("Exclusive: Это свойство нельзя изменять, если файл открыт")},
        {"AddFieldDefs to an open file", open,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("NAME"), 4, 0, 10); },
         QStringLiteral("AddFieldDefs: В открытом файле нельзя изменять описания полей")},
        {"AddFieldDefs N 13 with precision 12", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("S"), 3, 12, 13); },
         QStringLiteral("AddFieldDefs: Недопустимое значение FldPrecision")},
        {"AddFieldDefs F 10 with precision 9", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("S"), 2, 9, 10); },
         QStringLiteral("AddFieldDefs: Недопустимое значение FldPrecision")},
        {"CreateTable of an open file", open, [](const QString &, TDBF &dbf) { dbf.CreateTable(); },
         QStringLiteral("CreateTable: Необходимо закрыть открытый файл")},
        {"CreateTable without a name", oneField, [](const QString &, TDBF &dbf) { dbf.CreateTable(); },
         QStringLiteral("CreateTable: Необходимо указать имя файла")},
        {"CreateTable without fields", named, [](const QString &, TDBF &dbf) { dbf.CreateTable(); },
         QStringLiteral("CreateTable: Не заданы описания полей")},
        {"SetCodePage of a closed file", openedAndClosed, [](const QString &, TDBF &dbf) { dbf.SetCodePage(0); },
         QStringLiteral("CodePage: Ошибка записи в заголовок файла")},
        {"Open of an open file", open, [](const QString &, TDBF &dbf) { dbf.Open(); },
         QStringLiteral("Open: Необходимо закрыть открытый файл")},
        {"Open of a missing file", named, [](const QString &, TDBF &dbf) { dbf.Open(); },
         QStringLiteral("Open: Не найден файл %1")},
        {"Close of a file never opened", named, [](const QString &, TDBF &dbf) { dbf.Close(); },
         QStringLiteral("Close: Файл не открыт")},
        {"Close of a closed file", openedAndClosed, [](const QString &, TDBF &dbf) { dbf.Close(); },
         QStringLiteral("Close: Файл не открыт")},
        // Beyond what a descriptor byte holds, or a field no reader could name.
        {"AddFieldDefs of size 256", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("F"), 4, 0, 256); },
         QStringLiteral("AddFieldDefs: Недопустимый размер поля")},
        {"AddFieldDefs of negative precision", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("F"), 3, -1, 10); },
         QStringLiteral("AddFieldDefs: Недопустимое значение FldPrecision")},
        {"AddFieldDefs without a name", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral(" "), 4, 0, 5); },
         QStringLiteral("AddFieldDefs: Недопустимое имя поля")},
        {"AddFieldDefs of a Cyrillic name", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("СУМА"), 3, 2, 12); },
         QStringLiteral("AddFieldDefs: Недопустимое имя поля")},
        {"AddFieldDefs of a name with a blank", named,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("K PK"), 3, 0, 7); },
         QStringLiteral("AddFieldDefs: Недопустимое имя поля")},
        {"AddFieldDefs of a name given twice in another case", oneField,
         [](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("kpk"), 3, 0, 7); },
         QStringLiteral("AddFieldDefs: Недопустимое имя поля")},
    };
    // Size 0 is refused for kinds 0 and 1 as well, although their width is fixed and other sizes
    // are accepted and ignored.
    for (int kind = 0; kind <= 4; ++kind) {
        cases.push_back({"AddFieldDefs of size 0, kind " + std::to_string(kind), named,
                         [kind](const QString &, TDBF &dbf) { dbf.AddFieldDefs(QStringLiteral("F"), kind, 0, 0); },
                         QStringLiteral("AddFieldDefs: Недопустимый размер поля")});
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        // Declared after the folder, so it is destroyed before it.
        TDBF dbf;
        if (c.prepare)
            c.prepare(caseFolder.path(), dbf);
        // Taken after the prepare step, so a table made there belongs to the state that must stay
        // unchanged.
        const QMap<QString, QByteArray> before = snapshot(caseFolder.path());
        const QString tableName = dbf.TableName();
        const bool wasOpen = dbf.IsOpen();

        // The message is copied first because replace works in place and the case is const. The
        // table name put in for %1 is the one held before the misuse.
        EXPECT_EQ(errorOf([&] { c.misuse(caseFolder.path(), dbf); }),
                  QString(c.message).replace(QLatin1String("%1"), tableName).toStdString());
        const QMap<QString, QByteArray> after = snapshot(caseFolder.path());
        // The names are compared as text first, since a failure then prints both lists, while the
        // map comparison can say no more than that something differs.
        EXPECT_EQ(after.keys().join(u' ').toStdString(), before.keys().join(u' ').toStdString());
        EXPECT_TRUE(after == before) << "a file changed";
        EXPECT_EQ(dbf.TableName().toStdString(), tableName.toStdString());
        // A refused call must not close an open table, nor leave a closed one open.
        EXPECT_EQ(dbf.IsOpen(), wasOpen);
    }
}

TEST_F(TdbfTest, TableNameTakesDbfInAnyCase)
{
    // None of these files exists, as setting the name checks just its spelling. With several dots
    // the last extension decides, so archive.2026.dbf passes.
    for (const char *name : {"PVDB_26.DBF", "pvdb_26.dbf", "Pvdb_26.Dbf", "archive.2026.dbf"}) {
        SCOPED_TRACE(name);
        TDBF dbf;
        EXPECT_EQ(errorOf([&] { dbf.setTableName(folder.file(QLatin1String(name))); }), "(no error)");
    }
}

TEST_F(TdbfTest, FieldDefinitionsBecomeDescriptors)
{
    struct Case {
        const char *name;
        const char *fieldName;
        int kind;
        int precision;
        int size;
        QByteArray descriptor;
    };
    // Precision 12 in size 10 would be refused for a number, but for C it is ignored and stored as
    // 0. The same goes for L and D, which also replace the given size with 1 and 8. Names are put
    // in upper case and cut to 10 characters, which leaves the eleventh name byte zero.
    const Case cases[] = {
        {"C takes its size", "Budget", 4, 0, 10, descriptor("BUDGET", 'C', 10, 0)},
        {"C ignores precision", "Budget", 4, 12, 10, descriptor("BUDGET", 'C', 10, 0)},
        {"L is 1 wide whatever its size and precision", "Flag", 0, 9, 5, descriptor("FLAG", 'L', 1, 0)},
        {"D is 8 wide whatever its size and precision", "Dat", 1, 30, 20, descriptor("DAT", 'D', 8, 0)},
        {"N 13.2", "Sum", 3, 2, 13, descriptor("SUM", 'N', 13, 2)},
        {"N takes precision size - 2", "Sum", 3, 11, 13, descriptor("SUM", 'N', 13, 11)},
        {"F 1 with precision 0", "Rate", 2, 0, 1, descriptor("RATE", 'F', 1, 0)},
        {"a name of 10 characters keeps them all", "abcdefghij", 4, 0, 1, descriptor("ABCDEFGHIJ", 'C', 1, 0)},
        {"a longer name is cut to 10", "NameOfField1", 4, 0, 40, descriptor("NAMEOFFIEL", 'C', 40, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const QString path = caseFolder.file(QStringLiteral("T.DBF"));
        TDBF dbf;
        dbf.setTableName(path);
        dbf.AddFieldDefs(QLatin1String(c.fieldName), c.kind, c.precision, c.size);
        dbf.CreateTable();
        dbf.Close();

        const QByteArray file = readFile(path);
        // Stops the test on a short file, before the reads below go past its end. One field makes
        // 66 bytes: header 32, descriptor 32 and two closing bytes.
        ASSERT_EQ(file.size(), 32 + 34);
        EXPECT_EQ(hex(file.mid(32, 32)), hex(c.descriptor));
        // The width goes through quint8 because a plain char may be signed and would turn widths
        // above 127 negative. The 1 is the deletion mark, so a field of width 10 makes a record of
        // 11.
        EXPECT_EQ(dbf::readUInt16(file.constData() + 10), 1 + quint8(c.descriptor[16])) << "record length";
    }
}

TEST_F(TdbfTest, RefusedFieldIsNotAdded)
{
    const QString path = folder.file(QStringLiteral("T.DBF"));
    TDBF dbf;
    dbf.setTableName(path);
    dbf.AddFieldDefs(QStringLiteral("KPK"), 3, 0, 7);
    // Fails on its precision, and the next call on its size, so both checks are shown to come
    // before the field is stored.
    EXPECT_NE(errorOf([&] { dbf.AddFieldDefs(QStringLiteral("S"), 3, 12, 13); }), "(no error)");
    EXPECT_NE(errorOf([&] { dbf.AddFieldDefs(QStringLiteral("N"), 4, 0, 0); }), "(no error)");
    // Still works after the two refusals: the definitions keep the one good field, and the file
    // has the size of a one-field table.
    dbf.CreateTable();
    EXPECT_EQ(dbf.FieldCount(), 1);
    EXPECT_EQ(readFile(path).size(), 32 + 34);
}

TEST_F(TdbfTest, CreateReplacesAnExistingTableOfAnySpelling)
{
    struct Case {
        const char *name;
        const char *existing;
        const char *given;
    };
    const Case cases[] = {
        {"same spelling", "PVDB_26.DBF", "PVDB_26.DBF"},
        {"other letter case", "PVDB_26.DBF", "Pvdb_26.dbf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const QString existing = caseFolder.file(QLatin1String(c.existing));
        // A table of another layout holding two records.
        dbf::DbfTable::create(existing, {{QStringLiteral("ND"), 'C', 10, 0}, {QStringLiteral("S"), 'N', 15, 2}}, {});
        {
            // Lives in this block alone, so the old table object is gone before TDBF replaces its
            // file.
            dbf::DbfTable old(existing);
            old.append(old.blankRecord());
            old.append(old.blankRecord());
        }
        // Gives others no access, so a file created anew with the usual default mask would show
        // different permissions.
        const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        fs::permissions(existing.toStdString(), permissions);

        TDBF dbf;
        dbf.setTableName(caseFolder.file(QLatin1String(c.given)));
        addFiveKinds(dbf);
        dbf.CreateTable();
        EXPECT_EQ(dbf.RecNo(), 0);
        EXPECT_EQ(dbf.FieldCount(), 5);
        dbf.Close();

        // One file remains, under the old spelling: given Pvdb_26.dbf, the table goes into
        // PVDB_26.DBF and not beside it, even where names differ by case.
        EXPECT_EQ(QDir(caseFolder.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), c.existing);
        const QByteArray file = readFile(existing);
        EXPECT_EQ(file.size(), 32 * 5 + 34);
        // The old table held two records, so a count of 0 shows that its content was replaced, not
        // just its field list.
        EXPECT_EQ(dbf::readInt32(file.constData() + 4), 0) << "record count";
        EXPECT_EQ(file.mid(32, 4).toStdString(), "FLAG");
        EXPECT_EQ(fs::status(existing.toStdString()).permissions(), permissions) << "kept from the old file";
    }
}

TEST_F(TdbfTest, ExclusiveOpenFailsWhileAnotherHoldsTheFile)
{
    const QString path = folder.file(QStringLiteral("PVDB_26.DBF"));
    TDBF holder;
    // Must come before the table is created, as the property cannot change once the file is open.
    holder.setExclusive(true);
    createOpen(holder, folder.path());

    TDBF second;
    second.setTableName(path);
    second.setExclusive(true);
    // The expected message has a bare carriage return in the middle of the sentence, and the
    // comparison includes it.
    EXPECT_EQ(errorOf([&] { second.Open(); }),
              (QStringLiteral("Файл ") + path
               + QStringLiteral(
                   " невозможно открыть в монопольном\rрежиме, т.к. он уже используется другой программой"))
                  .toStdString());
    EXPECT_FALSE(second.IsOpen());

    TDBF shared;
    shared.setTableName(path);
    // This table did not ask for exclusive use, so it opens and reads its fields although the
    // holder does hold the file exclusively.
    EXPECT_EQ(errorOf([&] { shared.Open(); }), "(no error)");
    EXPECT_EQ(shared.FieldCount(), 1);
    shared.Close();

    // Nor is the held file deleted and created anew from under its holder.
    TDBF creator;
    creator.setTableName(path);
    creator.AddFieldDefs(QStringLiteral("KPK"), 3, 0, 7);
    const QByteArray held = readFile(path);
    // Creating is refused even without exclusive use, unlike the plain Open above, because it
    // would replace the content of the held file.
    EXPECT_EQ(errorOf([&] { creator.CreateTable(); }), "WriteHeader: Ошибка сохранения заголовка файла");
    EXPECT_EQ(readFile(path), held);

    holder.Close();
    // The failed Open left the name and the exclusive setting in place, so the same object can
    // simply try again.
    EXPECT_EQ(errorOf([&] { second.Open(); }), "(no error)") << "the lock goes with Close";
}

TEST_F(TdbfTest, CodePageKindsRoundTrip)
{
    struct Case {
        int kind;
        unsigned char byte;
    };
    // Each pair gives a kind and the byte it must leave at offset 29 of the header.
    const Case cases[] = {{0, 0x57}, {1, 0x26}, {2, 0x00}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        TempFolder caseFolder;
        TDBF dbf;
        createOpen(dbf, caseFolder.path());
        dbf.SetCodePage(c.kind);
        dbf.Close();
        EXPECT_EQ(int(quint8(readFile(dbf.TableName()).at(29))), int(c.byte));
        // Opening anew makes CodePage answer from the byte in the file, not from the value set
        // before.
        dbf.Open();
        EXPECT_EQ(dbf.CodePage(), c.kind);
    }
}

TEST_F(TdbfTest, LanguageBytesOfOtherProgramsReadAsKind2)
{
    const QString path = folder.file(QStringLiteral("PVDB_26.DBF"));
    {
        TDBF dbf;
        createOpen(dbf, folder.path());
        dbf.Close();
    }
    // None of these bytes is one that SetCodePage writes. Kind 2 is written as 0 but is also the
    // answer for these, so the kind alone does not tell which byte a file holds.
    for (const unsigned char byte : {0x65, 0xC9, 0x01}) {
        SCOPED_TRACE(testing::Message() << "byte 29 = " << int(byte));
        QByteArray file = readFile(path);
        // Patches the file directly, because SetCodePage takes a kind and cannot produce such a
        // byte.
        file[29] = char(byte);
        writeFile(path, file);
        TDBF dbf;
        dbf.setTableName(path);
        dbf.Open();
        EXPECT_EQ(dbf.CodePage(), 2);
    }
}

TEST_F(TdbfTest, OpenReadsTheFirstRecord)
{
    const QString path = folder.file(QStringLiteral("PVDB_26.DBF"));
    {
        TDBF dbf;
        dbf.setTableName(path);
        addFiveKinds(dbf);
        dbf.CreateTable();
        // Marks the file before DbfTable writes Cyrillic text into it; the record expected below
        // holds that text in cp1251.
        dbf.SetCodePage(0);
        dbf.Close();
    }
    {
        dbf::DbfTable table(path);
        dbf::RecordBuffer first = table.blankRecord();
        first.setLogical(0, true);
        first.setDate(1, QDate(2026, 3, 5));
        first.setNumber(2, std::string_view("12.5"));
        first.setNumber(3, std::string_view("1234.5"));
        first.setText(4, u"Київ");
        table.append(first);
        // Differs from the first record in its text and leaves the other fields blank, so loading
        // the wrong record would show in the bytes.
        dbf::RecordBuffer second = table.blankRecord();
        second.setText(4, u"Львів");
        table.append(second);
    }

    TDBF dbf;
    dbf.setTableName(path);
    dbf.Open();
    EXPECT_EQ(dbf.RecNo(), 1);
    // The leading blank is the deletion mark of a live record. Numbers are filled up to their
    // decimals and set to the right: 12.5 becomes 12.500 after four blanks in width 10, and 1234.5
    // becomes 1234.50 after six in width 13. The text is set to the left, its 4 bytes followed by
    // 36 blanks, which makes 73 bytes in all.
    const QByteArray expected =
        QByteArray(" T20260305    12.500      1234.50") + cp1251(QStringLiteral("Київ")) + QByteArray(36, ' ');
    EXPECT_EQ(hex(dbf.RecordData()), hex(expected));
}
