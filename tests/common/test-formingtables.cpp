/*
 * Checks how work tables are made from templates, how the SQL fragments for filling them behave,
 * and how economic codes are gathered into groups. The fixture keeps a template in the program
 * folder and a work table with two rows in the job folder of a Tdm, so a test can tell an emptied
 * table from an untouched one. Statements run on ADOConnection2, which finds tables in both
 * folders. The group tests need no fixture: they compare lists and patterns, and then try one
 * pattern in a real query.
 */
#include "common/formingtables.h"
#include "common/programfolders.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace common;

using testsupport::makeTable;
using testsupport::TempFolder;

namespace {

// The template, the work table and the rows to be summed share these fields, so an INSERT without
// a column list fits them by position.
const std::vector<dbf::FieldDef> kRowFields = {{"KVK", 'N', 4, 0}, {"SUTVG", 'N', 15, 2}};
const QString kWork = QStringLiteral("ZminrTmp.Dbf");

// Starts every test with two rows in the work table. A count of 0 then means it was made anew, and
// 2 means it was left alone.
class WorkTable : public testing::Test {
protected:
    WorkTable()
        : dm(ProgramFolders{folder.path(), folder.file(QStringLiteral("NDI"))})
    {
        // The template has to exist before recreateWorkTable is called, and it has no rows, so a
        // table made from it starts empty.
        makeTable(folder.file(QStringLiteral("Ztempl.Dbf")), kRowFields, {});
        dm.ADOConnection2.open();
        recreateWorkTable(dm, QStringLiteral("Ztempl.Dbf"), kWork);
        // Writes over the table just made, at its path in the job folder, to give it the two rows
        // that the tests start from.
        makeTable(dm.workPath(kWork), kRowFields, {{"1", "5.00"}, {"2", "7.00"}});
    }

    // Counts through SQL on the same connection that the program's statements use, so the answer
    // also shows which folder's table a bare name leads to. The name is put in quotation marks
    // because it contains a dot.
    int rows(const QString &table)
    {
        sql::Query count(&dm.ADOConnection2);
        count.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QStringLiteral("\"%1\"").arg(table)));
        count.open();
        return count.value(0).toInt();
    }

    // folder has to be declared before dm, whose constructor is given paths inside it.
    TempFolder folder;
    Tdm dm;
};

