#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "platform/sql/connection.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/tablechange.h"
#include "support/queryrows.h"
#include "support/tempfolder.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>

using dbf::DbfTable;
using sql::Connection;
using testsupport::rowsOf;
using testsupport::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// The values looked up, without an affinity of their own, as a parameter has
// none: texts with blanks, letters of either case, numbers of each type,
// NULL, a value no record holds; the first look-up of a statement walks the
// records, so the keys come again at the end.
constexpr const char *kWanted = "CREATE TEMP TABLE want(v);"
                                "INSERT INTO want VALUES ('ab'), ('ab '), ('AB'), (' ab'), (''), (NULL), (7), ('7'),"
                                " (7.0), (0), ('  7'), ('Їж'), ('їж'), (-7), (99), ('ab'), (7);";
constexpr int kWantedRows = 17;

// Pairs of a key and a code looked up together: a pair of several records,
// of one, of none, of a record whose code holds no number, with NULL, empty
// texts and values of each type; the first look-up of a statement walks the
// records, so pairs come again at the end.
constexpr const char *kPairs = "CREATE TEMP TABLE pairs(v, u);"
                               "INSERT INTO pairs VALUES ('ab', 1), ('ab', 2), ('ab', 3), ('AB', 2), ('', 0),"
                               " ('', NULL), (NULL, 1), (7, 1), (7, 2), ('7', '2'), (7.0, 2.0), (0, 1), (99, 0),"
                               " (99, ''), ('Їж', 1), (-7, 2), ('ab', '1'), ('ab', 1), (7, 2);";
constexpr int kPairRows = 19;

// "Keys.dbf": ID, K a text key, N a number key, U a code that tells few
// records apart, with padding of blanks and NULs, letters of either case, a
// number written with decimals, a field holding no number, blanks, and a
// deleted record.
void makeKeys(const QString &path)
{
    DbfTable::create(path, {{u"ID"_s, 'N', 3, 0}, {u"K"_s, 'C', 6, 0}, {u"N"_s, 'N', 5, 0}, {u"U"_s, 'N', 2, 0}},
                     {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    DbfTable table(path);
    struct Record {
        QByteArray k; // the raw bytes of K (code page 866)
        QByteArray n; // the raw bytes of N
        QByteArray u; // the raw bytes of U
    };
    const Record records[] = {
        {"ab    ", "    7", " 1"},       {"AB    ", "  7.0", " 2"}, {" ab   ", "     ", " 1"},
        {"      ", "*****", "  "},       {"ab    ", "    7", " 2"}, {"\xf4\xa6    ", "    0", " 1"},
        {"\xf5\xa6    ", "   -7", " 2"}, {"ab    ", "    7", " 1"}, {QByteArray("ab\0\0\0\0", 6), "   99", "**"},
    };
    int id = 0;
    for (const Record &r : records) {
        dbf::RecordBuffer record = table.blankRecord();
        record.setNumber(0, qint64(++id));
        record.setRaw(1, r.k);
        record.setRaw(2, r.n);
        record.setRaw(3, r.u);
        table.append(record);
    }
    table.setDeleted(7, true);
}

class KeyLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeKeys(folder.file(u"Keys.dbf"_s));
        connection.open();
        for (const char *table : {kWanted, kPairs})
            ASSERT_EQ(sqlite3_exec(sql::ConnectionInternals::handle(connection), table, nullptr, nullptr, nullptr),
                      SQLITE_OK);
    }

    // Each look-up of a statement of many against the same look-up made alone,
    // the one of its statement (which walks the records), on each key field.
    void expectTheRowsOfLookUpsMadeAlone()
    {
        struct Shape {
            const char *name;
            const char *many;  // %1 the key field, %2 "" or `alone`
            const char *alone; // the condition that keeps one row of want
        };
        const Shape shapes[] = {
            {"a correlated subquery",
             "SELECT w.rowid, (SELECT group_concat(k.ID) FROM \"Keys.dbf\" k WHERE k.%1 = w.v) FROM want w %2",
             "WHERE w.rowid = :r"},
            {"a join", "SELECT w.rowid, k.ID FROM want w CROSS JOIN \"Keys.dbf\" k WHERE k.%1 = w.v %2",
             "AND w.rowid = :r"},
            {"the last record of the key",
             "SELECT w.rowid, (SELECT k.ID FROM \"Keys.dbf\" k WHERE k.%1 = w.v ORDER BY k.rowid DESC LIMIT 1)"
             " FROM want w %2",
             "WHERE w.rowid = :r"},
        };
        for (const Shape &shape : shapes) {
            for (const QString &field : {u"K"_s, u"N"_s}) {
                SCOPED_TRACE(std::string(shape.name) + " on " + field.toStdString());
                const QString many = QString::fromUtf8(shape.many).arg(field, u"%1"_s);
                QStringList alone;
                for (int row = 1; row <= kWantedRows; ++row)
                    alone << rowsOf(connection, many.arg(QString::fromUtf8(shape.alone)), {{u"r"_s, row}});
                EXPECT_EQ(rowsOf(connection, many.arg(QString())).join(u'\n').toStdString(),
                          alone.join(u'\n').toStdString());
            }
        }
    }

    // The lines of the statement's plan.
    QString planOf(const QString &statement)
    {
        const sql::Statement plan = sql::ConnectionInternals::prepare(connection, u"EXPLAIN QUERY PLAN "_s + statement);
        QStringList lines;
        while (sqlite3_step(plan.get()) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan.get(), 3)));
        return lines.join(u'\n');
    }

    TempFolder folder;
    Connection connection{folder.path()};
};

} // namespace

