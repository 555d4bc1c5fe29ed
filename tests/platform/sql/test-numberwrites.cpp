// How numbers reach the bytes of numeric fields through SQL: literals, bound
// parameters and INSERT ... SELECT of other numeric fields, each written value
// or refusal pinned byte for byte and word for word.
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "support/tempfolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using dbf::DbfTable;
using testsupport::TempFolder;

namespace {

// The target's fields: whole numbers, amounts, a narrow amount, a wide
// amount of four decimals.
const std::vector<dbf::FieldDef> kTargetFields = {{QStringLiteral("N"), 'N', 6, 0},
                                                  {QStringLiteral("M"), 'N', 7, 2},
                                                  {QStringLiteral("F"), 'F', 7, 2},
                                                  {QStringLiteral("W"), 'N', 20, 4},
                                                  {QStringLiteral("L"), 'N', 18, 2}};

// Both tables start empty. The target grows by one record with each accepted write, and the source
// is kept at a single record by setSource.
class NumberWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbfTable::create(target(), kTargetFields, {});
        DbfTable::create(folder.file(QStringLiteral("Source.dbf")),
                         {{QStringLiteral("N"), 'N', 6, 0},
                          {QStringLiteral("M"), 'N', 7, 2},
                          {QStringLiteral("L"), 'N', 18, 2}},
                         {});
        connection.open();
    }

    QString target() const { return folder.file(QStringLiteral("Target.dbf")); }

    // The bytes the last record of the target holds in `column`, or the
    // error the write gave, its file named "<file>".
    std::string outcome(const QString &column, const std::function<void()> &write)
    {
        // The file is opened anew for the count, and again after the write, so what is compared is
        // what the statement left in the file. Only SqlError counts as a refusal; another
        // exception fails the test.
        const int before = DbfTable(target()).recordCount();
        try {
            write();
        } catch (const sql::SqlError &e) {
            // A refused write must not leave a record behind, not even a blank one.
            EXPECT_EQ(DbfTable(target()).recordCount(), before);
            // The folder differs from run to run, so its path, in the native form the message
            // uses, is replaced before the texts are compared.
            return QString(e.message())
                .replace(QDir::toNativeSeparators(target()), QStringLiteral("<file>"))
                .toStdString();
        }
        // Takes the last record as the one just written, so the write must append. A write that
        // does nothing reads the previous record again, which needs the table to hold at least
        // one.
        DbfTable table(target());
        return table.readRecord(table.recordCount() - 1)
            .view()
            .raw(table.fieldIndex(column))
            .toByteArray()
            .toStdString();
    }

    // The source's one record holding `bytes` in `column`.
    void setSource(const QString &column, const QByteArray &bytes)
    {
        // Starting from a blank record clears what an earlier case left in the other columns.
        // Overwriting record 0 from the second call on keeps the source at one record, so an
        // INSERT from it adds exactly one to the target.
        DbfTable table(folder.file(QStringLiteral("Source.dbf")));
        dbf::RecordBuffer record = table.blankRecord();
        record.setRaw(table.fieldIndex(column), bytes);
        if (table.recordCount() == 0)
            table.append(record);
        else
            table.update(0, record);
    }

    TempFolder folder;
    sql::Connection connection{folder.path()};
};

// In the test of literals a null `written` stands for a message of which only the end is checked;
// the test of copied fields always gives the full text.
struct Case {
    const char *column;
    const char *value; // an SQL literal, a parameter's text, or a source field's bytes
    const char *written;
};

// Quoted texts follow rules of their own: blanks, tabs and line feeds around the number are
// dropped, and an empty text leaves the field blank instead of writing zero. An exponent, which a
// bare literal may have, is refused in a text, as are a decimal comma and inner blanks.
TEST_F(NumberWrites, LiteralsAreRoundedHalfAwayFromZeroAndRightAligned)
{
    // Rounding comes before the check of the width: 9999.994 becomes 9999.99 and just fills seven
    // bytes, while 9999.995 becomes 10000.00, eight bytes, and is refused. The minus sign takes a
    // byte too, so -999.995 fails as -1000.00. It follows the decimal digits: 1.005, whose nearest
    // double lies a little below it, still gives 1.01. A negative value that rounds to zero loses
    // its sign.
    const Case cases[] = {
        {"M", "7", "   7.00"},
        {"M", "-7", "  -7.00"},
        {"M", "0.285", "   0.29"},
        {"M", "-0.285", "  -0.29"},
        {"M", "-0.001", "   0.00"},
        {"M", "1e-7", "   0.00"},
        {"M", "9999.994", "9999.99"},
        {"M", "9999.995", "Таблиця <file>, поле M: значення «10000.00» ширше за поле (7.2)"},
        {"M", "-999.995", "Таблиця <file>, поле M: значення «-1000.00» ширше за поле (7.2)"},
        {"F", "1.005", "   1.01"},
        {"N", "2.5", "     3"},
        {"N", "-2.5", "    -3"},
        {"N", "-99999", "-99999"},
        {"N", "-100000", "Таблиця <file>, поле N: значення «-100000» ширше за поле (6.0)"},
        {"N", "1234567", "Таблиця <file>, поле N: значення «1234567» ширше за поле (6.0)"},
        {"N", "NULL", "      "},
        {"N", "9223372036854775807", "Таблиця <file>, поле N: значення «9223372036854775807» ширше за поле (6.0)"},
        {"W", "123456789012345", "123456789012345.0000"},
        {"W", "-123456789012345", "Таблиця <file>, поле W: значення «-123456789012345.0000» ширше за поле (20.4)"},
        {"W", "12345678901234", " 12345678901234.0000"},
        {"W", "0.00005", "              0.0001"},
        {"W", "-0.00005", "             -0.0001"},
        {"L", "123456789012345.67", "123456789012345.67"},
        {"L", "1e300", nullptr},
        {"M", "'12.345'", "  12.35"},
        {"M", "' -12.345 '", " -12.35"},
        {"M", "'+5'", "   5.00"},
        {"M", "'.5'", "   0.50"},
        {"M", "'5.'", "   5.00"},
        {"M", "'0012.50'", "  12.50"},
        {"M", "'-0'", "   0.00"},
        {"M", "''", "       "},
        {"M", "'   '", "       "},
        {"M", "char(9) || '5' || char(10)", "   5.00"},
        {"M", "'1e3'", "Таблиця <file>, поле M: значення «1e3» не є числом"},
        {"M", "'12,5'", "Таблиця <file>, поле M: значення «12,5» не є числом"},
        {"M", "'-'", "Таблиця <file>, поле M: значення «-» не є числом"},
        {"M", "'1 2'", "Таблиця <file>, поле M: значення «1 2» не є числом"},
        {"M", "'0.1234567890123456789'", "Таблиця <file>, поле M: значення «0.1234567890123456789» не є числом"},
        {"M", "'99999.99'", "Таблиця <file>, поле M: значення «99999.99» ширше за поле (7.2)"},
        {"W", "'1234567890123456.5'", "Таблиця <file>, поле W: значення «1234567890123456.5000» ширше за поле (20.4)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        const std::string written = outcome(QString::fromLatin1(c.column), [&] {
            connection.execute(QStringLiteral("INSERT INTO \"Target.dbf\" (%1) VALUES (%2)")
                                   .arg(QLatin1String(c.column), QLatin1String(c.value)));
        });
        // The message for 1e300 spells out a number of some three hundred digits, so only its
        // ending, with the field's width and decimals, is compared.
        if (c.written)
            EXPECT_EQ(written, c.written);
        else
            EXPECT_TRUE(QString::fromStdString(written).endsWith(QStringLiteral("ширше за поле (18.2)"))) << written;
    }
}

// Binds the value as a parameter instead of writing it into the statement, and expects the same
// bytes and messages a literal would give.
TEST_F(NumberWrites, BoundAmountsTextsAndNumbersAreWrittenAsTheirLiterals)
{
    struct Bound {
        const char *name;
        const char *column;
        QVariant value;
        const char *written;
    };
    // Money carries four decimals and is rounded again to those of the field: -0.005 becomes
    // -0.01, but -0.0049 becomes 0.00 without a sign. The sum 0.1 + 0.2 is a double slightly above
    // 0.3 and must still give 0.30. An invalid QVariant is bound as null and leaves blanks.
    const Bound cases[] = {
        {"money", "M", QVariant::fromValue(data::Money::parse(u"12.345")), "  12.35"},
        {"negative money", "M", QVariant::fromValue(data::Money::parse(u"-0.005")), "  -0.01"},
        {"money below a cent", "M", QVariant::fromValue(data::Money::parse(u"-0.0049")), "   0.00"},
        {"zero money", "M", QVariant::fromValue(data::Money()), "   0.00"},
        {"whole money", "N", QVariant::fromValue(data::Money::parse(u"-42")), "   -42"},
        {"money of four decimals", "W", QVariant::fromValue(data::Money::parse(u"-1234567.0001")),
         "       -1234567.0001"},
        {"money too wide", "M", QVariant::fromValue(data::Money::parse(u"99999.99")),
         "Таблиця <file>, поле M: значення «99999.99» ширше за поле (7.2)"},
        {"text", "M", QStringLiteral("  3.5 "), "   3.50"},
        {"blank text", "M", QStringLiteral(" "), "       "},
        {"text that is no number", "M", QStringLiteral("3,5"), "Таблиця <file>, поле M: значення «3,5» не є числом"},
        {"double", "M", 0.1 + 0.2, "   0.30"},
        {"integer", "M", qint64(-12), " -12.00"},
        {"null", "M", QVariant(), "       "},
    };
    for (const Bound &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = outcome(QString::fromLatin1(c.column), [&] {
            sql::Query query(&connection);
            query.setSql(QStringLiteral("INSERT INTO \"Target.dbf\" (%1) VALUES (:pa)").arg(QLatin1String(c.column)));
            query.setParameter(u"pa", c.value);
            query.execute();
        });
        EXPECT_EQ(written, c.written);
    }
}

// Even between fields of the same width and decimals the bytes are not carried over: the number is
// read and written afresh, which drops a plus sign, leading zeros and left alignment.
TEST_F(NumberWrites, CopiedFieldsAreWrittenAsTheirValuesNotTheirBytes)
{
    // Blanks copy as 0.00, while asterisks or letters, being no number, copy as blanks. Doubles
    // near 10^15 lie 0.125 apart, so 999999999999999.99 turns into 10^15 and needs 19 bytes of the
    // 18. Near 1.2 * 10^14 they are close enough for 123456789012345.67 to keep its cents.
    const Case cases[] = {
        // Into a field of the same width and decimals.
        {"M", "  12.50", "  12.50"},
        {"M", "12.50  ", "  12.50"},
        {"M", "  +1.50", "   1.50"},
        {"M", "0012.50", "  12.50"},
        {"M", "  -0.00", "   0.00"},
        {"M", "   12.5", "  12.50"},
        {"M", "  1.255", "   1.26"},
        {"M", "-1.2549", "  -1.25"},
        {"M", "       ", "   0.00"},
        {"M", "*******", "       "},
        {"M", "  12a.5", "       "},
        {"M", "9999.99", "9999.99"},
        {"M", "-999.99", "-999.99"},
        {"M", "   .50 ", "   0.50"},
        {"L", "123456789012345.67", "123456789012345.67"},
        // Past 15 digits the value is the double's.
        {"L", "999999999999999.99", "Таблиця <file>, поле L: значення «1000000000000000.00» ширше за поле (18.2)"},
        {"L", "  1234567890123.45", "  1234567890123.45"},
        // Into fields of other widths and decimals.
        {"N", " 12345", "Таблиця <file>, поле M: значення «12345.00» ширше за поле (7.2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " holding \"" + c.value + '"');
        setSource(QString::fromLatin1(c.column), QByteArray(c.value));
        // N is the one column copied into another, M, where 12345 needs the eight bytes of
        // 12345.00 and is refused; M and L go into their namesakes.
        const QString into =
            QString::fromLatin1(c.column) == u"N" ? QStringLiteral("M") : QString::fromLatin1(c.column);
        const std::string written = outcome(into, [&] {
            connection.execute(QStringLiteral("INSERT INTO \"Target.dbf\" (%1) SELECT %2 FROM \"Source.dbf\"")
                                   .arg(into, QLatin1String(c.column)));
        });
        EXPECT_EQ(written, c.written);
    }
    // An amount into whole numbers and into four decimals.
    setSource(QStringLiteral("M"), "  12.50");
    // One statement fills both N and W from the same 12.50. This call looks at N, where the half
    // is rounded up to 13.
    EXPECT_EQ(outcome(QStringLiteral("N"),
                      [&] {
                          connection.execute(
                              QStringLiteral("INSERT INTO \"Target.dbf\" (N, W) SELECT M, M FROM \"Source.dbf\""));
                      }),
              "    13");
    // Writes nothing and so reads W from the record the call above appended; it has to come right
    // after that call.
    EXPECT_EQ(outcome(QStringLiteral("W"), [] {}), "             12.5000");
}

} // namespace
