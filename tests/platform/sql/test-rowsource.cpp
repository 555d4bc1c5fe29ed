/*
 * Checks that the two rowSourceOf() adapters, one over a Query and one over a MemTable, give the
 * same answers through the RowSource interface. Both are opened and asked for fields first; the
 * table gets its rows afterwards, and then the values of both are compared.
 */
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

// The same rows read through either adapter: fields found in any case, values
// by record and field, a missing field -1, a closed source opened once.
TEST(RowSource, ReadsATableAndAQueryAlike)
{
    testsupport::TempFolder folder;
    sql::Connection connection(folder.path());
    connection.open();
    sql::Query query(&connection);
    query.setSql(QStringLiteral("SELECT 350 AS Kpk, 'Мінфін' AS Name UNION ALL SELECT 410, 'Оборона'"));
    data::MemTable table(QStringLiteral("rows"));
    table.setFields({{QStringLiteral("KPK"), data::MemFieldKind::Integer}, {QStringLiteral("NAME")}});

    std::unique_ptr<sql::RowSource> sources[] = {sql::rowSourceOf(query), sql::rowSourceOf(table)};
    for (auto &source : sources) {
        SCOPED_TRACE(source.get() == sources[0].get() ? "query" : "table");
        EXPECT_TRUE(source->openIfClosed());
        EXPECT_FALSE(source->openIfClosed());
        EXPECT_EQ(source->fieldIndex(u"name"), 1);
        EXPECT_EQ(source->fieldIndex(u"IBANA"), -1);
    }
    // The table's adapter already exists and is open, so it has to read the table as it now
    // stands, not as it was when the adapter was made. The rows repeat those of the SELECT.
    table.replaceContent({{QStringLiteral("KPK"), data::MemFieldKind::Integer}, {QStringLiteral("NAME")}},
                         {{350, QStringLiteral("Мінфін")}, {410, QStringLiteral("Оборона")}});
    for (auto &source : sources) {
        ASSERT_EQ(source->recordCount(), 2);
        // Records and fields both count from 0: record 1 is the second row, field 0 is Kpk.
        EXPECT_EQ(source->value(1, 0).toLongLong(), 410);
        EXPECT_EQ(source->value(0, source->fieldIndex(u"Name")).toString(), QStringLiteral("Мінфін"));
    }
}

} // namespace