TEST_F(KeyLookups, GiveTheRowsOfTheWalkAsTheTableChanges)
{
    struct Step {
        const char *name;
        std::function<void()> change; // before the look-ups
    };
    const QString path = folder.file(u"Keys.dbf"_s);
    const Step steps[] = {
        {"the file as made", [] {}},
        {"the file changed by another program between statements",
         [&] {
             DbfTable other(path);
             dbf::RecordBuffer record = other.blankRecord();
             record.setNumber(0, qint64(10));
             record.setRaw(1, "ab    ");
             record.setRaw(2, "    7");
             other.append(record);
             other.setDeleted(0, true);
             dbf::RecordBuffer changed = other.blankRecord();
             changed.setRaw(1, "AB    ");
             other.update(2, changed);
         }},
        {"records written by statements",
         [&] {
             connection.execute(u"INSERT INTO \"Keys.dbf\" (ID, K, N) VALUES (11, ' ab', 0)"_s);
             connection.execute(u"DELETE FROM \"Keys.dbf\" WHERE ID = 5"_s);
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        expectTheRowsOfLookUpsMadeAlone();
    }
}

TEST_F(KeyLookups, GiveTheRowsOfTheWalkInsideATableChange)
{
    sql::TableChange change(connection, u"Keys.dbf"_s);
    expectTheRowsOfLookUpsMadeAlone();
    connection.execute(u"INSERT INTO \"Keys.dbf\" (ID, K, N) VALUES (12, 'ab', 7), (13, 'AB', NULL)"_s);
    connection.execute(u"UPDATE \"Keys.dbf\" SET K = 'ab', N = 7 WHERE ID = 3"_s);
    connection.execute(u"DELETE FROM \"Keys.dbf\" WHERE ID = 1"_s);
    expectTheRowsOfLookUpsMadeAlone();
    change.commit();
    expectTheRowsOfLookUpsMadeAlone();
}

// A look-up on a key and a code has one plan however its terms are written,
// and gives the rows of the walk.
TEST_F(KeyLookups, OnSeveralFieldsHaveOnePlanWhateverTheOrderOfTheirTerms)
{
    // %1 the key field, %2 the code field.
    const char *const orders[] = {
        "k.%1 = w.v AND k.%2 = w.u",
        "k.%2 = w.u AND k.%1 = w.v",
        "w.v = k.%1 AND w.u = k.%2",
        "w.u = k.%2 AND w.v = k.%1",
    };
    for (const QString &field : {u"K"_s, u"N"_s}) {
        QString firstPlan;
        for (const char *order : orders) {
            const QString terms = QString::fromUtf8(order).arg(field, u"U"_s);
            SCOPED_TRACE(terms.toStdString());
            const QString many =
                u"SELECT w.rowid, (SELECT group_concat(k.ID) FROM \"Keys.dbf\" k WHERE %1) FROM pairs w %2"_s.arg(
                    terms, u"%1"_s);
            const QString plan = planOf(many.arg(QString()));
            if (firstPlan.isEmpty())
                firstPlan = plan;
            EXPECT_EQ(plan.toStdString(), firstPlan.toStdString());
            QStringList alone;
            for (int row = 1; row <= kPairRows; ++row)
                alone << rowsOf(connection, many.arg(u"WHERE w.rowid = :r"_s), {{u"r"_s, row}});
            EXPECT_EQ(rowsOf(connection, many.arg(QString())).join(u'\n').toStdString(),
                      alone.join(u'\n').toStdString());
        }
    }
}
