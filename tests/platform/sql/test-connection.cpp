/*
 * Checks that SQL run through a connection over a folder of DBF files reads and writes those files
 * correctly. The fixture gives each test a new folder with one sample table and an open
 * connection; a test then adds tables of its own, runs statements, and looks at the outcome from
 * two sides: through SQL again, and through the DBF layer or the raw bytes of the file. Reads are
 * compared with what SQLite itself answers for the same values or rows. Writes that must fail are
 * compared byte for byte with the file as it was before. Record numbers in the DBF layer start at
 * 0 while rowids start at 1, so record 6 there is rowid 7 in SQL.
 */
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/sqltext.h"
#include "support/filesizelimit.h"
#include "support/mappedfiles.h"
#include "support/queryrows.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

using dbf::DbfTable;
using sql::Connection;
using sql::ConnectionInternals;
using sql::Query;
using testsupport::isMapped;
using testsupport::readFile;
using testsupport::rowsOf;
using testsupport::TempFolder;
using namespace Qt::StringLiterals;

namespace {

// A recipients-like table: codes in C fields with leading zeros, amounts, dates,
// blanks, Cyrillic, and one deleted record.
void makeRecipients(const QString &path)
{
    // A record here takes 86 bytes: the deletion flag, then 9 + 14 + 38 + 15 + 8 + 1 for the
    // fields. Tests that patch bytes count offsets from this layout, so a changed width or field
    // order must be followed there.
    DbfTable::create(path,
                     {{QStringLiteral("MFOP"), 'N', 9, 0},
                      {QStringLiteral("KOKPO"), 'C', 14, 0},
                      {QStringLiteral("POLUT"), 'C', 38, 0},
                      {QStringLiteral("S"), 'N', 15, 2},
                      {QStringLiteral("DAT"), 'D', 8, 0},
                      {QStringLiteral("TAG"), 'N', 1, 0}},
                     {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    // Opened only after the file is created, since the layout for blank records and encoding comes
    // from its header.
    DbfTable table(path);
    struct Row {
        const char *mfop; // "" leaves the field blank
        const char16_t *kokpo;
        const char16_t *polut;
        const char *s;
        QDate dat;
        int tag;
    };
    const Row rows[] = {
        {"820172", u"01234567", u"Школа № 1", "1200.50", QDate(2026, 1, 15), 0},
        {"820172", u"1234567", u"Їдальня", "-15.05", QDate(2026, 2, 1), 3},
        {"", u"00000001", u"аптека", "", QDate(), 0},
        {"351005", u"01234567", u"Ґудзик", "0.01", QDate(2025, 12, 31), 0},
        {"351005", u"", u"Євробуд", "99999.99", QDate(2026, 1, 15), 0},
        {"820172", u"55555555", u"вилучений", "1", QDate(2026, 1, 1), 0},
    };
    for (const Row &r : rows) {
        // Each record starts blank, and a field that is not set stays so. This is how the third
        // row gets a blank MFOP and S, which differ in the file from a written 0 though both read
        // as 0 in SQL.
        dbf::RecordBuffer record = table.blankRecord();
        if (*r.mfop)
            record.setText(0, QString::fromLatin1(r.mfop));
        record.setText(1, QStringView(r.kokpo));
        record.setText(2, QStringView(r.polut));
        if (*r.s)
            record.setText(3, QString::fromLatin1(r.s));
        // The third row passes a null QDate here, which gives the blank date that SQL must read as
        // NULL.
        record.setDate(4, r.dat);
        record.setNumber(5, qint64(r.tag));
        table.append(record);
    }
    // Index 5 is the sixth and last row. With the deleted record at the end, the live ones keep
    // rowids 1 to 5 without a gap, while the file's record count stays 6.
    table.setDeleted(5, true);
}

// Gives every test its own copy of the sample table, so a test may change, replace or delete the
// file without touching another.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests rely on these counts: 5 rows through SQL, 6 records through DbfTable.
        makeRecipients(folder.file(QStringLiteral("Otrim.dbf")));
        connection.open();
    }
    // Must be declared before the connection: members are built in this order, so the path exists
    // when the connection takes it, and destroyed in reverse, so the connection is gone before the
    // folder.
    TempFolder folder;
    Connection connection{folder.path()};
};

} // namespace

