/*
 * Checks sql::Query against real DBF tables in a temporary folder: how parameters are named and
 * bound, which statements a read-only query runs, when a statement is prepared again, and how rows
 * are read. The fixture writes the tables, then opens a Connection over their folder; a test sets
 * a text on a Query, gives it parameters, opens it and walks or counts the rows. Some tests look
 * beneath Query at the SQLite handle to see the prepared statements, and some replace or reread
 * the table files themselves.
 */
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <vector>

using dbf::DbfTable;
using sql::Connection;
using sql::Query;
using testsupport::makeTable;
using testsupport::TempFolder;

namespace {

// Rewinds with first(), so it gives the whole column wherever the cursor stood, and leaves the
// query at its end. The query must be open already. A text that is no number would come back as 0.
QList<qint64> column(Query &query, int index)
{
    QList<qint64> values;
    for (query.first(); !query.isEof(); query.next())
        values << query.value(index).toLongLong();
    return values;
}

// The statements the connection holds prepared: how often each ran, by text.
std::map<std::string, int> runsOfPrepared(Connection &connection)
{
    // The raw SQLite handle lists what the connection really holds, so a statement left over from
    // an earlier text shows as an extra entry.
    sqlite3 *db = sql::ConnectionInternals::handle(connection);
    std::map<std::string, int> runs;
    // A null statement asks for the first one, and a null result ends the walk. The last argument
    // 0 reads the run counter without resetting it, so counts grow from call to call; += adds up
    // statements of the same text.
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        runs[sqlite3_sql(s)] += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
    return runs;
}

// GoogleTest builds a new fixture for each test, so a test may replace a table file without harm
// to the others.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three values are given for five fields, so NAMEP and PRIM stay unfilled. 3511010 leaves
        // the 350 group at its third digit, and Kfk 111 and 133 occur twice each, which gives the
        // filters something to split.
        makeTable(folder.file(QStringLiteral("Pklvid.dbf")),
                  {{QStringLiteral("KPK"), 'N', 7, 0},
                   {QStringLiteral("KFK"), 'N', 6, 0},
                   {QStringLiteral("NAMEK"), 'C', 50, 0},
                   {QStringLiteral("NAMEP"), 'C', 254, 0},
                   {QStringLiteral("PRIM"), 'C', 30, 0}},
                  {{"3500000", "0", "Мінфін"},
                   {"3501010", "111", "Керівництво"},
                   {"3511010", "111", "Інше"},
                   {"2101010", "133", "Оборона"},
                   {"3504040", "133", "Борг"}});
        QList<QStringList> codes;
        // Round hundreds (2100, 2800, 9000), codes the filter names (2110, 2270, 3120) and codes
        // of the 4000s stand beside ones that pass.
        for (const char *kekv :
             {"2100", "2110", "2111", "2210", "2270", "2800", "3110", "3120", "4110", "4111", "9000"})
            codes.append({QString::fromLatin1(kekv), QStringLiteral("назва")});
        // Written in capitals while the queries say KLstt.dbf or Klstt.dbf, so the tests also need
        // a table to be found whatever the letter case of its name.
        makeTable(folder.file(QStringLiteral("KLSTT.DBF")),
                  {{QStringLiteral("KEKV"), 'N', 4, 0}, {QStringLiteral("NAMEK"), 'C', 50, 0}},
                  std::vector<QStringList>(codes.begin(), codes.end()));
        // Records 04 and 05 are near misses for the recipient queries: 04 has Mfop 0 but a Scep
        // without UA, 05 has a UA Scep but another Mfop. TAG is left blank.
        makeTable(folder.file(QStringLiteral("OTRIM.DBF")),
                  {{QStringLiteral("MFOP"), 'N', 9, 0},
                   {QStringLiteral("SCEP"), 'C', 30, 0},
                   {QStringLiteral("KOKPO"), 'C', 14, 0},
                   {QStringLiteral("POLUT"), 'C', 38, 0},
                   {QStringLiteral("NAME"), 'C', 60, 0},
                   {QStringLiteral("TAG"), 'N', 1, 0}},
                  {{"820172", "2600", "01", "А"},
                   {"351005", "2601", "02", "Б"},
                   {"0", "UA12", "03", "В"},
                   {"0", "2600", "04", "Г"},
                   {"300001", "UA99", "05", "Д"}});
        connection.open();
    }
    // Declared before the connection, whose initializer takes its path. Members are destroyed in
    // reverse, so the connection goes before the folder does.
    TempFolder folder;
    Connection connection{folder.path()};
};

} // namespace

