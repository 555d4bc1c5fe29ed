#include "platform/sql/functions.h"
#include "platform/sql/textlist.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The value of one expression as text ("NULL" for NULL), on a bare database
// with the program's functions.
class Expressions {
public:
    Expressions()
    {
        sqlite3_open(":memory:", &m_db);
        sql::registerFunctions(m_db);
    }
    ~Expressions() { sqlite3_close(m_db); }

    std::string eval(const std::string &expression)
    {
        sqlite3_stmt *statement = nullptr;
        const std::string text = "SELECT " + expression;
        if (sqlite3_prepare_v2(m_db, text.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(m_db);
        std::string result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            if (sqlite3_column_type(statement, 0) == SQLITE_NULL)
                result = "NULL";
            else
                result = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
                result += " (int)";
        } else {
            result = std::string("error: ") + sqlite3_errmsg(m_db);
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

TEST(Functions, BehaveAsTheProgramsStatementsExpect)
{
    struct Case {
        const char *expression;
        const char *expected;
    };
    const Case cases[] = {
        {"ALLTRIM('  ab c  ')", "ab c"},
        {"ALLTRIM(NULL)", "NULL"},
        {"STR(3501010)", "   3501010"},
        {"STR(2.5)", "         3"},
        {"STR(-2.5)", "        -3"},
        {"STR(12345678901)", "**********"},
        {"STR(1.255, 6, 2)", "  1.26"},
        {"STR(NULL)", "NULL"},
        {"alltrim(str(350)) LIKE '35%'", "1 (int)"},
        {"INT(2899/10)", "289 (int)"},
        {"INT(-7.9)", "-7 (int)"},
        {"INT(4100.0/1000)", "4 (int)"},
        {"MOD(2800, 100)", "0 (int)"},
        {"MOD(2801, 100)", "1 (int)"},
        {"MOD(-7, 3)", "2 (int)"},
        {"MOD(7, -3)", "-2 (int)"},
        {"MOD(7.5, 2)", "1.5"},
        {"MOD(5, 0)", "NULL"},
        {"NVL(NULL, 'x')", "x"},
        {"NVL(0, 'x')", "0 (int)"},
        {"STR(-350, 7, 2)", "-350.00"},
        {"STR(-350, 6, 2)", "******"},
        {"STR('12', 3)", " 12"},
        {"hex(ALLTRIM(' a' || char(0) || 'b '))", "610062"},
    };
    Expressions db;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(db.eval(c.expression), c.expected);
    }
}

TEST(Functions, SumIsExactAndKeepsIntegers)
{
    Expressions db;
    // 0.1 added ten times as doubles drifts; the exact sum does not.
    EXPECT_EQ(db.eval("SUM(x) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
                      " SELECT 0.1 AS x FROM n)"),
              "1.0");
    EXPECT_EQ(db.eval("SUM(x) FROM (SELECT 2 AS x UNION ALL SELECT 3)"), "5 (int)");
    EXPECT_EQ(db.eval("SUM(x) FROM (SELECT NULL AS x)"), "NULL");
    EXPECT_EQ(db.eval("SUM(x) FROM (SELECT 1234567.89 AS x UNION ALL SELECT -1234567.88)"), "0.01");
    EXPECT_EQ(db.eval("SUM(x) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 1)"), "error: integer overflow");
}

TEST(Functions, UkrainianCollationOrdersAlphabeticallyAndIsEqualOnlyForIdenticalTexts)
{
    Expressions db;
    EXPECT_EQ(
        db.eval("group_concat(w, ',') FROM (SELECT w FROM (SELECT 'ялина' AS w UNION ALL SELECT 'Ґанок'"
                " UNION ALL SELECT 'гора' UNION ALL SELECT 'ірис' UNION ALL SELECT 'їжак' UNION ALL SELECT 'ива'"
                " UNION ALL SELECT 'єнот' UNION ALL SELECT 'Евеліна' UNION ALL SELECT 'дім') ORDER BY w COLLATE UKR)"),
        "гора,Ґанок,дім,Евеліна,єнот,ива,ірис,їжак,ялина");
    EXPECT_EQ(db.eval("'Ірис' = 'ірис' COLLATE UKR"), "0 (int)");
    EXPECT_EQ(db.eval("'ірис' = 'ірис' COLLATE UKR"), "1 (int)");
}

TEST(Functions, UkrainianCollationOrdersLatinCodesByTheirCharacters)
{
    Expressions db;
    // Letters without regard to case first, digits and blanks before them,
    // a text before the longer ones it begins; Cyrillic after Latin.
    EXPECT_EQ(db.eval("group_concat(w, ',') FROM (SELECT w FROM (SELECT 'b' AS w UNION ALL SELECT 'B'"
                      " UNION ALL SELECT 'ab' UNION ALL SELECT 'a' UNION ALL SELECT 'A' UNION ALL SELECT '9'"
                      " UNION ALL SELECT '10' UNION ALL SELECT ' 5' UNION ALL SELECT 'я') ORDER BY w COLLATE UKR)"),
              " 5,10,9,A,a,ab,B,b,я");
    EXPECT_EQ(db.eval("'0350021' = '350021' COLLATE UKR"), "0 (int)");
    EXPECT_EQ(db.eval("'B' = 'b' COLLATE UKR"), "0 (int)");
}

// A text is in a list only as the same bytes: another case, a blank, a
// leading zero or a value of another type is not; a list that is none is
// refused whatever it is asked of.
TEST(Functions, InListTakesTheTextsOfItsListByteForByte)
{
    const std::string list =
        sql::textList({u"7"_s, u"Д-5"_s, u"12'3"_s, u"a\"b\\c"_s, u""_s}).replace(u"'"_s, u"''"_s).toStdString();
    struct Case {
        const char *value;
        const char *expected;
    };
    const Case cases[] = {
        {"'7'", "1 (int)"},  {"'Д-5'", "1 (int)"}, {"'12''3'", "1 (int)"}, {"'a\"b\\c'", "1 (int)"},
        {"''", "1 (int)"},   {"'д-5'", "0 (int)"}, {"'07'", "0 (int)"},    {"' 7'", "0 (int)"},
        {"'7 '", "0 (int)"}, {"'12'", "0 (int)"},  {"7", "0 (int)"},       {"CAST('7' AS BLOB)", "0 (int)"},
        {"NULL", "NULL"},
    };
    Expressions db;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(db.eval("QZ_IN_LIST(" + std::string(c.value) + ", '" + list + "')"), c.expected);
    }
    const std::string refused = "error: " + sql::notATextListMessage().toStdString();
    for (const char *none : {"'7'", "'[7]'", "'{\"a\": \"7\"}'", "'[\"\\ud800\"]'", "NULL", "X'5B5D'"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(db.eval("QZ_IN_LIST('7', " + std::string(none) + ")"), refused);
    }
}
