#include "platform/data/memfield.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using data::MemFieldKind;
using dbf::DbfTable;
using sql::Connection;
using sql::Query;
using testsupport::TempFolder;

namespace {

std::string describe(const QVariant &value)
{
    if (!value.isValid())
        return "null";
    return std::string(value.typeName()) + " " + value.toString().toStdString();
}

// One field of the table and what SQLite makes of it.
struct Column {
    const char *what;
    dbf::FieldDef field;
    MemFieldKind kind; // what its declared type gives back, with width and decimals
    int width;
    int decimals;
    QStringList values; // as RecordBuffer::setText() takes them, one a record
    QVariant first;     // the first record's value as a query gives it
};

const std::vector<Column> &columns()
{
    static const std::vector<Column> list = {
        {"C",
         {QStringLiteral("NAME"), 'C', 20, 0},
         MemFieldKind::Text,
         20,
         0,
         {QStringLiteral("Київ, Євробуд"), QString()},
         QStringLiteral("Київ, Євробуд")},
        {"N without decimals, past a double's 53 bits",
         {QStringLiteral("KPK"), 'N', 18, 0},
         MemFieldKind::Integer,
         18,
         0,
         {QStringLiteral("999999999999999999"), QStringLiteral("-7")},
         qint64(999999999999999999)},
        {"N with decimals",
         {QStringLiteral("S"), 'N', 15, 2},
         MemFieldKind::Money,
         15,
         2,
         {QStringLiteral("-1234567.89"), QStringLiteral("0.01")},
         -1234567.89},
        {"F",
         {QStringLiteral("R"), 'F', 20, 5},
         MemFieldKind::Money,
         20,
         5,
         {QStringLiteral("12345678.90125"), QStringLiteral("-0.00001")},
         12345678.90125},
        {"D",
         {QStringLiteral("DA"), 'D', 8, 0},
         MemFieldKind::Date,
         0,
         0,
         {QStringLiteral("20240229"), QString()},
         QStringLiteral("2024-02-29")},
        {"L",
         {QStringLiteral("PAID"), 'L', 1, 0},
         MemFieldKind::Boolean,
         0,
         0,
         {QStringLiteral("T"), QStringLiteral("F")},
         qint64(1)},
        // Made as C (a table is not created with memo fields), then turned to M.
        {"M",
         {QStringLiteral("NOTE"), 'M', 10, 0},
         MemFieldKind::Text,
         0,
         0,
         {QStringLiteral("12"), QStringLiteral("13")},
         QStringLiteral("")},
    };
    return list;
}

// A table of the columns, holding their values or empty.
void makeTable(const QString &path, bool withValues)
{
    std::vector<dbf::FieldDef> fields;
    std::vector<QStringList> rows(withValues ? 2 : 0);
    for (const Column &c : columns()) {
        dbf::FieldDef field = c.field;
        if (field.type == 'M')
            field.type = 'C';
        fields.push_back(field);
        for (size_t r = 0; r < rows.size(); ++r)
            rows[r] << c.values[qsizetype(r)];
    }
    testsupport::makeTable(path, fields, rows);
    QByteArray bytes = testsupport::readFile(path);
    for (size_t i = 0; i < fields.size(); ++i)
        bytes[qsizetype(32 + 32 * i + 11)] = columns()[i].field.type;
    testsupport::writeFile(path, bytes);
}

} // namespace

// Each field is declared by the dbf module and taken back from the type
// SQLite gives for the column of a query; its values go from a record into
// SQLite and from SQLite into a record of a second table.
TEST(DbfColumns, FieldsAndValuesComeBackFromSqlite)
{
    TempFolder folder;
    makeTable(folder.file(QStringLiteral("Src.dbf")), true);
    makeTable(folder.file(QStringLiteral("Copy.dbf")), false);
    Connection connection(folder.path());
    connection.open();
    Query select(&connection);
    select.setSql(QStringLiteral(R"(SELECT * FROM "Src.dbf")"));
    select.open();
    // Every field but the memo, which is not written, goes back into records.
    Query copy(&connection);
    copy.setSql(QStringLiteral(R"(INSERT INTO "Copy.dbf" (NAME, KPK, S, R, DA, PAID)
                                  SELECT NAME, KPK, S, R, DA, PAID FROM "Src.dbf")"));
    copy.execute();
    const DbfTable source(folder.file(QStringLiteral("Src.dbf")));
    const DbfTable copied(folder.file(QStringLiteral("Copy.dbf")));
    ASSERT_EQ(copied.recordCount(), 2);

    ASSERT_EQ(select.columnCount(), int(columns().size()));
    for (int i = 0; i < select.columnCount(); ++i) {
        const Column &c = columns()[size_t(i)];
        SCOPED_TRACE(c.what);
        const std::optional<sql::DeclaredField> declared = sql::parseDeclaredType(select.columnType(i));
        ASSERT_TRUE(declared.has_value()) << select.columnType(i).toStdString();
        EXPECT_EQ(declared->kind, c.kind);
        EXPECT_EQ(declared->width, c.width);
        EXPECT_EQ(declared->decimals, c.decimals);

        EXPECT_EQ(describe(select.value(0, i)), describe(c.first));
        if (c.field.type == 'M')
            continue;
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(::testing::Message() << "record " << r);
            EXPECT_EQ(copied.readRecord(r).view().raw(i).toByteArray().toStdString(),
                      source.readRecord(r).view().raw(i).toByteArray().toStdString());
        }
    }
}