// A work table is the running program's own: it is made in its job folder,
// statements find it there, and a table of the same name in the program
// folder (another program's, or an older version's) is neither read nor
// touched.
TEST_F(WorkTable, RecreatedEmptyInTheJobFolder)
{
    // The copy in the program folder has one row, the work table has two, and a new one has none.
    // The count of 0 below therefore rules out both reading the wrong folder and keeping the old
    // rows.
    makeTable(folder.file(QStringLiteral("ZMINRTMP.DBF")), kRowFields, {{"7", "1.00"}});
    const QByteArray programCopy = testsupport::readFile(folder.file(QStringLiteral("ZMINRTMP.DBF")));

    // Template and table are spelled in another case than on disk, and both must still be found.
    recreateWorkTable(dm, QStringLiteral("ZTEMPL.dbf"), QStringLiteral("zminrtmp.dbf"));

    EXPECT_EQ(rows(kWork), 0);
    EXPECT_NE(QFileInfo(dm.workPath(kWork)).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_EQ(testsupport::readFile(folder.file(QStringLiteral("ZMINRTMP.DBF"))), programCopy);
}

// A name that no step of the program lists is never made.
TEST_F(WorkTable, NameOfNoStepIsRefused)
{
    EXPECT_THROW(recreateWorkTable(dm, QStringLiteral("Ztempl.Dbf"), QStringLiteral("Order.dbf")), qz::Error);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Order.dbf"))));
}

// A query reading the table is let go, and the table is still replaced.
TEST_F(WorkTable, OpenQueryOnTheTableIsLetGo)
{
    // The query is left open on purpose, so that the table is in use at the moment it is to be
    // replaced.
    sql::Query open(&dm.ADOConnection2);
    open.setSql(QStringLiteral("SELECT * FROM \"ZminrTmp.Dbf\""));
    open.open();

    recreateWorkTable(dm, QStringLiteral("Ztempl.Dbf"), kWork);

    EXPECT_FALSE(open.isOpen());
    EXPECT_EQ(rows(kWork), 0);
}

// A missing template stops the forming with the file's name; the old rows stay
// as they were and nobody mistakes them for a new run's.
TEST_F(WorkTable, MissingTemplateThrowsAndKeepsTheOldTable)
{
    try {
        // The two rows still counted at the end mean that the old table is not removed before the
        // template is known to exist.
        recreateWorkTable(dm, QStringLiteral("Zabsent.Dbf"), kWork);
        FAIL() << "no error";
    } catch (const qz::Error &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Zabsent"), Qt::CaseInsensitive))
            << error.what();
    }
    EXPECT_EQ(rows(kWork), 2);
}

// In SQL an aggregate without GROUP BY gives one row even if nothing matches, which would put an
// empty sum into the work table. The condition from onlyWhenRowsMatch drops that row.
TEST_F(WorkTable, AggregateOfNoLiveRowsInsertsNothing)
{
    recreateWorkTable(dm, QStringLiteral("Ztempl.Dbf"), QStringLiteral("ZdbrTmp.Dbf"));
    // Its only row has KVK 0, which liveRows leaves out, so nothing matches and no row may be
    // inserted, in spite of the 9.00.
    makeTable(folder.file(QStringLiteral("Rows.Dbf")), kRowFields, {{"0", "9.00"}});
    const QString sumOf = QStringLiteral("SELECT MAX(KVK), SUM(SUTVG) FROM \"Rows.Dbf\" WHERE ") + liveRows();
    sql::Query insert(&dm.ADOConnection2);

    insert.setSql(insertSelectSql(QStringLiteral("ZdbrTmp.Dbf"), sumOf + onlyWhenRowsMatch()));
    insert.execute();
    EXPECT_EQ(rows(QStringLiteral("ZdbrTmp.Dbf")), 0);

    // The same insert is executed again over the replaced file. Now the two rows with KVK 3 count
    // and give 1.25 + 2.50 = 3.75, while the 9.00 with KVK 0 stays out.
    makeTable(folder.file(QStringLiteral("Rows.Dbf")), kRowFields, {{"0", "9.00"}, {"3", "1.25"}, {"3", "2.50"}});
    insert.execute();
    sql::Query sums(&dm.ADOConnection2);
    sums.setSql(QStringLiteral("SELECT KVK, SUTVG FROM \"ZdbrTmp.Dbf\""));
    sums.open();
    ASSERT_EQ(sums.rowCount(), 1);
    EXPECT_EQ(sums.value(u"KVK").toInt(), 3);
    EXPECT_EQ(sums.value(u"SUTVG").toString(), QStringLiteral("3.75"));
}

// What a work table cannot hold, or a work table not made, is told naming
// the table alone: its job folder is the running program's own and gone when
// the message is read.
TEST_F(WorkTable, AFailureOfAWorkTableIsToldWithoutTheJobFolder)
{
    const QString work = QStringLiteral("ZminTmp.Dbf");
    const std::vector<dbf::FieldDef> fields = {{"NOM", 'C', 15, 0}, {"DAT", 'D', 8, 0}, {"SUTVG", 'N', 17, 2}};
    makeTable(dm.workPath(work), fields, {});
    // NOM is 20 wide here and 15 in the work table. The text has 17 characters, so it fits the
    // source and fails only when it is written to the target.
    makeTable(folder.file(QStringLiteral("Rows.Dbf")), {{"NOM", 'C', 20, 0}}, {{"Д-123456789012345"}});
    struct Case {
        const char *name;
        const char *statement;
        const char *told;
    };
    // The amount has 16 digits, a point and 2 decimals, 19 characters for a field of 17. February
    // has no 31st day. ZdbrTmp.Dbf is a listed work table that this test does not create.
    const Case cases[] = {
        {"a text too long", "INSERT INTO \"ZminTmp.Dbf\" (NOM) VALUES ('Д-123456789012345')",
         "Таблиця ZminTmp.Dbf, поле NOM: значення «Д-123456789012345» довше за 15 символів"},
        {"a text too long from the rows of a select", "INSERT INTO \"ZminTmp.Dbf\" (NOM) SELECT NOM FROM \"Rows.Dbf\"",
         "Таблиця ZminTmp.Dbf, поле NOM: значення «Д-123456789012345» довше за 15 символів"},
        {"an amount too wide", "INSERT INTO \"ZminTmp.Dbf\" (SUTVG) VALUES ('1000000000000000.00')",
         "Таблиця ZminTmp.Dbf, поле SUTVG: значення «1000000000000000.00» ширше за поле (17.2)"},
        {"no date", "INSERT INTO \"ZminTmp.Dbf\" (DAT) VALUES ('2026-02-31')",
         "Таблиця ZminTmp.Dbf, поле DAT: значення «2026-02-31» не є датою"},
        {"a work table not made", "INSERT INTO \"ZminTmp.Dbf\" (NOM) SELECT NOM FROM \"ZdbrTmp.Dbf\"",
         "Робочий файл ZdbrTmp.Dbf не знайдено"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sql::Query insert(&dm.ADOConnection2);
        insert.setSql(QString::fromUtf8(c.statement));
        try {
            insert.execute();
            ADD_FAILURE() << "written";
        } catch (const qz::Error &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.told))) << error.message().toStdString();
            // The text .job. marks the job folder's path, so its absence shows that the path was
            // not carried into the message.
            EXPECT_FALSE(error.message().contains(QStringLiteral(".job."))) << error.message().toStdString();
        }
    }
}