// Kpk is numeric, so the pattern is matched against its digits as text; alltrim() removes padding
// that would keep 350% from matching at the start. 3511010 begins with 351 and stays out.
TEST_F(QueryTest, ProgrammeCodesOfADepartmentByTheirText)
{
    Query q(&connection, QStringLiteral("qrSelKPK"));
    q.setSql(
        QStringLiteral("SELECT Kpk, Kfk, Namek, Namep,Prim from \"Pklvid.dbf\" where alltrim(str(Kpk)) like :paKpk"));
    // Spelled unlike :paKpk in the text: parameter names are matched without regard to case.
    q.setParameter(u"PAKPK", QStringLiteral("350%"));
    q.open();
    EXPECT_EQ(column(q, 0), (QList<qint64>{3500000, 3501010, 3504040}));
    // The column type carries the field's width: N 7,0 reads as INTEGER(7), C 50 as CHAR(50).
    EXPECT_EQ(q.columnType(0), QStringLiteral("INTEGER(7)"));
    EXPECT_EQ(q.columnType(2), QStringLiteral("CHAR(50)"));
    // Kept between runs.
    q.close();
    q.open();
    EXPECT_EQ(q.rowCount(), 3);
    EXPECT_EQ(q.parameter(u"paKpk").toString(), QStringLiteral("350%"));
}

// AND binds tighter than OR, so the two BETWEEN terms stand apart from the list of exclusions.
// 2800 and 9000 fail mod(kekv,100) <> 0 yet come back through their own terms, while 2100 fails it
// and stays out. 4110 and 4111 fall to INT(kekv/1000) <> 4.
TEST_F(QueryTest, EconomicCodeSubsetsKeepTheirPrecedence)
{
    Query q(&connection, QStringLiteral("qrSelKekvA"));
    q.setSql(QStringLiteral(
        "SELECT Kekv,Namek from \"KLstt.dbf\" where (kekv <> 2110) and (kekv <> 2270) and (kekv <> 2280) and "
        "(kekv <> 3120) and (kekv <> 3130) and (kekv <> 3140) and (INT(kekv/1000) <> 4) and ( mod(kekv,100) <>0) "
        "or (Kekv between 2800 and 2800) or (kekv between 9000 and 9000)"));
    q.open();
    EXPECT_EQ(column(q, 0), (QList<qint64>{2111, 2210, 2800, 3110, 9000}));

    // INT cuts the fraction: 4110/10 and 4111/10 both give 411, 2100/10 gives 210, but 2110/10
    // gives 211 and is not taken. A new text may be set on the open query without a close between.
    q.setSql(QStringLiteral("SELECT Kekv from \"KLstt.dbf\" where INT(kekv/10)=411 or INT(kekv/10)=210"));
    q.open();
    EXPECT_EQ(column(q, 0), (QList<qint64>{2100, 4110, 4111}));
}

// Each OR branch finds one record: Mfop 820172 gives 01, Mfop 351005 with Scep 2601 gives 02, and
// Mfop 0 with Scep UA12 gives 03.
TEST_F(QueryTest, RecipientsByFiveParameters)
{
    Query q(&connection, QStringLiteral("qrSelOtr"));
    q.setSql(QStringLiteral(
        "SELECT Mfop, Scep, Kokpo, Polut, Name, Tag from \"Otrim.dbf\" where (Mfop =:paMfop) or ((Mfop =:paMfop1) and "
        "(Scep like :paScep1) ) or ((Mfop =0) and (Scep like :paScep) )"));
    // Names come in order of first appearance, as the text spells them. paMfop and paMfop1 stay
    // two parameters though one begins with the other.
    EXPECT_EQ(q.parameterNames(), (QStringList{"paMfop", "paMfop1", "paScep1", "paScep"}));
    q.setParameter(u"paMfop", 820172);
    q.setParameter(u"PAMFOP1", 351005);
    q.setParameter(u"paScep1", QStringLiteral("26%"));
    q.setParameter(u"pascep", QStringLiteral("UA%"));
    q.open();
    QStringList kokpo;
    for (q.first(); !q.isEof(); q.next())
        kokpo << q.value(u"KOKPO").toString();
    EXPECT_EQ(kokpo, (QStringList{"01", "02", "03"}));
    EXPECT_THROW(q.setParameter(u"paNothing", 1), sql::SqlError);
}

