#include "common/subtotals.h"

#include <QString>

#include <gtest/gtest.h>

using common::subtotalPrefix;

TEST(SubtotalPrefix, TakesPositionsOfTheCodeRightAlignedInSeven)
{
    struct Case {
        const char *name;
        qint64 kpk;
        int positions;
        const char *prefix;
    } cases[] = {
        {"seven digits, department", 3500000, 3, "350%"},
        {"seven digits, unit", 3501000, 4, "3501%"},
        {"seven digits, programme", 3501010, 7, "3501010%"},
        {"six digits lose one digit, department", 610000, 3, "61%"},
        {"six digits lose one digit, unit", 611000, 4, "611%"},
        {"six digits, fourth and fifth positions", 611010, 5, "6110%"},
        {"five digits", 10000, 3, "1%"},
        {"only blanks taken", 1010, 2, "%"},
        {"no positions", 3501010, 0, "%"},
        {"zero", 0, 7, "0%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subtotalPrefix(c.kpk, c.positions).toStdString(), c.prefix);
    }
}
