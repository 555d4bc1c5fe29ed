/*
 * Checks that a change to one DBF table keeps its writes from other readers until commit, puts
 * them back when it fails or is abandoned, and reads rows as SQL does. The shared helpers work on
 * Num.dbf: nextNumber and insertNumber go through a connection and so take part in a change open
 * on it, while storedNumbers opens the file by itself and sees what any other reader would. A
 * change needs an open connection, and its statements have to run on that same one. Competing and
 * killed writers are run as child processes, each with a connection of its own.
 */
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/tablechange.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

using dbf::DbfTable;
using sql::Connection;
using sql::Query;
using sql::TableChange;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::readFile;
using testsupport::TempFolder;

namespace {

// "Num.dbf": N, a number, and WHO, the writer that took it.
QString createNumbers(const TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("Num.dbf"));
    // N has to stay the first field and without decimals, since storedNumbers reads field 0 and
    // takes its mantissa for the number.
    DbfTable::create(path, {{QStringLiteral("N"), 'N', 6, 0}, {QStringLiteral("WHO"), 'N', 1, 0}}, {});
    return path;
}

// MAX over no rows is NULL, which COALESCE turns into 0, so an empty table gives 1. The answer
// holds only until someone else writes; a caller with rivals has to ask and insert within one
// TableChange.
qint64 nextNumber(Connection &connection)
{
    Query largest(&connection);
    largest.setSql(QStringLiteral("SELECT COALESCE(MAX(N), 0) + 1 FROM \"Num.dbf\""));
    largest.open();
    return largest.value(0).toLongLong();
}

// Outside a change the row is in the file when this returns; inside one it waits for the commit. A
// value too wide for its field throws.
void insertNumber(Connection &connection, qint64 number, int who)
{
    Query insert(&connection);
    insert.setSql(QStringLiteral("INSERT INTO \"Num.dbf\" (N, WHO) VALUES (:n, :who)"));
    insert.setParameter(u"n", number);
    insert.setParameter(u"who", who);
    insert.execute();
}

// The numbers come in record order, not sorted, and records marked deleted are left out. Each
// remaining record must have a number in N, as the result is dereferenced unchecked.
std::vector<qint64> storedNumbers(const QString &path)
{
    std::vector<qint64> numbers;
    const DbfTable table(path);
    for (auto scan = table.scan(); scan.next();) {
        if (!scan.record().isDeleted())
            numbers.push_back(scan.record().number(0)->mantissa);
    }
    return numbers;
}

} // namespace

// Two programs each taking 1 + the largest number and storing it, many
// times: read and write in one change give every number once.
TEST(TableChange, TwoProgramsReadingAndWritingInChangesNeverTakeOneNumberTwice)
{
    constexpr int kNumbers = 150;
    const TempFolder folder;
    const QString path = createNumbers(folder);
    // Holds both children back until both exist, so that their loops overlap instead of running
    // one after the other.
    testsupport::Pipe gate;
    auto writer = [&](int who) {
        // who is copied because the parameter is gone by the time the child runs this; the other
        // captures are locals of the test, which outlive both children.
        return [&, who] {
            if (!gate.receive())
                return testsupport::kChildPipeFailed;
            Connection connection(folder.path());
            connection.open();
            for (int i = 0; i < kNumbers; ++i) {
                // Has to begin before the number is read. Otherwise both programs could see 41 as
                // the largest and each store 42.
                TableChange change(connection, QStringLiteral("Num.dbf"));
                insertNumber(connection, nextNumber(connection), who);
                change.commit();
            }
            return 0;
        };
    };
    Child first("writer 1", writer(1));
    Child second("writer 2", writer(2));
    // One message for each child, as each receives once.
    ASSERT_TRUE(gate.send(0) && gate.send(0));
    EXPECT_TRUE(exitedNormally(first.wait())) << "writer 1";
    EXPECT_TRUE(exitedNormally(second.wait())) << "writer 2";

    std::vector<qint64> numbers = storedNumbers(path);
    std::sort(numbers.begin(), numbers.end());
    // Equal numbers are neighbours after the sort. The message below dereferences the iterator
    // only when the check fails, and then it is not the end.
    const auto twice = std::adjacent_find(numbers.begin(), numbers.end());
    EXPECT_TRUE(twice == numbers.end()) << "number " << *twice << " is stored twice";
    // With no number twice, 300 rows and 300 as the largest, the numbers are 1 to 300 without a
    // gap.
    EXPECT_EQ(numbers.size(), size_t(2 * kNumbers));
    EXPECT_EQ(numbers.back(), 2 * kNumbers);
}