// paMfop1 occurs twice but takes one position, so the positions are 0 paMfop, 1 paMfop1, 2 paScep1
// and 3 paScep. The added branch asks for Mfop 351005 + 1 = 351006, which no record has, so the
// rows are those of the query bound by names.
TEST_F(QueryTest, ParametersSetAtTheirPositionsAreThoseOfTheirNames)
{
    Query q(&connection, QStringLiteral("qrSelOtr"));
    q.setSql(QStringLiteral(
        "SELECT Kokpo from \"Otrim.dbf\" where (Mfop =:paMfop) or ((Mfop =:paMfop1) and (Scep like :paScep1) ) or "
        "((Mfop =0) and (Scep like :paScep) ) or (Mfop = :paMfop1 + 1)"));
    EXPECT_EQ(q.parameterPosition(u"paMfop"), 0);
    EXPECT_EQ(q.parameterPosition(u"PAMFOP1"), 1) << "found by any spelling, counted once";
    EXPECT_EQ(q.parameterPosition(u"pascep"), 3);
    q.setParameter(0, 820172, Query::ParameterType::Integer);
    q.setParameter(q.parameterPosition(u"paMfop1"), 351005, Query::ParameterType::Integer);
    q.setParameter(2, QStringLiteral("26%"), Query::ParameterType::Text);
    q.setParameter(3, QStringLiteral("UA%"), Query::ParameterType::Text);
    EXPECT_EQ(q.parameter(u"paScep1"), QStringLiteral("26%"));
    EXPECT_EQ(q.parameterType(u"paMfop"), Query::ParameterType::Integer);
    q.open();
    QStringList kokpo;
    for (q.first(); !q.isEof(); q.next())
        kokpo << q.value(0).toString();
    EXPECT_EQ(kokpo, (QStringList{"01", "02", "03"}));
    EXPECT_THROW(q.parameterPosition(u"paNothing"), sql::SqlError);
    // Four parameters make 3 the last position; 4 and -1 lie just outside the range and must
    // throw.
    EXPECT_THROW(q.setParameter(4, 1, Query::ParameterType::Integer), sql::SqlError);
    EXPECT_THROW(q.setParameter(-1, 1, Query::ParameterType::Integer), sql::SqlError);
}

TEST_F(QueryTest, LinesCanBeReplacedAndDigitTextsStayText)
{
    Query q(&connection);
    q.setSql(QStringLiteral("SELECT Kokpo\nFROM \"Otrim.dbf\"\nWHERE Kokpo = :k"));
    q.setParameter(u"k", QStringLiteral("01"));
    q.open();
    EXPECT_EQ(q.rowCount(), 1);
    // The value set before stays and is now bound as the integer 1, which equals no Kokpo text.
    q.setParameterType(u"k", Query::ParameterType::Integer); // 1 is no "01"
    q.open();
    EXPECT_EQ(q.rowCount(), 0);
    // Lines count from 0, so 2 is the WHERE line. No record was given a Tag; the five rows
    // expected below need a blank number to compare equal to 0.
    q.setSqlLine(2, QStringLiteral("WHERE Tag = 0"));
    EXPECT_FALSE(q.hasParameter(u"k")); // went with its line
    q.open();
    EXPECT_EQ(q.rowCount(), 5);
    EXPECT_EQ(q.sqlLines().size(), 3);
    EXPECT_EQ(q.recNo(), 1);
    // Record numbers count from 1, unlike the lines of the text and the row index of value(row,
    // column).
    q.setRecNo(3);
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("03"));
    EXPECT_EQ(connection.openQueries(), std::vector<Query *>{&q});
    connection.close();
    EXPECT_FALSE(q.isOpen());
}

