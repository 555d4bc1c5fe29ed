#include "app/codepages.h"

#include "common/tdm.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/jobfolder.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/filelock.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbfbytes.h"
#include "support/dbffixture.h"
#include "support/heldlock.h"
#include "support/python.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"
#include "tablelockwait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace app;
using testsupport::HeldByAnotherProgram;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::u8;

namespace {

const std::vector<dbf::FieldDef> kFields = {{"NAME", 'C', 40, 0}, {"CODE", 'N', 5, 0}};

const char *const kUkrainian = "Оплата послуг зв'язку";

unsigned char languageByteOf(const QString &path)
{
    return static_cast<unsigned char>(testsupport::readFile(path).at(29));
}

// A table whose one record holds `text` in `page` (none: no record), marked
// with `languageByte` whatever its text.
void makeTextTable(const QString &path, unsigned char languageByte, std::optional<qz::CodePage> page,
                   const char *text = kUkrainian)
{
    dbf::DbfTable::create(path, kFields, {languageByte, dbf::HeaderYear::Since1900});
    if (!page)
        return;
    dbf::DbfTable table(path, {*page});
    dbf::RecordBuffer record = table.blankRecord();
    record.setText(0, u8(text));
    record.setNumber(1, qint64(7));
    table.append(record);
}

} // namespace

TEST(DetectDbfCodePage, GuessesFromTheFirstRecordOrGivesTheByteOfAnEmptyTable)
{
    const struct {
        const char *name;
        unsigned char languageByte;
        std::optional<qz::CodePage> page;
        const char *text;
        int expected;
    } cases[] = {
        {"an empty table gives its byte", 0x57, std::nullopt, "", 0x57},
        {"text in code page 866", 0xC9, qz::CodePage::Cp866, kUkrainian, 101},
        {"text in code page 1251", 0x65, qz::CodePage::Cp1251, kUkrainian, 201},
        {"Latin letters only", 0x65, qz::CodePage::Cp866, "Payment", 201},
    };
    TempFolder temp;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.file(QStringLiteral("t.dbf"));
        QFile::remove(path);
        makeTextTable(path, c.languageByte, c.page, c.text);
        EXPECT_EQ(DetectDbfCodePage(path), c.expected);
    }
}

TEST(SetDbfCodePage, WritesTheByteOfEitherNumberOfAPageAndRefusesOthers)
{
    const struct {
        int codePage;
        std::optional<unsigned char> expected; // none: refused
    } cases[] = {{101, 0x65}, {866, 0x65}, {201, 0xC9}, {1251, 0xC9}, {437, std::nullopt}, {0, std::nullopt}};
    TempFolder temp;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString path = temp.file(QStringLiteral("T.DBF"));
        QFile::remove(path);
        makeTextTable(path, 0x26, qz::CodePage::Cp866);
        const QByteArray before = testsupport::readFile(path);
        if (c.expected) {
            SetDbfCodePage(temp.file(QStringLiteral("t.dbf")), c.codePage);
            QByteArray expected = before;
            expected[29] = char(*c.expected);
            EXPECT_EQ(testsupport::readFile(path), expected);
        } else {
            EXPECT_THROW(SetDbfCodePage(path, c.codePage), qz::Error);
            EXPECT_EQ(testsupport::readFile(path), before);
        }
    }
}

TEST(SetDbfCodePage, RefusesATableAnotherProgramHolds)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("QZ.DBF"));
    makeTextTable(path, 0x26, qz::CodePage::Cp866);
    const QByteArray before = testsupport::readFile(path);
    const ShortTableLockWait quick;
    const HeldByAnotherProgram holder(path);
    try {
        SetDbfCodePage(path, 101);
        ADD_FAILURE() << "no error";
    } catch (const qz::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("зайнятий іншою програмою"))) << e.what();
    }
    EXPECT_EQ(testsupport::readFile(path), before);
}

class FixCodePagesTest : public ::testing::Test {
protected:
    QString file(const QString &name) const { return temp.file(name); }

    TempFolder temp;
    common::Tdm dm{{temp.path(), temp.file(QStringLiteral("NDI"))}};
    RecordingMessages messages;
    RecordingGauge gauge;
};

