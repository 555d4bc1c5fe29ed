/*
 * Builds a DBF table of payments with awkward values and checks that SQL statements over it, and
 * the memory tables loaded from them, give the right values and types. The fixture writes Pay.dbf
 * into a folder of its own and opens a connection on that folder, so a test starts from the same
 * records whatever another did. The first two tests read the records again through the DBF layer
 * and take that reading as the truth. The later ones compare one load with another, or with values
 * written out in the test. Comparisons look at the type of a value as well as the value itself.
 */
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>

using data::MemFieldKind;
using data::MemTable;
using data::Money;
using dbf::DbfTable;
using sql::Connection;
using sql::Query;
using testsupport::TempFolder;

namespace {

// Well above 101, the largest divisor makePayments uses to pick its odd cases, so blanks and
// malformed fields recur many times over the table.
constexpr int kRecords = 3000;

// Puts the type name before the text, because a mismatch may lie in the type alone: an integer 7
// and a double 7 would otherwise print alike.
std::string describeLoaded(const QVariant &value)
{
    // An invalid QVariant has no type name to build a std::string from, so it must be caught
    // before the last line.
    if (!value.isValid())
        return "null";
    return std::string(value.typeName()) + " " + value.toString().toStdString();
}

// Payment orders with what a table holds at its worst: amounts whose doubles
// are not what they say (0.285, 1e11 + 0.01), five decimals, blank and
// malformed numbers, blank and impossible dates, texts with trailing blanks,
// a NUL inside, and names repeated over many records.
void makePayments(const QString &path)
{
    // The order here fixes the field numbers 0 to 7 that the record setters below use, and the
    // order of the expected kinds in ValuesAreThoseOfTheRecords. A field put in the middle shifts
    // both.
    const std::vector<dbf::FieldDef> fields = {
        {QStringLiteral("ND"), 'C', 10, 0}, {QStringLiteral("NAME"), 'C', 60, 0}, {QStringLiteral("DA"), 'D', 8, 0},
        {QStringLiteral("KPK"), 'N', 7, 0}, {QStringLiteral("S"), 'N', 17, 2},    {QStringLiteral("S3"), 'N', 15, 3},
        {QStringLiteral("R"), 'N', 12, 5},  {QStringLiteral("PAID"), 'L', 1, 0},
    };
    DbfTable::create(path, fields, {dbf::kLanguageByte1251, dbf::HeaderYear::Since1900});
    DbfTable table(path);
    const QStringList names = {
        QStringLiteral("ТОВ \"Будівельна компанія Дніпро-Сервіс\""),
        QStringLiteral("ФОП Коваленко Олена Петрівна"),
        QStringLiteral("Головне управління ДПС у Київській області"),
        QStringLiteral("Ltd. Ukrainian Paper"),
    };
    // Mantissas to be paired with a scale: at two decimals -5 is -0.05 and 268 is 2.68.
    const qint64 cents[] = {10000000000001, -5, 29, 268, 101, 9999999999999, -1, 0, 123456789, 100000000000000};
    // Taken at three decimals, so 285 is 0.285 and 2675 is 2.675, values that no double holds
    // exactly but that an amount of four decimals does.
    const qint64 mills[] = {285, 2675, 1005, -5, -285, 15, 999999999999};
    // Taken at five decimals, one more than an amount keeps: 5 is 0.00005, halfway between 0.0000
    // and 0.0001, and 499995 is 4.99995, so loading these has to round.
    const qint64 fifths[] = {5, 499995, -5, -15, 123456789, 100000};
    // The fixed seed gives the same amounts on each run, as the C++ standard defines the sequence
    // of this generator, so a failing record can be found again.
    std::mt19937_64 random(7);
    // Up to 10^11 hryvnias either way.
    auto randomCents = [&random] { return qint64(random() % 20000000000001) - 10000000000000; };
    table.begin();
    for (int i = 0; i < kRecords; ++i) {
        // A field that no branch below sets keeps its blanks; that is how the blank dates, codes
        // and amounts come about.
        dbf::RecordBuffer record = table.blankRecord();
        // ND carries the record's own counter, which lets a test tell which record a row came
        // from; at multiples of 50 it is empty.
        record.setText(0, i % 50 == 0 ? QString() : QString::number(i));
        // The first matching branch wins, so record 0 gets the text with the NUL although 0 is
        // also a multiple of 3. The length 5 is given because the literal would otherwise end at
        // its NUL; with 55 blanks it fills the 60 bytes of NAME.
        if (i % 41 == 0)
            record.setRaw(1, QByteArray("AB\0CD", 5) + QByteArray(55, ' '));
        else if (i % 3 == 0)
            record.setText(1, QStringLiteral("Оплата №%1 за поточний ремонт").arg(i));
        else
            record.setText(1, names[i % names.size()]);
        // 2023 has no 29 February, and 00000101 names the year 0, which QDate does not have.
        // Multiples of 7 not caught before stay blank. The others count days from 1 January 2020,
        // so the last record, 2999, falls on 18 March 2028.
        if (i % 97 == 0)
            record.setRaw(2, "20230229");
        else if (i % 101 == 0)
            record.setRaw(2, "00000101");
        else if (i % 7 != 0)
            record.setDate(2, QDate(2020, 1, 1).addDays(i));
        // The product stays below the modulus (2999 * 37 is 110963), so a code is 37 times the
        // record's counter and belongs to one record. Tests rely on this: 37 finds record 1 and
        // 2257 finds record 61.
        if (i % 53 == 0)
            record.setRaw(3, "   abc ");
        else if (i % 59 != 0)
            record.setNumber(3, qint64(i * 37 % 9999999));
        // Record 61, which several statements pick by its code 2257, is a multiple of 61 and so
        // has a blank S. Of the rest, odd records take a listed amount and even ones a random one.
        if (i % 67 == 0)
            record.setRaw(4, "               xx");
        else if (i % 61 != 0)
            record.setNumber(4, dbf::Decimal{i % 2 ? cents[i % 10] : randomCents(), 2});
        record.setNumber(5, dbf::Decimal{mills[i % 7], 3});
        record.setNumber(6, dbf::Decimal{fifths[i % 6], 5});
        record.setLogical(7, i % 2 == 0);
        table.append(record);
    }
    table.commit();
}

// The value the table should hold for a field of a record, as the DBF
// layer reads the record: exact amounts, rounded to four decimals.
QVariant expectedValue(const dbf::RecordBuffer &record, int field, char type, int decimals)
{
    // Types must match as well as values, so each case builds the very type a memory table should
    // hold: QString, QDate, bool, qint64 or Money.
    switch (type) {
    case 'C':
        return QVariant(record.text(field));
    case 'D': {
        const std::optional<QDate> date = record.date(field);
        // A date the DBF layer cannot read becomes an invalid QVariant, the same null that a field
        // holding no number gives below.
        return date ? QVariant(*date) : QVariant();
    }
    case 'L':
        return QVariant(record.logical(field));
    default: {
        const std::optional<dbf::Decimal> number = record.number(field);
        if (!number)
            return QVariant();
        if (decimals == 0)
            return QVariant(number->mantissa);
        // Goes through the decimal text and not through a double, so 285 at scale 3 reaches Money
        // as 0.285 exactly, and any rounding to four decimals starts from the true digits.
        return QVariant::fromValue(Money::parse(QString::fromStdString(number->toString())));
    }
    }
}

// The value a statement should give for a field, by the DBF layer's reading
// of the record: C text, D 'YYYY-MM-DD' or NULL, N and F integer without
// decimals and double with them (NULL for no number), L 0 or 1.
QVariant expectedColumn(const dbf::RecordBuffer &record, int field, char type, int decimals)
{
    // Differs from expectedValue where a statement has no type of its own for a field: dates come
    // as ISO text, logicals as integers and numbers with decimals as doubles.
    switch (type) {
    case 'C':
        return QVariant(record.text(field));
    case 'D': {
        const std::optional<QDate> date = record.date(field);
        return date ? QVariant(date->toString(Qt::ISODate)) : QVariant();
    }
    case 'L':
        return QVariant(qint64(record.logical(field) ? 1 : 0));
    default: {
        const std::optional<dbf::Decimal> number = record.number(field);
        if (!number)
            return QVariant();
        // Both conditions count: a field declared without decimals may still hold a number written
        // with them, such as 7.0, whose mantissa alone would be 70. Such a number goes on to the
        // double below.
        if (decimals == 0 && number->scale == 0)
            return QVariant(number->mantissa);
        return QVariant(number->toDouble());
    }
    }
}

// googletest builds a new object of this class for each test, so tables a test adds or loads do
// not reach the next one.
class MemLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        makePayments(folder.file(QStringLiteral("Pay.dbf")));
        connection.open();
    }

    // Fills `table` as the program did before loads were typed: every row
    // kept by the query as it gives it, then converted.
    void fillThroughRows(Query &query, MemTable &table)
    {
        // fillMemTable reads the rows of a query that is already open, whereas loadMemTable is
        // handed one that is not. Closing it here lets the caller pass the same query on to
        // loadMemTable.
        query.open();
        sql::fillMemTable(query, table);
        query.close();
    }

    // Must stay declared before the connection, whose initializer asks for its path; members are
    // also destroyed in reverse, so the connection goes before the folder.
    TempFolder folder;
    Connection connection{folder.path()};
};

} // namespace