// Runs each query twice, once over the file and once over an ordinary SQLite table, and takes
// SQLite's answer as the right one. No expected rows are written down, so a new case needs only
// its SQL and parameters.
TEST_F(ConnectionTest, QueriesGiveTheRowsOfANativeTableOfTheSameValues)
{
    // The native copy holds what the file reads as: trimmed texts, 0 for a
    // blank number, NULL for a blank date; deleted records are not there.
    sqlite3_exec(
        ConnectionInternals::handle(connection),
        "CREATE TEMP TABLE native(MFOP INTEGER(9), KOKPO CHAR(14) COLLATE UKR, POLUT CHAR(38) COLLATE UKR,"
        " S REAL(15,2), DAT DATETEXT, TAG INTEGER(1));"
        "INSERT INTO native VALUES (820172, '01234567', 'Школа № 1', 1200.5, '2026-01-15', 0),"
        " (820172, '1234567', 'Їдальня', -15.05, '2026-02-01', 3), (0, '00000001', 'аптека', 0, NULL, 0),"
        " (351005, '01234567', 'Гудзик', 0.01, '2025-12-31', 0), (351005, '', 'Євробуд', 99999.99, '2026-01-15', 0);",
        nullptr, nullptr, nullptr);
    // The SQL must be valid for both tables, which is why it names only columns they share, and
    // rowid, which runs from 1 to 5 in both.
    struct Case {
        const char *name;
        const char *sql; // %1 is the table
        QVariantMap parameters;
    };
    // The cases pair each kind of condition with its edges. For a second key, '0123456' is only
    // the beginning of the stored '01234567' and must not match, and '012345670000000' has 15
    // characters for a field of 14, so it must not match by being cut. Types follow SQLite's
    // affinity: in DAT < 3 the number becomes the text '3', and since '2026-01-15' sorts before
    // '3', the four dated rows match and the NULL one does not.
    const Case cases[] = {
        {"padded C against a parameter", "SELECT POLUT FROM %1 WHERE KOKPO = :k", {{"k", QStringLiteral("01234567")}}},
        {"leading zeros matter", "SELECT POLUT FROM %1 WHERE KOKPO = :k", {{"k", QStringLiteral("1234567")}}},
        {"a text parameter against N", "SELECT KOKPO FROM %1 WHERE MFOP = :m", {{"m", QStringLiteral("820172")}}},
        {"an integer parameter against N", "SELECT KOKPO FROM %1 WHERE MFOP = :m", {{"m", 351005}}},
        {"blank N is 0", "SELECT POLUT FROM %1 WHERE MFOP = 0 AND S = 0", {}},
        {"blank D is NULL", "SELECT POLUT FROM %1 WHERE DAT IS NULL", {}},
        {"dates compare as dates", "SELECT POLUT FROM %1 WHERE DAT >= '2026-01-15' ORDER BY DAT, POLUT", {}},
        {"empty C", "SELECT POLUT FROM %1 WHERE KOKPO = ''", {}},
        {"Cyrillic ORDER BY", "SELECT POLUT FROM %1 ORDER BY POLUT", {}},
        {"Cyrillic ORDER BY descending", "SELECT POLUT FROM %1 ORDER BY POLUT DESC", {}},
        {"LIKE on digits", "SELECT KOKPO FROM %1 WHERE KOKPO LIKE :k ORDER BY KOKPO", {{"k", QStringLiteral("0%")}}},
        {"GROUP BY with sums", "SELECT MFOP, COUNT(*), SUM(S) FROM %1 GROUP BY MFOP ORDER BY MFOP", {}},
        {"GROUP BY text", "SELECT KOKPO, MAX(POLUT) FROM %1 GROUP BY KOKPO HAVING COUNT(*) > 1", {}},
        {"range on N", "SELECT POLUT FROM %1 WHERE S BETWEEN -20 AND 1200.5 ORDER BY S", {}},
        {"strict bounds on N", "SELECT POLUT FROM %1 WHERE S > 0 AND S < 99999.99", {}},
        {"an integer field against a fraction", "SELECT POLUT FROM %1 WHERE MFOP > 351004.5", {}},
        {"a text bound on N", "SELECT POLUT FROM %1 WHERE S >= :lo", {{"lo", QStringLiteral("0.01")}}},
        {"a NULL bound", "SELECT POLUT FROM %1 WHERE S >= :lo", {{"lo", QVariant()}}},
        {"a date range",
         "SELECT POLUT FROM %1 WHERE DAT > :from AND DAT <= :to",
         {{"from", QStringLiteral("2025-12-31")}, {"to", QStringLiteral("2026-01-15")}}},
        {"a date against a number", "SELECT POLUT FROM %1 WHERE DAT < 3", {}},
        {"no match", "SELECT * FROM %1 WHERE KOKPO = :k", {{"k", QStringLiteral("nobody")}}},
        {"null parameter matches nothing", "SELECT * FROM %1 WHERE KOKPO = :k", {{"k", QVariant()}}},
        {"rowid order without ORDER BY", "SELECT POLUT FROM %1", {}},
        {"the records from the last", "SELECT POLUT FROM %1 ORDER BY rowid DESC", {}},
        {"the last record of a key",
         "SELECT POLUT FROM %1 WHERE MFOP = :m ORDER BY rowid DESC LIMIT 1",
         {{"m", 820172}}},
        {"the last records in a range", "SELECT POLUT FROM %1 WHERE S > 0 ORDER BY rowid DESC LIMIT 2", {}},
        {"from the last, a key no record holds",
         "SELECT POLUT FROM %1 WHERE KOKPO = :k ORDER BY rowid DESC",
         {{"k", QStringLiteral("nobody")}}},
        {"a record by rowid and its key",
         "SELECT POLUT FROM %1 WHERE KOKPO = :k AND rowid = :r",
         {{"k", QStringLiteral("1234567")}, {"r", 2}}},
        {"a record by rowid and another key",
         "SELECT POLUT FROM %1 WHERE MFOP = :m AND rowid = :r",
         {{"m", 1}, {"r", 2}}},
        {"keys of two fields",
         "SELECT POLUT FROM %1 WHERE MFOP = :m AND KOKPO = :k",
         {{"m", 820172}, {"k", QStringLiteral("01234567")}}},
        {"keys of three fields",
         "SELECT POLUT FROM %1 WHERE KOKPO = :k AND MFOP = :m AND TAG = :t",
         {{"k", QStringLiteral("1234567")}, {"m", 820172}, {"t", 3}}},
        {"a second key that begins a stored value",
         "SELECT POLUT FROM %1 WHERE MFOP = :m AND KOKPO = :k",
         {{"m", 351005}, {"k", QStringLiteral("0123456")}}},
        {"a second key longer than its field",
         "SELECT POLUT FROM %1 WHERE MFOP = :m AND KOKPO = :k",
         {{"m", 351005}, {"k", QStringLiteral("012345670000000")}}},
        {"a second key NULL",
         "SELECT POLUT FROM %1 WHERE MFOP = :m AND KOKPO = :k",
         {{"m", 351005}, {"k", QVariant()}}},
        {"a second key of another type",
         "SELECT POLUT FROM %1 WHERE KOKPO = :k AND MFOP = :m",
         {{"k", QStringLiteral("01234567")}, {"m", QStringLiteral("351005")}}},
        {"a key and a list", "SELECT POLUT FROM %1 WHERE TAG = 0 AND MFOP IN (820172, 351005)", {}},
        {"a list of texts and a rowid",
         "SELECT POLUT FROM %1 WHERE KOKPO IN ('01234567', '00000001') AND rowid = :r",
         {{"r", 4}}},
        {"a list of texts and another of a rowid",
         "SELECT POLUT FROM %1 WHERE KOKPO IN ('01234567', '00000001') AND rowid = :r",
         {{"r", 2}}},
        {"the last record of two keys",
         "SELECT POLUT FROM %1 WHERE KOKPO = :k AND MFOP = :m ORDER BY rowid DESC LIMIT 1",
         {{"k", QStringLiteral("01234567")}, {"m", 351005}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(c.sql);
        // The quotes belong to the name put in for %1: without them SQLite would read the dot as
        // parting a schema from a table.
        const QStringList fromFile = rowsOf(connection, sql.arg(QStringLiteral("\"Otrim.dbf\"")), c.parameters);
        const QStringList native = rowsOf(connection, sql.arg(QStringLiteral("native")), c.parameters);
        // The rows are joined into one text, so their order counts too: a query without ORDER BY
        // must give them in the same order as the native table.
        EXPECT_EQ(fromFile.join(u'\n').toStdString(), native.join(u'\n').toStdString());
    }
    // The file's own order is the records' order, deleted ones skipped.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT rowid FROM \"OTRIM.DBF\"")),
              (QStringList{"1", "2", "3", "4", "5"}));
    // The order is that of the Ukrainian alphabet with case set aside. By plain character codes Є
    // and Ї would come before Г, and the small а of аптека after Ш. The name in small letters must
    // find the same file.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT POLUT FROM \"otrim.dbf\" ORDER BY POLUT")).join(u','),
              QStringLiteral("аптека,Гудзик,Євробуд,Їдальня,Школа № 1")); // Ґ is Г in code page 866
}