// A query set read-only on a writable connection and a query on a read-only connection are held to
// the same rule. A refused statement must fail in open() and in execute(), name the word it was
// refused for, and leave the table file as it was.
TEST_F(QueryTest, OnlyOneReadingStatementRunsWhereReadingIsAllAllowed)
{
    struct Case {
        const char *name;
        const char *sql;
        const char *refused; // the word named, null when the text runs
    };
    // The word is the first keyword of the offending statement; for two statements that is the
    // second one. A comment in front does not hide the keyword, and one after the last semicolon
    // does not count as a statement.
    const Case cases[] = {
        {"a select runs", "SELECT Kpk FROM \"Pklvid.dbf\" WHERE Kfk = 111", nullptr},
        {"a closing semicolon and comment are no second statement",
         "WITH t AS (SELECT Kpk FROM \"Pklvid.dbf\") SELECT * FROM t; -- два рядки\n", nullptr},
        {"a delete is refused", "delete from \"Pklvid.dbf\"", "DELETE"},
        {"an update behind a comment is refused", "/* x */ -- y\n update \"Pklvid.dbf\" set Kfk = 0", "UPDATE"},
        {"an insert is refused", "INSERT INTO \"Klstt.dbf\" (Kekv) VALUES (1)", "INSERT"},
        {"a second statement is refused", "SELECT Kpk FROM \"Pklvid.dbf\"; DELETE FROM \"Pklvid.dbf\"", "DELETE"},
        {"a second select is refused too", "SELECT 1; SELECT 2", "SELECT"},
        {"a transaction is refused", "BEGIN", "BEGIN"},
        {"attaching a file is refused", "ATTACH 'other.db' AS other", "ATTACH"},
        {"the do-nothing statement is refused", "SET NULL OFF", "SET"},
    };
    const QString path = folder.file(QStringLiteral("Pklvid.dbf"));
    // Taken before the cases run and compared byte by byte at the end, which would catch a write
    // made before the refusal was thrown.
    const QByteArray before = testsupport::readFile(path);
    Connection readOnly(folder.path(), Connection::Access::ReadOnly);
    readOnly.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(c.sql);
        Query onReadWrite(&connection);
        onReadWrite.setReadOnly(true);
        Query onReadOnly(&readOnly);
        for (Query *q : {&onReadWrite, &onReadOnly}) {
            q->setSql(sql);
            if (!c.refused) {
                q->open();
                EXPECT_GT(q->rowCount(), 0);
                continue;
            }
            // Caught by hand rather than by EXPECT_THROW, so that the word and the message can be
            // checked. An exception of another type is not caught here and fails the test.
            try {
                q->open();
                ADD_FAILURE() << "not refused";
            } catch (const sql::RefusedStatementError &e) {
                EXPECT_EQ(e.word(), QString::fromUtf8(c.refused));
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refused))) << e.message().toStdString();
            }
            EXPECT_THROW(q->execute(), sql::RefusedStatementError);
        }
        // Connection::execute() takes the text without a Query and must refuse it too.
        if (c.refused) {
            EXPECT_THROW(readOnly.execute(sql), sql::RefusedStatementError);
        }
    }
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("other.db"))));
}

