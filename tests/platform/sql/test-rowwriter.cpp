// Rows written straight into a table under change are the rows the insert
// and update statements of the same fields write: every byte of the file, or
// the same refusal with the change put back. Each case runs both writers
// into copies of one table and compares the files.
#include "platform/sql/rowwriter.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/record.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/tablechange.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using data::MemFieldKind;
using data::Money;
using dbf::DbfTable;
using dbf::FieldDef;
using sql::RowField;
using testsupport::readFile;
using testsupport::TempFolder;

namespace {

QString upperCase(const QString &text)
{
    return text.toUpper();
}

// Fields are picked out of this list by index: 5 to 9 are FC, FN, FF, FD and FL, and makeTarget
// sets 0 and 2, T and A. A field put in before those shifts them all. The widths also decide which
// values of the refusal cases are too long.
const std::vector<FieldDef> kWrittenLayout = {
    {QStringLiteral("T"), 'C', 6, 0},  {QStringLiteral("N"), 'N', 6, 0},  {QStringLiteral("A"), 'N', 8, 1},
    {QStringLiteral("D"), 'D', 8, 0},  {QStringLiteral("K"), 'N', 5, 0},  {QStringLiteral("FC"), 'C', 4, 0},
    {QStringLiteral("FN"), 'N', 4, 0}, {QStringLiteral("FF"), 'F', 9, 3}, {QStringLiteral("FD"), 'D', 8, 0},
    {QStringLiteral("FL"), 'L', 1, 0}, {QStringLiteral("X"), 'C', 3, 0},
};

// Every kind of field; X is left to the insert's blank.
const sql::RowFields kWrittenFields = {
    RowField::text(u"T", upperCase),
    RowField::integer(u"N"),
    RowField::amount(u"A"),
    RowField::date(u"D"),
    RowField::constant(u"K", qint64(77)),
    RowField::fromDbf(kWrittenLayout[5]),
    RowField::fromDbf(kWrittenLayout[6]),
    RowField::fromDbf(kWrittenLayout[7]),
    RowField::fromDbf(kWrittenLayout[8]),
    RowField::fromDbf(kWrittenLayout[9]),
};
// Only fields whose values need no SQLite to be stored.
const sql::RowFields kDirectFields = {
    RowField::text(u"T", upperCase),
    RowField::integer(u"N"),
    RowField::amount(u"A"),
    RowField::date(u"D"),
    RowField::fromDbf(kWrittenLayout[5]),
    RowField::fromDbf(kWrittenLayout[6]),
    RowField::fromDbf(kWrittenLayout[7]),
    RowField::fromDbf(kWrittenLayout[8]),
};
// Every field bound as the row holds it, as an exchange file's writer binds
// its values: the row's texts, integers, amounts and dates need no SQLite
// either, the flag of FL does.
const sql::RowFields kBoundAsTheyAre = {
    {QStringLiteral("T")},  {QStringLiteral("N")},  {QStringLiteral("A")},  {QStringLiteral("D")},
    {QStringLiteral("FC")}, {QStringLiteral("FN")}, {QStringLiteral("FF")}, {QStringLiteral("FD")},
};
// A copy with one field more. It relies on kBoundAsTheyAre standing above it, since the globals of
// one file are initialized in the order of their definitions.
const sql::RowFields kBoundAsTheyAreWithLogical = [] {
    sql::RowFields fields = kBoundAsTheyAre;
    fields.push_back({QStringLiteral("FL")});
    return fields;
}();
// An update of a part of the record, with A ahead of T although the table has T first, so neither
// a full field list nor the table's order may be taken for granted.
const sql::RowFields kUpdatedAmounts = {RowField::amount(u"A"), RowField::text(u"T", upperCase),
                                        RowField::fromDbf(kWrittenLayout[7])};
const sql::RowFields kUpdatedWithLogical = {RowField::amount(u"A"), RowField::text(u"T", upperCase),
                                            RowField::fromDbf(kWrittenLayout[9])};

// The order in which each Row below lists its nine values. The writers find a column by the
// field's name; K and X have none, K being a constant and X left blank.
const std::vector<data::MemField> kWrittenRowFields = {
    {QStringLiteral("T"), MemFieldKind::Text},     {QStringLiteral("N"), MemFieldKind::Integer},
    {QStringLiteral("A"), MemFieldKind::Money},    {QStringLiteral("D"), MemFieldKind::Date},
    {QStringLiteral("FC"), MemFieldKind::Text},    {QStringLiteral("FN"), MemFieldKind::Integer},
    {QStringLiteral("FF"), MemFieldKind::Money},   {QStringLiteral("FD"), MemFieldKind::Date},
    {QStringLiteral("FL"), MemFieldKind::Boolean},
};

// The amounts passed here often have more decimals than their field, such as 12.55 for A with one
// or 1.2345 for FF with three, so the writers have to agree on rounding too.
QVariant moneyOf(const char16_t *text)
{
    return QVariant::fromValue(Money::parse(QStringView(text)));
}

using Row = std::vector<QVariant>;

// Rows both writers take: odd and ordinary values, nulls, Cyrillic text.
const std::vector<Row> kWrittenRows = {
    {QStringLiteral("abc"), qint64(12), moneyOf(u"12.55"), QDate(2024, 3, 5), QStringLiteral("Іван"), qint64(-7),
     moneyOf(u"1.2345"), QDate(1, 1, 1), true},
    {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    {QStringLiteral("  ї є "), qint64(-99999), moneyOf(u"-0.05"), QDate(), QString(QChar(0xD800)) + u'b', qint64(0),
     moneyOf(u"99999.999"), QDate(9999, 12, 31), false},
    {QStringLiteral("Щука"), qint64(0), moneyOf(u"999999.94"), QDate(12000, 2, 28), QStringLiteral("ЁЪ"), qint64(9999),
     moneyOf(u"-0.0005"), QDate(2000, 2, 29), true},
};

// How the writer takes the rows it appends: by their number in the table, or
// by their values.
enum class AppendBy { Row, Values };

// What one writer left: the file and the refusal, the file's name replaced.
struct Outcome {
    QByteArray bytes;
    // Empty when the change was committed. The path is taken out because the two copies have
    // different names, which would make equal messages differ.
    QString refusal;
};

// The writes of each case: each row appended, then rows written into
// records 1 and 2 (there before the change) and the last one appended.
struct Writes {
    // Takes the row's number in the MemTable, from 0, and gives the rowid of the new record, from
    // 1; run needs the last one for its final update.
    std::function<qint64(int row)> append;
    std::function<void(qint64 rowid, int row)> update;
};

// Runs one fixed sequence of writes twice, through SQL statements and through sql::RowWriter, each
// time in a change on its own copy of the table, and compares what is left. A case prepares rows
// with rowsOf and hands them to expectSameOutcome, which makes both copies, calls run for each and
// returns the refusal, empty if both were to succeed.
class RowWriters : public ::testing::Test {
protected:
    void SetUp() override { connection.open(); }

    // A target of two records, of the code page `languageByte`.
    void makeTarget(const QString &name, unsigned char languageByte)
    {
        const QString path = folder.file(name);
        // The cases come back to the same names many times, and each round has to begin with the
        // two records written below.
        QFile::remove(path);
        DbfTable::create(path, kWrittenLayout, {.languageByte = languageByte});
        // Hides the fixture's MemTable of the same name within this method.
        DbfTable table(path);
        for (const char *text : {"first ", "second"}) {
            dbf::RecordBuffer record = table.blankRecord();
            // Raw bytes that fill the whole width: six for T here, eight for A below.
            record.setRaw(0, text);
            record.setRaw(2, "  1234.5");
            table.append(record);
        }
    }

    // The writer is asked for its functions only once the change has begun, as a RowWriter is
    // built on the change itself. An error at any step skips the remaining writes and the commit.
    Outcome run(const QString &name, const data::MemTable &rows,
                const std::function<Writes(sql::TableChange &)> &writer)
    {
        Outcome outcome;
        try {
            sql::TableChange change(connection, name);
            const Writes writes = writer(change);
            qint64 last = 0;
            for (int row = 0; row < rows.rowCount(); ++row)
                last = writes.append(row);
            // Record 1 takes the rows upwards and record 2 downwards, so they end differently:
            // with four rows, record 1 holds the updated fields of row 3 and record 2 those of row
            // 0.
            for (int row = 0; row < rows.rowCount(); ++row) {
                writes.update(1, row);
                writes.update(2, rows.rowCount() - 1 - row);
            }
            // Rewrites a record that exists only within this change: with four rows, the last one
            // appended to the two records is rowid 6.
            writes.update(last, 0);
            change.commit();
        } catch (const qz::Error &e) {
            // The change was destroyed while the error left the try block, so what it wrote is put
            // back before the file is read below.
            outcome.refusal =
                QString(e.message()).replace(QDir::toNativeSeparators(folder.file(name)), QStringLiteral("<file>"));
        }
        outcome.bytes = readFile(folder.file(name));
        return outcome;
    }

    // Both writers into copies of one target; the files and refusals must be
    // the same. Gives the refusal.
    QString expectSameOutcome(unsigned char languageByte, const data::MemTable &rows, const sql::RowFields &fields,
                              const sql::RowFields &updated, AppendBy by = AppendBy::Row)
    {
        const QString viaStatements = QStringLiteral("ViaStatements.dbf");
        const QString viaWriter = QStringLiteral("ViaWriter.dbf");
        makeTarget(viaStatements, languageByte);
        makeTarget(viaWriter, languageByte);
        // Taken before either writer runs; a refused change has to leave exactly these bytes.
        const QByteArray before = readFile(folder.file(viaWriter));
        sql::Query insert(&connection);
        sql::Query update(&connection);
        insert.setSql(sql::insertSql(viaStatements, fields));
        // paRec is no field of the row, so the binder does not fill it; the update function below
        // sets it after each bind.
        update.setSql(sql::updateSql(viaStatements, updated, QStringLiteral("rowid = :paRec")));
        const sql::RowBinder insertRow(insert, rows, fields);
        const sql::RowBinder updateRow(update, rows, updated);
        // The change goes unnamed because the statements run on the connection it was begun on,
        // and that makes them part of it.
        const Outcome statements = run(viaStatements, rows, [&](sql::TableChange &) {
            return Writes{[&](int row) {
                              insertRow.bind(row);
                              insert.execute();
                              return sql::lastInsertRowid(connection);
                          },
                          [&](qint64 rowid, int row) {
                              updateRow.bind(row);
                              update.setParameter(u"paRec", rowid);
                              update.execute();
                          }};
        });
        // Kept outside the lambda that builds them, since the functions it returns refer to them
        // and are called after it has returned. They outlive the change, but nothing is called on
        // them once run is done.
        std::optional<sql::RowWriter> appender;
        std::optional<sql::RowWriter> updater;
        const Outcome writer = run(viaWriter, rows, [&](sql::TableChange &change) {
            appender.emplace(change, rows, fields);
            updater.emplace(change, rows, updated);
            return Writes{[&](int row) {
                              if (by == AppendBy::Row)
                                  return appender->append(row);
                              // Here i counts the entries of the field list, not the table's
                              // columns. The values are looked up by name as the row holds them,
                              // so this way is used only with the lists bound as they are; the
                              // constant K has no column to look up.
                              return appender->append([&](size_t i) { return rows.value(row, fields[i].name); });
                          },
                          [&](qint64 rowid, int row) { updater->update(rowid, row); }};
        });
        EXPECT_EQ(writer.refusal.toStdString(), statements.refusal.toStdString());
        // With the check below, this covers both copies: the writer's file equals the one before,
        // and the statements' file equals the writer's.
        EXPECT_EQ(testsupport::firstDifference(writer.bytes, statements.bytes), "");
        if (!writer.refusal.isEmpty())
            EXPECT_EQ(testsupport::firstDifference(writer.bytes, before), "");
        return writer.refusal;
    }

    // The rows, in a table of its own.
    data::MemTable &rowsOf(const std::vector<Row> &rows)
    {
        // There is a single table for all rows, so a reference from an earlier call shows the new
        // content after this.
        table.replaceContent(kWrittenRowFields, rows);
        return table;
    }

    TempFolder folder;
    data::MemTable table{QStringLiteral("Rows")};
    // Declared after folder because it is initialized from its path; being destroyed in reverse
    // order, it goes before the folder does.
    sql::Connection connection{folder.path()};
};

TEST_F(RowWriters, EveryKindOfFieldIsWrittenAsTheStatementsWriteIt)
{
    // The two pages give Cyrillic letters different bytes, so the texts are converted in two ways.
    for (const unsigned char page : {dbf::kLanguageByte866, dbf::kLanguageByte1251}) {
        SCOPED_TRACE(int(page));
        EXPECT_EQ(expectSameOutcome(page, rowsOf(kWrittenRows), kWrittenFields, kUpdatedWithLogical).toStdString(), "");
        EXPECT_EQ(expectSameOutcome(page, rowsOf(kWrittenRows), kDirectFields, kUpdatedAmounts).toStdString(), "");
        for (const AppendBy by : {AppendBy::Row, AppendBy::Values}) {
            // The first list keeps to values that need no SQLite, the second adds FL, which does;
            // the same rows thus pass with and without such a field, and both ways of appending
            // are tried on each.
            for (const sql::RowFields &fields : {kBoundAsTheyAre, kBoundAsTheyAreWithLogical})
                EXPECT_EQ(expectSameOutcome(page, rowsOf(kWrittenRows), fields, kUpdatedAmounts, by).toStdString(), "");
        }
    }
}

TEST_F(RowWriters, AValueTheTableCannotHoldIsRefusedAndTheChangePutBack)
{
    struct Case {
        const char *name;
        Row row;
        std::vector<sql::RowFields> fieldLists;
    };
    // Each broken row differs from a good one in a single value, so nothing else can cause the
    // refusal. Here seven characters meet the six of T.
    Row tooLong = kWrittenRows[0];
    tooLong[0] = QStringLiteral("abcdefg");
    // Seven digits for the six places of N.
    Row tooBig = kWrittenRows[0];
    tooBig[1] = qint64(1234567);
    // Index 6 is FF, nine places with three decimals: 123456.500 would take ten, while the
    // 99999.999 of the good rows just fits.
    Row tooBigAmount = kWrittenRows[0];
    tooBigAmount[6] = moneyOf(u"123456.5");
    // Here the row is good and the field list is at fault: entry 3, D, becomes a constant text, so
    // already the first row written is refused.
    sql::RowFields notADate = kWrittenFields;
    notADate[3] = RowField::constant(u"D", QStringLiteral("31.12.2024"));
    const Case cases[] = {
        {"a text too long", tooLong, {kWrittenFields, kDirectFields, kBoundAsTheyAre}},
        {"a number too big", tooBig, {kWrittenFields, kDirectFields, kBoundAsTheyAre}},
        {"an amount too big", tooBigAmount, {kWrittenFields, kDirectFields, kBoundAsTheyAre}},
        {"a text that names no day", kWrittenRows[0], {notADate}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const sql::RowFields &fields : c.fieldLists) {
            for (const unsigned char page : {dbf::kLanguageByte866, dbf::kLanguageByte1251}) {
                // The refused row comes after one that was written, then as an update.
                EXPECT_NE(expectSameOutcome(page, rowsOf({kWrittenRows[1], c.row}), fields, kUpdatedAmounts), "");
                // The appends write only FD and leave the value under test to the updates. Record
                // 1 first takes row 0, all nulls; the broken row 1 comes with the update of record
                // 2, when there are already writes to put back.
                EXPECT_NE(expectSameOutcome(page, rowsOf({kWrittenRows[1], c.row}), {RowField::date(u"FD")}, fields),
                          "");
            }
        }
    }
}

TEST_F(RowWriters, ARecordPastTheTableIsRefused)
{
    makeTarget(QStringLiteral("Target.dbf"), dbf::kLanguageByte866);
    const QByteArray before = readFile(folder.file(QStringLiteral("Target.dbf")));
    const data::MemTable &rows = rowsOf(kWrittenRows);
    // The table has two records and the append makes a third, so 0 lies before the first, 4 is the
    // nearest past the end, and 2 to the 40th does not fit in 32 bits.
    for (const qint64 rowid : {qint64(0), qint64(4), qint64(1) << 40}) {
        sql::TableChange change(connection, QStringLiteral("Target.dbf"));
        const sql::RowWriter writer(change, rows, kUpdatedAmounts);
        // Gives 3 in every round, because the change of the round before ended without a commit
        // and its record is gone.
        EXPECT_EQ(writer.append(0), 3);
        EXPECT_THROW(writer.update(rowid, 1), sql::SqlError);
        // The refused update has ended the whole change: a row that would otherwise be accepted is
        // refused now, and so is the commit.
        EXPECT_THROW(writer.append(1), sql::SqlError);
        EXPECT_THROW(change.commit(), sql::SqlError);
    }
    EXPECT_EQ(testsupport::firstDifference(readFile(folder.file(QStringLiteral("Target.dbf"))), before), "");
}

} // namespace