TEST_F(FixCodePagesTest, MarksEachFamilyOnlyWhereItsTextAgrees)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("NDI")));
    const struct {
        const char *name;
        unsigned char before;
        std::optional<qz::CodePage> text;
        unsigned char after;
    } cases[] = {
        {"NDI/bnk.DBF", 0x26, qz::CodePage::Cp866, 0x65},     // the same page
        {"NDI/KLSTT.dbf", 0xC9, std::nullopt, 0x65},          // no records
        {"NDI/Kldoh.Dbf", 0x57, qz::CodePage::Cp866, 0x65},   // text in the new page
        {"NDI/Budget.dbf", 0xC9, qz::CodePage::Cp1251, 0xC9}, // kept: said in the progress window
        {"ZPLAT.DBF", 0x65, std::nullopt, 0xC9},              // the ten templates
        {"zfinzb.dbf", 0x65, std::nullopt, 0xC9},
        {"ZUrzb1.Dbf", 0x65, std::nullopt, 0xC9},
        {"ZVDD1.DBF", 0x00, std::nullopt, 0xC9},
        {"Zzdb1.dbf", 0x65, std::nullopt, 0xC9},
        {"zzpvdb.Dbf", 0x65, std::nullopt, 0xC9},
        {"Zmin.DBF", 0x57, qz::CodePage::Cp866, 0xC9}, // 0x57 names code page 1251
        {"ZZDBU1.dbf", 0x65, qz::CodePage::Cp1251, 0xC9},
        {"Zzdbu.Dbf", 0x65, std::nullopt, 0xC9},
        {"zFpo.dbf", 0x65, std::nullopt, 0xC9},
        {"Fpo.DBF", 0x65, qz::CodePage::Cp1251, 0xC9}, // by its content
        {"Order.dbf", 0x26, qz::CodePage::Cp866, 0x65},
        {"Zplan_25.dbf", 0x57, qz::CodePage::Cp1251, 0x57}, // kept: said in the progress window
        {"Vdd.DBF", 0xC9, qz::CodePage::Cp866, 0x65},
    };
    for (const auto &c : cases)
        makeTextTable(file(QLatin1String(c.name)), c.before, c.text);
    dm.ADOConnection1.setFolder(dm.folders.ndiDir);
    dm.ADOConnection1.open();

    FixCodePages(dm, &gauge);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(languageByteOf(file(QLatin1String(c.name))), c.after);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("AddGaugeLine: Кодову сторінку файлу Budget.dbf не змінено: його записи в кодовій "
                              "сторінці 1251"),
                           u8("AddGaugeLine: Кодову сторінку файлу Zplan_25.dbf не змінено: його записи в кодовій "
                              "сторінці 1251")}));
    // What was open is open again, and only that.
    EXPECT_TRUE(dm.ADOConnection1.isOpen());
    EXPECT_FALSE(dm.ADOConnection2.isOpen());
}

TEST_F(FixCodePagesTest, AnEmptyNetworkTableKeepsAnyByteSilently)
{
    makeTextTable(file(QStringLiteral("FPO.dbf")), 0x57, std::nullopt);
    const QByteArray before = testsupport::readFile(file(QStringLiteral("FPO.dbf")));

    FixCodePages(dm, &gauge);

    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("FPO.dbf"))), before);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(gauge.calls.isEmpty());
}

TEST_F(FixCodePagesTest, ATableAnotherProgramHoldsGetsItsBoxAndTheOthersAreMarked)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("NDI")));
    for (const char *name : {"NDI/Rsk.dbf", "NDI/Utrv.dbf", "URZB.DBF", "QZ.DBF"})
        makeTextTable(file(QLatin1String(name)), 0x26, qz::CodePage::Cp866);
    {
        const ShortTableLockWait quick;
        const HeldByAnotherProgram rsk(file(QStringLiteral("NDI/Rsk.dbf")));
        const HeldByAnotherProgram qz(file(QStringLiteral("QZ.DBF")));
        FixCodePages(dm, &gauge);
    }
    EXPECT_EQ(messages.shown,
              (QStringList{u8("message: не можливо встановити кодову сторінку в файліRsk.dbf\r"
                              "файл заблоковано або недостатньо прав"),
                           u8("message: не можливо встановити кодову сторінку в файліQZ.DBF\r"
                              "файл заблоковано або не достатньо прав")}));
    EXPECT_EQ(languageByteOf(file(QStringLiteral("NDI/Rsk.dbf"))), 0x26);
    EXPECT_EQ(languageByteOf(file(QStringLiteral("QZ.DBF"))), 0x26);
    EXPECT_EQ(languageByteOf(file(QStringLiteral("NDI/Utrv.dbf"))), 0x65);
    EXPECT_EQ(languageByteOf(file(QStringLiteral("URZB.DBF"))), 0x65);
}

TEST_F(FixCodePagesTest, ABankTableIn1251WhoseFirstNameCountsAs866KeepsItsByteAndReadsRight)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("NDI")));
    // Written by python3-dbf and marked 0xC9: that name first, then others.
    const QString marked = file(QStringLiteral("NDI/BNK.dbf"));
    testsupport::pythonOutput(R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'NAZ C(38); MFO N(9,0)', dbf_type='db3', codepage='cp1251')