// Compares two ways to the same answer for lists after IN, on one table written once in each code
// page.
TEST_F(ConnectionTest, AnInListOfTextsTakesTheRowsSQLiteTakes)
{
    // The list on the column is checked by the table; on the column's text
    // cast, of the same affinity and collation, SQLite tests every row itself. Odd bytes in both code pages: padding, NULs, a byte
    // one page lacks a character for, leading blanks, digits.
    const QByteArray fields[] = {"ab    ",
                                 " ab   ",
                                 QByteArray("ab\0   ", 6),
                                 QByteArray("a\0b   ", 6),
                                 "      ",
                                 "\x8a\xa8\xa2   ",
                                 "\x98\xff    ",
                                 "7     ",
                                 "7.0   ",
                                 "12'3  ",
                                 "ab    "};
    // The number of values must match the :vN names in the list, as the parameters are named by
    // their position.
    struct Case {
        const char *name;
        const char *list; // :vN are the values below
        QVariantList values;
    };
    // The values cover what may be lost between a list and the stored bytes: trailing blanks, an
    // embedded NUL, letters the page cannot hold, numbers against texts, NULL and a blob. The
    // subquery takes K < 3, so its list is the texts of the first three records.
    const Case cases[] = {
        {"texts and padding", "(:v0, :v1)", {QStringLiteral("ab"), QStringLiteral("ab ")}},
        {"a leading blank", "(:v0)", {QStringLiteral(" ab")}},
        {"an empty text", "(:v0)", {QString(u""_s)}},
        {"a NUL inside", "(:v0, :v1)", {QString(QChar(u'a')) + QChar(0) + u'b', QStringLiteral("a")}},
        {"Cyrillic of either page", "(:v0, :v1, :v2)", {u"Кив"_s, u"ЉЁў"_s, u"кив"_s}},
        {"a character neither page holds", "(:v0)", {u"Ґ"_s}},
        {"a byte-order mark", "(:v0)", {u"\uFEFFab"_s}},
        {"numbers", "(:v0, :v1, :v2)", {7, 7.0, QStringLiteral("12'3")}},
        {"a NULL", "(:v0, :v1)", {QVariant(), QStringLiteral("7")}},
        {"a blob", "(X'6162', :v0)", {QStringLiteral("7.0")}},
        {"a query", "(SELECT T FROM \"List.dbf\" WHERE K < 3)", {}},
        {"no value any field reads as", "(:v0)", {QStringLiteral("ab\t")}},
    };
    // The same bytes are read as different letters in the two pages, so a text that matches in one
    // pass need not match in the other. What counts is that both forms of the query agree.
    for (const unsigned char page : {dbf::kLanguageByte866, dbf::kLanguageByte1251}) {
        // The second pass builds the table again under the same name. The old file goes first, and
        // the connection is closed until the new one is complete.
        QFile::remove(folder.file(QStringLiteral("List.dbf")));
        connection.close();
        DbfTable::create(folder.file(QStringLiteral("List.dbf")),
                         {{QStringLiteral("T"), 'C', 6, 0}, {QStringLiteral("K"), 'N', 2, 0}}, {.languageByte = page});
        {
            // The block ends the table's life before the connection opens the file again.
            DbfTable table(folder.file(QStringLiteral("List.dbf")));
            int k = 0;
            for (const QByteArray &bytes : fields) {
                dbf::RecordBuffer record = table.blankRecord();
                // Raw bytes skip the encoding, so NULs and bytes that a page lacks a character for
                // reach the file as they stand. Each entry is exactly 6 bytes, the width of T.
                record.setRaw(0, bytes);
                record.setNumber(1, qint64(k++));
                table.append(record);
            }
            // After the loop k is 11, so this deletes record 10, the second "ab". If a list lookup
            // forgot the deletion flag, its rowid 11 would turn up for the list with 'ab'.
            table.setDeleted(k - 1, true);
        }
        connection.open();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in page " + std::to_string(page));
            QVariantMap parameters;
            for (qsizetype i = 0; i < c.values.size(); ++i)
                parameters.insert(QStringLiteral("v%1").arg(i), c.values[i]);
            // Two ways to reach the rows: K >= 0 holds for every record and so only adds a second
            // condition, while the descending order walks the table from its end.
            for (const char *shape : {"SELECT rowid FROM \"List.dbf\" WHERE %1 IN %2 AND K >= 0",
                                      "SELECT rowid FROM \"List.dbf\" WHERE %1 IN %2 ORDER BY rowid DESC"}) {
                // Puts in the list for %2 and leaves %1 standing for itself, so that the next
                // arg() can fill in the column in its two forms.
                const QString sql = QString::fromUtf8(shape).arg(QStringLiteral("%1"), QString::fromUtf8(c.list));
                EXPECT_EQ(
                    rowsOf(connection, sql.arg(u"T"_s), parameters).join(u',').toStdString(),
                    rowsOf(connection, sql.arg(u"CAST(T AS TEXT) COLLATE UKR"_s), parameters).join(u',').toStdString())
                    << sql.toStdString();
            }
        }
    }
}

