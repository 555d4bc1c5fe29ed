/*
 * Checks two cursor helpers against a MemTable that is closed, open without rows, or loaded with
 * three rows. On a closed table MemTable's own first() and locate() throw, while these helpers
 * must pass quietly. Each case builds a new table through prepare(), calls one helper and then
 * reads the current row.
 */
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::MemTable;
using namespace Qt::Literals::StringLiterals;

namespace {

enum class Content { Closed, Empty, ThreeRows };

// Leaves a new table untouched for Closed, since replaceContent() is what opens it; for Empty it
// opens the table with fields and no rows.
void prepare(MemTable &table, Content content)
{
    if (content == Content::Closed)
        return;
    std::vector<std::vector<QVariant>> rows;
    if (content == Content::ThreeRows)
        rows = {{2111, u"Оплата праці"_s}, {2210, u"Предмети"_s}, {2240, u"Послуги"_s}};
    table.replaceContent({{u"KEKV"_s, MemFieldKind::Integer}, {u"NAME"_s, MemFieldKind::Text}}, std::move(rows));
    // Starting on the last row lets a move to row 0 or 1 be told from a miss, which must leave the
    // cursor at 2.
    if (content == Content::ThreeRows)
        table.setCurrentRow(2);
}

TEST(CacheMoves, MoveFirstPassesOverAClosedOrEmptyCache)
{
    struct Case {
        const char *what;
        Content content;
        int current;
    };
    const Case cases[] = {
        {"a closed cache stays closed", Content::Closed, -1},
        {"an empty cache has no row", Content::Empty, -1},
        {"a loaded cache goes to its first row", Content::ThreeRows, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemTable table(u"dxMemR_ZPK"_s);
        prepare(table, c.content);
        EXPECT_NO_THROW(data::moveFirst(table));
        EXPECT_EQ(table.currentRow(), c.current);
        EXPECT_EQ(table.isActive(), c.content != Content::Closed);
    }
}

TEST(CacheMoves, LocateInMovesOnlyOnAHit)
{
    struct Case {
        const char *what;
        Content content;
        QString field;
        QVariant value;
        bool found;
        int current;
    };
    // The field's kind decides the match: the text "2210" becomes the integer 2210 and finds row
    // 1, while "22x" does not convert and counts as a miss, not an error.
    const Case cases[] = {
        {"a code as text finds its row", Content::ThreeRows, u"KEKV"_s, u"2210"_s, true, 1},
        {"a name finds its row", Content::ThreeRows, u"name"_s, u"Оплата праці"_s, true, 0},
        {"a miss stays on the row", Content::ThreeRows, u"KEKV"_s, 9000, false, 2},
        {"a value that is no code stays on the row", Content::ThreeRows, u"KEKV"_s, u"22x"_s, false, 2},
        {"a null stays on the row", Content::ThreeRows, u"KEKV"_s, QVariant(), false, 2},
        {"an empty cache finds nothing", Content::Empty, u"KEKV"_s, 2210, false, -1},
        {"a closed cache finds nothing", Content::Closed, u"KEKV"_s, 2210, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemTable table(u"dxMemR_ZPK"_s);
        prepare(table, c.content);
        bool found = false;
        // The result is assigned inside the macro so that one call is checked both for not
        // throwing and for what it returns.
        EXPECT_NO_THROW(found = data::locateIn(table, c.field, c.value));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(table.currentRow(), c.current);
    }
}

} // namespace
