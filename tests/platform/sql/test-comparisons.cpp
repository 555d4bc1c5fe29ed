#include "platform/core/error.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "platform/sql/connection.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/textlist.h"
#include "support/queryrows.h"
#include "support/tempfolder.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <ostream>
#include <string>

using dbf::DbfTable;
using sql::Connection;
using testsupport::rowsOf;
using testsupport::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// "a.dbf": A a code kept as text, in every way SQLite reads as 5 when it
// compares it with a number and in ways it does not, and as SQLite writes an
// infinite real ("Inf", which reads as no number), and two texts that differ
// only in case ("Д-5", "д-5"), K a number; a deleted record reads "5" too.
void makeCodes(const QString &path)
{
    DbfTable::create(path, {{u"A"_s, 'C', 6, 0}, {u"K"_s, 'N', 1, 0}},
                     {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    DbfTable table(path);
    const std::pair<QByteArray, QByteArray> records[] = {
        {"5     ", "1"}, {"05    ", "1"}, {" 5    ", "1"}, {"5.0   ", "2"},    {"+5    ", "2"},    {"5e0   ", "2"},
        {".5e1  ", "1"}, {"5.    ", "2"}, {"abc   ", "1"}, {"      ", "1"},    {"6     ", "2"},    {"6.50  ", "1"},
        {"-0    ", "1"}, {"0     ", "2"}, {"0x5   ", "1"}, {"5a    ", "2"},    {"1e    ", "1"},    {"5     ", "2"},
        {"Inf   ", "1"}, {"-Inf  ", "1"}, {"1e400 ", "1"}, {"\x84-5   ", "1"}, {"\xa4-5   ", "2"},
    };
    for (const auto &[a, k] : records) {
        dbf::RecordBuffer record = table.blankRecord();
        record.setRaw(0, a);
        record.setRaw(1, k);
        table.append(record);
    }
    table.setDeleted(17, true);
}

// "b.dbf": the numbers the codes are compared with, B without decimals, S
// with them, T a text, L whole numbers past 2^53, where not every one is a
// double; values come again, so that a correlated look-up reads them from its
// key index.
void makeNumbers(const QString &path)
{
    DbfTable::create(path, {{u"B"_s, 'N', 3, 0}, {u"S"_s, 'N', 10, 2}, {u"T"_s, 'C', 4, 0}, {u"L"_s, 'N', 17, 0}},
                     {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    DbfTable table(path);
    const char *const records[][4] = {
        {"  5", "      5.00", "5   ", " 9007199254740993"}, {"  6", "      6.50", "05  ", " 9007199254740995"},
        {"  5", "      5.00", "abc ", " 9007199254740992"}, {"  0", "      0.00", "0   ", "-9007199254740993"},
        {"  7", "      7.00", "    ", "                5"}, {"  5", "      5.00", "5.0 ", " 9007199254740994"},
    };
    for (const auto &r : records) {
        dbf::RecordBuffer record = table.blankRecord();
        for (int field = 0; field < 4; ++field)
            record.setRaw(field, r[field]);
        table.append(record);
    }
}

// "g.dbf", as another writer makes it: whole numbers wider than this
// program's, U N(20,0), V N(19,0), F F(20,0).
void makeWideNumbers(const QString &path)
{
    DbfTable::create(path, {{u"U"_s, 'N', 20, 0}, {u"V"_s, 'N', 19, 0}, {u"F"_s, 'F', 20, 0}},
                     {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    DbfTable table(path);
    const char *const records[][3] = {
        {"                   5", "                  6", "                   7"},
        {"  999999999999999999", "-999999999999999999", " -999999999999999999"},
    };
    for (const auto &r : records) {
        dbf::RecordBuffer record = table.blankRecord();
        for (int field = 0; field < 3; ++field)
            record.setRaw(field, r[field]);
        table.append(record);
    }
}

struct Comparison {
    const char *name;
    const char *statement; // %1 the codes' table, %2 the numbers', %3 the wide numbers'
    QVariantMap parameters;
    // The message the DBF tables refuse the writes with, their files named
    // without their folder; plain SQLite's rows are then taken without them.
    const char *refusal = nullptr;
};

void PrintTo(const Comparison &c, std::ostream *out)
{
    *out << c.name;
}

// The statements of a C field against numbers of every kind, against a text
// and against the rowid, each answered alike by the DBF tables and by plain
// SQLite tables that hold the same values under the same column types.
const Comparison kReadings[] = {
    {"a join on a number column", "SELECT y.B, x.A FROM %2 y JOIN %1 x ON x.A = y.B", {}},
    {"a join with the number on the left", "SELECT y.B, x.A FROM %2 y JOIN %1 x ON y.B = x.A", {}},
    {"a correlated look-up of a number", "SELECT y.rowid, (SELECT count(*) FROM %1 x WHERE x.A = y.B) FROM %2 y", {}},
    {"a correlated look-up of an amount",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = y.S) FROM %2 y",
     {}},
    {"a correlated look-up of a text",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = y.T) FROM %2 y",
     {}},
    {"a look-up of a number beside a key",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.K = 2 AND x.A = y.B) FROM %2 y",
     {}},
    {"a look-up of a sum, an expression without affinity",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = y.B + 0) FROM %2 y",
     {}},
    {"IN a subquery of numbers", "SELECT rowid, A FROM %1 WHERE A IN (SELECT B FROM %2)", {}},
    {"IN a subquery of amounts", "SELECT rowid, A FROM %1 WHERE A IN (SELECT S FROM %2)", {}},
    {"IN a subquery of texts", "SELECT rowid, A FROM %1 WHERE A IN (SELECT T FROM %2)", {}},
    {"IN a subquery of untyped values", "SELECT rowid, A FROM %1 WHERE A IN (SELECT U FROM pu)", {}},
    {"IN a list", "SELECT rowid, A FROM %1 WHERE A IN (5, '05', 6.5, 'abc')", {}},
    {"IN a list beside a key looked up",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A IN ('5', '05', 'abc') AND x.K = y.B - 4)"
     " FROM %2 y",
     {}},
    {"IN a subquery beside a key looked up",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A IN (SELECT B FROM %2) AND x.K = y.B - 4)"
     " FROM %2 y",
     {}},
    {"a cast to a number", "SELECT rowid, A FROM %1 WHERE A = CAST('5' AS INTEGER)", {}},
    {"a whole number literal", "SELECT rowid, A FROM %1 WHERE A = 5", {}},
    {"a real literal", "SELECT rowid, A FROM %1 WHERE A = 5.0", {}},
    {"a text literal", "SELECT rowid, A FROM %1 WHERE A = '05'", {}},
    {"a bound whole number", "SELECT rowid, A FROM %1 WHERE A = :v", {{u"v"_s, 5}}},
    {"a bound real", "SELECT rowid, A FROM %1 WHERE A = :v", {{u"v"_s, 6.5}}},
    {"a bound text", "SELECT rowid, A FROM %1 WHERE A = :v", {{u"v"_s, u"5.0"_s}}},
    {"a look-up of an infinite real beside a key",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = 1e400 AND x.K = y.B - 4) FROM %2 y",
     {}},
    {"a look-up of a negative infinite real beside a key",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = -1e400 AND x.K = y.B - 4) FROM %2 y",
     {}},
    {"a look-up of a bound infinity beside a key",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = :v AND x.K = y.B - 4) FROM %2 y",
     {{u"v"_s, std::numeric_limits<double>::infinity()}}},
    {"a look-up of a bound negative infinity beside a key",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE x.A = :v AND x.K = y.B - 4) FROM %2 y",
     {{u"v"_s, -std::numeric_limits<double>::infinity()}}},
    {"a real lower bound past 2^53", "SELECT rowid, L FROM %2 WHERE L > 9007199254740992.0", {}},
    {"a real upper bound past 2^53", "SELECT rowid, L FROM %2 WHERE L < 9007199254740996.0", {}},
    {"a real upper bound below -2^53", "SELECT rowid, L FROM %2 WHERE L < -9007199254740992.0", {}},
    {"real bounds taking them in",
     "SELECT rowid, L FROM %2 WHERE L >= 9007199254740992.0 AND L <= 9007199254740994.0",
     {}},
    {"a real equal to one past 2^53", "SELECT rowid, L FROM %2 WHERE L = 9007199254740992.0", {}},
    {"a bound real lower bound past 2^53", "SELECT rowid, L FROM %2 WHERE L > :v", {{u"v"_s, 9007199254740992.0}}},
    {"a bound whole lower bound at 2^53", "SELECT rowid, L FROM %2 WHERE L > :v", {{u"v"_s, qint64(1) << 53}}},
    {"a bound whole upper bound below 2^53",
     "SELECT rowid, L FROM %2 WHERE L <= :v",
     {{u"v"_s, (qint64(1) << 53) - 1}}},
    {"a correlated look-up of a number by a code kept as text",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %2 x WHERE x.B = y.A) FROM %1 y",
     {}},
    {"a join of numbers on codes kept as text", "SELECT y.rowid, x.rowid FROM %1 y JOIN %2 x ON x.B = y.A", {}},
    {"a look-up of a whole number past 2^53 by a bound text",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %2 x WHERE x.L = :v AND x.B = y.B) FROM %2 y",
     {{u"v"_s, u"9007199254740993"_s}}},
    {"a look-up of a whole number by a bound text of a real past 2^53",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %2 x WHERE x.L = :v AND x.B = y.B) FROM %2 y",
     {{u"v"_s, u"9007199254740993.0"_s}}},
    {"a look-up of a whole number by a bound text with blanks and a sign",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %2 x WHERE x.L = :v AND x.B = y.B) FROM %2 y",
     {{u"v"_s, u" +5 "_s}}},
    {"a look-up of a whole number by a bound text of no number",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %2 x WHERE x.L = :v AND x.B = y.B) FROM %2 y",
     {{u"v"_s, u"5abc"_s}}},
    {"a look-up of a whole number by a bound real past 2^53",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %2 x WHERE x.L = :v AND x.B = y.B) FROM %2 y",
     {{u"v"_s, 9007199254740992.0}}},
    {"the rowid as a real", "SELECT rowid, A FROM %1 WHERE rowid = 2.0", {}},
    {"the rowid as a text", "SELECT rowid, A FROM %1 WHERE rowid = '2.0'", {}},
    {"the rowid as a text with blanks", "SELECT rowid, A FROM %1 WHERE rowid = ' 2 '", {}},
    {"the rowid as a fraction", "SELECT rowid, A FROM %1 WHERE rowid = 2.5", {}},
    {"the rowid as a text of no number", "SELECT rowid, A FROM %1 WHERE rowid = '2a'", {}},
    {"QZ_IN_LIST of texts",
     "SELECT rowid, A FROM %1 WHERE QZ_IN_LIST(A, '[\"5\", \"05\", \" 5\", \"5 \", \"abc\", \"ABC\", \"\", \"Д-5\"]')",
     {}},
    {"QZ_IN_LIST of a bound list",
     "SELECT rowid, A FROM %1 WHERE QZ_IN_LIST(A, :v) AND K = 1",
     {{u"v"_s, sql::textList({u"5.0"_s, u"Д-5"_s, u"6.50"_s, u"Inf"_s})}}},
    {"QZ_IN_LIST beside a key looked up",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE QZ_IN_LIST(x.A, '[\"5\", \"05\", \"abc\"]')"
     " AND x.K = y.B - 4) FROM %2 y",
     {}},
    {"QZ_IN_LIST of a list made for each row",
     "SELECT y.rowid, (SELECT group_concat(x.rowid) FROM %1 x WHERE QZ_IN_LIST(x.A, '[\"' || y.T || '\"]')) FROM %2 y",
     {}},
    {"QZ_IN_LIST beside an IN list",
     "SELECT rowid, A FROM %1 WHERE A IN (5, '05', 'abc') AND QZ_IN_LIST(A, '[\"05\", \"abc\", \"6\"]')",
     {}},
    {"QZ_IN_LIST beside the rowid", "SELECT rowid, A FROM %1 WHERE rowid = 2 AND QZ_IN_LIST(A, '[\"05\"]')", {}},
    {"QZ_IN_LIST on a number field", "SELECT rowid, B FROM %2 WHERE QZ_IN_LIST(B, '[\"5\", \"6\"]')", {}},
};