// The run counter tells reuse from preparation: it grows while one statement is kept and starts at
// 1 for a new one. The steps build on each other, so their order matters: the counter goes 1, 2,
// 3, 4 until the fields of the file change, then stands at 1 after each later step.
TEST_F(QueryTest, AStatementIsPreparedAgainOnlyWhenItsTextTablesOrConnectionChanged)
{
    const QString path = folder.file(QStringLiteral("Pklvid.dbf"));
    // The fields are copied out of a table that lives only inside the lambda, so the object is
    // gone before a step replaces the file.
    const std::vector<dbf::FieldDef> fields = [&] {
        const DbfTable table(path);
        return std::vector<dbf::FieldDef>(table.header().fields.begin(), table.header().fields.end());
    }();
    Query q(&connection);
    q.setSql(QStringLiteral("SELECT Kpk FROM \"Pklvid.dbf\" WHERE Kfk = :kfk"));
    struct Step {
        const char *name;
        std::function<void()> change;
        qint64 kfk;
        QList<qint64> kpk;
        int runs; // of the statement the query holds
    };
    const Step steps[] = {
        {"the first run prepares the text", {}, 111, {3501010, 3511010}, 1},
        {"a run with another value binds it to the same statement", {}, 133, {2101010, 3504040}, 2},
        {"the same text set again keeps the statement", [&] { q.setSql(q.sql()); }, 133, {2101010, 3504040}, 3},
        {"a file replaced by one of the same fields is read by the same statement",
         [&] {
             makeTable(path, fields, {{"2101010", "133"}, {"7", "111"}});
         },
         133,
         {2101010},
         4},
        {"a file replaced by one of other fields is prepared for again",
         [&] {
             // The two fields change places, so each record reads as Kfk 133, then Kpk 8 or 9.
             makeTable(path, {fields[1], fields[0]}, {{"133", "8"}, {"133", "9"}});
         },
         133,
         {8, 9},
         1},
        {"a changed line is a new text",
         [&] { q.setSqlLine(0, q.sql() + QStringLiteral(" ORDER BY Kpk DESC")); },
         133,
         {9, 8},
         1},
        {"a reopened connection prepares the text again",
         [&] {
             // An SQLite statement belongs to the connection it was prepared on and cannot outlive
             // its closing.
             connection.close();
             connection.open();
         },
         133,
         {9, 8},
         1},
        {"the read-only rule prepares it again", [&] { q.setReadOnly(true); }, 133, {9, 8}, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // An empty function stands for a step that changes no more than the parameter value.
        if (step.change)
            step.change();
        q.setParameter(u"kfk", step.kfk);
        q.open();
        EXPECT_EQ(column(q, 0), step.kpk);
        // The whole map is compared, so a former statement still held would fail the step as a
        // second entry.
        EXPECT_EQ(runsOfPrepared(connection), (std::map<std::string, int>{{q.sql().toStdString(), step.runs}}));
    }

    // A statement that does nothing holds none.
    Query nothing(&connection);
    // Both runs return 0, and the one statement still counted is that of q.
    nothing.setSql(QStringLiteral("SET NULL OFF"));
    EXPECT_EQ(nothing.execute(), 0);
    EXPECT_EQ(nothing.execute(), 0);
    EXPECT_EQ(runsOfPrepared(connection).size(), 1u);
}

// The STR length is 7 - Kfk. The first record has Kfk 0 and gets 7, enough for 3500000; the second
// has Kfk 111 and gets -104. So open(), which reads on, throws, while openFirstRow() succeeds
// because it stops after one row.
TEST_F(QueryTest, AFirstRowProbeReadsNoFurtherRow)
{
    // STR refuses the length of the second row on: a statement that reads it fails.
    Query q(&connection);
    q.setSql(QStringLiteral("SELECT alltrim(str(Kpk, 7 - Kfk)) AS Code FROM \"Pklvid.dbf\" WHERE Kpk > :from"));
    q.setParameter(u"from", 0);
    EXPECT_THROW(q.open(), sql::SqlError);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        q.openFirstRow();
        EXPECT_EQ(q.rowCount(), 1);
        EXPECT_EQ(q.columnName(0), QStringLiteral("Code"));
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("3500000"));
        // Stopped, not left running over the table.
        sqlite3 *db = sql::ConnectionInternals::handle(connection);
        // Busy means stepped but neither finished nor reset, so the probe has to reset its
        // statement once it has the row.
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            EXPECT_FALSE(sqlite3_stmt_busy(s));
    }
    // Above each Kpk in the table, so no row is found; the query is open all the same and knows
    // its column.
    q.setParameter(u"from", 9999999);
    q.openFirstRow();
    EXPECT_TRUE(q.isOpen());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.columnCount(), 1);
}

