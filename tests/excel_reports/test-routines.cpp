/*
 * Checks the free functions of the report engine and the word list that screens query texts. Most
 * tests walk a table of cases through one function and compare the whole result. ContainsWord is
 * tried with the delimiters of TQueryInjectionList, and the later tests of that list's Check rest
 * on the same idea of a whole word. No test here needs files, a clock or a fixture.
 */
#include "excel_reports/queryinjectionlist.h"
#include "excel_reports/routines.h"
#include "platform/core/error.h"
#include "support/texts.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <gtest/gtest.h>

using namespace excel_reports;

using testsupport::u8;

TEST(Routines, CellAddressWritesColumnLettersAndDollars)
{
    struct Case {
        int row;
        int column;
        bool absoluteRow;
        bool absoluteColumn;
        const char *expected;
    };
    // Columns are letters in base 26 without a zero: 28 is 26 + 2, so AB; 702 is 26 × 26 + 26, so
    // ZZ; 703 is the first with three letters.
    const Case cases[] = {
        {7, 28, true, true, "$AB$7"},   {1, 26, false, false, "Z1"},  {3, 702, false, false, "ZZ3"},
        {1, 703, false, false, "AAA1"}, {12, 1, true, false, "A$12"}, {2, 27, false, true, "$AA2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CellAddress(c.row, c.column, c.absoluteRow, c.absoluteColumn), QString::fromLatin1(c.expected));
    }
}

TEST(Routines, DateInWordsPadsDayAndYear)
{
    struct Case {
        QDate date;
        const char *expected;
    };
    // The day is filled with a blank to two places and the year to four, so the year 999 has two
    // blanks before it.
    const Case cases[] = {
        {QDate(2024, 3, 5), " 5 березня 2024 р."},
        {QDate(2025, 12, 25), "25 грудня 2025 р."},
        {QDate(999, 1, 1), " 1 січня  999 р."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DateInWords(c.date), u8(c.expected));
    }
}

TEST(Routines, LineBreaksToSpacesReplacesOnlyCrLfPairs)
{
    // Each pair gives its own blank, so two pairs in a row leave two. A lone CR or LF is kept.
    EXPECT_EQ(LineBreaksToSpaces(QStringLiteral("a\r\nb\r\n\r\nc")), QStringLiteral("a b  c"));
    EXPECT_EQ(LineBreaksToSpaces(QStringLiteral("a\nb\rc")), QStringLiteral("a\nb\rc"));
}

TEST(Routines, DateTimeTextIsDayMonthYearAndTime)
{
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), QStringLiteral("05.03.2024 07:08:09"));
}

TEST(Routines, LimitPlaceholdersDropsPairsBeyondTheValues)
{
    struct Case {
        const char *name;
        const char *format;
        // The index of the last value, so -1 stands for no values and 0 for one.
        int highIndex;
        const char *expected;
    };
    // "%%%s%%%s" with one value reads as %%, %s, %%, %s: the doubled ones use up no value, the
    // second %s is dropped, and "%%%s%%" is left. In "%2d" just "%2" goes and the "d" stays as
    // text.
    const Case cases[] = {
        {"one value for two", "%s-%s", 0, "%s-"},
        {"no values", "%s-%s", -1, "-"},
        {"enough values", "%s-%s", 1, "%s-%s"},
        {"a doubled percent stays and counts nothing", "%%%s%%%s", 0, "%%%s%%"},
        {"only the character after the percent goes", "%2d", -1, "d"},
        {"a percent at the very end stays", "100%", -1, "100%"},
        {"the third of three goes", "%d %d %d", 1, "%d %d "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LimitPlaceholders(QString::fromLatin1(c.format), c.highIndex), QString::fromLatin1(c.expected));
    }
}

TEST(Routines, ContainsWordFindsOnlyWholeWords)
{
    const QString delimiters = TQueryInjectionList::delimiters();
    struct Case {
        const char *name;
        const char *text;
        bool expected;
    };
    // The search must go on after a failed hit: in "RESET SET" the first occurrence has a letter
    // before it, the second counts.
    const Case cases[] = {
        {"between blanks", "SELECT 1 SET 2", true},
        {"at the start", "SET X = 1", true},
        {"behind a line break", "SELECT 1\r\nSET X", true},
        {"at the end", "X SET", true},
        {"in brackets", "(SET)", true},
        {"the beginning of a longer word", "SETUSER X", false},
        {"the end of a longer word", "RESET X", false},
        {"a later occurrence after one that does not count", "RESET SET", true},
        {"no occurrence", "SELECT * FROM T", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainsWord(QStringLiteral("SET"), QString::fromLatin1(c.text), delimiters, delimiters), c.expected);
    }
}

