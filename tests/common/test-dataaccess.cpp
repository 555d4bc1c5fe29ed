/*
 * Runs the data access routines against real DBF files in a temporary folder and checks both what
 * they return and what they leave on disk. The fixture lays out a program folder with an NDI
 * dictionary folder inside it, opens a connection on each, and records the messages that are
 * shown. Query tests go from a DBF through a query into a memory table; dataset tests register
 * open tables under names that SQL then uses. Creation tests read the written bytes back. Failure
 * tests check two things together: the error that is reported, and that the earlier rows or file
 * survive it.
 */
#include "common/dataaccess.h"
#include "common/programfolders.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/memtablemodel.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/dbfdataset.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using namespace common;

using dbf::DbfTable;
using testsupport::makeTable;
using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;

namespace {

// googletest builds a new fixture for each test, so a test may replace or add files without
// affecting the next one. The rows made in SetUp are shared knowledge: several expected counts
// below follow from their TAG values.
class DataAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members are constructed before SetUp runs, so both connections already hold their
        // paths while NDI does not yet exist. The folder and its table are made first, and the
        // connections are opened last.
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        folders = {folder.path(), folder.file(QStringLiteral("NDI"))};
        // Two rows have TAG 0 (SK 1 and 2) and one has TAG 3 (SK 5). Changing a TAG here changes
        // the results of the grouping, emptiness and join tests.
        makeTable(folders.ndiDir + QStringLiteral("/Rsk.dbf"),
                  {{QStringLiteral("SK"), 'N', 1, 0},
                   {QStringLiteral("NSK"), 'C', 40, 0},
                   {QStringLiteral("TAG"), 'N', 2, 0}},
                  {{"1", "Загальний фонд", "0"}, {"2", "Плата за послуги", "0"}, {"5", "Субвенції", "3"}});
        ndi.open();
        program.open();
    }

    // Reads one field of every row as text, so that a numeric column such as SK can be compared
    // with a plain list of strings. The rows come in table order, which makes the comparison check
    // order as well as content.
    std::vector<QString> column(const data::MemTable &table, int field)
    {
        std::vector<QString> values;
        for (int row = 0; row < table.rowCount(); ++row)
            values.push_back(table.value(row, field).toString());
        return values;
    }

    // The order of these members matters: folder has to come first because the connections below
    // take their paths from it while they are constructed. Destruction runs in reverse, so the
    // connections go before the folder.
    TempFolder folder;
    ProgramFolders folders;
    sql::Connection ndi{folder.file(QStringLiteral("NDI"))};
    sql::Connection program{folder.path()};
    RecordingMessages messages;
};

} // namespace