TEST_F(QueryTest, EachRowIsReadInPlaceAsTheKeptRowsGiveIt)
{
    // Integers, a real (a half among them), texts of digits and of letters,
    // a blank text, a blank number, a null.
    Query q(&connection, QStringLiteral("qrSelOtr"));
    q.setSql(QStringLiteral("SELECT Mfop, Mfop / 2.0, Scep, Kokpo, Polut, Name, Tag, NULL FROM \"Otrim.dbf\""));
    q.open();
    const int columns = q.columnCount();
    std::vector<std::vector<QVariant>> kept = q.takeRows();
    ASSERT_EQ(kept.size(), 5u);

    std::vector<std::vector<QVariant>> walked;
    q.forEachRow([&](const sql::QueryRow &row) {
        EXPECT_EQ(q.columnCount(), columns);
        // walked grows at the end of each call, so its size is the index of the current row. at()
        // throws if the walk gives more rows than were kept.
        const std::vector<QVariant> &expected = kept.at(walked.size());
        std::vector<QVariant> values;
        for (int c = 0; c < columns; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(row.integer(c), expected[size_t(c)].toLongLong());
            EXPECT_EQ(row.text(c), expected[size_t(c)].toString());
            // A null QString equals an empty one in Qt, so being null needs a check of its own.
            EXPECT_EQ(row.text(c).isNull(), expected[size_t(c)].toString().isNull());
            values.push_back(row.value(c));
        }
        walked.push_back(std::move(values));
    });
    EXPECT_EQ(walked, kept);
    EXPECT_TRUE(q.isOpen());
    EXPECT_TRUE(q.isEmpty());
    // A plain column is named as the table spells its field, not as the text writes it.
    EXPECT_EQ(q.columnName(2), QStringLiteral("SCEP"));

    // What the reader throws leaves the query closed, and it runs again.
    int calls = 0;
    // Thrown on the second of five rows, so the statement is stopped midway; the exception must
    // still reach the caller.
    EXPECT_THROW(q.forEachRow([&](const sql::QueryRow &) {
        if (++calls == 2)
            throw sql::SqlError(QStringLiteral("stop"));
    }),
                 sql::SqlError);
    EXPECT_FALSE(q.isOpen());
    calls = 0;
    q.forEachRow([&](const sql::QueryRow &) { ++calls; });
    EXPECT_EQ(calls, 5);
}

// By Kfk and Kpk the second column runs null, Керівництво, Інше, empty, empty, and the third
// Мінфін, той самий twice, Оборона, Борг. A row that wrongly took its neighbour's text would show.
TEST_F(QueryTest, KeptRowsGiveEachTextAsRead)
{
    // Texts repeated on the rows that follow, changed, empty and null between.
    Query q(&connection);
    q.setSql(QStringLiteral("SELECT Kfk, CASE Kfk WHEN 0 THEN NULL WHEN 133 THEN '' ELSE Namek END, "
                            "CASE Kfk WHEN 111 THEN 'той самий' ELSE Namek END "
                            "FROM \"Pklvid.dbf\" ORDER BY Kfk, Kpk"));
    std::vector<std::vector<QVariant>> walked;
    // The query is still closed here: forEachRow() runs it by itself.
    q.forEachRow([&](const sql::QueryRow &row) { walked.push_back({row.value(0), row.value(1), row.value(2)}); });
    q.open();
    ASSERT_EQ(q.rowCount(), 5);
    for (int r = 0; r < q.rowCount(); ++r) {
        for (int c = 0; c < q.columnCount(); ++c)
            EXPECT_EQ(q.value(r, c), walked[size_t(r)][size_t(c)]) << "row " << r << ", column " << c;
    }
    EXPECT_TRUE(q.value(0, 1).isNull());
    EXPECT_EQ(q.value(3, 2).toString(), QStringLiteral("Оборона"));
    EXPECT_EQ(q.value(2, 2).toString(), QStringLiteral("той самий"));
    EXPECT_EQ(q.value(4, 1).toString(), QString());
    // Checked last, because it takes the rows away and leaves the query empty.
    EXPECT_EQ(q.takeRows(), walked);
    EXPECT_TRUE(q.isEmpty());
}
