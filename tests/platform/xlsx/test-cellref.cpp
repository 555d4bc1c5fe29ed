/*
 * Runs cell addresses through two tables: text is parsed and printed back, and pairs of addresses
 * are put through the comparison operators. Rows and columns count from 1. Text that is not an
 * address gives an invalid value, seen here as row 0, column 0 and empty printed text, so one loop
 * can check good and bad input alike.
 */
#include "platform/xlsx/cellref.h"

#include <gtest/gtest.h>

using xlsx::CellRef;

TEST(CellRef, ParsesAndPrintsAddresses)
{
    struct Case {
        const char16_t *text;
        int row; // 0: not an address
        int column;
        const char16_t *printed;
    };
    // Column letters count in base 26 without a zero digit: AB is 1*26+2 = 28, ZZ is 26*26+26 =
    // 702, so AAA is 703. XFD1048576 is the last cell; one column or one row beyond it is refused.
    const Case cases[] = {
        {u"A1", 1, 1, u"A1"},         {u"b7", 7, 2, u"B7"},
        {u"$AB$12", 12, 28, u"AB12"}, {u"Z9", 9, 26, u"Z9"},
        {u"AA1", 1, 27, u"AA1"},      {u"AZ1", 1, 52, u"AZ1"},
        {u"BA1", 1, 53, u"BA1"},      {u"ZZ1", 1, 702, u"ZZ1"},
        {u"AAA1", 1, 703, u"AAA1"},   {u"XFD1048576", 1048576, 16384, u"XFD1048576"},
        {u"XFE1", 0, 0, u""},         {u"A1048577", 0, 0, u""},
        {u"A0", 0, 0, u""},           {u"A01", 0, 0, u""},
        {u"1A", 0, 0, u""},           {u"A", 0, 0, u""},
        {u"AAAA1", 0, 0, u""},        {u"A1:B2", 0, 0, u""},
        {u"A 1", 0, 0, u""},          {u"", 0, 0, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const CellRef ref = CellRef::fromString(c.text);
        EXPECT_EQ(ref.isValid(), c.row != 0);
        EXPECT_EQ(ref.row(), c.row);
        EXPECT_EQ(ref.column(), c.column);
        EXPECT_EQ(ref.toString(), QString::fromUtf16(c.printed));
    }
}

TEST(CellRef, OrdersByRowThenColumn)
{
    struct Case {
        CellRef a;
        CellRef b;
        std::strong_ordering expected;
    };
    // The row decides before the column, so (2, 9) comes before (3, 1). A default address comes
    // before A1.
    const Case cases[] = {
        {CellRef(3, 4), CellRef(3, 4), std::strong_ordering::equal},
        {CellRef(3, 4), CellRef(3, 5), std::strong_ordering::less},
        {CellRef(3, 5), CellRef(3, 4), std::strong_ordering::greater},
        {CellRef(2, 9), CellRef(3, 1), std::strong_ordering::less},
        {CellRef(4, 1), CellRef(3, 9), std::strong_ordering::greater},
        {CellRef(), CellRef(1, 1), std::strong_ordering::less},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " vs " + c.b.toString().toStdString());
        EXPECT_EQ(c.a <=> c.b, c.expected);
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        EXPECT_EQ(c.a != c.b, c.expected != 0);
        EXPECT_EQ(c.a < c.b, c.expected < 0);
        EXPECT_EQ(c.a > c.b, c.expected > 0);
        EXPECT_EQ(c.a <= c.b, c.expected <= 0);
        EXPECT_EQ(c.a >= c.b, c.expected >= 0);
    }
}