TEST_F(DataAccessTest, LoadQueryToMemPairsNamesWithValues)
{
    sql::Query query(&ndi, QStringLiteral("qrSelRSK"));
    query.setSql(QStringLiteral("SELECT Sk, Nsk, Tag from \"Rsk.dbf\" where Sk = :a or Sk = :b"));
    data::MemTable cache(QStringLiteral("dxMemR_SK"));
    struct Case {
        const char *names;
        QVariant values;
        std::vector<QString> sks;
    };
    // Names and values are paired by position, and a trailing semicolon adds no name. In the last
    // case x takes 9, a takes 5 and b takes 1; the rows still come back as 1, 5, because the query
    // has no ORDER BY and the table is read in its own order.
    const Case cases[] = {
        {"a;b", QVariantList{1, 2}, {"1", "2"}},
        {"a;b;", QVariantList{1, 5}, {"1", "5"}},
        {"a;b", 2, {"2"}},                            // one value for every name
        {"x;a;b", QVariantList{9, 5, 1}, {"1", "5"}}, // x is skipped, its element counted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names);
        // The same query and cache serve every case, so a row left over from the case before would
        // show up in the column comparison. The third case expects the single row 2 after a load
        // of two rows.
        ASSERT_TRUE(LoadQueryToMem(query, cache, QString::fromLatin1(c.names), c.values));
        EXPECT_EQ(column(cache, 0), c.sks);
        EXPECT_EQ(cache.currentRow(), 0);
    }
    // The kinds follow the DBF definition: SK is N with no decimals and becomes Integer, NSK is C
    // 40 and becomes Text that keeps its width of 40.
    EXPECT_EQ(cache.field(0).kind, data::MemFieldKind::Integer);
    EXPECT_EQ(cache.field(1).kind, data::MemFieldKind::Text);
    EXPECT_EQ(cache.field(1).width, 40);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DataAccessTest, MissingDictionaryIsReportedAndTheCacheKeepsItsRows)
{
    sql::Query rsk(&ndi);
    rsk.setSql(QStringLiteral("SELECT Sk, Nsk from \"Rsk.dbf\""));
    data::MemTable cache(QStringLiteral("tbKKDAll"));
    // Fills the cache with the three rows of Rsk.dbf, so that the failed refreshes below have
    // something to lose.
    ASSERT_TRUE(RefreshMem(rsk, cache));

    sql::Query kldoh(&ndi, QStringLiteral("qrKKDAll"));
    kldoh.setSql(QStringLiteral("SELECT Kfk, sim1, Namek from \"Kldoh.dbf\" where Kfk>=10000000 order by kfk"));
    EXPECT_FALSE(RefreshMem(kldoh, cache));
    // The whole list is compared, so the failure has to be told exactly once. For a dictionary the
    // folder is written in the short form ...\NDI, and a carriage return parts the two sentences.
    EXPECT_EQ(messages.shown,
              QStringList{
                  QStringLiteral("message: Файл Kldoh.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI")});
    EXPECT_EQ(cache.rowCount(), 3);

    // The same in the program folder names that folder; other failures name the error.
    sql::Query order(&program);
    order.setSql(QStringLiteral("SELECT * from \"Order.dbf\""));
    EXPECT_FALSE(RefreshMem(order, cache));
    EXPECT_EQ(messages.shown.last(),
              QStringLiteral("message: Файл Order.dbf не знайдено!\rПеревірте його існування в папці ")
                  + QDir::toNativeSeparators(folder.path()));
    // Here the file exists and the field does not, so the message must speak of reading the file
    // and not of a missing one. The file name is accepted with or without quotation marks.
    sql::Query wrong(&ndi);
    wrong.setSql(QStringLiteral("SELECT Nothing from \"Rsk.dbf\""));
    EXPECT_FALSE(RefreshMem(wrong, cache));
    EXPECT_TRUE(messages.shown.last().startsWith(QStringLiteral("message: Не вдалося прочитати файл \"Rsk.dbf\""))
                || messages.shown.last().startsWith(QStringLiteral("message: Не вдалося прочитати файл Rsk.dbf")))
        << messages.shown.last().toStdString();
    EXPECT_EQ(cache.rowCount(), 3);
}

// The model is attached while the cache has no fields yet, so its three columns, and later its
// two, can come only from following the cache through both refreshes.
TEST_F(DataAccessTest, ASecondQueryReplacesTheFieldsAndTheModelFollows)
{
    data::MemTable cache(QStringLiteral("dxMemR_SK"));
    data::MemTableModel model(&cache);
    sql::Query query(&ndi);
    query.setSql(QStringLiteral("SELECT Sk, Nsk, Tag from \"Rsk.dbf\""));
    ASSERT_TRUE(RefreshMem(query, cache));
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(), 3);
    // The condition Tag = 0 keeps SK 1 and 2, whose names differ, so there are two groups. Each
    // sums to 0 and gives 0 + 0.5 = 0.5; the fraction is what makes the second field Money instead
    // of Integer.
    query.setSql(QStringLiteral("SELECT Nsk, SUM(Tag) + 0.5 AS Half from \"Rsk.dbf\" where Tag = 0 group by Nsk"));
    ASSERT_TRUE(RefreshMem(query, cache));
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Half"));
    EXPECT_EQ(cache.field(1).kind, data::MemFieldKind::Money);
    EXPECT_EQ(cache.value(0, 1).value<data::Money>(), data::Money::parse(u"0.5"));
}

