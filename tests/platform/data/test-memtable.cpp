/*
 * Exercises MemTable, an in-memory table with typed fields, a current row, an edit buffer, a
 * filter and a sort. Values are converted to the field's kind when they enter, whether by a whole
 * load through replaceContent() or one at a time through setFieldValue(). An edit goes through
 * edit() or append(), then setFieldValue(), then post() or cancel(); moving the cursor posts it
 * too. Reads by row show stored values, while fieldValue() shows the pending buffer. Most tests
 * start from the same four budget rows, so their row numbers refer to that load order.
 */
#include "platform/data/memtable.h"
#include "platform/data/memtableerror.h"
#include "platform/data/money.h"

#include "support/printers.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using data::LocateOptions;
using data::MemField;
using data::MemFieldKind;
using data::MemTable;
using data::MemTableError;
using data::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = std::vector<std::vector<QVariant>>;

std::vector<MemField> budgetFields()
{
    return {{u"KOD"_s, MemFieldKind::Integer},
            {u"NAME"_s, MemFieldKind::Text, 20},
            {u"SUMA"_s, MemFieldKind::Money},
            {u"DAT"_s, MemFieldKind::Date}};
}

// The rows are chosen for the tests below: code 350 occurs twice, names 0 and 3 differ only in
// case, and row 3 has a null code while row 2 has a null amount. The amounts come as text, double
// and int so that loading has to convert them.
Rows budgetRows()
{
    return {{350, u"Освіта"_s, u"12.50"_s, u"2024-01-10"_s},
            {410, u"Охорона здоров'я"_s, 7.25, QVariant()},
            {350, u"Оборона"_s, QVariant(), u"2024-02-01"_s},
            {QVariant(), u"освіта"_s, 0, u"2024-01-10"_s}};
}

// Also opens a closed table and puts the cursor on row 0, so a test that needs another row must
// set it afterwards.
void fillTable(MemTable &table, Rows rows = budgetRows())
{
    table.replaceContent(budgetFields(), std::move(rows));
}

// The names of the rows in sight, "∅" for a null.
QStringList names(const MemTable &table)
{
    QStringList result;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant name = table.value(row, u"name");
        result << (name.isValid() ? name.toString() : u"∅"_s);
    }
    return result;
}

// Returns an empty string when the action does not throw, so comparing with an expected message
// also fails if nothing was refused. Exceptions of other types pass through to the test framework.
QString tableErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const MemTableError &error) {
        return error.message();
    }
    return QString();
}

// Wraps the parsed amount as a Money variant, so expected values agree with stored ones in type as
// well as in amount.
QVariant money(const char16_t *text)
{
    return QVariant::fromValue(Money::parse(QStringView(text)));
}

} // namespace

