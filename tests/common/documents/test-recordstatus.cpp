/*
 * Checks the status field of a working table: which statuses show a picture, and how marks are
 * set, counted and cleared. The fixture's five rows differ in status; the tests move the current
 * row, call the marking functions and read the statuses back. A mark is itself a status, so it
 * replaces the row's former one.
 */
#include "common/documents/recordstatus.h"

#include "platform/data/memtable.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <vector>

using namespace documents;

namespace {

TEST(RecordStatus, OnlyDeletedAndMarkedRowsShowAPicture)
{
    EXPECT_EQ(statusImage(op::Deleted), 2);
    EXPECT_EQ(statusImage(op::Marked), 3);
    for (int other : {op::Stored, op::Changed, op::New, 7})
        EXPECT_EQ(statusImage(other), -1) << other;
}

// A working table whose status field is "Op": a stored row, one with no
// status, a new, a deleted and a marked one.
class MarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.replaceContent({{"Op", data::MemFieldKind::Integer}},
                             {{op::Stored}, {QVariant()}, {op::New}, {op::Deleted}, {op::Marked}});
    }

    std::vector<int> statuses() const
    {
        std::vector<int> all;
        for (int row = 0; row < table.rowCount(); ++row)
            all.push_back(statusAt(table, row, u"Op"));
        return all;
    }

    data::MemTable table{QStringLiteral("marks")};
};

TEST_F(MarksTest, ToggleMarksStoredRowsAndUnmarksMarkedOnes)
{
    // The change is what the caller adds to its count of marked rows: 1, -1, or 0 where the row
    // cannot be marked. Each case has its own row, so the cases do not affect each other.
    const struct {
        const char *row;
        int index;
        int change;
        int after;
    } cases[] = {
        {"stored", 0, 1, op::Marked},   {"without status", 1, 1, op::Marked}, {"new", 2, 0, op::New},
        {"deleted", 3, 0, op::Deleted}, {"marked", 4, -1, op::Stored},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        table.setCurrentRow(c.index);
        EXPECT_EQ(toggleMark(table, u"Op"), c.change);
        EXPECT_EQ(statusAt(table, c.index, u"Op"), c.after);
    }
}

TEST_F(MarksTest, MarkAllCountsEveryMarkedRowAndClearMarksTakesThemAway)
{
    // Starting away from row 0 makes the move back to it visible. The count of 3 is the two rows
    // marked now plus the one marked before.
    table.setCurrentRow(3);
    EXPECT_EQ(markAll(table, u"Op"), 3);
    EXPECT_EQ(statuses(), (std::vector<int>{op::Marked, op::Marked, op::New, op::Deleted, op::Marked}));
    EXPECT_EQ(table.currentRow(), 0);

    table.setCurrentRow(4);
    clearMarks(table, u"Op");
    // Row 1 began without a status and now reads as stored.
    EXPECT_EQ(statuses(), (std::vector<int>{op::Stored, op::Stored, op::New, op::Deleted, op::Stored}));
    EXPECT_EQ(table.currentRow(), 0);
}

TEST_F(MarksTest, MarkedRowsAreTheRowsMarkedInTheTablesOrder)
{
    EXPECT_EQ(markedRows(table, u"Op"), std::vector<int>{4});
    table.setCurrentRow(1);
    toggleMark(table, u"Op");
    EXPECT_EQ(markedRows(table, u"Op"), (std::vector<int>{1, 4}));
    clearMarks(table, u"Op");
    EXPECT_TRUE(markedRows(table, u"Op").empty());
}

TEST_F(MarksTest, AClosedTableIsLeftAlone)
{
    table.close();
    EXPECT_EQ(toggleMark(table, u"Op"), 0);
    EXPECT_EQ(markAll(table, u"Op"), 0);
    clearMarks(table, u"Op");
}

} // namespace