// QueryIsEmpty is given a whole INSERT ... SELECT and must answer from the rows that the SELECT
// would give, without inserting them. SelectHasData gives the opposite answer for the same
// statement.
TEST_F(DataAccessTest, QueryIsEmptyRunsOnlyTheSelectPart)
{
    makeTable(folder.file(QStringLiteral("Tmp.dbf")), {{QStringLiteral("SK"), 'N', 1, 0}}, {});
    // The SELECT runs on the program folder's connection while Rsk.dbf lies in NDI; the alias lets
    // the statement name that table without a path.
    program.attachAlias(QStringLiteral("Rsk"), folders.ndiDir + QStringLiteral("/Rsk.dbf"));
    sql::Query insert(&program);
    insert.setSql(QStringLiteral("INSERT INTO \"Tmp.dbf\"\nSELECT Sk FROM Rsk WHERE Tag = :paTag"));
    insert.setParameter(u"paTag", 3);
    EXPECT_FALSE(QueryIsEmpty(insert));
    // Both lines of the statement are still there after the check, and Tmp.dbf still has no
    // record. The execute that follows therefore runs the full INSERT and adds the one row with
    // TAG 3.
    EXPECT_EQ(insert.sqlLines().size(), 2);
    EXPECT_EQ(DbfTable(folder.file(QStringLiteral("Tmp.dbf"))).recordCount(), 0);
    insert.execute();
    EXPECT_EQ(DbfTable(folder.file(QStringLiteral("Tmp.dbf"))).recordCount(), 1);
    // TAG 7 matches no row of Rsk.dbf, while TAG 0 matches two. Changing the parameter is enough
    // to get a new answer from the same query object.
    insert.setParameter(u"paTag", 7);
    EXPECT_TRUE(QueryIsEmpty(insert));
    EXPECT_FALSE(SelectHasData(insert));
    insert.setParameter(u"paTag", 0);
    EXPECT_TRUE(SelectHasData(insert));
}

// Two queries are open on one connection and one of their files is replaced. The reconnect has to
// close the query that reads this file and leave the other where it stood, on its third record.
TEST_F(DataAccessTest, ReconnectKeepsTheQueriesThatDoNotReadTheReplacedFile)
{
    makeTable(folder.file(QStringLiteral("fplat00.dbf")), {{QStringLiteral("ND"), 'C', 10, 0}}, {{"1"}, {"2"}});
    makeTable(folder.file(QStringLiteral("QZ.DBF")), {{QStringLiteral("ND"), 'C', 10, 0}}, {{"a"}, {"b"}, {"c"}});
    sql::Query work(&program);
    work.setSql(QStringLiteral("SELECT * FROM \"fplat00.dbf\""));
    work.open();
    sql::Query documents(&program);
    // The letters a, b and c sort after the text 0, so the condition lets all three rows through
    // and record 3 is the row c.
    documents.setSql(QStringLiteral("SELECT ND FROM \"QZ.dbf\" WHERE ND > :from"));
    documents.setParameter(u"from", QStringLiteral("0"));
    documents.open();
    documents.setRecNo(3);
    // The file is replaced by one with a single row while work is still open on the two old rows.
    // The row count of 1 after reopening shows that the new file is read and not the former rows.
    makeTable(folder.file(QStringLiteral("fplat00.dbf")), {{QStringLiteral("ND"), 'C', 10, 0}}, {{"9"}});

    ReconnectKeepQueries(program, QStringLiteral("fplat00.dbf"));
    EXPECT_FALSE(work.isOpen());
    ASSERT_TRUE(documents.isOpen());
    EXPECT_EQ(documents.recNo(), 3);
    EXPECT_EQ(documents.value(0).toString(), QStringLiteral("c"));
    work.open();
    EXPECT_EQ(work.rowCount(), 1);
}

