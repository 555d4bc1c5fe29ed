/*
 * Checks the two things made from a group key plan: the column lists that round a row's codes down
 * to the key of its total, and the pattern of leading digits that tells which programmes belong to
 * such a key. The plan follows from the forming, the register and the classification, and
 * groupPattern applies it to one key at a time. The tests are plain tables of cases and need no
 * database folder.
 */
#include "estimate_change_registers/forming/groupkeys.h"

#include <gtest/gtest.h>

using namespace estimate_change_registers;

namespace {

// Each key's pattern by the forming, the register, the classification and
// the statement that made the key.
TEST(GroupKeys, APatternFollowsTheKeysLevelNeverItsPlace)
{
    struct Case {
        KeyForming forming;
        bool mainUnit;
        const char *classification;
        qint64 kpkr;
        int level;
        const char *pattern;
    };
    // Codes count as seven digits with leading zeros: 210000 is read as 0210000 and gives 021%,
    // 110000 as 0110000 and gives 01%. The level matters as much as the code, for 1010000 gives
    // 10% at level 0 but 101% at level 1.
    const Case cases[] = {
        // The state budget: departments by three digits, groups by four.
        {KeyForming::WholeEstimate, false, "ДБ", 3500000, 0, "350%"},
        {KeyForming::WholeEstimate, false, "ДБ", 3500000, 1, "3500%"},
        {KeyForming::WholeEstimate, false, "ДБ", 3501000, 1, "3501%"},
        {KeyForming::WholeEstimate, false, "ДБ", 210000, 0, "021%"},
        {KeyForming::SpecialFund, true, "ДБ", 4200000, 0, "420%"},
        {KeyForming::Individual, false, "ДБ", 3502000, 1, "3502%"},
        // Local programmes: two digits, then four, or three for a key of
        // four trailing zeros.
        {KeyForming::WholeEstimate, false, "ПКВМБ", 1010000, 0, "10%"},
        {KeyForming::WholeEstimate, false, "ПКВМБ", 1011000, 1, "1011%"},
        {KeyForming::WholeEstimate, false, "ПКВМБ", 1010000, 1, "101%"},
        {KeyForming::WholeEstimate, true, "ПКВМБ", 110000, 0, "01%"},
        {KeyForming::Individual, false, "ПКВМБ", 1011000, 1, "1011%"},
        // Their special fund: three digits for every further key.
        {KeyForming::SpecialFund, false, "ПКВМБ", 1011000, 1, "101%"},
        {KeyForming::SpecialFund, true, "ПКВМБ", 1000000, 0, "10%"},
        {KeyForming::SpecialFund, true, "ПКВМБ", 1010000, 1, "101%"},
        // Functional sections: programme code 0.
        {KeyForming::WholeEstimate, false, "ТКВМБ", 0, 0, "0000%"},
        {KeyForming::Individual, true, "ТКВМБ", 0, 0, "0000%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.classification) + " " + std::to_string(c.kpkr) + " level " + std::to_string(c.level)
                     + (c.mainUnit ? " main unit" : ""));
        const GroupKeyPlan plan = groupKeyPlan(c.forming, c.mainUnit, QString::fromUtf8(c.classification));
        EXPECT_EQ(groupPattern(plan, {c.kpkr, 0, c.level}).toStdString(), c.pattern);
    }
}

TEST(GroupKeys, EachPlanHasItsStatementsAndGrandTotal)
{
    struct Case {
        KeyForming forming;
        bool mainUnit;
        const char *classification;
        const char *statements;
        bool grandTotal;
    };
    // For 3501010 the first pair of statements gives 3500000 and 3501000. The main unit's wider
    // pair turns 1011010 into 1000000 and 1010000. Functional sections round kfk instead, 10116 to
    // 10000, and have one level; their grand total is left out for the individual forming.
    const Case cases[] = {
        {KeyForming::WholeEstimate, false, "ДБ",
         "INT(Kpk/10000)*10000 AS kpkr, Kfk AS kfkr|INT(Kpk/1000)*1000 AS kpkr, Kfk AS kfkr", false},
        {KeyForming::SpecialFund, false, "ПКВМБ",
         "INT(Kpk/10000)*10000 AS kpkr, Kfk AS kfkr|INT(Kpk/1000)*1000 AS kpkr, Kfk AS kfkr", false},
        {KeyForming::SpecialFund, true, "ПКВМБ",
         "INT(Kpk/100000)*100000 AS kpkr, Kfk AS kfkr|INT(Kpk/10000)*10000 AS kpkr, Kfk AS kfkr", false},
        {KeyForming::WholeEstimate, true, "ТКВМБ", "Kpk AS kpkr, INT(kfk/10000)*10000 AS kfkr", true},
        {KeyForming::SpecialFund, false, "ТКВМБ", "Kpk AS kpkr, INT(kfk/10000)*10000 AS kfkr", true},
        {KeyForming::Individual, false, "ТКВМБ", "Kpk AS kpkr, INT(kfk/10000)*10000 AS kfkr", false},
        {KeyForming::WholeEstimate, false, "МБ", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classification);
        const GroupKeyPlan plan = groupKeyPlan(c.forming, c.mainUnit, QString::fromUtf8(c.classification));
        QStringList statements;
        // Joined in plan order, so swapped levels would fail as well. A plan without levels, as
        // for МБ, gives an empty text.
        for (const KeyLevel &level : plan.levels)
            statements << level.columns;
        EXPECT_EQ(statements.join(u'|').toStdString(), c.statements);
        EXPECT_EQ(plan.grandTotal, c.grandTotal);
    }
}

} // namespace