// Writes whose WHERE compares the same way, each followed by the rows it
// leaves.
const Comparison kWrites[] = {
    {"a delete of the numbers no code equals",
     "DELETE FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %1 x WHERE x.K = 2 AND x.A = %2.B);"
     "SELECT rowid, B, S, T FROM %2",
     {}},
    {"a delete of the numbers no code equals beside an infinite real",
     "DELETE FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %1 x WHERE x.A = 1e400 AND x.K = %2.B - 4);"
     "SELECT rowid, B, S, T FROM %2",
     {}},
    {"a delete of the codes no number equals",
     "DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 x WHERE x.B = %1.A);SELECT rowid, A, K FROM %1",
     {}},
    {"a delete above a real past 2^53", "DELETE FROM %2 WHERE L > 9007199254740992.0;SELECT rowid, L FROM %2", {}},
    {"an update by a real rowid", "UPDATE %1 SET K = 9 WHERE rowid = 2.0;SELECT rowid, A, K FROM %1", {}},
    {"an update by a text rowid", "UPDATE %1 SET K = 9 WHERE rowid = '3.0';SELECT rowid, A, K FROM %1", {}},
    {"an update of codes equal to numbers",
     "UPDATE %1 SET K = 7 WHERE A IN (SELECT S FROM %2);SELECT rowid, A, K FROM %1",
     {}},
    // Past 18 digits a number's bytes read back as no number: it is refused,
    // whether it comes as a whole number or a real.
    {"an update of whole numbers of 18 digits",
     "UPDATE %3 SET U = -999999999999999999, V = 999999999999999999, F = 999999999999999999 WHERE rowid = 1;"
     "SELECT rowid, U, V, F FROM %3",
     {}},
    {"an insert of whole numbers of 18 digits",
     "INSERT INTO %3 (U, V, F) VALUES (999999999999999999, -999999999999999999, -999999999999999999);"
     "SELECT rowid, U, V, F FROM %3",
     {}},
    {"an update of 10^18 into N(20,0)",
     "UPDATE %3 SET U = 1000000000000000000 WHERE rowid = 1;SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле U: значення «1000000000000000000» має понад 18 значущих цифр"},
    {"an insert of 10^18 into N(20,0)",
     "INSERT INTO %3 (U) VALUES (1000000000000000000);SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле U: значення «1000000000000000000» має понад 18 значущих цифр"},
    {"an update of 10^18 as a real into N(20,0)",
     "UPDATE %3 SET U = 1e18 WHERE rowid = 1;SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле U: значення «1000000000000000000» має понад 18 значущих цифр"},
    {"an update of 2^63 - 1 into N(20,0)",
     "UPDATE %3 SET U = 9223372036854775807 WHERE rowid = 1;SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле U: значення «9223372036854775807» має понад 18 значущих цифр"},
    {"an insert of 2^63 - 1 into N(20,0)",
     "INSERT INTO %3 (U) VALUES (9223372036854775807);SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле U: значення «9223372036854775807» має понад 18 значущих цифр"},
    {"an update of 10^18 into N(19,0)",
     "UPDATE %3 SET V = 1000000000000000000 WHERE rowid = 1;SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле V: значення «1000000000000000000» має понад 18 значущих цифр"},
    {"an insert of 10^18 into N(19,0)",
     "INSERT INTO %3 (V) VALUES (1000000000000000000);SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле V: значення «1000000000000000000» має понад 18 значущих цифр"},
    {"an update of -2^63 into F(20,0)",
     "UPDATE %3 SET F = -9223372036854775808 WHERE rowid = 1;SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле F: значення «-9223372036854775808» має понад 18 значущих цифр"},
    {"an insert of -2^63 into F(20,0)",
     "INSERT INTO %3 (F) VALUES (-9223372036854775808);SELECT rowid, U, V, F FROM %3",
     {},
     "Таблиця g.dbf, поле F: значення «-9223372036854775808» має понад 18 значущих цифр"},
};