TEST(MemTable, ConvertsEveryValueToItsFieldKind)
{
    MemTable table(u"dxMemTest"_s);
    // One row of nulls is enough: each case below overwrites a single field of row 0 and reads it
    // back.
    table.replaceContent({{u"T"_s, MemFieldKind::Text, 5},
                          {u"I"_s, MemFieldKind::Integer},
                          {u"M"_s, MemFieldKind::Money},
                          {u"D"_s, MemFieldKind::Date},
                          {u"DT"_s, MemFieldKind::DateTime},
                          {u"B"_s, MemFieldKind::Boolean},
                          {u"F"_s, MemFieldKind::Float}},
                         {{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    struct Case {
        const char *name;
        const char16_t *field;
        QVariant value;
        QVariant stored;
    };
    const QDate march1(2024, 3, 1);
    // Money rounds at the fourth decimal, with halves going away from zero: " -0.00005 " is
    // trimmed and becomes -0.0001. Blank text becomes null in a money field, but empty text stays
    // text in a text field. The width of 5 does not cut longer text, and outer blanks are kept.
    // U+1D11E takes two UTF-16 units, which must stay together.
    const Case cases[] = {
        {"money from text", u"m", u"12.5"_s, money(u"12.5")},
        {"money from text rounded", u"M", u" -0.00005 "_s, money(u"-0.0001")},
        {"money from a double", u"M", 0.285, money(u"0.285")},
        {"money from an integer", u"M", qint64(7), money(u"7")},
        {"money from an int", u"M", 3, money(u"3")},
        {"blank text into money", u"M", u"  "_s, QVariant()},
        {"integer from digit text", u"I", u"350"_s, qint64(350)},
        {"integer from signed text", u"I", u" -12 "_s, qint64(-12)},
        {"integer from a whole double", u"I", 4.0, qint64(4)},
        {"integer from whole money", u"I", money(u"5.0000"), qint64(5)},
        {"integer from an int", u"I", 9, qint64(9)},
        {"the smallest integer", u"I", u"-9223372036854775808"_s, std::numeric_limits<qint64>::min()},
        {"date from ISO text", u"D", u"2024-03-01"_s, march1},
        {"invalid date is null", u"D", QDate(), QVariant()},
        {"date and time from SQLite text", u"DT", u"2024-03-01 10:20:30"_s, QDateTime(march1, QTime(10, 20, 30))},
        {"date and time from a date", u"DT", march1, QDateTime(march1, QTime(0, 0))},
        {"boolean from T", u"B", u"T"_s, true},
        {"boolean from f", u"B", u"f"_s, false},
        {"boolean from 1", u"B", 1, true},
        {"boolean from 0", u"B", qint64(0), false},
        {"text from an integer", u"T", qint64(350), u"350"_s},
        {"text from money", u"T", money(u"12.50"), u"12.5"_s},
        {"text from a date", u"T", march1, u"2024-03-01"_s},
        {"text longer than its width", u"T", u"  Охорона здоров'я "_s, u"  Охорона здоров'я "_s},
        {"empty text stays text", u"T", u""_s, u""_s},
        {"text beyond the basic plane", u"T", u"\U0001D11E нота"_s, u"\U0001D11E нота"_s},
        {"null text", u"T", QVariant(), QVariant()},
        {"float from text", u"F", u"1.5"_s, 1.5},
        {"float from money", u"F", money(u"0.1"), 0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        table.edit();
        table.setFieldValue(c.field, c.value);
        table.post();
        // Read after post() from the stored row, so the check covers the value that was kept and
        // not just the buffer.
        const QVariant stored = table.value(0, c.field);
        // QVariant can call an int and a qint64 of the same value equal, so the type is compared
        // separately.
        EXPECT_EQ(stored.metaType(), c.stored.metaType());
        EXPECT_EQ(stored, c.stored);
    }
}

TEST(MemTable, RefusesAValueThatDoesNotConvertAndKeepsTheOldOne)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    struct Case {
        const char16_t *field;
        QVariant value;
        const char *shown; // as the message quotes it
    };
    // A value is refused rather than stored with a loss: 1.5 has a fraction, twenty nines overflow
    // 64 bits, and 10:00 would be dropped from a date field. Money text takes neither a comma nor
    // an exponent, and a boolean converts to neither money nor text.
    const Case cases[] = {
        {u"KOD", u"12.5"_s, "12.5"},
        {u"KOD", u"abc"_s, "abc"},
        {u"KOD", 1.5, "1.5"},
        {u"KOD", u"99999999999999999999"_s, "99999999999999999999"},
        {u"KOD", money(u"1.5"), "1.5"},
        {u"SUMA", u"12,5"_s, "12,5"},
        {u"SUMA", u"1e5"_s, "1e5"},
        {u"SUMA", std::nan(""), "nan"},
        {u"SUMA", 1e300, "1e+300"},
        {u"SUMA", true, "true"},
        {u"DAT", u"01.03.2024"_s, "01.03.2024"},
        {u"DAT", u"2024-02-30"_s, "2024-02-30"},
        {u"DAT", QDateTime(QDate(2024, 3, 1), QTime(10, 0)), "2024-03-01T10:00:00"},
        {u"NAME", true, "true"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        table.first();
        // Read before edit() as the reference for both checks below: the buffer after the refusal
        // and the row after the post.
        const QVariant before = table.fieldValue(c.field);
        table.edit();
        const QString message = tableErrorOf([&] { table.setFieldValue(c.field, c.value); });
        const MemField &field = table.field(table.fieldIndex(c.field));
        // The message names the field as declared, even if the caller spelled it in another case.
        // The kind between the two checked parts differs by field, so it is left out here.
        EXPECT_TRUE(message.startsWith(u"Таблиця «dxMemTest», поле «%1» ("_s.arg(field.name))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(u"): неприпустиме значення «%1»"_s.arg(QString::fromUtf8(c.shown))))
            << message.toStdString();
        EXPECT_EQ(table.fieldValue(c.field), before);
        // A refusal does not end the edit, so post() still works and must store the old value.
        table.post();
        EXPECT_EQ(table.value(0, c.field), before);
    }
    // One message is compared whole, including the name of the kind, with "Kod" given by the
    // caller and "KOD" shown.
    EXPECT_EQ(tableErrorOf([&] {
                  table.edit();
                  table.setFieldValue(u"Kod", u"x"_s);
              }),
              u"Таблиця «dxMemTest», поле «KOD» (ціле число): неприпустиме значення «x»"_s);
}

TEST(MemTable, ReplacesContentAllOrNothing)
{
    struct Case {
        const char *name;
        std::vector<MemField> fields;
        Rows rows;
        MemTable::Filter filter;
    };
    // In the first case row 1 converts and row 2 fails on "x", so a load that wrote rows as it
    // went would leave a trace. The last case loads well but its filter asks for KOD, which the
    // new fields lack, so the failure comes only once the filter runs on the new content.
    const Case cases[] = {
        {"a value that does not convert",
         budgetFields(),
         {{1, u"a"_s, 1, QVariant()}, {2, u"b"_s, u"x"_s, QVariant()}},
         nullptr},
        {"a row too short", budgetFields(), {{1, u"a"_s, 1}}, nullptr},
        {"a field repeated in another case",
         {{u"KOD"_s, MemFieldKind::Integer}, {u"Kod"_s, MemFieldKind::Text}},
         {},
         nullptr},
        {"a field without a name", {{u" "_s, MemFieldKind::Integer}}, {}, nullptr},
        {"the filter fails on the new fields",
         {{u"ID"_s, MemFieldKind::Integer}},
         {{1}},
         [](const MemTable &table, int row) { return table.sourceValue(row, u"KOD").toInt() == 350; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemTable table(u"dxMemTest"_s);
        fillTable(table);
        // Hides the row with the null code, so the three names left also show whether the filter's
        // view survives a failed load.
        table.setFilter([](const MemTable &table, int row) { return table.sourceValue(row, u"KOD").isValid(); });
        table.setCurrentRow(1);
        if (c.filter)
            table.setFilter(c.filter);
        // Taken after the case's own filter is set, because that filter hides row 1 (code 410) and
        // so moves the cursor.
        const qint64 currentId = table.recId();
        const QStringList before = names(table);
        EXPECT_THROW(table.replaceContent(c.fields, c.rows), MemTableError);
        EXPECT_EQ(table.fieldCount(), 4);
        EXPECT_EQ(names(table), before);
        // A record id is compared instead of a row number: it would change if the rows were loaded
        // anew, even with the same names.
        EXPECT_EQ(table.recId(), currentId);
    }

    // A new table is closed until its first load, which opens it and puts the cursor on row 0.
    MemTable table(u"dxMemTest"_s);
    EXPECT_FALSE(table.isActive());
    fillTable(table);
    EXPECT_TRUE(table.isActive());
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.sourceRowCount(), 4);
    EXPECT_EQ(table.value(0, u"suma"), money(u"12.5"));
}

TEST(MemTable, NavigatesWithEofAndBof)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    QStringList visited;
    // next() on the last row does not leave it but sets the end flag, so the loop ends with the
    // cursor still on row 3.
    for (table.first(); !table.isEof(); table.next())
        visited << table.fieldValue(u"NAME").toString();
    EXPECT_EQ(visited, names(table));
    EXPECT_EQ(table.currentRow(), 3);
    // From the end state prior() goes from row 3 to row 2 and clears the flag; it does not stop on
    // row 3 first.
    table.prior();
    EXPECT_FALSE(table.isEof());
    EXPECT_EQ(table.currentRow(), 2);

    visited.clear();
    // The same walk backwards: prior() on row 0 stays there and sets the start flag. Prepending
    // restores the forward order for the comparison.
    for (table.last(); !table.isBof(); table.prior())
        visited.prepend(table.fieldValue(u"NAME").toString());
    EXPECT_EQ(visited, names(table));
    EXPECT_EQ(table.currentRow(), 0);

    table.setCurrentRow(2);
    EXPECT_EQ(table.fieldValue(u"NAME"), u"Оборона"_s);
    // Valid rows are 0 to 3 here. A refused row leaves the cursor on row 2.
    EXPECT_THROW(table.setCurrentRow(4), MemTableError);
    EXPECT_THROW(table.setCurrentRow(-1), MemTableError);
    EXPECT_EQ(table.currentRow(), 2);

    // clear() removes the rows but keeps the table open with its fields, so first() is allowed and
    // simply finds no row. Both flags are set at once, which makes a loop in either direction end
    // before it reads a value.
    table.clear();
    table.first();
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(table.isEof());
    EXPECT_TRUE(table.isBof());
    EXPECT_THROW(table.fieldValue(u"NAME"), MemTableError);
    EXPECT_EQ(table.fieldCount(), 4);
}

TEST(MemTable, EditsThroughABuffer)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    QSignalSpy inserted(&table, &MemTable::rowInserted);
    QSignalSpy changed(&table, &MemTable::rowChanged);
    QSignalSpy moved(&table, &MemTable::currentRowChanged);

    // append() opens a buffer of nulls; the row joins the table at post(), so rowCount() stays 4
    // until then.
    table.append();
    EXPECT_EQ(table.state(), MemTable::State::Insert);
    EXPECT_EQ(table.fieldValue(u"KOD"), QVariant());
    table.setFieldValue(u"kod", u"420"_s);
    // The text "420" is converted as it is set, so the buffer already holds a qint64 before the
    // post.
    EXPECT_EQ(table.fieldValue(u"KOD"), qint64(420));
    EXPECT_EQ(table.rowCount(), 4);
    table.post();
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(table.value(4, u"KOD"), qint64(420));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toInt(), 4);
    // The whole way from append() to the posted row reports one move, to row 4.
    EXPECT_EQ(moved.count(), 1);

    table.setCurrentRow(1);
    table.edit();
    table.setFieldValue(u"SUMA", u"8"_s);
    // value() reads the stored row while fieldValue() reads the buffer, so the two differ during
    // an edit.
    EXPECT_EQ(table.value(1, u"SUMA"), money(u"7.25")); // not stored before post
    table.cancel();
    EXPECT_EQ(table.fieldValue(u"SUMA"), money(u"7.25"));

    table.edit();
    table.setFieldValue(u"SUMA", u"8"_s);
    table.next(); // posts
    EXPECT_EQ(table.value(1, u"SUMA"), money(u"8"));
    // One signal, from the edit posted by next(): the cancelled edit reports nothing, and the
    // appended row was reported as an insert.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(table.currentRow(), 2);

    table.append();
    table.setFieldValue(u"NAME", u"перший"_s);
    table.append(); // posts the first
    table.setFieldValue(u"NAME", u"другий"_s);
    table.cancel();
    // Rows 0 to 4 were there before, so the list from index 5 holds the posted row alone;
    // cancelling the second insert returns the cursor to it.
    EXPECT_EQ(names(table).mid(5), QStringList{u"перший"_s});
    EXPECT_EQ(table.currentRow(), 5);

    // Outside an edit there is no buffer to write to or to post, so both calls throw. An unknown
    // field throws even during an edit.
    EXPECT_THROW(table.setFieldValue(u"NAME", u"x"_s), MemTableError);
    EXPECT_THROW(table.post(), MemTableError);
    table.edit();
    EXPECT_THROW(table.setFieldValue(u"NOSUCH", 1), MemTableError);
}

TEST(MemTable, DeletingMovesTheCurrentRowToTheNextOrPrevious)
{
    struct Case {
        const char *name;
        int rowCount;
        int deleted;
        int current;
        bool eof;
    };
    // Deleting row 1 of three keeps the cursor at 1, where the former row 2 now stands. Deleting
    // the last row steps back to 1 and sets the end flag, so a loop that deletes as it goes
    // forward still ends. With no rows left the cursor is -1.
    const Case cases[] = {
        {"first of three", 3, 0, 0, false},
        {"middle of three", 3, 1, 1, false},
        {"last of three", 3, 2, 1, true},
        {"the only row", 1, 0, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemTable table(u"dxMemTest"_s);
        Rows rows;
        // Each code equals its row number, which later tells which of the old rows became current.
        for (int i = 0; i < c.rowCount; ++i)
            rows.push_back({i, QString::number(i), QVariant(), QVariant()});
        fillTable(table, rows);
        QSignalSpy removed(&table, &MemTable::rowRemoved);
        table.setCurrentRow(c.deleted);
        const qint64 deletedId = table.recId();
        // Deleting must also drop a pending edit and return to Browse, so one is opened on
        // purpose.
        table.edit();
        table.deleteCurrent();
        EXPECT_EQ(table.state(), MemTable::State::Browse);
        EXPECT_EQ(table.rowCount(), c.rowCount - 1);
        EXPECT_EQ(table.currentRow(), c.current);
        EXPECT_EQ(table.isEof(), c.eof);
        // Asserted, not just expected, because the next line reads the first signal.
        ASSERT_EQ(removed.count(), 1);
        EXPECT_EQ(removed.at(0).at(0).toInt(), c.deleted);
        for (int row = 0; row < table.rowCount(); ++row)
            EXPECT_NE(table.recId(row), deletedId);
        if (c.current >= 0) {
            // Rows behind the deleted one moved up by one. After deleting 1 of three, row 1 holds
            // code 2; after deleting 2, row 1 still holds code 1.
            EXPECT_EQ(table.fieldValue(u"KOD"), qint64(c.current < c.deleted ? c.current : c.current + 1));
        }
    }

    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    table.append();
    // The cursor's "row" is an unposted insert here, so the four stored rows must all remain.
    table.deleteCurrent(); // only drops the insert
    EXPECT_EQ(table.rowCount(), 4);
    table.clear();
    EXPECT_THROW(table.deleteCurrent(), MemTableError);
}

// Ids stay unique for the life of a table, across deletes, cancelled inserts and reloads, so code
// holding an old id cannot meet a different row under it.
TEST(MemTable, RecordIdsNeverRepeat)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    std::set<qint64> seen;
    auto collect = [&] {
        for (int row = 0; row < table.rowCount(); ++row)
            seen.insert(table.recId(row));
    };
    collect();
    table.last();
    table.deleteCurrent();
    table.append();
    // An insert has its id before it is posted. Cancelling uses the id up, so the next insert gets
    // another one.
    const qint64 cancelled = table.recId();
    table.cancel();
    table.append();
    EXPECT_NE(table.recId(), cancelled);
    table.post();
    EXPECT_EQ(seen.count(table.recId()), 0u);
    seen.insert(table.recId());
    // Clearing and closing are two ways to drop the rows; neither may restart the numbering for
    // the next load.
    table.clear();
    fillTable(table);
    collect();
    table.close();
    fillTable(table);
    collect();
    // Four loaded rows, one posted insert and two reloads of four give 13 ids. The set drops
    // duplicates, so a repeated id would make it smaller.
    EXPECT_EQ(seen.size(), 4u + 1u + 4u + 4u);
}

// Closing drops the rows and a pending edit but keeps the fields. State and counts can still be
// asked for, while reading, moving, searching and sorting throw.
TEST(MemTable, ClosedTableKeepsItsFieldsAndRefusesRows)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    table.edit();
    table.close();
    EXPECT_FALSE(table.isActive());
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.fieldCount(), 4);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.currentRow(), -1);
    // All these calls must fail with the same message, so a closed table is not mistaken for an
    // empty one: locate() and find() throw instead of reporting no match.
    const std::pair<const char *, std::function<void()>> refused[] = {
        {"value", [&] { table.value(0, 0); }},
        {"fieldValue", [&] { table.fieldValue(u"KOD"); }},
        {"first", [&] { table.first(); }},
        {"append", [&] { table.append(); }},
        {"edit", [&] { table.edit(); }},
        {"locate", [&] { table.locate({u"KOD"_s}, {350}); }},
        {"find", [&] { table.find({u"KOD"_s}, {350}); }},
        {"sortBy", [&] { table.sortBy({u"KOD"_s}); }},
    };
    for (const auto &[name, action] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tableErrorOf(action), u"Таблиця «dxMemTest»: таблицю закрито"_s);
    }
    // open() needs no fields because they outlived close(). It brings back none of the old rows,
    // and an append works at once.
    table.open();
    EXPECT_TRUE(table.isActive());
    EXPECT_EQ(table.rowCount(), 0);
    table.append();
    table.setFieldValue(u"KOD", 1);
    table.post();
    EXPECT_EQ(table.rowCount(), 1);
}

TEST(MemTable, ChangesTheWidthOfAFieldKeepingItsRows)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    table.setCurrentRow(1);
    // Changing the width touches the field's description alone: rows, values and cursor stay, with
    // no reload.
    table.setFieldWidth(u"name", 420);
    EXPECT_EQ(table.field(1).width, 420);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.value(1, u"NAME").toString(), u"Охорона здоров'я"_s);
    // An unknown field has no declared spelling, so the message shows the name as the caller gave
    // it.
    EXPECT_EQ(tableErrorOf([&] { table.setFieldWidth(u"NAZ_12", 420); }),
              u"Таблиця «dxMemTest»: немає поля «NAZ_12»"_s);
}

// find() and locate() convert the wanted value to the field's kind and return the first match; the
// options affect text alone.
TEST(MemTable, LocatesComparingInTheFieldKind)
{
    struct Case {
        const char *name;
        QStringList fields;
        QVariantList values;
        LocateOptions options;
        int row; // -1: not found
    };
    // "ОСВІТА" without case matches rows 0 and 3, and the first wins. Trailing blanks are ignored
    // on either side, leading ones count. Partial matching means a prefix: "Охо" finds row 1, but
    // "35" does not find the integer 350. Blank text becomes a null integer and finds the null
    // code in row 3, whereas "abc" does not convert and is a plain miss.
    const Case cases[] = {
        {"digit text finds an integer", {u"KOD"_s}, {u"350"_s}, {}, 0},
        {"an int finds an integer", {u"kod"_s}, {410}, {}, 1},
        {"two fields", {u"KOD"_s, u"NAME"_s}, {350, u"Оборона"_s}, {}, 2},
        {"text matches case", {u"NAME"_s}, {u"освіта"_s}, {}, 3},
        {"trailing blanks of the value", {u"NAME"_s}, {u"Оборона  "_s}, {}, 2},
        {"trailing blanks of the row", {u"NAME"_s}, {u"Ярослав"_s}, {}, 4},
        {"leading blanks count", {u"NAME"_s}, {u" Оборона"_s}, {}, -1},
        {"case-insensitive", {u"NAME"_s}, {u"ОСВІТА"_s}, {.caseInsensitive = true}, 0},
        {"partial", {u"NAME"_s}, {u"Охо"_s}, {.partialKey = true}, 1},
        {"partial and case-insensitive", {u"NAME"_s}, {u"обо"_s}, {true, true}, 2},
        {"whole text by default", {u"NAME"_s}, {u"Охо"_s}, {}, -1},
        {"partial does not apply to numbers", {u"KOD"_s}, {u"35"_s}, {.partialKey = true}, -1},
        {"money text", {u"SUMA"_s}, {u"12.5"_s}, {}, 0},
        {"money from a double", {u"SUMA"_s}, {7.25}, {}, 1},
        {"a date as text", {u"DAT"_s}, {u"2024-02-01"_s}, {}, 2},
        {"a null", {u"SUMA"_s}, {QVariant()}, {}, 2},
        {"a null integer by blank text", {u"KOD"_s}, {u""_s}, {}, 3},
        {"text that is no integer", {u"KOD"_s}, {u"abc"_s}, {}, -1},
        {"no such value", {u"KOD"_s}, {999}, {}, -1},
    };
    MemTable table(u"dxMemTest"_s);
    Rows rows = budgetRows();
    // The fifth row, at index 4, has trailing blanks of its own, for the case that searches
    // without them.
    rows.push_back({500, u"Ярослав   "_s, 1, QVariant()});
    fillTable(table, rows);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from row 1, so an earlier hit cannot affect what a miss leaves behind.
        table.setCurrentRow(1);
        // find() runs first to show that it returns the row without moving; locate() with the same
        // arguments then moves there, or stays on a miss.
        EXPECT_EQ(table.find(c.fields, c.values, c.options), c.row);
        EXPECT_EQ(table.currentRow(), 1);
        EXPECT_EQ(table.locate(c.fields, c.values, c.options), c.row >= 0);
        EXPECT_EQ(table.currentRow(), c.row >= 0 ? c.row : 1);
    }
    // Unlike a value that does not convert, an unknown field or two fields with a single value is
    // a mistake in the call and throws.
    EXPECT_THROW(table.locate({u"NOSUCH"_s}, {1}), MemTableError);
    EXPECT_THROW(table.locate({u"KOD"_s, u"NAME"_s}, {1}), MemTableError);
    EXPECT_THROW(table.find({u"NOSUCH"_s}, {1}), MemTableError);
}

TEST(MemTable, FindSearchesThePostedRowsAndLeavesAnEditPending)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    table.setCurrentRow(1);
    table.edit();
    // The buffer says 999 while the stored row still says 410, so a search shows which of the two
    // it reads.
    table.setFieldValue(u"KOD", 999);
    QSignalSpy moved(&table, &MemTable::currentRowChanged);
    EXPECT_EQ(table.find({u"KOD"_s}, {999}), -1);
    EXPECT_EQ(table.find({u"KOD"_s}, {410}), 1);
    EXPECT_EQ(table.find({u"KOD"_s, u"NAME"_s}, {350, u"Оборона"_s}), 2);
    // A search that moved the cursor, even to come back, would have posted the edit and sent
    // signals.
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(table.state(), MemTable::State::Edit);
    EXPECT_EQ(table.fieldValue(u"KOD"), qint64(999));
    table.post();
    // Once posted, the new code can be found in row 1.
    EXPECT_EQ(table.find({u"KOD"_s}, {999}), 1);
}

TEST(MemTable, FilterHidesRowsFromCountsNavigationAndLocate)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    table.setCurrentRow(2);
    // Filters read through sourceValue(), whose row numbers count all stored rows. Rows 0 and 2
    // pass, so "Оборона" goes from row 2 to row 1 of the view and stays current.
    table.setFilter([](const MemTable &t, int row) { return t.sourceValue(row, u"KOD") == qint64(350); });
    EXPECT_EQ(names(table), (QStringList{u"Освіта"_s, u"Оборона"_s}));
    EXPECT_EQ(table.sourceRowCount(), 4);
    EXPECT_EQ(table.currentRow(), 1); // "Оборона" stays current
    // Code 410 is still stored, but a hidden row counts as not found.
    EXPECT_FALSE(table.locate({u"KOD"_s}, {410}));

    QStringList visited;
    for (table.first(); !table.isEof(); table.next())
        visited << table.fieldValue(u"NAME").toString();
    EXPECT_EQ(visited, names(table));

    table.append();
    table.setFieldValue(u"KOD", 999);
    // Code 999 fails the filter, so the stored count grows to 5 while the view keeps its two rows
    // and the cursor stays on a visible one.
    table.post(); // stored out of sight
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.sourceRowCount(), 5);
    EXPECT_EQ(table.currentRow(), 1);

    table.first();
    table.edit();
    table.setFieldValue(u"KOD", 411);
    // The filter is applied again on post: "Освіта" changes from 350 to 411 and disappears,
    // leaving "Оборона" as row 0 and current.
    table.post(); // leaves the view
    EXPECT_EQ(names(table), QStringList{u"Оборона"_s});
    EXPECT_EQ(table.currentRow(), 0);

    // Removing the filter shows all five rows, including both that were hidden by a post, and the
    // cursor stays with its record though its row number changes.
    table.clearFilter();
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.fieldValue(u"NAME"), u"Оборона"_s);

    // With everything hidden the table behaves like an empty one: no current row, and the end flag
    // set.
    table.setFilter([](const MemTable &, int) { return false; });
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(table.isEof());
}

TEST(MemTable, FiltersByTheValueOfAField)
{
    struct Case {
        const char *name;
        QString field;
        QVariant value;
        QStringList expected;
    };
    // This form compares in the field's kind as locate() does: "350" matches the integer, trailing
    // blanks are ignored and a null finds nulls. The quote needs no escaping because the value is
    // not built into an expression. "abc" is no integer, so no row passes, not even the one with a
    // null code.
    const Case cases[] = {
        {"an integer by text", u"kod"_s, u"350"_s, {u"Освіта"_s, u"Оборона"_s}},
        {"a text without its trailing blanks", u"NAME"_s, u"Оборона "_s, {u"Оборона"_s}},
        {"a quote is only a letter", u"NAME"_s, u"Охорона здоров'я"_s, {u"Охорона здоров'я"_s}},
        {"a null", u"KOD"_s, QVariant(), {u"освіта"_s}},
        {"a value that is no integer", u"KOD"_s, u"abc"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemTable table(u"dxMemTest"_s);
        fillTable(table);
        table.setFilter(c.field, c.value);
        EXPECT_EQ(names(table), c.expected);
        table.clearFilter();
        EXPECT_EQ(table.rowCount(), 4);
    }
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    // The unknown field is refused before the view changes, so all four rows remain in sight.
    EXPECT_THROW(table.setFilter(u"NOSUCH", 1), MemTableError);
    EXPECT_EQ(table.rowCount(), 4);
}

TEST(MemTable, GoesBackToLoadOrderAfterASort)
{
    MemTable table(u"dxMemTest"_s);
    fillTable(table);
    // A row appended after the load counts as last in load order, which the restored list below
    // confirms.
    table.append();
    table.setFieldValue(u"NAME", u"Архів"_s);
    table.post();
    const QStringList loaded = names(table);
    EXPECT_TRUE(table.sortFields().isEmpty());

    table.sortBy({u"NAME"_s}, Qt::DescendingOrder);
    EXPECT_NE(names(table), loaded);
    EXPECT_EQ(table.sortFields(), QStringList{u"NAME"_s});
    EXPECT_EQ(table.sortOrder(), Qt::DescendingOrder);
    // The edit is left open on purpose, to be posted by the change of order that follows.
    ASSERT_TRUE(table.locate({u"KOD"_s}, {410}));
    table.edit();
    table.setFieldValue(u"NAME", u"Здоров'я"_s);

    table.restoreLoadOrder(); // posts the edit first
    // The renamed row is back in its loaded place, 1, and the cursor followed it there.
    EXPECT_EQ(names(table), (QStringList{u"Освіта"_s, u"Здоров'я"_s, u"Оборона"_s, u"освіта"_s, u"Архів"_s}));
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_TRUE(table.sortFields().isEmpty());

    // A new load arrives in its own order, so the sort of the old content is forgotten and not
    // applied to it.
    table.sortBy({u"KOD"_s});
    table.replaceContent(budgetFields(), budgetRows());
    EXPECT_TRUE(table.sortFields().isEmpty());
}

TEST(MemTable, SortsStablyWithTextsInUkrainianOrder)
{
    // The rows mix both cases of Г and Ґ, repeated codes and amounts, and nulls. "10" and "9.5"
    // would sort the other way round as text.
    const Rows rows = {
        {2, u"Ярослав"_s, u"10"_s, u"2024-03-01"_s},          {1, QVariant(), u"-5"_s, QVariant()},
        {2, u"ґудзик"_s, u"9.5"_s, u"2023-12-31"_s},          {1, u"галина"_s, u"0.5"_s, u"2024-01-01"_s},
        {QVariant(), u"Ґава"_s, QVariant(), u"2024-01-02"_s}, {1, u"Галина"_s, u"10"_s, u"2024-01-01"_s},
    };
    struct Case {
        const char *name;
        QStringList fields;
        Qt::SortOrder order;
        QStringList expected;
    };
    // Ґ comes between Г and Д, although its code point lies after Я. Names that differ only in
    // case put the capital first. Nulls lead when ascending and trail when descending. Descending
    // is not the ascending list reversed: for code 2, "Ярослав" stays before "ґудзик" both ways,
    // as loaded.
    const Case cases[] = {
        {"by name",
         {u"NAME"_s},
         Qt::AscendingOrder,
         {u"∅"_s, u"Галина"_s, u"галина"_s, u"Ґава"_s, u"ґудзик"_s, u"Ярослав"_s}},
        {"by name descending",
         {u"name"_s},
         Qt::DescendingOrder,
         {u"Ярослав"_s, u"ґудзик"_s, u"Ґава"_s, u"галина"_s, u"Галина"_s, u"∅"_s}},
        {"by code, ties keep their order",
         {u"KOD"_s},
         Qt::AscendingOrder,
         {u"Ґава"_s, u"∅"_s, u"галина"_s, u"Галина"_s, u"Ярослав"_s, u"ґудзик"_s}},
        {"by code descending, ties keep their order",
         {u"KOD"_s},
         Qt::DescendingOrder,
         {u"Ярослав"_s, u"ґудзик"_s, u"∅"_s, u"галина"_s, u"Галина"_s, u"Ґава"_s}},
        {"by code and name",
         {u"KOD"_s, u"NAME"_s},
         Qt::AscendingOrder,
         {u"Ґава"_s, u"∅"_s, u"Галина"_s, u"галина"_s, u"ґудзик"_s, u"Ярослав"_s}},
        {"by amount",
         {u"SUMA"_s},
         Qt::AscendingOrder,
         {u"Ґава"_s, u"∅"_s, u"галина"_s, u"ґудзик"_s, u"Ярослав"_s, u"Галина"_s}},
        {"by date",
         {u"DAT"_s},
         Qt::AscendingOrder,
         {u"∅"_s, u"ґудзик"_s, u"галина"_s, u"Галина"_s, u"Ґава"_s, u"Ярослав"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemTable table(u"dxMemTest"_s);
        fillTable(table, rows);
        ASSERT_TRUE(table.locate({u"NAME"_s}, {u"Ярослав"_s}));
        table.sortBy(c.fields, c.order);
        EXPECT_EQ(names(table), c.expected);
        // "Ярослав" was loaded as row 0 and ends up elsewhere in several cases; the cursor must
        // follow the record, not the number.
        EXPECT_EQ(table.fieldValue(u"NAME"), u"Ярослав"_s);
    }

    MemTable table(u"dxMemTest"_s);
    fillTable(table, rows);
    const QStringList before = names(table);
    // The first field is valid and the second is not, so the names must be checked before any row
    // moves.
    EXPECT_THROW(table.sortBy({u"NAME"_s, u"NOSUCH"_s}), MemTableError);
    EXPECT_EQ(names(table), before);
}

// Rows of a load share large blocks of memory, which the next load takes
// over: every value stays whole through loads of many rows (past the first
// 2 MB, which take blocks of another size), a row larger than a block, an
// edit, a sort and a reload.
TEST(MemTable, KeepsEveryValueOfALargeLoadThroughEditsAndReloads)
{
    const std::vector<MemField> fields = {{u"KOD"_s, MemFieldKind::Integer}, {u"NAME"_s, MemFieldKind::Text}};
    auto rowsFrom = [](int first) {
        Rows rows;
        // Lengths run from 0 to 36 letters and the letter changes with each row, so a value that
        // slipped into a neighbour's place would show. The two cycles, 37 and 32, are out of step,
        // which keeps neighbouring rows different.
        for (int i = first; i < first + 40000; ++i)
            rows.push_back({i, QString(i % 37, QChar(u'а' + i % 32))});
        // 40000 letters take 80000 bytes in UTF-16, which makes this the row larger than a block.
        rows[100][1] = QString(40000, u'є');
        return rows;
    };
    // ASSERT ends this lambda at the first wrong row, instead of printing up to 40000 failures,
    // and the streamed row number tells where it was.
    auto expectRows = [](const MemTable &table, const Rows &rows) {
        ASSERT_EQ(table.sourceRowCount(), int(rows.size()));
        for (int row = 0; row < table.sourceRowCount(); ++row) {
            ASSERT_EQ(table.sourceValue(row, 0), QVariant(qint64(rows[size_t(row)][0].toInt()))) << row;
            ASSERT_EQ(table.sourceValue(row, 1), rows[size_t(row)][1]) << row;
        }
    };
    MemTable table(u"dxMemLarge"_s);
    Rows rows = rowsFrom(0);
    table.replaceContent(fields, rows);
    expectRows(table, rows);

    table.setCurrentRow(7);
    table.edit();
    table.setFieldValue(u"NAME", u"змінений"_s);
    table.post();
    // The expected rows get the same change, so the later comparison covers the edited value
    // together with its untouched neighbours.
    rows[7][1] = u"змінений"_s;
    // The codes are unique, so sorting down and then up brings back exactly the loaded order, and
    // the rows can be compared by position again.
    table.sortBy({u"KOD"_s}, Qt::DescendingOrder);
    table.sortBy({u"KOD"_s}, Qt::AscendingOrder);
    expectRows(table, rows);

    table.close();
    // Codes now start at 1000000, and since 1000000 % 37 is 1 each name length shifts by one as
    // well. A value left over from the first load would therefore differ from the expected one.
    rows = rowsFrom(1000000);
    table.replaceContent(fields, rows);
    expectRows(table, rows);
}
