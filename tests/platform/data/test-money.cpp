/*
 * Pins down a fixed-point money type that stores a 64-bit count of ten-thousandths, here called
 * units. Tables of cases feed it text, units, doubles and divisors, and compare the resulting
 * units or text exactly, with ties rounding away from zero and results outside the 64-bit range
 * raising MoneyError. The parser also serves as the reference for doubles: a randomised test
 * compares fromDouble() with parsing the shortest decimal text of the same value.
 */
#include "platform/data/money.h"

#include "support/printers.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

using data::Money;
using data::MoneyError;

namespace {

// Limits in units, so the largest amount is 922337203685477.5807 and the smallest is
// -922337203685477.5808. The negative side reaches one unit further, which is why negating the
// minimum overflows.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

enum class Outcome { Ok, NotANumber, OutOfRange };

// Returns the message of the MoneyError the action throws, or an empty string when it throws
// nothing. Other exception types pass through and fail the test.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const MoneyError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

TEST(Money, ParsesExactDecimalText)
{
    struct Case {
        const char *text;
        Outcome outcome;
        qint64 units;
    };
    // Digits past the fourth decimal decide the rounding: 0.00005 is half a unit and gives 1,
    // while 0.00004999 gives 0. A bad character wins over size, so twenty nines followed by x is
    // not a number rather than out of range.
    const Case cases[] = {
        {"1234.505", Outcome::Ok, 12345050},
        {"  -12.5\t", Outcome::Ok, -125000},
        {"+3.", Outcome::Ok, 30000},
        {".5", Outcome::Ok, 5000},
        {"-0", Outcome::Ok, 0},
        {"007", Outcome::Ok, 70000},
        {"0.00005", Outcome::Ok, 1},
        {"-0.00005", Outcome::Ok, -1},
        {"0.00004999", Outcome::Ok, 0},
        {"1.99995", Outcome::Ok, 20000},
        {"-1.99995", Outcome::Ok, -20000},
        {"0.123449999999999999999", Outcome::Ok, 1234},
        {"922337203685477.5807", Outcome::Ok, kMax},
        {"-922337203685477.5808", Outcome::Ok, kMin},
        {"922337203685477.5808", Outcome::OutOfRange, 0},
        {"922337203685477.58075", Outcome::OutOfRange, 0}, // the rounding overflows
        {"-922337203685477.5809", Outcome::OutOfRange, 0},
        {"99999999999999999999", Outcome::OutOfRange, 0},
        {"", Outcome::NotANumber, 0},
        {"   ", Outcome::NotANumber, 0},
        {"-", Outcome::NotANumber, 0},
        {".", Outcome::NotANumber, 0},
        {"12,5", Outcome::NotANumber, 0},
        {"1 000", Outcome::NotANumber, 0},
        {"- 5", Outcome::NotANumber, 0},
        {"1.2.3", Outcome::NotANumber, 0},
        {"1e5", Outcome::NotANumber, 0},
        {"сто", Outcome::NotANumber, 0},
        {"99999999999999999999x", Outcome::NotANumber, 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // tryParse() and parse() must agree: an empty optional here goes with a MoneyError from
        // parse() below.
        const std::optional<Money> tried = Money::tryParse(text);
        EXPECT_EQ(tried.has_value(), c.outcome == Outcome::Ok);
        switch (c.outcome) {
        case Outcome::Ok:
            EXPECT_EQ(Money::parse(text).units(), c.units);
            // Writing the amount exactly and parsing it again must lose nothing, even at both ends
            // of the range.
            EXPECT_EQ(Money::parse(Money::parse(text).toExactString()).units(), c.units);
            break;
        case Outcome::NotANumber:
            // The message quotes the input as given, with its blanks untrimmed.
            EXPECT_EQ(errorOf([&] { Money::parse(text); }), QStringLiteral("Сума «%1» не є числом").arg(text));
            break;
        case Outcome::OutOfRange:
            EXPECT_EQ(errorOf([&] { Money::parse(text); }), QStringLiteral("Сума «%1» виходить за межі").arg(text));
            break;
        }
    }
}

TEST(Money, FormatsRoundedHalfAwayFromZero)
{
    struct Case {
        qint64 units;
        int decimals;
        const char *text;
        qint64 roundedUnits;
    };
    // Each row gives both the text and the units after rounding. 12345050 units are 1234.5050,
    // which at two decimals becomes 1234.51, or 12345100 units. -40 units are -0.0040, which
    // rounds to zero and loses its minus. The minimum ends in 5808 units and rounds towards zero
    // to 5800, hence kMin + 8.
    const Case cases[] = {
        {12345050, 2, "1234.51", 12345100},
        {-12345050, 2, "-1234.51", -12345100},
        {-50, 2, "-0.01", -100},
        {-40, 2, "0.00", 0},
        {99950, 2, "10.00", 100000},
        {-99950, 2, "-10.00", -100000},
        {12345, 0, "1", 10000},
        {15000, 0, "2", 20000},
        {-15000, 0, "-2", -20000},
        {12345, 1, "1.2", 12000},
        {12355, 3, "1.236", 12360},
        {-12345, 4, "-1.2345", -12345},
        {0, 2, "0.00", 0},
        {kMax, 4, "922337203685477.5807", kMax},
        {kMin, 2, "-922337203685477.58", kMin + 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Money money = Money::fromUnits(c.units);
        EXPECT_EQ(money.toString(c.decimals), QString::fromUtf8(c.text));
        EXPECT_EQ(money.rounded(c.decimals).units(), c.roundedUnits);
    }
    EXPECT_EQ(Money::parse(u"1234.505").toString(), QStringLiteral("1234.51"));
    // The fraction .5807 rounds the maximum up to 922337203685478, whose units no longer fit.
    EXPECT_THROW(Money::fromUnits(kMax).rounded(0), MoneyError);
    // Decimals run from 0 to 4; a count outside that is refused even for a zero amount.
    EXPECT_THROW(Money().toString(5), MoneyError);
    EXPECT_THROW(Money().rounded(-1), MoneyError);
}

TEST(Money, DividesRoundingTheExactQuotientHalfAwayFromZero)
{
    struct Case {
        const char *what;
        qint64 units;
        qint64 divisor;
        int decimals;
        qint64 quotientUnits;
    };
    // The quotient must be rounded once, from its exact value. 297 units divided by 6 are 49.5
    // units, or 0.00495, which is below half a hundredth and gives 0. Rounding first to 50 units
    // and then to two decimals would give 0.01. A true tie is 30 / 6 = 5 units, or 0.0005, which
    // becomes 0.001 at three decimals, or 10 units.
    const Case cases[] = {
        {"a sixth of 100.00 rounds up", 1000000, 6, 2, 166700},
        {"a sixth of 1200.00 is exact", 12000000, 6, 2, 2000000},
        {"a sixth of 0.0297 is 0.00495, rounded once", 297, 6, 2, 0},
        {"a tie rounds away from zero", 30, 6, 3, 10},
        {"a negative tie rounds away from zero", -30, 6, 3, -10},
        {"a negative divisor", 1000000, -6, 2, -166700},
        {"both negative", -1000000, -6, 2, 166700},
        {"four decimals", 10000, 3, 4, 3333},
        {"the least amount by two", kMin, 2, 4, kMin / 2},
        {"the largest amount by one", kMax, 1, 4, kMax},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Money::fromUnits(c.units).divided(c.divisor, c.decimals).units(), c.quotientUnits);
    }
    // Refused in turn: a zero divisor, a quotient that rounds past the maximum, the negated
    // minimum, which is one unit too large, and a fifth decimal.
    EXPECT_THROW(Money::fromUnits(100).divided(0, 2), MoneyError);
    EXPECT_THROW(Money::fromUnits(kMax).divided(1, 0), MoneyError);
    EXPECT_THROW(Money::fromUnits(kMin).divided(-1, 4), MoneyError);
    EXPECT_THROW(Money::fromUnits(100).divided(2, 5), MoneyError);
}

TEST(Money, WritesTheShortestExactText)
{
    struct Case {
        qint64 units;
        const char *text;
    };
    // Trailing zeros go, and the point goes with them when no fraction is left, so 70000 units
    // give 7 and 125000 give 12.5.
    const Case cases[] = {
        {125000, "12.5"}, {-1, "-0.0001"}, {70000, "7"}, {0, "0"}, {-5000, "-0.5"}, {kMin, "-922337203685477.5808"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Money::fromUnits(c.units).toExactString(), QString::fromUtf8(c.text));
        // Converting a QVariant that holds an amount to a string must give this exact text, not
        // the two-decimal form.
        EXPECT_EQ(QVariant::fromValue(Money::fromUnits(c.units)).toString(), QString::fromUtf8(c.text));
    }
}

TEST(Money, TakesADoubleByItsShortestDecimalForm)
{
    struct Case {
        const char *name;
        double value;
        bool ok;
        qint64 units;
    };
    // The decimal form counts, not the binary value behind it. 0.1 + 0.2 prints as
    // 0.30000000000000004 and gives 3000 units, and 4.99995 is taken as a tie and gives 50000.
    // 1e14 needs 10^18 units and fits, while 1e15 needs 10^19 and does not.
    const Case cases[] = {
        {"0.285", 0.285, true, 2850},
        {"0.1 + 0.2", 0.1 + 0.2, true, 3000},
        {"1e14", 1e14, true, 1000000000000000000},
        {"1e15, over the range", 1e15, false, 0},
        {"-5e-5", -5e-5, true, -1},
        {"5e-5", 5e-5, true, 1},
        {"-1e-5", -1e-5, true, 0},
        {"4.99995", 4.99995, true, 50000},
        {"-2.675", -2.675, true, -26750},
        {"negative zero", -0.0, true, 0},
        {"smallest denormal", 5e-324, true, 0},
        {"1e300", 1e300, false, 0},
        {"NaN", std::nan(""), false, 0},
        {"infinity", std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ok) {
            EXPECT_EQ(Money::fromDouble(c.value).units(), c.units);
        } else {
            EXPECT_THROW(Money::fromDouble(c.value), MoneyError);
        }
    }
}

// fromDouble() reads most doubles without their text; whatever the path, the
// amount must be the one the double's shortest decimal text gives.
TEST(Money, ADoubleGivesTheAmountOfItsShortestText)
{
    // A fixed seed makes a run repeat the same sequence, so a failure can be reproduced with the
    // same library.
    std::mt19937_64 random(20260101);
    auto uniform = [&random](double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random);
    };
    auto integer = [&random](qint64 from, qint64 to) {
        return std::uniform_int_distribution<qint64>(from, to)(random);
    };
    struct Case {
        const char *name;
        std::function<double()> value;
    };
    // The generators aim at the places where scaling a double could slip. The five-decimal case
    // always ends in 5, such as 0.00015, so its values are ties at the fourth decimal. The last
    // case starts at 9e14, just below the limit of about 9.22e14, so it can yield both accepted
    // and refused amounts.
    const Case cases[] = {
        {"kopecks up to a billion hryvnias", [&] { return double(integer(-100000000000, 100000000000)) / 100; }},
        {"kopecks around 2^39 hryvnias", [&] { return double(integer(54975581388000, 54975581389600)) / 100; }},
        {"kopecks up to 10^14 hryvnias", [&] { return double(integer(-10000000000000000, 10000000000000000)) / 100; }},
        {"four decimals", [&] { return double(integer(-1000000000000, 1000000000000)) / 10000; }},
        {"five decimals, halves among them", [&] { return double(integer(-100000000, 100000000) * 10 + 5) / 100000; }},
        {"sums of two amounts", [&] { return double(integer(-100000, 100000)) / 100 + double(integer(0, 1000)) / 10; }},
        {"products and quotients", [&] { return double(integer(1, 1000000)) / 100 * 1.2 / 3; }},
        {"any double below 10^12", [&] { return uniform(-1e12, 1e12); }},
        {"any double below one", [&] { return uniform(-1, 1); }},
        {"tiny doubles", [&] { return uniform(-1e-4, 1e-4); }},
        {"beyond the range", [&] { return uniform(9e14, 1e16) * (integer(0, 1) ? 1 : -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 20000; ++i) {
            const double value = c.value();
            char text[400];
            // Without a precision, to_chars writes the shortest digits that read back as the same
            // double. The fixed format is needed because the parser refuses exponents. No
            // terminator is written, so the length comes from the returned pointer.
            const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
            ASSERT_EQ(written.ec, std::errc());
            const auto expected = Money::tryParse(QString::fromLatin1(text, written.ptr - text));
            SCOPED_TRACE(std::string(text, written.ptr));
            // The parsed text decides which behaviour is required: the same units when it fits, a
            // MoneyError when it does not.
            if (expected)
                ASSERT_EQ(Money::fromDouble(value).units(), expected->units());
            else
                ASSERT_THROW(Money::fromDouble(value), MoneyError);
        }
    }
}

TEST(Money, ArithmeticIsExactAndRefusesOverflow)
{
    const Money max = Money::fromUnits(kMax);
    const Money min = Money::fromUnits(kMin);
    const Money cent = Money::fromUnits(100);
    EXPECT_EQ((Money::parse(u"0.1") + Money::parse(u"0.2")).units(), 3000);
    EXPECT_EQ((Money::parse(u"10") - Money::parse(u"10.0001")).units(), -1);
    EXPECT_EQ((Money::parse(u"1.2345") * -3).units(), -37035);
    EXPECT_EQ((-Money::parse(u"5")).units(), -50000);
    EXPECT_EQ(Money::fromInteger(-7).units(), -70000);

    struct Case {
        const char *name;
        std::function<void()> operation;
    };
    const Case cases[] = {
        {"max + 0.01", [&] { (void)(max + cent); }},
        {"min - 0.01", [&] { (void)(min - cent); }},
        {"max * 2", [&] { (void)(max * 2); }},
        {"min * -1", [&] { (void)(min * -1); }},
        {"-min", [&] { (void)(-min); }},
        {"fromInteger(max)", [&] { Money::fromInteger(kMax / 10000 + 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An operation that throws nothing yields an empty message and fails here as well.
        EXPECT_TRUE(errorOf(c.operation).endsWith(QStringLiteral(" виходить за межі")));
    }

    // A refused compound assignment must leave the left operand unchanged.
    Money total = max;
    EXPECT_THROW(total += cent, MoneyError);
    EXPECT_EQ(total, max);
    total = min;
    EXPECT_THROW(total -= cent, MoneyError);
    EXPECT_EQ(total, min);
}

TEST(Money, OrderingOperators)
{
    struct Case {
        const char *name;
        qint64 a;
        qint64 b;
        int order; // sign of a - b
    };
    const Case cases[] = {
        {"equal", 12500, 12500, 0}, {"equal zeros", 0, 0, 0},
        {"smaller", -1, 0, -1},     {"smaller by a ten-thousandth", 12499, 12500, -1},
        {"larger", kMax, kMin, 1},  {"larger negative", -100, -101, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Money a = Money::fromUnits(c.a);
        const Money b = Money::fromUnits(c.b);
        // All six operators are derived from the one expected sign, so they cannot contradict each
        // other.
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a >= b, c.order >= 0);
        // Equality of variants must follow equality of the amounts they hold.
        EXPECT_EQ(QVariant::fromValue(a) == QVariant::fromValue(b), c.order == 0);
    }
}