TEST(TableChange, WritesStayHiddenUntilCommitAndAreUndoneWithoutIt)
{
    const TempFolder folder;
    const QString path = createNumbers(folder);
    Connection connection(folder.path());
    connection.open();
    insertNumber(connection, 1, 1);
    const QByteArray before = readFile(path);

    // The abandoned round comes first: it has to leave the single row from which the committed
    // round starts again.
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "abandoned");
        {
            // Written in other letter case than the file and the statements, which must still mean
            // the same table.
            TableChange change(connection, QStringLiteral("NUM.DBF"));
            insertNumber(connection, nextNumber(connection), 2);
            insertNumber(connection, nextNumber(connection), 2);
            connection.execute(QStringLiteral("UPDATE \"Num.dbf\" SET WHO = 3 WHERE N = 1"));
            EXPECT_EQ(nextNumber(connection), 4) << "the change reads its own writes";
            EXPECT_EQ(storedNumbers(path), std::vector<qint64>{1}) << "another reader";
            if (committed)
                change.commit();
        }
        // Checked after the inner block, because it is the end of the change object that undoes an
        // uncommitted change.
        if (committed)
            EXPECT_EQ(storedNumbers(path), (std::vector<qint64>{1, 2, 3}));
        else
            EXPECT_EQ(testsupport::firstDifference(readFile(path), before), "");
    }
}

// A statement that fails inside the change puts back what the change wrote
// before it too; the change can then not be committed.
TEST(TableChange, AFailedStatementPutsBackTheWholeChange)
{
    const TempFolder folder;
    const QString path = createNumbers(folder);
    Connection connection(folder.path());
    connection.open();
    insertNumber(connection, 1, 1);
    const QByteArray before = readFile(path);

    TableChange change(connection, QStringLiteral("Num.dbf"));
    insertNumber(connection, 2, 1);
    // The 10 needs two places in WHO. The row with 2, written without trouble just before, has to
    // go as well.
    EXPECT_THROW(insertNumber(connection, 3, 10), sql::SqlError) << "WHO holds one digit";
    EXPECT_THROW(change.commit(), sql::SqlError);

    EXPECT_EQ(testsupport::firstDifference(readFile(path), before), "");
    // The change object still exists here, but the failure ended it, so this insert stands on its
    // own. Had the earlier 2 survived, the file would now hold it twice.
    insertNumber(connection, 2, 1);
    EXPECT_EQ(storedNumbers(path), (std::vector<qint64>{1, 2})) << "the table is free again";
}