// Follows one table through an insert, a delete and two updates, and checks in the file itself
// that nothing but the intended bytes moved.
TEST_F(ConnectionTest, WritesLeaveBlanksMarkDeletionsAndTouchOnlyAssignedFields)
{
    const QString path = folder.file(QStringLiteral("Otrim.dbf"));
    Query insert(&connection);
    insert.setSql(QStringLiteral("INSERT INTO \"Otrim.dbf\" (KOKPO, POLUT) VALUES (:k, :p)"));
    // The statement writes :k and the parameter is set as K: names match without regard to case.
    // Were they not matched, KOKPO would not hold 00777 below.
    insert.setParameter(u"K", QStringLiteral("00777"));
    insert.setParameter(u"p", QStringLiteral("Нова"));
    EXPECT_EQ(insert.execute(), 1);
    DbfTable table(path);
    // Seven counts the deleted sample record as well. The check must stop the test on failure,
    // because reading record 6 needs it to exist.
    ASSERT_EQ(table.recordCount(), 7);
    const dbf::RecordBuffer added = table.readRecord(6);
    // Fields the INSERT does not name must stay blank on disk. SQL could not show this for MFOP
    // and S, where a blank and a 0 read alike.
    EXPECT_TRUE(added.isBlank(0));
    EXPECT_TRUE(added.isBlank(3));
    EXPECT_TRUE(added.isBlank(4));
    EXPECT_EQ(added.text(1), QStringLiteral("00777"));

    connection.execute(QStringLiteral("DELETE FROM \"Otrim.dbf\" WHERE KOKPO = '00777'"));
    // The table object was opened before the DELETE ran, so it has to read the file again before
    // its flags can be trusted.
    table.refresh();
    // A DELETE marks the record and leaves it in place, so it can still be read here although SQL
    // no longer counts it.
    EXPECT_TRUE(table.readRecord(6).isDeleted());
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\"")), QStringList{"5"});

    // One field of one record changes; every other byte stays, also where the
    // stored form is not what this layer would write.
    QByteArray bytes = readFile(path);
    // The header's length is also the offset of the first record.
    const qsizetype record0 = table.header().headerLength;
    // The + 1 steps over the deletion flag to MFOP, where the number stands right-aligned in 9
    // characters: three blanks, then 820172. Zeros in place of the blanks keep the value but are
    // not the form a write would give, so a rewritten field would show.
    bytes.replace(record0 + 1, 3, "000"); // MFOP "000820172"
    testsupport::writeFile(path, bytes);
    connection.execute(QStringLiteral("UPDATE \"Otrim.dbf\" SET POLUT = 'Школа № 2' WHERE rowid = 1"));
    QByteArray expected = bytes;
    QByteArray polut = dbf::encode(dbf::CodePage::Cp866, u"Школа № 2");
    polut.append(38 - polut.size(), ' ');
    // POLUT begins after the flag, the 9 bytes of MFOP and the 14 of KOKPO, at offset 24 of the
    // record. It is replaced over its full 38 bytes, blanks included, or the tail of a longer old
    // name could stay.
    expected.replace(record0 + 1 + 9 + 14, 38, polut);
    const QByteArray after = readFile(path);
    // Bytes 1 to 3 of a DBF header hold the date of the last change, which an update may set to
    // today. They are left out on both sides, and all else must match.
    EXPECT_EQ(testsupport::firstDifference(after.left(1) + after.mid(4), expected.left(1) + expected.mid(4)), "");

    // An update by two keys writes the one record holding both.
    connection.execute(QStringLiteral("UPDATE \"Otrim.dbf\" SET TAG = 7 WHERE MFOP = 351005 AND KOKPO = '01234567'"));
    // Each key alone fits another row too: MFOP 351005 is also in row 5 and KOKPO 01234567 also in
    // row 1. Only row 4 holds both.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT rowid FROM \"Otrim.dbf\" WHERE TAG = 7")), QStringList{"4"});
}

// A statement that fails on a later row must take back the rows it has already added.
TEST_F(ConnectionTest, FailingInsertSelectLeavesTheFileByteForByte)
{
    DbfTable::create(folder.file(QStringLiteral("Small.dbf")),
                     {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("S"), 'N', 6, 2}}, {});
    connection.execute(QStringLiteral("INSERT INTO \"Small.dbf\" VALUES ('перший', 1)"));
    // Read after the first insert, so the file has a record of its own that must outlive the
    // failure.
    const QByteArray before = readFile(folder.file(QStringLiteral("Small.dbf")));
    // Positional: the columns of the SELECT go into the fields in the file's order.
    // The third row's amount does not fit N(6,2).
    try {
        // Ordered by S, the rows come as 0, 0.01, 1200.50 and 99999.99. The first two fit and are
        // taken before 1200.50, with its 7 characters for a width of 6, is refused, so there is
        // something to undo.
        connection.execute(
            QStringLiteral("INSERT INTO \"Small.dbf\" SELECT POLUT, S FROM \"Otrim.dbf\" WHERE TAG = 0 ORDER BY S"));
        FAIL() << "no error";
    } catch (const sql::SqlError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Small.dbf"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("S"))) << e.message().toStdString();
    }
    EXPECT_EQ(testsupport::firstDifference(readFile(folder.file(QStringLiteral("Small.dbf"))), before), "");
    // The same connection must still write after the failure. Now the rows are -15.05, 0 and 0.01;
    // -15.05 takes 6 characters and just fits.
    connection.execute(QStringLiteral(
        "INSERT INTO \"Small.dbf\" SELECT substr(POLUT, 1, 10), S FROM \"Otrim.dbf\" WHERE S < 1000 ORDER BY S"));
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT NAME, S FROM \"Small.dbf\"")),
              (QStringList{"перший|1", "Їдальня|-15.05", "аптека|0", "Гудзик|0.01"}));
}

