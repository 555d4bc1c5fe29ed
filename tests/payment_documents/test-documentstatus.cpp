/*
 * Checks that statusImage gives deleted and marked rows their picture and returns -1 otherwise,
 * even for 7.
 */
#include "payment_documents/documentstatus.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentStatus, OnlyDeletedAndMarkedRowsShowAPicture)
{
    using namespace payment_documents;
    EXPECT_EQ(statusImage(op::Deleted), 2);
    EXPECT_EQ(statusImage(op::Marked), 3);
    for (int other : {op::Stored, op::Changed, op::New, 7})
        EXPECT_EQ(statusImage(other), -1) << other;
}

} // namespace