// Rows deleted, updated and added in one change, killed after each write of
// its commit: the next open finds the rows before the change or those after
// it, and no journal.
TEST(TableChange, AChangeKilledAtAnyWriteOfItsCommitLeavesTheOldRowsOrTheNew)
{
    // The exit code by which a child reports that it reached the end, which is what stops the loop
    // below.
    constexpr int kFinished = 104;
    testsupport::nameExitCode(kFinished, "finished its change without being killed");
    const TempFolder folder;
    const QString path = createNumbers(folder);
    {
        Connection connection(folder.path());
        connection.open();
        for (qint64 n = 1; n <= 5; ++n)
            insertNumber(connection, n, 1);
    }
    const QByteArray before = readFile(path);
    const std::vector<qint64> old{1, 2, 3, 4, 5};
    // In record order: 1 becomes 10 in its place, 2 and 3 are deleted, 4 and 5 stay, 6 and 7 are
    // appended.
    const std::vector<qint64> changed{10, 4, 5, 6, 7};

    std::vector<qint64> last;
    int cut = 1;
    // Has no bound of its own: it ends once cut is greater than the number of writes a commit
    // makes, as the child then finishes.
    for (;; ++cut) {
        SCOPED_TRACE("killed after write " + std::to_string(cut));
        Child writer("killed writer", [&] {
            Connection connection(folder.path());
            connection.open();
            // Set within the child, so the count and the hook do not touch the test's own process,
            // and before the change, so that no write of the commit escapes the count.
            testsupport::armKill(cut);
            dbf::testhooks::afterJournaledWrite = testsupport::countDownToKill;
            TableChange change(connection, QStringLiteral("Num.dbf"));
            connection.execute(QStringLiteral("DELETE FROM \"Num.dbf\" WHERE N IN (2, 3)"));
            connection.execute(QStringLiteral("UPDATE \"Num.dbf\" SET N = 10 WHERE N = 1"));
            insertNumber(connection, 6, 2);
            insertNumber(connection, 7, 2);
            change.commit();
            return kFinished;
        });
        const int status = writer.wait();
        if (status == W_EXITCODE(kFinished, 0))
            break;
        ASSERT_TRUE(testsupport::killedBySigkill(status)) << testsupport::describeStatus(status);
        // This is the next open after the kill, so it must come before the look at the folder,
        // where no journal may be left.
        last = storedNumbers(path);
        EXPECT_TRUE(last == old || last == changed) << "the rows read are neither the old nor the new ones";
        EXPECT_EQ(testsupport::namesUnder(folder.path()), QStringList{QStringLiteral("Num.dbf")});
        // A kill after the last write leaves the new rows, so the old file is put back for the
        // next child to start from.
        testsupport::writeFile(path, before);
    }
    EXPECT_GT(cut, 2) << "the commit was cut at its journal and at its writes";
    // last is from the final killed child, cut off after the last counted write; the child that
    // finished is checked on the next line.
    EXPECT_EQ(last, changed) << "killed after the journal's removal";
    EXPECT_EQ(storedNumbers(path), changed);
}

TEST(TableChange, AMissingTableIsNamedAndNothingBegins)
{
    const TempFolder folder;
    Connection connection(folder.path());
    connection.open();
    try {
        // The constructor itself has to throw; a later failure, at the first statement or the
        // commit, would reach FAIL.
        TableChange change(connection, QStringLiteral("Num.dbf"));
        FAIL() << "no error";
    } catch (const sql::MissingTableError &e) {
        EXPECT_EQ(e.fileName(), QStringLiteral("Num.dbf"));
    }
}

namespace {

// The values of a row as a reader gets them: each column's value, integer
// and text, the rowid first.
using ReadRow = std::vector<std::pair<QVariant, std::pair<qint64, QString>>>;

// A template because the query's row and the change's row are different types that share value,
// integer and text. first skips the leading rowid column of a SELECT: 1 there, 0 for a row of the
// change.
template <typename Row>
ReadRow readRow(const Row &row, int first, int columns, qint64 rowid)
{
    // The rowid goes in as an entry of the same shape with an empty text, so one comparison covers
    // it along with the columns.
    ReadRow read{{QVariant(rowid), {rowid, QString()}}};
    for (int column = first; column < first + columns; ++column)
        read.push_back({row.value(column), {row.integer(column), row.text(column)}});
    return read;
}

} // namespace