// The result is in ascending order without repeats and holds the codes along with their groups.
// 2111 brings 2000 and 2100 but not 2110, while 3122 also brings its ten, 3120.
TEST(EconomicCodeGroups, LevelsAndExceptions)
{
    const struct {
        std::vector<int> codes;
        std::vector<int> groups;
    } cases[] = {
        {{2111, 2112}, {2000, 2100, 2111, 2112}},
        {{3122}, {3000, 3100, 3120, 3122}},
        {{3210}, {3000, 3200, 3210}},
        {{2800}, {2000, 2800}},
        {{2700, 2710}, {2000, 2700, 2710}},
        {{5000}, {5000}},
        {{9000}, {9000}},
        {{3120, 3130, 3140}, {3000, 3100, 3120, 3130, 3140}}, // each once, though its own group
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(economicCodeGroups(c.codes), c.groups) << testing::PrintToString(c.codes);
}

// With NotGrouped, 3122 no longer brings 3120. A ten that is itself among the codes, such as 3120
// or 3130, still appears, because it is there as a code and not as a group.
TEST(EconomicCodeGroups, CapitalTensLeftToTheirCodes)
{
    const struct {
        std::vector<int> codes;
        std::vector<int> groups;
    } cases[] = {
        {{3122}, {3000, 3100, 3122}},
        {{3120, 3130}, {3000, 3100, 3120, 3130}}, // each once, though its own group
        {{2111, 2800, 5000}, {2000, 2100, 2111, 2800, 5000}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(economicCodeGroups(c.codes, CapitalTens::NotGrouped), c.groups) << testing::PrintToString(c.codes);
}

TEST(EconomicCodeGroups, PatternTakesTheGroupsCodes)
{
    // The zeros at the end of a group give way to %, so 2200 becomes 22% and 3120 becomes 312%. A
    // code without such zeros, 2111, stays whole and matches only itself.
    const struct {
        int group;
        const char *pattern;
    } cases[] = {{2000, "2%"}, {2200, "22%"}, {3120, "312%"}, {2111, "2111"}, {5000, "5%"}};
    for (const auto &c : cases)
        EXPECT_EQ(economicGroupPattern(c.group), QLatin1String(c.pattern)) << c.group;

    TempFolder folder;
    // 3120 gives the pattern 312%, which fits 3121 alone. 1312 is there because it contains 312
    // without beginning with it, so a pattern that was not tied to the start would find two rows.
    makeTable(folder.file(QStringLiteral("Codes.Dbf")), {{"KEKV", 'N', 4, 0}},
              {{"2111"}, {"2210"}, {"3121"}, {"3210"}, {"1312"}});
    sql::Connection connection(folder.path());
    connection.open();
    sql::Query codes(&connection);
    codes.setSql(QStringLiteral("SELECT KEKV FROM \"Codes.Dbf\" WHERE ") + economicGroupCondition()
                 + QStringLiteral(" ORDER BY KEKV"));
    // The parameter name comes from the text of economicGroupCondition, so the two must change
    // together.
    codes.setParameter(u"paKekv", economicGroupPattern(3120));
    codes.open();
    ASSERT_EQ(codes.rowCount(), 1);
    EXPECT_EQ(codes.value(u"KEKV").toInt(), 3121);
}

} // namespace