// Looks at one open transaction from three places: the connection that holds it, the bytes on
// disk, and a second reader that opens the file by itself.
TEST_F(ConnectionTest, RowsInsertedInATransactionAreLiveForItAndDeletedForOtherReadersUntilCommit)
{
    const QString path = folder.file(QStringLiteral("Small.dbf"));
    DbfTable::create(path, {{QStringLiteral("NAME"), 'C', 10, 0}}, {});
    const qsizetype records = DbfTable(path).header().headerLength;
    auto flagsOnDisk = [&] {
        QByteArray flags;
        const QByteArray bytes = readFile(path);
        // A record is 11 bytes, the flag and the 10 of NAME, so the step lands on each flag in
        // turn. The last byte is left out because it is the mark that ends the file, not a record.
        for (qsizetype at = records; at < bytes.size() - 1; at += 11)
            flags += bytes[at];
        return flags;
    };
    // Attached before the transaction: the statements in it attach it again.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT * FROM \"Small.dbf\"")), QStringList());
    connection.execute(QStringLiteral("BEGIN"));
    connection.execute(QStringLiteral("INSERT INTO \"Small.dbf\" VALUES ('один'), ('два'), ('три')"));
    // Deletes a row that the same transaction added, so the commit has to tell it from the two
    // that become live.
    connection.execute(QStringLiteral("DELETE FROM \"Small.dbf\" WHERE NAME = 'два'"));
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT rowid, NAME FROM \"Small.dbf\"")),
              (QStringList{"1|один", "3|три"}));
    // Until the commit all three records lie in the file marked as deleted, so a reader that goes
    // by the flags skips them. The connection itself still sees two of them as live.
    EXPECT_EQ(flagsOnDisk(), QByteArray("***"));
    // The header still counts no records, so a reader that goes by the count finds none either.
    EXPECT_EQ(DbfTable(path).recordCount(), 0);
    connection.execute(QStringLiteral("COMMIT"));
    // The commit clears the flags of the first and third records. The second keeps its mark, and
    // the count below includes it.
    EXPECT_EQ(flagsOnDisk(), QByteArray(" * "));
    EXPECT_EQ(DbfTable(path).recordCount(), 3);
}

// The file name whose record count the disk refuses to write, for the DBF
// layer's hook.
QString refusingFile;

// Gives the error for the write of a file's record count: ENOSPC for the file named in
// refusingFile, 0 for the others. The name is compared without its folder and with regard to case,
// and an empty refusingFile matches no file.
int refuseCountOfOneFile(const QString &path)
{
    return QFileInfo(path).fileName() == refusingFile ? ENOSPC : 0;
}

// Makes the write of the record count fail, a step at which the rows themselves may already be in
// the file, and checks that both files go back to what they were.
TEST_F(ConnectionTest, AStatementWhoseCountIsRefusedFailsNamingTheFileAndLeavesEveryFileByteForByte)
{
    const QString otrim = folder.file(QStringLiteral("Otrim.dbf"));
    const QString small = folder.file(QStringLiteral("Small.dbf"));
    DbfTable::create(small, {{QStringLiteral("NAME"), 'C', 10, 0}}, {});
    connection.execute(QStringLiteral("INSERT INTO \"Small.dbf\" VALUES ('перший')"));
    // One statement over both files: an insert whose trigger writes each.
    connection.execute(QStringLiteral("CREATE TEMP TABLE pair(name TEXT)"));
    // One INSERT into pair becomes a write to each file within a single statement, so a refusal by
    // either must undo both.
    connection.execute(QStringLiteral("CREATE TEMP TRIGGER pairInsert AFTER INSERT ON pair BEGIN"
                                      " INSERT INTO \"Otrim.dbf\" (POLUT) VALUES (new.name);"
                                      " INSERT INTO \"Small.dbf\" (NAME) VALUES (new.name); END"));
    struct Case {
        const char *name;
        const char *sql;
        const char *refusing;
    };
    // An update and a delete add no records, yet they must fail and be undone in the same way. The
    // two cases over both files differ only in which one refuses, so undoing cannot depend on
    // which file is written first.
    const Case cases[] = {
        {"insert", "INSERT INTO \"Otrim.dbf\" (POLUT) VALUES ('Нова')", "Otrim.dbf"},
        {"update", "UPDATE \"Otrim.dbf\" SET S = 5 WHERE TAG = 0", "Otrim.dbf"},
        {"delete", "DELETE FROM \"Otrim.dbf\" WHERE S < 1", "Otrim.dbf"},
        {"two files, the first refusing", "INSERT INTO pair VALUES ('обидва')", "Otrim.dbf"},
        {"two files, the second refusing", "INSERT INTO pair VALUES ('обидва')", "Small.dbf"},
    };
    dbf::testhooks::countWriteError = refuseCountOfOneFile;
    // The hook is global. The guard takes it off however the test ends, or later tests in this
    // process would run with it.
    const auto unhook = qScopeGuard([] { dbf::testhooks::countWriteError = nullptr; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each statement, as the hook reads it when the count is written.
        refusingFile = QString::fromUtf8(c.refusing);
        // Taken anew for each case, so each failure is measured against the state just before it.
        const QByteArray otrimBefore = readFile(otrim);
        const QByteArray smallBefore = readFile(small);
        Query query(&connection);
        query.setSql(QString::fromUtf8(c.sql));
        try {
            query.execute();
            ADD_FAILURE() << "no error";
        } catch (const sql::SqlError &e) {
            // The message must hold the full path in the platform's form, so with two files in the
            // statement it tells which one refused.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(folder.file(refusingFile))))
                << e.message().toStdString();
        }
        EXPECT_EQ(testsupport::firstDifference(readFile(otrim), otrimBefore), "");
        EXPECT_EQ(testsupport::firstDifference(readFile(small), smallBefore), "");
    }
    // Nothing of the failed statements stays behind: the next one is written whole.
    refusingFile.clear();
    Query query(&connection);
    query.setSql(QStringLiteral("INSERT INTO pair VALUES ('обидва')"));
    query.execute();
    // Exactly one: a row left from either failed pair insert would make it two or three.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\" WHERE POLUT = 'обидва'")),
              QStringList{"1"});
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT NAME FROM \"Small.dbf\"")), (QStringList{"перший", "обидва"}));
    // Six sample records, the deleted one included, and the one just added. Appends of the failed
    // statements must not leave even deleted records.
    EXPECT_EQ(DbfTable(otrim).recordCount(), 7);
}

