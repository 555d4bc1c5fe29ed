/*
 * Checks two views of one small group table: groupOf, which finds the group that takes a code, and
 * kekvSelection, which turns a group into an SQL condition with its bound values. The first test
 * holds the lookup against answers written out by hand. The second runs each selection as a real
 * query over a temporary DBF and takes groupOf as its reference, so it proves that the two agree
 * and relies on the first for the lookup itself.
 */
#include "common/kekvgroups.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>

using namespace common;

namespace {

// A table of the shape the plan checks use: a group of ranges and a single
// code, then groups of one range and of one code.
const std::vector<KekvGroup> kTable = {
    {5000, {2210}, {{2240, 2260}, {2800, 9000}}},
    {2110, {}, {{2111, 2112}}},
    {2120, {2120}, {}},
};

TEST(KekvGroups, CodeFindsTheFirstGroupThatTakesIt)
{
    const struct {
        const char *what;
        int kekv;
        int group; // 0: none
    } cases[] = {
        {"a code in no group", 2230, 0},
        {"the lower end of a range", 2240, 5000},
        {"the upper end of a range", 2260, 5000},
        {"just below a range", 2239, 0},
        {"just above a range", 2261, 0},
        {"the upper end of the last range", 9000, 5000},
        {"a single code", 2210, 5000},
        {"a group coded as a code it does not take", 2110, 0},
        {"a one-range group's upper end", 2112, 2110},
        {"a group of its own code", 2120, 2120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const KekvGroup *group = groupOf(kTable, c.kekv);
        // A null result reads as 0, so 0 must stay unused as a group code in the table.
        EXPECT_EQ(group ? group->code : 0, c.group);
    }
}

// The selection, bound as it says, takes in a statement exactly the codes
// the lookup gives the group.
TEST(KekvGroups, SelectionTakesTheCodesOfItsGroupInAStatement)
{
    testsupport::TempFolder folder;
    // The codes sit on and beside the boundaries, such as 2239, 2240, 2260 and 2261 around one
    // range, so a condition off by one changes the set.
    const int codes[] = {2110, 2111, 2112, 2113, 2120, 2209, 2210, 2211, 2239,
                         2240, 2250, 2260, 2261, 2799, 2800, 9000, 9001};
    std::vector<QStringList> rows;
    for (const int code : codes)
        rows.push_back({QString::number(code)});
    testsupport::makeTable(folder.file(QStringLiteral("Codes.dbf")), {{QStringLiteral("KEKV"), 'N', 8, 0}}, rows);
    sql::Connection connection(folder.path());
    connection.open();
    for (const KekvGroup &group : kTable) {
        SCOPED_TRACE(group.code);
        const KekvSelection selection = kekvSelection(group);
        sql::Query query(&connection);
        query.setSql(QStringLiteral("SELECT Kekv FROM \"Codes.dbf\" WHERE ") + selection.condition);
        // The condition refers to its values by name, so they must be set before the query opens.
        for (const auto &[name, value] : selection.bounds)
            query.setParameter(name, value);
        query.open();
        std::set<int> selected;
        for (query.first(); !query.isEof(); query.next())
            selected.insert(query.value(u"KEKV").toInt());
        std::set<int> expected;
        for (const int code : codes) {
            // Compares addresses: groupOf must point into kTable itself, and the loop must take
            // its groups by reference.
            if (groupOf(kTable, code) == &group)
                expected.insert(code);
        }
        EXPECT_EQ(selected, expected);
    }
}

} // namespace