TEST(Routines, CompareVersionsByLeadingNumbers)
{
    struct Case {
        const char *version;
        const char *required;
        int expected;
    };
    // A further number makes a version higher: "10.0" is above "10", and "10" is below "10.1". A
    // version that is empty, has no leading number or is too large to read counts as lower than
    // the required one, with no error.
    const Case cases[] = {
        {"9.0", "10", -1},         {"10", "10", 0},        {" 10 ", "10", 0},  {"10.0", "10", 1},
        {"11.0", "10", 1},         {"12.0.4518", "10", 1}, {"", "10", -1},     {"abc", "10", -1},
        {"99999999999", "10", -1}, {"10.2", "10.1", 1},    {"10", "10.1", -1}, {"10.1", "10.1", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " against " + c.required);
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.version), QString::fromLatin1(c.required)), c.expected);
    }
}

TEST(Routines, CompareVersionsRefusesAnUnusableRequiredVersion)
{
    // Unlike the first argument, a required version that cannot be read is an error: taking it for
    // a low one would let every version pass.
    for (const char *required : {"", "  ", "x10", "99999999999"}) {
        SCOPED_TRACE(required);
        try {
            // The first version is valid, so the error can come from the required one alone.
            CompareVersions(QStringLiteral("10"), QString::fromLatin1(required));
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("versionY"));
        }
    }
}

TEST(Routines, UniqueComponentNameTakesTheFirstFreeNumber)
{
    QObject owner;
    // Without an owner there are no names to clash with, so the wanted name comes back unchanged.
    EXPECT_EQ(UniqueComponentName(nullptr, QStringLiteral("FrmGrid")), QStringLiteral("FrmGrid"));
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("FrmGrid")), QStringLiteral("FrmGrid"));
    // The children belong to `owner` and are destroyed with it. They take the plain name and
    // number 1, which leaves 2 as the first free number.
    auto *first = new QObject(&owner);
    first->setObjectName(QStringLiteral("FrmGrid"));
    auto *second = new QObject(&owner);
    second->setObjectName(QStringLiteral("FrmGrid_1"));
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("FrmGrid")), QStringLiteral("FrmGrid_2"));
}

TEST(QueryInjectionList, FindsForbiddenWordsInAnyCase)
{
    const TQueryInjectionList list;
    struct Case {
        const char *name;
        const char *text;
        const char *expected; // the word reported; empty for none
    };
    // An underscore ends a word here, so X_UPDATE is caught while UPDATEX is not. When several
    // words match, the one further on in the list is reported, not the one that comes first in the
    // text: SET wins over DELETE.
    const Case cases[] = {
        {"lower case", "update t set a = 1", "UPDATE"},
        {"behind an underscore", "SELECT X_UPDATE FROM T", "UPDATE"},
        {"as the beginning of a longer word", "SELECT UPDATEX FROM T", ""},
        {"the later entry of two", "SET X = 1; DELETE FROM T", "SET"},
        {"a longer forbidden word", "UPDATETEXT", "UPDATETEXT"},
        {"a plain query", "SELECT KPK, NAZ FROM Kpk WHERE KPK > 0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int index = list.Check(QString::fromLatin1(c.text));
        EXPECT_EQ(index < 0 ? QString() : list.word(index), QString::fromLatin1(c.expected));
    }
    // Fixes the position in the built-in list, so adding or removing a word before it changes this
    // number.
    EXPECT_EQ(list.Check(QStringLiteral("update")), 18) << "the second of the two UPDATE entries";
}

TEST(QueryInjectionList, NewWordsAreUpperCasedWithoutEmptyOnes)
{
    TQueryInjectionList list;
    // setWords replaces the built-in words, which is why "update" is no longer found. The empty
    // word is dropped before numbering, so EXEC has index 1 and not 2.
    list.setWords({QStringLiteral("merge"), QString(), QStringLiteral("Exec")});
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Check(QStringLiteral("exec p")), 1);
    EXPECT_EQ(list.Check(QStringLiteral("update t")), -1);
}