TEST_F(DataAccessTest, DatasetSqlWritesAcrossFoldersEachInItsOwnCodePage)
{
    // A work table in code page 866, a source in 1251 that says so by nothing
    // but its text, and a dictionary of NDI.
    makeTable(folder.file(QStringLiteral("ZdbriT.dbf")),
              {{QStringLiteral("SK"), 'N', 1, 0}, {QStringLiteral("NAME"), 'C', 40, 0}}, {}, dbf::kLanguageByte866);
    makeTable(folder.file(QStringLiteral("Zsrc.dbf")), {{QStringLiteral("SK"), 'N', 1, 0}}, {{"1"}, {"5"}}, 0);
    makeTable(folder.file(QStringLiteral("Names.dbf")), {{QStringLiteral("NAME"), 'C', 20, 0}}, {{"Київська"}}, 0);
    {
        // The record is added through a table told to use code page 1251, because the header's
        // language byte is 0 and names no code page. The inner block ends the table's life before
        // the file is opened again as a dataset.
        DbfTable names(folder.file(QStringLiteral("Names.dbf")), {dbf::CodePage::Cp1251});
        dbf::RecordBuffer record = names.blankRecord();
        record.setText(0, u"Житомирська");
        names.append(record);
    }
    sql::DbfDataset source;
    sql::DbfDataset destination;
    sql::DbfDataset dictionary;
    sql::DbfDataset names;
    // Mind the names: the dataset called destination holds Zsrc.dbf, which the INSERT reads, and
    // the one called source holds ZdbriT.dbf, which it writes. The registered names tbDst and
    // tbSrc follow the variables.
    ASSERT_TRUE(OpenDbf(folders, destination, QStringLiteral("Zsrc.dbf"), false, 1));
    ASSERT_TRUE(OpenDbf(folders, source, QStringLiteral("ZdbriT.dbf"), false, 1));
    ASSERT_TRUE(OpenDbf(folders, dictionary, QStringLiteral("Rsk.dbf"), true, 1));
    // The name is spelled differently from the file on disk and is still found. Its code page has
    // to be worked out from the text, as the header does not give one.
    ASSERT_TRUE(OpenDbf(folders, names, QStringLiteral("names.DBF"), false, 0));
    EXPECT_EQ(names.effectiveCodePage(), dbf::CodePage::Cp1251);
    names.first();
    EXPECT_EQ(names.fieldValue(u"NAME").toString(), QStringLiteral("Київська"));

    sql::Connection datasets(folder.path());
    datasets.open();
    datasets.registerDataset(QStringLiteral("tbSrc"), &source);
    datasets.registerDataset(QStringLiteral("tbDst"), &destination);
    datasets.registerDataset(QStringLiteral("tbNdi"), &dictionary);
    sql::Query qryTemp(&datasets, QStringLiteral("qryTemp"));
    // The join finds a dictionary row for both SK 1 and SK 5, but their TAG values are 0 and 3.
    // With paTag = 0 only SK 1 is left, so one record is written.
    ASSERT_TRUE(
        ExecDatasetSql(qryTemp,
                       QStringLiteral("INSERT INTO tbSrc SELECT d.SK, n.NSK FROM tbDst d JOIN tbNdi n ON n.SK = d.SK "
                                      "WHERE n.TAG = :paTag"),
                       QStringLiteral("paTag"), 0));
    EXPECT_EQ(source.recordCount(), 1);
    source.first();
    EXPECT_EQ(source.fieldValue(u"NAME").toString(), QStringLiteral("Загальний фонд"));
    // Looks at the raw bytes of the file, since reading the field back through the dataset would
    // decode it and could hide a wrong encoding.
    const QByteArray bytes = readFile(folder.file(QStringLiteral("ZdbriT.dbf")));
    EXPECT_TRUE(bytes.contains(dbf::encode(dbf::CodePage::Cp866, u"Загальний фонд")));

    // Failures come back as false and not as exceptions. The count of 1 at the end shows that the
    // refused INSERT added no row and that the same query object still works after two failures.
    EXPECT_FALSE(
        ExecDatasetSql(qryTemp, QStringLiteral("INSERT INTO tbSrc SELECT 1, 'x'"), QStringLiteral("a"), QVariant()));
    EXPECT_FALSE(OpenDatasetSql(qryTemp, QStringLiteral("SELECT * FROM tbNothing")));
    ASSERT_TRUE(OpenDatasetSql(qryTemp, QStringLiteral("SELECT COUNT(*) FROM tbSrc")));
    EXPECT_EQ(qryTemp.value(0).toInt(), 1);
}

