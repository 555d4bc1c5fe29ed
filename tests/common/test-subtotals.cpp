/*
 * Checks how subtotalPrefix builds a pattern from a numeric code: leading digits of the padded
 * code, then a percent sign, the SQL LIKE wildcard.
 */
#include "common/subtotals.h"

#include <QString>

#include <gtest/gtest.h>

using common::subtotalPrefix;

TEST(SubtotalPrefix, TakesPositionsOfTheCodeZeroPaddedToSeven)
{
    // Padding comes before the cut: 610000 becomes 0610000, so three positions give 061%, not
    // 610%.
    struct Case {
        const char *name;
        qint64 kpk;
        int positions;
        const char *prefix;
    } cases[] = {
        {"seven digits, department", 3500000, 3, "350%"},
        {"seven digits, unit", 3501000, 4, "3501%"},
        {"seven digits, programme", 3501010, 7, "3501010%"},
        {"six digits keep their leading zero, department", 610000, 3, "061%"},
        {"six digits, unit", 611000, 4, "0611%"},
        {"six digits, fourth and fifth positions", 611010, 5, "06110%"},
        {"department 01 apart from department 10", 110000, 2, "01%"},
        {"five digits", 10000, 3, "001%"},
        {"no positions", 3501010, 0, "%"},
        {"zero", 0, 7, "0000000%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subtotalPrefix(c.kpk, c.positions).toStdString(), c.prefix);
    }
}
