/*
 * Replaces the placeholder line of a query with the quoted name of one year's table, and checks
 * that a text lacking that line is refused unchanged. The first test runs the changed query over a
 * real table in a temporary folder; the second needs no connection, as its query is never opened.
 */
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace common;

using testsupport::makeTable;
using testsupport::TempFolder;

namespace {

// A year table's name contains a dot: only the quoted name reaches the file.
TEST(YearTableLine, StatementReadsTheYearTableItsPlaceholderNames)
{
    TempFolder folder;
    makeTable(folder.file(QStringLiteral("Zvdb_26.dbf")), {{QStringLiteral("KPOL"), 'N', 6, 0}}, {{"350021"}});
    sql::Connection connection(folder.path());
    connection.open();
    sql::Query query(&connection, QStringLiteral("qrSelZvdb"));
    query.setSql(QStringLiteral(" SELECT *  from \n\"Zvdb_gg.dbf\"\nwhere Kpol > 0"));

    // The placeholder is passed as zvdb_GG.dbf while the text holds Zvdb_gg.dbf, so the match has
    // to ignore case. Prefix 0 and year 2026 give Zvdb_26.dbf.
    setYearTableLine(query, QStringLiteral("zvdb_GG.dbf"),
                     YearTableName(QLatin1String(kEstimatePrefixes[0]), QStringLiteral("2026")));
    query.open();

    EXPECT_EQ(query.sqlLines().at(1), QStringLiteral("\"Zvdb_26.dbf\""));
    ASSERT_EQ(query.rowCount(), 1);
    EXPECT_EQ(query.value(u"KPOL").toLongLong(), 350021);
}

TEST(YearTableLine, TextWithoutThePlaceholderIsRefusedAndKept)
{
    sql::Query query(nullptr, QStringLiteral("qrSelZvdb"));
    query.setSql(QStringLiteral("SELECT *\nfrom \"Rvdb_gg.dbf\""));

    EXPECT_THROW(setYearTableLine(query, QStringLiteral("Zvdb_gg.dbf"), QStringLiteral("Zvdb_26.dbf")), qz::Error);
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT *\nfrom \"Rvdb_gg.dbf\""));
}

} // namespace