// Checks the fields first, then the values record by record, with row number and record number
// taken as the same: the statement has no ORDER BY and must give the records in file order.
TEST_F(MemLoadTest, ValuesAreThoseOfTheRecords)
{
    Query query(&connection);
    query.setSql(QStringLiteral("SELECT * FROM \"Pay.dbf\""));
    MemTable table(QStringLiteral("dxMemPay"));
    sql::loadMemTable(query, table);

    const DbfTable file(folder.file(QStringLiteral("Pay.dbf")));
    const std::vector<dbf::Field> &fields = file.header().fields;
    // Numbers are split by their declared decimals: KPK has none and becomes Integer, while S, S3
    // and R with 2, 3 and 5 all become Money.
    const MemFieldKind kinds[] = {MemFieldKind::Text,  MemFieldKind::Text,  MemFieldKind::Date,  MemFieldKind::Integer,
                                  MemFieldKind::Money, MemFieldKind::Money, MemFieldKind::Money, MemFieldKind::Boolean};
    ASSERT_EQ(table.fieldCount(), int(fields.size()));
    for (int f = 0; f < table.fieldCount(); ++f)
        EXPECT_EQ(table.field(f).kind, kinds[f]) << table.field(f).name.toStdString();
    ASSERT_EQ(table.rowCount(), kRecords);
    for (int row = 0; row < kRecords; ++row) {
        const dbf::RecordBuffer record = file.readRecord(row);
        for (int f = 0; f < table.fieldCount(); ++f) {
            const dbf::Field &field = fields[size_t(f)];
            const QVariant expected = expectedValue(record, f, field.type, field.decimals);
            const QVariant actual = table.value(row, f);
            // The types are compared on their own because QVariant's equality converts between
            // numeric types and would let a double pass for an integer. The fatal form ends the
            // test at the first difference instead of printing up to 24000 of them.
            ASSERT_TRUE(actual.metaType() == expected.metaType() && actual == expected)
                << "record " << row << ", field " << field.name.toStdString() << ": " << describeLoaded(actual)
                << " instead of " << describeLoaded(expected);
        }
    }
}

