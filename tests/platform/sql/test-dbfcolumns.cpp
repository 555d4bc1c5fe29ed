#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memfield.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/query.h"
#include "support/dbfbytes.h"
#include "support/dbffixture.h"
#include "support/python.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstring>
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
        EXPECT_EQ(select.columnDecimals(i), c.decimals);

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

namespace {

// The little-endian bytes of a value, as Visual FoxPro writes its binary fields.
template <typename T>
QByteArray littleEndian(T value)
{
    QByteArray bytes(sizeof value, '\0');
    memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// NAME C 10, KOD I, RATE B, SUMA Y, STAMP T, NOTE M (a memo block number).
const std::vector<testsupport::RawField> kBinaryFields = {{"NAME", 'C', 10},   {"KOD", 'I', 4},   {"RATE", 'B', 8, 2},
                                                          {"SUMA", 'Y', 8, 4}, {"STAMP", 'T', 8}, {"NOTE", 'M', 4}};

// Writes "Банк" with 42, 1.5, 12.34, 5 March 2024 10:15:02 and a memo, and
// "Порожній" with every binary field empty, into `path`: with python3-dbf as
// a Visual FoxPro table, or byte by byte.
void writeBinaryTable(const QString &path, bool withPythonDbf)
{
    if (withPythonDbf) {
        testsupport::pythonOutput(R"(
import datetime, dbf, sys
t = dbf.Table(sys.argv[1], 'NAME C(10); KOD I; RATE B; SUMA Y; STAMP T; NOTE M', dbf_type='vfp',
              codepage='cp1251')
t.open(dbf.READ_WRITE)
t.append(('Банк', 42, 1.5, 12.34, datetime.datetime(2024, 3, 5, 10, 15, 2), 'примітка'))
t.append(('Порожній',))
t.close()
)",
                                  {path});
        return;
    }
    const QByteArray stamp =
        littleEndian(qint32(QDate(2024, 3, 5).toJulianDay())) + littleEndian(qint32((10 * 3600 + 15 * 60 + 2) * 1000));
    const QByteArray full = ' ' + qz::encode(qz::CodePage::Cp1251, u"Банк      ") + littleEndian(qint32(42))
        + littleEndian(1.5) + littleEndian(qint64(123400)) + stamp + littleEndian(qint32(8));
    const QByteArray empty = ' ' + qz::encode(qz::CodePage::Cp1251, u"Порожній  ") + QByteArray(32, '\0');
    testsupport::writeFile(path, testsupport::dbfBytes(kBinaryFields, {full, empty}, dbf::kLanguageByte1251));
}

} // namespace

// I, B, Y and T fields of another writer's table read as numbers and a date
// and time, and are never written: a row is appended with them empty.
TEST(DbfColumns, BinaryFieldsOfOtherWritersReadButAreNotWritten)
{
    for (const bool withPythonDbf : {true, false}) {
        SCOPED_TRACE(withPythonDbf ? "written by python3-dbf" : "written byte by byte");
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("Vfp.dbf"));
        writeBinaryTable(path, withPythonDbf);
        Connection connection(folder.path());
        connection.open();

        Query select(&connection);
        select.setSql(QStringLiteral(R"(SELECT NAME, KOD, RATE, SUMA, STAMP, NOTE FROM "Vfp.dbf" ORDER BY KOD DESC)"));
        select.open();
        const MemFieldKind kinds[] = {MemFieldKind::Text,  MemFieldKind::Integer,  MemFieldKind::Float,
                                      MemFieldKind::Money, MemFieldKind::DateTime, MemFieldKind::Text};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(sql::parseDeclaredType(select.columnType(i))->kind, kinds[i]) << i;
        ASSERT_EQ(select.rowCount(), 2);
        const std::vector<std::string> read = {describe(select.value(0, 0)), describe(select.value(0, 1)),
                                               describe(select.value(0, 2)), describe(select.value(0, 3)),
                                               describe(select.value(0, 4)), describe(select.value(0, 5)),
                                               describe(select.value(1, 1)), describe(select.value(1, 2)),
                                               describe(select.value(1, 3)), describe(select.value(1, 4))};
        EXPECT_EQ(read,
                  (std::vector<std::string>{"QString Банк", "qlonglong 42", "double 1.5", "double 12.34",
                                            "QString 2024-03-05 10:15:02", "QString ", "qlonglong 0", "double 0",
                                            "double 0", "null"}));

        // Another field of the row is written; the binary ones stay as they are.
        const QByteArray before = testsupport::readFile(path);
        Query update(&connection);
        update.setSql(QStringLiteral(R"(UPDATE "Vfp.dbf" SET KOD = 5 WHERE KOD = 42)"));
        try {
            update.execute();
            ADD_FAILURE() << "written";
        } catch (const qz::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("KOD"))) << e.what();
        }
        EXPECT_EQ(testsupport::readFile(path), before);
        update.setSql(QStringLiteral(R"(UPDATE "Vfp.dbf" SET NAME = 'Інший' WHERE KOD = 42)"));
        update.execute();
        Query insert(&connection);
        insert.setSql(QStringLiteral(R"(INSERT INTO "Vfp.dbf" (NAME) VALUES ('Новий'))"));
        insert.execute();

        const DbfTable table(path);
        ASSERT_EQ(table.recordCount(), 3);
        EXPECT_EQ(table.readRecord(0).text(0), QStringLiteral("Інший"));
        EXPECT_EQ(table.readRecord(0).number(1), (dbf::Decimal{42, 0}));
        const QByteArray appended = table.readRecord(2).bytes();
        EXPECT_EQ(appended.mid(11).toHex().toStdString(), std::string(64, '0')) << "the binary fields and the memo";
    }
}