// OpenDbf writes the file name in capitals in its message, unlike RefreshMem, which repeats the
// name as the SQL spells it. The message goes through the same recorder, and it must be the only
// one.
TEST_F(DataAccessTest, OpenDbfOfAMissingFileShowsTheMessage)
{
    sql::DbfDataset dataset;
    EXPECT_FALSE(OpenDbf(folders, dataset, QStringLiteral("Kldoh.dbf"), true));
    EXPECT_EQ(messages.shown,
              QStringList{
                  QStringLiteral("message: Файл KLDOH.DBF не знайдено!\rПеревірте його існування в папці ...\\NDI")});
}

TEST_F(DataAccessTest, CreateDbfWritesTheFileOfTheFieldList)
{
    // The DBF header holds the date of the last change, so the clock is fixed to make the bytes
    // predictable.
    qz::setClockForTesting(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_TRUE(CreateDbf(folders, QStringLiteral("fplat00.dbf"), QStringLiteral("OP;N;1;0;\r\nKPOL;N;6;0;\r\n"), 2));
    const QByteArray bytes = readFile(folder.file(QStringLiteral("fplat00.dbf")));
    // After the first byte comes the date as 24, 3, 5 in hexadecimal, then four bytes of record
    // count. Next are two little-endian lengths: 0x61 = 97 = 32 + 2 × 32 + 1 for the header, and 8
    // = 1 + 1 + 6 for a record, whose first byte is the deletion mark.
    EXPECT_EQ(bytes.left(12).toHex(' '), QByteArray("03 18 03 05 00 00 00 00 61 00 08 00"));
    // Byte 29 of a DBF header is its language byte. The number after the field list decides it: 2
    // gives 0xC9 here, and 1 gives 0x65 below.
    EXPECT_EQ(uchar(bytes[29]), 0xC9);
    EXPECT_EQ(bytes.size(), 32 * 2 + 34);
    EXPECT_TRUE(CreateDbf(folders, QStringLiteral("RSK.DBF"), QStringLiteral("SK;N;1;0;"), 1, true));
    EXPECT_EQ(uchar(readFile(folders.ndiDir + QStringLiteral("/Rsk.dbf"))[29]), 0x65);
    // Creating RSK.DBF replaced the existing Rsk.dbf under its old spelling. On a file system that
    // distinguishes case, a second file would otherwise appear beside it.
    EXPECT_EQ(QDir(folders.ndiDir).entryList(QDir::Files), QStringList{QStringLiteral("Rsk.dbf")});
    EXPECT_FALSE(CreateDbf(folders, QStringLiteral("x.dbf"), QString(), 1));
    EXPECT_FALSE(CreateDbf(folders, QStringLiteral("x.dbf"), QStringLiteral("A;Q;1;0;"), 1));
    // The fixed clock is no part of the fixture and has to be put back by hand. The checks above
    // are EXPECT and not ASSERT, so a failed one does not leave the test before this line.
    qz::resetClock();
}

// createTable takes typed fields where CreateDbf parses a text list, and it has no result to test:
// it fails by throwing. For the same fields both must give the same header bytes and file size.
TEST_F(DataAccessTest, CreateTableWritesTheFileOfTheFields)
{
    qz::setClockForTesting(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    createTable(folders, QStringLiteral("fplat00.dbf"),
                {{QStringLiteral("OP"), 'N', 1, 0}, {QStringLiteral("KPOL"), 'N', 6, 0}}, 2);
    const QByteArray bytes = readFile(folder.file(QStringLiteral("fplat00.dbf")));
    EXPECT_EQ(bytes.left(12).toHex(' '), QByteArray("03 18 03 05 00 00 00 00 61 00 08 00"));
    EXPECT_EQ(uchar(bytes[29]), 0xC9);
    EXPECT_EQ(bytes.size(), 32 * 2 + 34);
    createTable(folders, QStringLiteral("RSK.DBF"), {{QStringLiteral("SK"), 'N', 1, 0}}, 1, true);
    EXPECT_EQ(uchar(readFile(folders.ndiDir + QStringLiteral("/Rsk.dbf"))[29]), 0x65);
    EXPECT_EQ(QDir(folders.ndiDir).entryList(QDir::Files), QStringList{QStringLiteral("Rsk.dbf")});
    qz::resetClock();
}

// A failed creation over an existing table must leave that table byte for byte as it was and put
// no extra file beside it. The error has to give the folder as well as the reason.
TEST_F(DataAccessTest, CreateTableThatFailsNamesTheFileAndLeavesItAsItWas)
{
    const struct {
        const char *name;
        const char *file; // in NDI, where Rsk.dbf is
        std::vector<dbf::FieldDef> fields;
        const char *reason;
    } cases[] = {
        {"no fields", "RSK.DBF", {}, "Список полів порожній"},
        {"an unknown type", "RSK.DBF", {{QStringLiteral("SK"), 'Q', 1, 0}}, "неприпустимий тип поля"},
        {"a missing folder", "NOWHERE/Rsk.dbf", {{QStringLiteral("SK"), 'N', 1, 0}}, "NOWHERE"},
    };
    const QString rsk = folders.ndiDir + QStringLiteral("/Rsk.dbf");
    const QByteArray before = readFile(rsk);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            createTable(folders, QLatin1String(c.file), c.fields, 1, true);
            // ADD_FAILURE notes the failure and goes on, so the file is still compared and the
            // remaining cases still run.
            ADD_FAILURE() << "created";
        } catch (const qz::Error &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(folders.ndiDir))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
        }
        EXPECT_EQ(readFile(rsk), before);
        EXPECT_EQ(QDir(folders.ndiDir).entryList(QDir::Files), QStringList{QStringLiteral("Rsk.dbf")});
    }
}