// The same walk over the records as above, but on the rows of an open query, so it pins what the
// statement itself gives before a memory table converts it.
TEST_F(MemLoadTest, StatementsGiveTheValuesOfTheRecords)
{
    Query query(&connection);
    query.setSql(QStringLiteral("SELECT * FROM \"Pay.dbf\""));
    query.open();
    const DbfTable file(folder.file(QStringLiteral("Pay.dbf")));
    const std::vector<dbf::Field> &fields = file.header().fields;
    ASSERT_EQ(query.rowCount(), kRecords);
    for (int row = 0; row < kRecords; ++row) {
        const dbf::RecordBuffer record = file.readRecord(row);
        for (int f = 0; f < query.columnCount(); ++f) {
            const dbf::Field &field = fields[size_t(f)];
            const QVariant expected = expectedColumn(record, f, field.type, field.decimals);
            const QVariant actual = query.value(row, f);
            ASSERT_TRUE(actual.metaType() == expected.metaType() && actual == expected)
                << "record " << row << ", field " << field.name.toStdString() << ": " << describeLoaded(actual)
                << " instead of " << describeLoaded(expected);
        }
    }
}

// Every byte of both code pages comes back as the DBF layer decodes it.
TEST_F(MemLoadTest, TextsKeepEveryCharacterOfTheirCodePage)
{
    struct Case {
        const char *name;
        unsigned char languageByte;
    };
    const Case cases[] = {{"866", dbf::kLanguageByte866}, {"1251", dbf::kLanguageByte1251}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("Bytes%1.dbf").arg(QLatin1String(c.name)));
        DbfTable::create(path, {{QStringLiteral("T"), 'C', 64, 0}}, {c.languageByte, dbf::HeaderYear::Since1900});
        {
            // The table object lives in a block of its own, so it is gone before the statement
            // below reads the file.
            DbfTable table(path);
            // Starts at 1, 62, 123, 184 and 245, with 64 bytes a record, so neighbouring records
            // share three bytes and none from 1 to 255 is missed. The last record runs out after
            // 11 bytes and is filled with the letter z, which keeps byte 255 away from the end of
            // the text, where blanks may be cut.
            for (int first = 1; first < 256; first += 61) {
                dbf::RecordBuffer record = table.blankRecord();
                QByteArray bytes;
                for (int b = first; b < first + 64; ++b)
                    bytes.append(char(b < 256 ? b : 'z'));
                record.setRaw(0, bytes);
                table.append(record);
            }
        }
        Query query(&connection);
        query.setSql(QStringLiteral("SELECT T FROM \"Bytes%1.dbf\"").arg(QLatin1String(c.name)));
        MemTable table(QStringLiteral("dxMemBytes"));
        sql::loadMemTable(query, table);
        const DbfTable file(path);
        ASSERT_EQ(table.rowCount(), file.recordCount());
        for (int row = 0; row < table.rowCount(); ++row)
            EXPECT_EQ(table.value(row, 0).toString().toStdString(), file.readRecord(row).text(0).toStdString())
                << "record " << row;
    }
}