t.open(dbf.READ_WRITE)
for name, mfo in (('Ґудзик-Банк «Єдиний»', 300001), ('Ощадбанк', 300465), ('Приватбанк', 305299),
                  ('Укрексімбанк', 322313)):
    t.append((name, mfo))
t.close()
)",
                              {marked});
    // Written byte by byte with byte 0, as a spreadsheet program writes it:
    // that name alone.
    const QString unmarked = file(QStringLiteral("NDI/Banks.dbf"));
    const QByteArray name = qz::encode(qz::CodePage::Cp1251, u8("Ґудзик-Банк «Єдиний»"));
    testsupport::writeFile(unmarked,
                           testsupport::dbfBytes({{"NAZ", 'C', 38}, {"MFO", 'N', 9}},
                                                 {' ' + name.leftJustified(38) + "   300001"}, 0));

    FixCodePages(dm, &gauge);

    EXPECT_EQ(languageByteOf(marked), 0xC9);
    EXPECT_EQ(languageByteOf(unmarked), 0);
    QStringList lines = gauge.calls;
    lines.sort();
    EXPECT_EQ(lines,
              (QStringList{u8("AddGaugeLine: Кодову сторінку файлу BNK.dbf не змінено: його записи в кодовій "
                              "сторінці 1251"),
                           u8("AddGaugeLine: Кодову сторінку файлу Banks.dbf не змінено: його записи в кодовій "
                              "сторінці 1251")}));
    sql::Connection ndi(dm.folders.ndiDir);
    ndi.open();
    for (const char *table : {"BNK.dbf", "Banks.dbf"}) {
        SCOPED_TRACE(table);
        sql::Query query(&ndi);
        query.setSql(QStringLiteral(R"(SELECT NAZ FROM "%1" WHERE NAZ LIKE '%Єдин%')").arg(QLatin1String(table)));
        query.open();
        ASSERT_EQ(query.rowCount(), 1);
        EXPECT_EQ(query.value(0, 0).toString(), u8("Ґудзик-Банк «Єдиний»"));
    }
}

// A year table overwritten by another file is no table: its box says so, not
// that another program holds it, and the other tables are marked.
TEST_F(FixCodePagesTest, AFileThatIsNoTableIsSaidToBeNone)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *why;
    };
    const Case cases[] = {
        {"Zvdb_25.dbf", QByteArray(40000, 'x'), "записи, вказані в заголовку, у ньому не вміщаються"},
        {"Zkdb_25.dbf", u8("Кошторис на 2025 рік").toUtf8().repeated(100),
         "довжина заголовка 48848 більша за файл (3300 байт)"},
        {"Zpdb_25.dbf", "short", "заголовок коротший за 32 байти"},
    };
    QStringList expected;
    for (const Case &c : cases) {
        testsupport::writeFile(file(QLatin1String(c.name)), c.bytes);
        expected << u8("message: не можливо встановити кодову сторінку в файлі%1\r"
                       "файл не є таблицею, яку програма може прочитати\r"
                       "Файл %2 пошкоджено або це не таблиця DBF: %3")
                        .arg(QLatin1String(c.name), qz::nativeName(file(QLatin1String(c.name))), u8(c.why));
    }
    makeTextTable(file(QStringLiteral("Order.dbf")), 0x26, qz::CodePage::Cp866);

    FixCodePages(dm, &gauge);

    messages.shown.sort();
    expected.sort();
    EXPECT_EQ(messages.shown, expected);
    EXPECT_EQ(languageByteOf(file(QStringLiteral("Order.dbf"))), 0x65);
}

// The walk takes the files of the program folder, never the work files in
// the job folders of the programs running there, this one's or another's.
TEST_F(FixCodePagesTest, TheJobFoldersOfRunningProgramsAreNotWalked)
{
    qz::JobFolder another(temp.path());
    const QString theirs = qz::joinPath(another.path(), QStringLiteral("fPvdb__350021.dbf"));
    const QString ours = dm.workPath(QStringLiteral("FinzbTmp.Dbf"));
    for (const QString &path : {theirs, ours})
        makeTextTable(path, 0x26, qz::CodePage::Cp866);
    const QByteArray theirBytes = testsupport::readFile(theirs);
    const QByteArray ourBytes = testsupport::readFile(ours);

    FixCodePages(dm, &gauge);

    EXPECT_EQ(testsupport::readFile(theirs), theirBytes);
    EXPECT_EQ(testsupport::readFile(ours), ourBytes);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gauge.calls.isEmpty()) << gauge.calls.join(QLatin1Char('\n')).toStdString();
}