// Here the file itself cannot grow any further, so the failure comes from the writing of rows, in
// the middle of a long insert.
TEST_F(ConnectionTest, AnInsertSelectTheDiskCannotHoldFailsNamingTheFileAndLeavesItByteForByte)
{
    const QString big = folder.file(QStringLiteral("Big.dbf"));
    DbfTable::create(big, {{QStringLiteral("ID"), 'N', 6, 0}, {QStringLiteral("NAME"), 'C', 200, 0}}, {});
    connection.execute(QStringLiteral("INSERT INTO \"Big.dbf\" VALUES (0, 'перший')"));
    // Three thousand rows of 207 bytes: more than one chunk of the appends.
    const QString insert =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO \"Big.dbf\" SELECT i, 'запис ' || i FROM n");
    const QByteArray before = readFile(big);
    try {
        // Leaves room for 307200 bytes, about 1484 of the 3000 rows, so a good part is written
        // before the limit stops it. The limit lives only inside the try block: it ends as the
        // exception leaves, and the same insert can succeed below.
        const testsupport::FileSizeLimit full(before.size() + 300 * 1024);
        connection.execute(insert);
        ADD_FAILURE() << "no error";
    } catch (const sql::SqlError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(big))) << e.message().toStdString();
    }
    EXPECT_EQ(testsupport::firstDifference(readFile(big), before), "");

    connection.execute(insert);
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*), MAX(NAME) FROM \"Big.dbf\" WHERE ID = 3000")),
              QStringList{"1|запис 3000"});
    // The row from the start and the 3000 of the second run. Rows left by the first run would
    // raise the count.
    EXPECT_EQ(DbfTable(big).recordCount(), 3001);
}

// Each bad file must fail only the statement that names it, with that name in the message.
TEST_F(ConnectionTest, MissingAndMalformedFilesAreErrorsNamingThemAndTheConnectionGoesOn)
{
    try {
        rowsOf(connection, QStringLiteral("SELECT * FROM \"Kldoh.dbf\""));
        FAIL() << "no error";
    } catch (const sql::SqlError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Kldoh.dbf")));
    }
    // Four bytes are far less than the 32 with which a DBF header begins, so the file has no
    // readable layout.
    testsupport::writeFile(folder.file(QStringLiteral("Bad.dbf")), QByteArray("\x03\x7e\x01\x01", 4));
    try {
        rowsOf(connection, QStringLiteral("SELECT * FROM \"Bad.dbf\""));
        FAIL() << "no error";
    } catch (const sql::SqlError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Bad.dbf")));
    }
    // Two fields of one name.
    const QString twice = folder.file(QStringLiteral("Twice.dbf"));
    DbfTable::create(twice, {{QStringLiteral("ID"), 'N', 3, 0}, {QStringLiteral("IE"), 'N', 3, 0}}, {});
    QByteArray bytes = readFile(twice);
    // Skips the 32 bytes of the header and the 32 of the first field's description, then one
    // letter, to reach the second letter of the second name. IE becomes ID, and the file has two
    // fields called ID.
    bytes[32 + 32 + 1] = 'D';
    testsupport::writeFile(twice, bytes);
    try {
        rowsOf(connection, QStringLiteral("SELECT * FROM \"Twice.dbf\""));
        FAIL() << "no error";
    } catch (const sql::SqlError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Twice.dbf"))) << e.message().toStdString();
        // Fields are numbered from 1 in the message, so №2 is the second of the two and tells them
        // apart where the name cannot.
        EXPECT_TRUE(e.message().contains(QStringLiteral("поле ID (№2)"))) << e.message().toStdString();
    }
    // After three failures the connection still reads a good table.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\"")), QStringList{"5"});
    // SQLite has no SET statement, so the connection must deal with this one itself. An exception
    // here would fail the test.
    connection.execute(QStringLiteral("SET NULL OFF"));
}