// Records of every kind a field can hold, some written in the change: the
// rows the change gives are those a statement in it reads, value for value.
TEST(TableChange, ForEachRowGivesTheRowsAStatementInTheChangeReads)
{
    const TempFolder folder;
    const QString path = folder.file(QStringLiteral("Kinds.dbf"));
    DbfTable::create(path,
                     {{QStringLiteral("NAME"), 'C', 8, 0},
                      {QStringLiteral("CODE"), 'N', 5, 0},
                      {QStringLiteral("SUM"), 'N', 9, 2},
                      {QStringLiteral("DAY"), 'D', 8, 0},
                      {QStringLiteral("DONE"), 'L', 1, 0}},
                     {.languageByte = dbf::kLanguageByte866, .year = dbf::HeaderYear::Since1900, .heldLock = nullptr});
    {
        DbfTable table(path);
        // Each record's bytes after its deletion flag as other writers leave
        // them, "~" a NUL: NAME 8, CODE 5, SUM 9, DAY 8, DONE 1.
        for (const char *fields : {"Да~та      12  1234.5020260131T", "~                             ?",
                                   "a b       1.5      abc20260230F", "старий     -7    -0.012026013 t",
                                   "вилучено    9     1.0020260101Y", "gone        1     0.00        N"}) {
            // The leading space marks the record as not deleted. Encoding gives one byte per
            // letter, so the 31 characters become 31 bytes and the columns keep their places;
            // UTF-8 would take two for a Cyrillic letter.
            QByteArray record = QByteArray(" ") + dbf::encode(dbf::CodePage::Cp866, QString::fromUtf8(fields));
            record.replace('~', '\0');
            table.append(QByteArrayView(record));
        }
        table.setDeleted(4, true);
    }
    Connection connection(folder.path());
    connection.open();
    TableChange change(connection, QStringLiteral("KINDS.DBF"));
    connection.execute(QStringLiteral(
        "INSERT INTO \"Kinds.dbf\" (NAME, CODE, SUM, DAY, DONE) VALUES ('новий', 42, 3.456, '2026-02-01', 1)"));
    connection.execute(QStringLiteral("UPDATE \"Kinds.dbf\" SET NAME = 'змінений', SUM = 2 WHERE CODE = -7"));
    connection.execute(QStringLiteral("DELETE FROM \"Kinds.dbf\" WHERE NAME = 'gone'"));

    constexpr int kColumns = 5;
    std::vector<ReadRow> selected;
    Query all(&connection);
    all.setSql(QStringLiteral("SELECT rowid, * FROM \"Kinds.dbf\""));
    all.forEachRow([&](const sql::QueryRow &row) { selected.push_back(readRow(row, 1, kColumns, row.integer(0))); });
    std::vector<ReadRow> given;
    // Run while the change is still open, like the query above, so both have to show its
    // uncommitted insert, update and delete.
    change.forEachRow([&](const sql::TableRow &row) { given.push_back(readRow(row, 0, kColumns, row.rowid())); });

    // Six records, less the one flagged beforehand and the one deleted by the statement, plus the
    // one inserted.
    ASSERT_EQ(selected.size(), 5u) << "the deleted records left out";
    EXPECT_EQ(given, selected);
    // Counted from 0 without the rowid and found whatever the letter case: NAME 0, CODE 1, SUM 2.
    EXPECT_EQ(change.columnIndex(u"sum"), 2);
}

// A field the table lacks, and a change that ended, are refused.
TEST(TableChange, ColumnsAndRowsOfAnEndedChangeOrAMissingFieldAreRefused)
{
    const TempFolder folder;
    createNumbers(folder);
    Connection connection(folder.path());
    connection.open();
    TableChange change(connection, QStringLiteral("Num.dbf"));
    // Unlike a failed write, a failed lookup leaves the change usable: the commit below still goes
    // through.
    EXPECT_THROW(change.columnIndex(u"NONE"), sql::SqlError);
    change.commit();
    // N does exist, so this refusal comes from the ended change and not from the name.
    EXPECT_THROW(change.columnIndex(u"N"), sql::SqlError);
    EXPECT_THROW(change.forEachRow([](const sql::TableRow &) {}), sql::SqlError);
}