TEST_F(DataAccessTest, CopyRoutinesNameTheirFailures)
{
    sql::DbfDataset dataset;
    data::MemTable table(QStringLiteral("dxMemR_ZU"));
    // Turns the outcome of an action into text: the error's message, or (none) if nothing was
    // thrown. Only DataAccessError is caught; another type of exception escapes and fails the
    // test.
    auto message = [](const std::function<void()> &action) {
        try {
            action();
        } catch (const DataAccessError &e) {
            return e.message();
        }
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(message([&] { CopyStructureToMem(dataset, table); }),
              QStringLiteral("не визанчено файл для створення структури"));
    EXPECT_EQ(message([&] { CopyFieldValues(dataset, table, QStringLiteral("SK"), true); }),
              QStringLiteral("Err In File"));
    // The checks follow the order in which the routine can fail: first the dataset is not open,
    // then it is open but the memory table has no fields, and last both are ready but the field
    // name is unknown.
    ASSERT_TRUE(OpenDbf(folders, dataset, QStringLiteral("Rsk.dbf"), true, 1));
    EXPECT_EQ(message([&] { CopyFieldValues(dataset, table, QStringLiteral("SK"), true); }),
              QStringLiteral("Err Out File"));
    // Copies the field definitions without any rows, which is why the table has three fields and a
    // row count of 0.
    CopyStructureToMem(dataset, table);
    EXPECT_EQ(table.fieldCount(), 3);
    EXPECT_EQ(table.rowCount(), 0);
    dataset.first();
    // The table has no row before this call. Afterwards its current row holds the values from the
    // dataset's first record, for the fields named in the list.
    CopyFieldValues(dataset, table, QStringLiteral("SK;NSK"), true);
    EXPECT_EQ(table.fieldValue(u"NSK").toString(), QStringLiteral("Загальний фонд"));
    EXPECT_EQ(message([&] { CopyFieldValues(dataset, table, QStringLiteral("NOTHING"), true); }),
              QStringLiteral("Err Update"));
    EXPECT_FALSE(CheckPayerAccount(QStringLiteral("  "), QLatin1Char('1')));
    EXPECT_TRUE(CheckPayerAccount(QStringLiteral("UA213223130000026007233566001"), QLatin1Char('1')));
}