// The message is compared as a whole, so its wording, the field and the full path are all fixed by
// this test.
TEST_F(ConnectionTest, AFieldATableLacksIsNamedWithTheTablesFile)
{
    const QString file = QDir::toNativeSeparators(folder.file(QStringLiteral("Otrim.dbf")));
    // Kept as hex text, so that a difference is printed in readable form.
    const QString before = QString::fromLatin1(readFile(folder.file(QStringLiteral("Otrim.dbf"))).toHex());
    struct Case {
        const char *what;
        QString sql;
        QString message;
    };
    // The insert also names KOKPO, which exists, and the message must name only NAME. In the join
    // neither table has the field, so both files are listed, in the order of the FROM clause.
    const Case cases[] = {
        {"an insert", QStringLiteral(R"(INSERT INTO "Otrim.dbf" (KOKPO, NAME) VALUES ('1', 'x'))"),
         QStringLiteral("У таблиці %1 немає поля NAME").arg(file)},
        {"an update", QStringLiteral(R"(UPDATE "Otrim.dbf" SET NAME = 'x' WHERE KOKPO = '1')"),
         QStringLiteral("У таблиці %1 немає поля NAME").arg(file)},
        {"a join of two tables", QStringLiteral(R"(SELECT NAME FROM "Otrim.dbf" a, "Otrim2.dbf" b)"),
         QStringLiteral("У таблицях %1, %2 немає поля NAME")
             .arg(file, QDir::toNativeSeparators(folder.file(QStringLiteral("Otrim2.dbf"))))},
    };
    // The join needs the second file to exist, or it would fail for a missing table and not for
    // the missing field. The path in the cases above needs no file.
    makeRecipients(folder.file(QStringLiteral("Otrim2.dbf")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            connection.execute(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const sql::SqlError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(QString::fromLatin1(readFile(folder.file(QStringLiteral("Otrim.dbf"))).toHex()), before);
}

// The page comes from the language byte in each file's header, so two tables in one folder can
// differ.
TEST_F(ConnectionTest, ATablesCodePageIsTheOneItsTextIsWrittenIn)
{
    DbfTable::create(folder.file(QStringLiteral("BNK.DBF")), {{QStringLiteral("NAZ"), 'C', 10, 0}},
                     {dbf::kLanguageByte1251, dbf::HeaderYear::Since1900});
    EXPECT_EQ(connection.codePage(QStringLiteral("Otrim.dbf")), dbf::CodePage::Cp866);
    EXPECT_EQ(connection.codePage(QStringLiteral("Bnk.dbf")), dbf::CodePage::Cp1251);
    // A table that is not there is an error; no default page is given for it.
    EXPECT_THROW(connection.codePage(QStringLiteral("Kldoh.dbf")), sql::MissingTableError);
}

// The first query makes the connection read the table, so the second shows that it does not answer
// from what it kept.
TEST_F(ConnectionTest, AFileDeletedBetweenStatementsIsMissing)
{
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\"")), QStringList{"5"});
    // Stops the test if the file cannot be removed, since the query below would then rightly
    // succeed.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Otrim.dbf"))));
    EXPECT_THROW(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\"")), sql::MissingTableError);
}

// The name stays the same but the fields change, so anything kept about the old layout would be
// wrong.
TEST_F(ConnectionTest, AFileReplacedBetweenStatementsIsReadAnew)
{
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\"")), QStringList{"5"});
    // Another layout under the same name.
    DbfTable::create(folder.file(QStringLiteral("OTRIM.DBF")), {{QStringLiteral("NAME"), 'C', 5, 0}}, {});
    // One value fits only the new layout; the old one had six fields, and an INSERT without a
    // column list must fill them all.
    connection.execute(QStringLiteral("INSERT INTO \"Otrim.dbf\" VALUES ('x')"));
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT * FROM \"Otrim.dbf\"")), QStringList{"x"});
}

// Adds up many amounts with cents, where a plain sum of doubles could gather small errors, and
// compares with a sum kept in whole cents.
TEST_F(ConnectionTest, SumOfManyAmountsIsExact)
{
    const QString path = folder.file(QStringLiteral("Sums.dbf"));
    DbfTable::create(path, {{QStringLiteral("S"), 'N', 15, 2}}, {});
    DbfTable table(path);
    // At most 50000 times 79999999, about 4e12 cents, which is far inside a qint64 and also below
    // 2^53, up to which a double holds every whole number.
    qint64 cents = 0;
    quint32 seed = 12345;
    // All the appends go into one transaction, committed before the query so that the connection
    // finds the records live.
    table.begin();
    for (int i = 0; i < 50000; ++i) {
        // Unsigned arithmetic wraps in a defined way, so the fixed seed gives the same amounts on
        // every run and platform.
        seed = seed * 1103515245u + 12345u;
        const qint64 value = qint64(seed % 100000000) - 20000000; // -200000.00 .. 799999.99
        cents += value;
        dbf::RecordBuffer record = table.blankRecord();
        // The 2 is the number of decimals: a value of 12345 is stored as 123.45.
        record.setNumber(0, dbf::Decimal{value, 2});
        table.append(record);
    }
    table.commit();
    Query sum(&connection);
    sum.setSql(QStringLiteral("SELECT SUM(S) FROM \"Sums.dbf\""));
    sum.open();
    const std::string expected = dbf::Decimal{cents, 2}.toString();
    const auto text = dbf::decimalTextOf(sum.value(0).toDouble());
    ASSERT_TRUE(text.has_value());
    // This alone would let through stray digits after the cents, as rounding removes them. The
    // next check compares the text unrounded, so the sum must be exact and not just close.
    EXPECT_EQ(dbf::roundDecimalText(*text, 2), expected);
    EXPECT_EQ(dbf::Decimal::parse(*text), dbf::Decimal::parse(expected));
}

// Checks the stored bytes rather than the value read back, so alignment and padding count: texts
// go to the left, numbers to the right.
TEST_F(ConnectionTest, EachValueTypeIntoEachFieldType)
{
    DbfTable::create(folder.file(QStringLiteral("Types.dbf")),
                     {{QStringLiteral("C"), 'C', 6, 0},
                      {QStringLiteral("N"), 'N', 6, 0},
                      {QStringLiteral("M"), 'N', 7, 2},
                      {QStringLiteral("D"), 'D', 8, 0},
                      {QStringLiteral("L"), 'L', 1, 0}},
                     {});
    struct Case {
        const char *name;
        const char *column;
        const char *value;  // an SQL literal
        const char *stored; // the field's bytes; nullptr: refused
    };
    // Numbers round half away from zero by their decimal text: 2.5 gives 3, and 0.285 gives 0.29
    // although the double nearest to it lies slightly below 0.285. Values that do not fit are
    // refused, not cut: 'abcdefg' has 7 characters for 6, and 1234567 has 7 digits for 6. An empty
    // text counts as blank in N and D.
    const Case cases[] = {
        {"NULL into C", "C", "NULL", "      "},
        {"integer into C", "C", "42", "42    "},
        {"real into C", "C", "1.5", "1.5   "},
        {"text too long for C", "C", "'abcdefg'", nullptr},
        {"text into N", "N", "' 12 '", "    12"},
        {"empty text into N", "N", "''", "      "},
        {"NULL into N", "N", "NULL", "      "},
        {"real into N rounds", "N", "2.5", "     3"},
        {"text that is no number into N", "N", "'12a'", nullptr},
        {"too wide for N", "N", "1234567", nullptr},
        {"integer into N with decimals", "M", "7", "   7.00"},
        {"real into N with decimals", "M", "0.285", "   0.29"},
        {"blob into N", "M", "x'01'", nullptr},
        {"ISO text into D", "D", "'2024-02-29'", "20240229"},
        {"empty text into D", "D", "''", "        "},
        {"impossible date", "D", "'2024-02-30'", nullptr},
        {"number into D", "D", "20240229", nullptr},
        {"integer into L", "L", "1", "T"},
        {"zero into L", "L", "0", "F"},
        {"text into L", "L", "'T'", "T"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QStringLiteral("INSERT INTO \"Types.dbf\" (%1) VALUES (%2)")
                                .arg(QLatin1String(c.column), QLatin1String(c.value));
        if (!c.stored) {
            try {
                connection.execute(sql);
                ADD_FAILURE() << "no error";
            } catch (const sql::SqlError &e) {
                // A refusal must name both the file and the field, so the user can find the value
                // at fault.
                EXPECT_TRUE(e.message().contains(QStringLiteral("Types.dbf"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QLatin1String(c.column))) << e.message().toStdString();
            }
            continue;
        }
        connection.execute(sql);
        // Opened anew for each case, so its record count includes the record just added, which is
        // the last one.
        DbfTable table(folder.file(QStringLiteral("Types.dbf")));
        const dbf::RecordBuffer record = table.readRecord(table.recordCount() - 1);
        EXPECT_EQ(record.view().raw(table.fieldIndex(QString::fromLatin1(c.column))).toByteArray(),
                  QByteArray(c.stored));
    }
}

// The records a statement adds must stay out of its own scan.
TEST_F(ConnectionTest, AStatementSeesTheRecordsPresentWhenItBegan)
{
    // Reads and writes the same file. If the scan went on into the added records it would never
    // end; with the five live ones read, the table ends at ten.
    connection.execute(QStringLiteral("INSERT INTO \"Otrim.dbf\" SELECT * FROM \"Otrim.dbf\""));
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT COUNT(*) FROM \"Otrim.dbf\"")), QStringList{"10"});
    // A year table named through the quoting helper.
    DbfTable::create(folder.file(QStringLiteral("Zvdb_26.dbf")), {{QStringLiteral("KPK"), 'N', 7, 0}}, {});
    EXPECT_EQ(rowsOf(connection,
                     QStringLiteral("SELECT COUNT(*) FROM %1").arg(sql::quoteTableName(QStringLiteral("Zvdb_26.dbf")))),
              QStringList{"0"});
}

// A table's map goes once no statement reads it: one reading it when the
// connection lets go of it keeps it to its end, and the next maps it anew.
TEST_F(ConnectionTest, ATablesMapGoesOnceTheStatementsReadingItHaveEnded)
{
    const QString file = folder.file(QStringLiteral("Otrim.dbf"));
    // Read without disturbance, as the rows the interrupted query must give as well.
    const QStringList names = rowsOf(connection, QStringLiteral("SELECT POLUT FROM \"Otrim.dbf\""));
    ASSERT_EQ(names.size(), 5);
    Query query(&connection);
    query.setSql(QStringLiteral("SELECT POLUT FROM \"Otrim.dbf\""));
    QStringList read;
    query.forEachRow([&](const sql::QueryRow &row) {
        // Only at the first row: the statement is then in the middle of the table with four rows
        // still to read.
        if (read.isEmpty()) {
            // The connection lets go of its maps while the query still reads through one. The map
            // must stay, or the rows that follow would be read from memory no longer there.
            connection.unmapTables();
            EXPECT_TRUE(isMapped(file));
        }
        read << row.text(0);
    });
    EXPECT_EQ(read, names);
    // No second call is made: the map goes with the end of the last statement that read it, even
    // though the query object still exists.
    EXPECT_FALSE(isMapped(file));
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT POLUT FROM \"Otrim.dbf\"")), names);
}

// SQLite's own LIKE ignores the case of Latin letters, so the stricter matching has to be set on
// each connection that is opened.
TEST_F(ConnectionTest, LikeTellsLettersOfEitherCaseApartAlsoAfterReopening)
{
    struct Case {
        const char16_t *text;
        const char16_t *pattern;
        const char *matches;
    };
    // The patterns with "_" show it is still a wildcard: UA__34% passes over 1 and 2, while UA_3%
    // fails because 2 stands where it wants 3.
    const Case cases[] = {
        {u"UA123456", u"UA__34%", "1"}, {u"ua123456", u"UA__34%", "0"},
        {u"UA123456", u"ua%", "0"},     {u"UA123456", u"UA_3%", "0"}, // "_" is one character
        {u"аптека", u"А%", "0"},        {u"аптека", u"а%", "1"},
    };
    // The first pass uses the connection from the fixture, the second one that was closed and
    // opened again. A setting made only once would fail in the second.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " LIKE "
                         + QString::fromUtf16(c.pattern).toStdString());
            EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT :t LIKE :p"),
                             {{"t", QString::fromUtf16(c.text)}, {"p", QString::fromUtf16(c.pattern)}}),
                      QStringList{QString::fromLatin1(c.matches)});
        }
        connection.close();
        connection.open();
    }
    // The same rule on a table's field: Школа № 1 is there, but not in capitals, so no row
    // matches.
    EXPECT_EQ(rowsOf(connection, QStringLiteral("SELECT POLUT FROM \"Otrim.dbf\" WHERE POLUT LIKE 'ШКОЛА%'")),
              QStringList{});
}
