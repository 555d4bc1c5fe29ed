/*
 * Runs an integer reader and a float reader over the same variants: an integer kind never reads as
 * a float, a float never as an integer.
 */
#include "platform/core/variantnumbers.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST(VariantNumbers, IntegersOfAnyTypeAndFloatsAreReadAndAnUnsignedBeyondTheRangeIsNone)
{
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    struct Case {
        const char *name;
        QVariant value;
        std::optional<qint64> integer;
        std::optional<double> floating;
    };
    // quint64(kLargest) + 1 is 9223372036854775808, one past qint64; a plain cast would turn it
    // into the smallest negative number. 2.5 is exact in float, so it equals the double.
    const Case cases[] = {
        {"a negative int", QVariant(int(-7)), -7, std::nullopt},
        {"the largest unsigned that fits", QVariant(quint64(kLargest)), kLargest, std::nullopt},
        {"an unsigned one beyond the range does not wrap", QVariant(quint64(kLargest) + 1), std::nullopt, std::nullopt},
        {"a float is no integer", QVariant(2.5f), std::nullopt, 2.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qz::integerOf(c.value), c.integer);
        EXPECT_EQ(qz::floatOf(c.value), c.floating);
    }
}