class Comparisons : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeCodes(folder.file(u"a.dbf"_s));
        makeNumbers(folder.file(u"b.dbf"_s));
        makeWideNumbers(folder.file(u"g.dbf"_s));
        connection.open();
        // The plain tables: the columns declared as the DBF module declares
        // the fields, the values as it reads them.
        connection.execute(u"CREATE TEMP TABLE pa(A CHAR(6) COLLATE UKR, K INTEGER(1))"_s);
        connection.execute(u"CREATE TEMP TABLE pb(B INTEGER(3), S REAL(10,2), T CHAR(4) COLLATE UKR, L INTEGER(17))"_s);
        connection.execute(u"INSERT INTO pa(rowid, A, K) SELECT rowid, A, K FROM \"a.dbf\""_s);
        connection.execute(u"INSERT INTO pb(rowid, B, S, T, L) SELECT rowid, B, S, T, L FROM \"b.dbf\""_s);
        connection.execute(u"CREATE TEMP TABLE pg(U INTEGER(20), V INTEGER(19), F INTEGER(20))"_s);
        connection.execute(u"INSERT INTO pg(rowid, U, V, F) SELECT rowid, U, V, F FROM \"g.dbf\""_s);
        // A column of no type, whose numbers SQLite finds equal to no text.
        connection.execute(u"CREATE TEMP TABLE pu(U)"_s);
        connection.execute(u"INSERT INTO pu VALUES (5), ('05'), (6.5), ('abc')"_s);
    }

    // The statements of `c` over the given tables.
    static QStringList statementsOf(const Comparison &c, const char *codes, const char *numbers, const char *wide)
    {
        return QString::fromUtf8(c.statement)
            .replace(u"%1"_s, QString::fromUtf8(codes))
            .replace(u"%2"_s, QString::fromUtf8(numbers))
            .replace(u"%3"_s, QString::fromUtf8(wide))
            .split(u';');
    }

    // The rows of the last of `statements`, run after the others where
    // `writes`, sorted: the plans of the two kinds of table may give them in
    // orders of their own.
    QStringList sortedRowsOf(const Comparison &c, const QStringList &statements, bool writes = true)
    {
        for (qsizetype i = 0; writes && i + 1 < statements.size(); ++i)
            connection.execute(statements[i]);
        QStringList rows = rowsOf(connection, statements.back(), c.parameters);
        rows.sort();
        return rows;
    }

    QByteArray dbfBytes()
    {
        return testsupport::readFile(folder.file(u"a.dbf"_s)) + testsupport::readFile(folder.file(u"b.dbf"_s))
            + testsupport::readFile(folder.file(u"g.dbf"_s));
    }

    void expectTheRowsOfPlainSqlite(const Comparison &c)
    {
        SCOPED_TRACE(c.name);
        const QStringList plain = sortedRowsOf(c, statementsOf(c, "pa", "pb", "pg"), !c.refusal);
        const QStringList statements = statementsOf(c, "\"a.dbf\"", "\"b.dbf\"", "\"g.dbf\"");
        if (c.refusal) {
            const QByteArray before = dbfBytes();
            for (qsizetype i = 0; i + 1 < statements.size(); ++i) {
                try {
                    connection.execute(statements[i]);
                    ADD_FAILURE() << "written: " << statements[i].toStdString();
                } catch (const qz::Error &e) {
                    EXPECT_EQ(QString(e.message()).remove(QDir::toNativeSeparators(folder.path() + u'/')).toStdString(),
                              c.refusal);
                }
            }
            EXPECT_TRUE(dbfBytes() == before) << "no byte written";
        }
        const QStringList dbf = sortedRowsOf(c, statements, !c.refusal);
        EXPECT_EQ(dbf.join(u"  "_s).toStdString(), plain.join(u"  "_s).toStdString());
    }

    TempFolder folder;
    Connection connection{folder.path()};
};

} // namespace

TEST_F(Comparisons, ReadTheRowsPlainSqliteReads)
{
    for (const Comparison &c : kReadings)
        expectTheRowsOfPlainSqlite(c);
}

// The DBF module refuses a list of QZ_IN_LIST that is none as the function
// does on a plain table.
TEST_F(Comparisons, RefuseAListOfQzInListThatIsNone)
{
    for (const char *table : {"pa", "\"a.dbf\""}) {
        SCOPED_TRACE(table);
        try {
            rowsOf(connection, u"SELECT rowid FROM %1 WHERE QZ_IN_LIST(A, '[5]')"_s.arg(QString::fromUtf8(table)), {});
            ADD_FAILURE() << "no error";
        } catch (const sql::SqlError &e) {
            EXPECT_TRUE(e.message().contains(sql::notATextListMessage())) << e.message().toStdString();
        }
    }
}

class ComparedWrites : public Comparisons, public ::testing::WithParamInterface<Comparison> { };

TEST_P(ComparedWrites, LeaveTheRowsPlainSqliteLeaves)
{
    expectTheRowsOfPlainSqlite(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Comparisons, ComparedWrites, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<Comparison> &info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });
