/*
 * Checks that kindOfText turns the item at index kind - 1 into that kind, 1 to 3, and throws on an
 * empty text or one outside the list.
 */
#include "common/schedulekinds.h"
#include "platform/core/error.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

TEST(ScheduleKinds, EachItemGivesItsKindAndOtherTextsAreRefused)
{
    ASSERT_EQ(kindItems().size(), 3);
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(kindOfText(kindItems().at(kind - 1)), kind);
    EXPECT_EQ(kindItems().at(2), QStringLiteral("3 - повернення кредитів "));
    for (const QString &text : {QString(), QStringLiteral("4 - інше"), QStringLiteral("0"), QStringLiteral("а")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(kindOfText(text), qz::Error);
    }
}

} // namespace