// The same statements through the rows a query keeps and through the typed
// load give the same fields and values, expressions included.
TEST_F(MemLoadTest, TypedLoadMatchesTheLoadThroughQueryRows)
{
    struct Case {
        const char *name;
        const char *sql;
        QVariantList values;
    };
    // The period covers records 425 to 1491 by their dates. In the late columns the first 39 rows
    // give integers or nulls and only later rows a text or an amount, so a kind settled on the
    // first rows would be wrong. The code -1 matches nothing, yet the fields must still be named
    // and typed. The last case puts the integer 7 under an amount and the text '12' under an
    // integer field.
    const Case cases[] = {
        {"every field", R"(SELECT * FROM "Pay.dbf")", {}},
        {"a period",
         R"(SELECT ND, NAME, DA, S FROM "Pay.dbf" WHERE DA BETWEEN :a AND :b)",
         {QStringLiteral("2021-03-01"), QStringLiteral("2024-01-31")}},
        {"one code", R"(SELECT NAME, KPK, S3, R FROM "Pay.dbf" WHERE KPK = :a)", {QVariant(qint64(2257))}},
        {"expressions",
         R"(SELECT NAME, S * 2 AS TWICE, KPK + 1 AS NEXT, ND || '-' AS TAG, NULL AS EMPTY, S3 FROM "Pay.dbf")"
         " WHERE S > :a",
         {QVariant(0)}},
        {"expressions of integers and nulls that turn to a text or an amount",
         R"(SELECT row_number() OVER () AS N, CASE WHEN rowid % 5 = 0 THEN NULL WHEN rowid < 40 THEN KPK)"
         R"( ELSE NAME END AS LATE_TEXT, CASE WHEN rowid < 40 THEN KPK ELSE S END AS LATE_AMOUNT,)"
         R"( CASE WHEN rowid % 2 = 0 THEN rowid END AS SOME_NULLS, NAME FROM "Pay.dbf")",
         {}},
        {"no row", R"(SELECT ND, S FROM "Pay.dbf" WHERE KPK = :a)", {QVariant(-1)}},
        {"values of another type than their columns",
         R"(SELECT S, KPK FROM "Pay.dbf" WHERE KPK = :a UNION ALL SELECT 7, '12')",
         {QVariant(qint64(2257))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Query query(&connection);
        query.setSql(QString::fromUtf8(c.sql));
        // Values are bound by position, the first to :a and the second to :b, so a case can carry
        // two at most.
        const QStringList names = {QStringLiteral("a"), QStringLiteral("b")};
        for (int i = 0; i < c.values.size(); ++i)
            query.setParameter(names[i], c.values[i]);
        MemTable throughRows(QStringLiteral("dxMemOld"));
        fillThroughRows(query, throughRows);
        MemTable typed(QStringLiteral("dxMemNew"));
        sql::loadMemTable(query, typed);

        ASSERT_EQ(typed.fieldCount(), throughRows.fieldCount());
        for (int f = 0; f < typed.fieldCount(); ++f) {
            // Name, kind and width must agree even for the case without rows, where no value could
            // show a difference.
            EXPECT_EQ(typed.field(f).name, throughRows.field(f).name);
            EXPECT_EQ(typed.field(f).kind, throughRows.field(f).kind) << typed.field(f).name.toStdString();
            EXPECT_EQ(typed.field(f).width, throughRows.field(f).width) << typed.field(f).name.toStdString();
        }
        ASSERT_EQ(typed.rowCount(), throughRows.rowCount());
        for (int row = 0; row < typed.rowCount(); ++row) {
            for (int f = 0; f < typed.fieldCount(); ++f) {
                const QVariant expected = throughRows.value(row, f);
                const QVariant actual = typed.value(row, f);
                ASSERT_TRUE(actual.metaType() == expected.metaType() && actual == expected)
                    << "row " << row << ", field " << typed.field(f).name.toStdString() << ": "
                    << describeLoaded(actual) << " instead of " << describeLoaded(expected);
            }
        }
    }
}

// A load that fails midway must leave both the fields and the rows of the table untouched, and the
// query closed.
TEST_F(MemLoadTest, AnAmountOutOfRangeLeavesTheTableAsItWas)
{
    const QString path = folder.file(QStringLiteral("Huge.dbf"));
    DbfTable::create(path, {{QStringLiteral("S"), 'N', 20, 2}}, {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    {
        DbfTable table(path);
        // The first amount is fine and the second is not, so the error comes after a good row has
        // been read. The second fits the 20 bytes of the field, but in ten-thousandths it is about
        // 10^20, beyond a 64-bit integer.
        for (const char *amount : {"1.50", "9999999999999999.99"}) {
            dbf::RecordBuffer record = table.blankRecord();
            record.setNumber(0, std::string_view(amount));
            table.append(record);
        }
    }
    Query pay(&connection);
    // Code 37 belongs to record 1 alone, whose ND is "1", the value looked for after the failed
    // load.
    pay.setSql(QStringLiteral("SELECT ND FROM \"Pay.dbf\" WHERE KPK = 37"));
    MemTable table(QStringLiteral("dxMemS"));
    sql::loadMemTable(pay, table);
    ASSERT_EQ(table.rowCount(), 1);

    Query huge(&connection);
    huge.setSql(QStringLiteral("SELECT S FROM \"Huge.dbf\""));
    EXPECT_THROW(sql::loadMemTable(huge, table), data::MoneyError);
    EXPECT_FALSE(huge.isOpen());
    // One field named ND, not S, shows that the failed load did not replace the structure either.
    ASSERT_EQ(table.fieldCount(), 1);
    EXPECT_EQ(table.field(0).name, QStringLiteral("ND"));
    EXPECT_EQ(table.value(0, 0).toString(), QStringLiteral("1"));
}

TEST_F(MemLoadTest, RowsGoIntoTheFieldsTheTableKeeps)
{
    const QString select = QStringLiteral("SELECT ND, KPK FROM \"Pay.dbf\" WHERE rowid <= 5");
    Query all(&connection);
    all.setSql(select);
    MemTable expected(QStringLiteral("dxMemAll"));
    sql::loadMemTable(all, expected);
    // With a single row, the numbering of RecId and the pairing of rows below would hardly be
    // tested.
    ASSERT_GT(expected.rowCount(), 1);

    MemTable table(QStringLiteral("dxMemKept"));
    // Differs from the statement on purpose: Kpk is spelled in another case, RecId and Note have
    // no column, and the column ND has no field here.
    table.setFields({{QStringLiteral("RecId"), MemFieldKind::Integer},
                     {QStringLiteral("Kpk"), MemFieldKind::Integer},
                     {QStringLiteral("Note"), MemFieldKind::Text, 20}});
    Query kept(&connection);
    kept.setSql(select);
    sql::loadKeepingFields(kept, table, u"RecId");

    ASSERT_EQ(table.fieldCount(), 3);
    EXPECT_EQ(table.field(2).name, QStringLiteral("Note"));
    ASSERT_EQ(table.rowCount(), expected.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        // RecId is filled by the load itself, counting from 1, since the statement gives no such
        // column.
        EXPECT_EQ(table.value(row, u"RecId").toLongLong(), row + 1);
        EXPECT_EQ(table.value(row, u"Kpk"), expected.value(row, u"KPK"));
        EXPECT_TRUE(table.value(row, u"Note").isNull());
    }
}

// An expression column takes its kind from all its values, whichever row
// gives the one that decides it.
TEST_F(MemLoadTest, AnExpressionIsTypedByAllItsValues)
{
    Query query(&connection);
    query.setSql(QStringLiteral("SELECT CASE WHEN n < 3 THEN n ELSE 'x' || n END AS T,"
                                " CASE WHEN n < 3 THEN n ELSE n + 0.5 END AS M,"
                                " CASE WHEN n % 2 = 0 THEN n END AS I, NULL AS E"
                                " FROM (SELECT row_number() OVER () AS n FROM \"Pay.dbf\") WHERE n <= 4"));
    MemTable table(QStringLiteral("dxMemLate"));
    sql::loadMemTable(query, table);

    const MemFieldKind kinds[] = {MemFieldKind::Text, MemFieldKind::Money, MemFieldKind::Integer, MemFieldKind::Text};
    // Integers read before the deciding row must be converted too: T starts with the text "1", and
    // M with 10000 units, which is 1.0000, just as 35000 is 3.5. A column of nulls alone is a Text
    // field.
    const QVariantList rows[] = {
        {QStringLiteral("1"), QVariant::fromValue(Money::fromUnits(10000)), QVariant(), QVariant()},
        {QStringLiteral("2"), QVariant::fromValue(Money::fromUnits(20000)), QVariant(qint64(2)), QVariant()},
        {QStringLiteral("x3"), QVariant::fromValue(Money::fromUnits(35000)), QVariant(), QVariant()},
        {QStringLiteral("x4"), QVariant::fromValue(Money::fromUnits(45000)), QVariant(qint64(4)), QVariant()},
    };
    ASSERT_EQ(table.fieldCount(), 4);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(table.field(f).kind, kinds[f]) << table.field(f).name.toStdString();
    ASSERT_EQ(table.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        for (int f = 0; f < 4; ++f) {
            const QVariant actual = table.value(row, f);
            EXPECT_TRUE(actual.metaType() == rows[row][f].metaType() && actual == rows[row][f])
                << "row " << row << ", field " << f << ": " << describeLoaded(actual);
        }
    }
}
