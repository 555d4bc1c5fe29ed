/*
 * Checks how a list of RowField entries carries a record of a data::MemTable into SQL. The list
 * drives both halves: the text functions write its names as columns and parameters of an INSERT or
 * UPDATE, and bind() or a RowBinder fills those parameters from a row by each field's type,
 * conversion and null value. Tests of the bound parameters alone use a Query without a connection.
 * The others store rows in temporary tables, read them back, and check the record numbers, row
 * counts and refusals that insertRow(), updateRows() and lastInsertRowid() give.
 */
#include "platform/sql/rowstatement.h"

#include "platform/data/memtable.h"
#include "platform/data/memtableerror.h"
#include "platform/data/money.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QDate>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::Money;
using sql::Query;
using sql::RowField;
using Type = sql::Query::ParameterType;

namespace {

// The conversion the tests give their texts, in place of a letter form.
QString marked(const QString &text)
{
    // The brackets show whether the conversion ran and how often: an empty text gives <>, and a
    // text converted twice would give << >> around it.
    return u'<' + text + u'>';
}

// The records of Doc.dbf as "rowid:ND:KVKD".
QStringList storedDocuments(sql::Connection &connection)
{
    // Reads through SQL, so a deleted record is left out while the others keep their numbers. The
    // table must have the fields ND and KVKD.
    Query read(&connection);
    read.setSql(QStringLiteral(R"(SELECT rowid || ':' || ND || ':' || KVKD FROM "Doc.dbf")"));
    read.open();
    QStringList rows;
    for (read.first(); !read.isEof(); read.next())
        rows << read.value(0).toString();
    return rows;
}

// A document row with every kind of field filled, and one of nulls.
void fillDocuments(data::MemTable &table)
{
    // The digits of 007 would lose their zeros if ND were bound as a number. The second row still
    // has its ND, 008, because the update test finds the record by it.
    table.replaceContent({{QStringLiteral("ND"), MemFieldKind::Text},
                          {QStringLiteral("NAME"), MemFieldKind::Text},
                          {QStringLiteral("KPK"), MemFieldKind::Integer},
                          {QStringLiteral("S"), MemFieldKind::Money},
                          {QStringLiteral("DA"), MemFieldKind::Date}},
                         {{QStringLiteral("007"), QStringLiteral("Іван"), qint64(1014030),
                           QVariant::fromValue(Money::parse(u"12.5")), QDate(2024, 3, 5)},
                          {QStringLiteral("008"), QVariant(), QVariant(), QVariant(), QVariant()}});
}

// The order here is the order of the names in the SQL texts. NAME is the one field with a
// conversion; the names are those of the columns in fillDocuments().
const sql::RowFields kDocumentFields = {
    RowField::text(u"ND"),  RowField::text(u"NAME", marked), RowField::integer(u"KPK"),
    RowField::amount(u"S"), RowField::date(u"DA"),
};

} // namespace

// The texts are compared whole, since the names must stand in the same order in the column list
// and in the parameter list for a value to reach its own column.
TEST(RowStatement, TextsNameEachFieldAsColumnAndParameterInTheirOrder)
{
    struct Case {
        const char *name;
        sql::RowFields fields;
        const char *columns;
        const char *parameters;
        const char *insert;
        const char *update;
    };
    const Case cases[] = {
        {"one field",
         {RowField::text(u"Nsk")},
         "Nsk",
         ":Nsk",
         R"(INSERT INTO "Rsk.dbf" (Nsk) VALUES (:Nsk))",
         R"(UPDATE "Rsk.dbf" SET Nsk = :Nsk WHERE Sk = :SkS)"},
        {"fields of every kind", kDocumentFields, "ND, NAME, KPK, S, DA", ":ND, :NAME, :KPK, :S, :DA",
         R"(INSERT INTO "Rsk.dbf" (ND, NAME, KPK, S, DA) VALUES (:ND, :NAME, :KPK, :S, :DA))",
         R"(UPDATE "Rsk.dbf" SET ND = :ND, NAME = :NAME, KPK = :KPK, S = :S, DA = :DA WHERE Sk = :SkS)"},
    };
    const QString table = QStringLiteral("Rsk.dbf");
    // :SkS is not in the field lists. A condition's parameters come into the text as given, and
    // binding them is left to the caller.
    const QString where = QStringLiteral("Sk = :SkS");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sql::columnList(c.fields), QString::fromUtf8(c.columns));
        EXPECT_EQ(sql::parameterList(c.fields), QString::fromUtf8(c.parameters));
        EXPECT_EQ(sql::insertSql(table, c.fields), QString::fromUtf8(c.insert));
        EXPECT_EQ(sql::updateSql(table, c.fields, where), QString::fromUtf8(c.update));
    }
    // The same text stands between SET and WHERE in the update of these fields.
    EXPECT_EQ(sql::assignmentList(kDocumentFields), u"ND = :ND, NAME = :NAME, KPK = :KPK, S = :S, DA = :DA");
}

// Row 0 has each field filled and row 1 has nulls in all but ND, so the two rows show the value
// and the null value of the same field.
TEST(RowStatement, EachFieldIsBoundWithItsTypeConversionAndNullValue)
{
    struct Case {
        const char *name;
        RowField field;
        int row;
        QVariant bound;
        Type type;
    };
    // A null value is put in before the conversion runs: the null NAME becomes an empty text and
    // then <>. Integers and amounts turn a null into zero, while a date, or a field built from its
    // name alone, passes the null on.
    const Case cases[] = {
        {"a digit text stays text", RowField::text(u"ND"), 0, QStringLiteral("007"), Type::Text},
        {"a text through its conversion", RowField::text(u"NAME", marked), 0, QStringLiteral("<Іван>"), Type::Text},
        {"a null text is empty, then converted", RowField::text(u"NAME", marked), 1, QStringLiteral("<>"), Type::Text},
        {"a null text without conversion is empty", RowField::text(u"NAME"), 1, QString(), Type::Text},
        {"an integer", RowField::integer(u"KPK"), 0, qint64(1014030), Type::Integer},
        {"a null integer is 0", RowField::integer(u"KPK"), 1, qint64(0), Type::Integer},
        {"an amount", RowField::amount(u"S"), 0, QVariant::fromValue(Money::parse(u"12.50")), Type::Auto},
        {"a null amount is 0.00", RowField::amount(u"S"), 1, QVariant::fromValue(Money()), Type::Auto},
        {"a date", RowField::date(u"DA"), 0, QDate(2024, 3, 5), Type::Date},
        {"a null date stays null", RowField::date(u"DA"), 1, QVariant(), Type::Date},
        {"a field without a null value keeps the null", RowField{QStringLiteral("S")}, 1, QVariant(), Type::Auto},
    };
    data::MemTable table(QStringLiteral("dxMemDoc"));
    fillDocuments(table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No connection is needed: the parameters come from the text, and the statement is not
        // run.
        Query query;
        // The statement is made from the same single field, so it has exactly the parameter to be
        // bound, as in VALUES (:ND).
        query.setSql(sql::insertSql(QStringLiteral("Doc.dbf"), {c.field}));
        sql::bind(query, table, c.row, {c.field});
        const QVariant bound = query.parameter(c.field.name);
        // QVariant compares numbers of different types by value, so an int 0 would equal a qint64
        // 0; the type is checked apart.
        EXPECT_EQ(bound.metaType(), c.bound.metaType());
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(query.parameterType(c.field.name), c.type);
    }

    Query other;
    other.setSql(QStringLiteral("SELECT 1 WHERE 0 = :Other"));
    // The text has one parameter, :Other, and none of the listed fields. A field without its
    // parameter is an error, not passed over.
    EXPECT_THROW(sql::bind(other, table, 0, kDocumentFields), sql::SqlError);
}

// Takes the generated texts through a real table: two inserts by one query, then an update of two
// fields of the second record.
TEST(RowStatement, RowsAreInsertedAndUpdatedThroughTheirFieldLists)
{
    testsupport::TempFolder folder;
    // PRIM is in the table but not in kDocumentFields, so the INSERT does not mention it.
    testsupport::makeTable(folder.file(QStringLiteral("Doc.dbf")),
                           {{QStringLiteral("ND"), 'C', 10, 0},
                            {QStringLiteral("NAME"), 'C', 20, 0},
                            {QStringLiteral("KPK"), 'N', 7, 0},
                            {QStringLiteral("S"), 'N', 12, 2},
                            {QStringLiteral("DA"), 'D', 8, 0},
                            {QStringLiteral("PRIM"), 'C', 5, 0}},
                           {}, dbf::kLanguageByte1251);
    sql::Connection connection(folder.path());
    connection.open();
    data::MemTable table(QStringLiteral("dxMemDoc"));
    fillDocuments(table);

    Query insert(&connection);
    insert.setSql(sql::insertSql(QStringLiteral("Doc.dbf"), kDocumentFields));
    // The text is set once and the parameters are bound anew for each row; execute() returns the
    // number of records written, here 1.
    for (int row = 0; row < table.rowCount(); ++row) {
        sql::bind(insert, table, row, kDocumentFields);
        EXPECT_EQ(insert.execute(), 1);
    }

    // The second row changed and written back, found by its number.
    table.setCurrentRow(1);
    // The new values are set between edit() and post(), and the update reads the row after the
    // post. They are plain values: the conversion is applied at binding, so Петро is stored as
    // <Петро>.
    table.edit();
    table.setFieldValue(u"NAME", QStringLiteral("Петро"));
    table.setFieldValue(u"S", QVariant::fromValue(Money::parse(u"3.10")));
    table.post();
    // Just the two changed fields are written; the others keep what the INSERT stored.
    const sql::RowFields changed = {RowField::text(u"NAME", marked), RowField::amount(u"S")};
    Query update(&connection);
    update.setSql(sql::updateSql(QStringLiteral("Doc.dbf"), changed, QStringLiteral("ND = :ND")));
    sql::bind(update, table, 1, changed);
    // The condition's :ND is no field of the list, so it is bound on its own through the overload
    // that takes one field and its value.
    sql::bind(update, RowField::text(u"ND"), table.value(1, u"ND"));
    EXPECT_EQ(update.execute(), 1);

    Query read(&connection);
    // In SQL a null joined with || makes the whole text null, so the empty date is replaced by a
    // word. printf() gives S its two decimals, as in 3.10.
    read.setSql(QStringLiteral(
        R"(SELECT ND || '|' || NAME || '|' || KPK || '|' || printf('%.2f', S) || '|' || COALESCE(DA, 'no date') || '|' || PRIM FROM "Doc.dbf")"));
    read.open();
    QStringList rows;
    for (read.first(); !read.isEof(); read.next())
        rows << read.value(0).toString();
    // The second record shows the null rules in storage: KPK became 0 and DA stayed null. PRIM
    // reads as an empty text, hence the closing bar.
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("007|<Іван>|1014030|12.50|2024-03-05|"),
                           QStringLiteral("008|<Петро>|0|3.10|no date|")}));
}

// A constant is bound without regard to the row: S holds 12.5 in row 0 and is bound as zero, and
// KVKD is no column of the table at all. fromDbf() picks the kind by the type letter and, for
// numbers, by the decimals.
TEST(RowStatement, ConstantsAndFieldsOfALayoutAreBoundAsTheirKindAsks)
{
    struct Case {
        const char *name;
        RowField field;
        int row;
        QVariant bound;
        Type type;
    };
    const QVariant zero = QVariant::fromValue(Money());
    // KPK as N 7,0 is bound as an integer, S as N 12,2 or F 12,2 as an amount. The L case reads a
    // null NAME and keeps the null with type Auto, where a C field would give an empty text.
    const Case cases[] = {
        {"a constant whatever the row holds", RowField::constant(u"S", zero), 0, zero, Type::Auto},
        {"a constant the row lacks", RowField::constant(u"KVKD", qint64(0)), 0, qint64(0), Type::Auto},
        {"C: a text through its conversion", RowField::fromDbf({"NAME", 'C', 20, 0}, marked), 0,
         QStringLiteral("<Іван>"), Type::Text},
        {"C: a digit text stays text", RowField::fromDbf({"ND", 'C', 10, 0}), 0, QStringLiteral("007"), Type::Text},
        {"N without decimals: an integer, a null 0", RowField::fromDbf({"KPK", 'N', 7, 0}), 1, qint64(0),
         Type::Integer},
        {"N with decimals: an amount", RowField::fromDbf({"S", 'N', 12, 2}), 0,
         QVariant::fromValue(Money::parse(u"12.50")), Type::Auto},
        {"F with decimals: a null amount 0.00", RowField::fromDbf({"S", 'F', 12, 2}), 1, zero, Type::Auto},
        {"D: a date", RowField::fromDbf({"DA", 'D', 8, 0}), 0, QDate(2024, 3, 5), Type::Date},
        {"D: a null date stays null", RowField::fromDbf({"DA", 'D', 8, 0}), 1, QVariant(), Type::Date},
        {"L: as the row holds it, a null kept", RowField::fromDbf({"NAME", 'L', 1, 0}), 1, QVariant(), Type::Auto},
    };
    data::MemTable table(QStringLiteral("dxMemDoc"));
    fillDocuments(table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Query query;
        query.setSql(sql::insertSql(QStringLiteral("Doc.dbf"), {c.field}));
        sql::bind(query, table, c.row, {c.field});
        // Asked for by the name that fromDbf() or constant() gave the field.
        const QVariant bound = query.parameter(c.field.name);
        EXPECT_EQ(bound.metaType(), c.bound.metaType());
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(query.parameterType(c.field.name), c.type);
    }
}

// insertRow() returns the number of the new record. That number counts deleted records too: with
// two stored and the first deleted, the new one is 3, though two rows are live afterwards.
TEST(RowStatement, AnInsertedRowGivesTheNumberOfItsRecord)
{
    struct Case {
        const char *name;
        std::vector<QStringList> stored;
        bool deleteFirst;
        QString nd;
        qint64 recordNumber; // 0: refused
    };
    // The last text has 11 characters for an ND of 10. It must be refused rather than cut, with no
    // record added.
    const Case cases[] = {
        {"into an empty table", {}, false, QStringLiteral("1"), 1},
        {"after two records", {{QStringLiteral("1")}, {QStringLiteral("2")}}, false, QStringLiteral("3"), 3},
        {"a deleted record keeps its number",
         {{QStringLiteral("1")}, {QStringLiteral("2")}},
         true,
         QStringLiteral("3"),
         3},
        {"a value wider than its field", {{QStringLiteral("1")}}, false, QStringLiteral("12345678901"), 0},
    };
    // The working row holds 2 in KVKD and the list a constant 0, so the 0 at the end of a stored
    // row shows that the constant won.
    const sql::RowFields fields = {RowField::text(u"ND"), RowField::constant(u"KVKD", qint64(0))};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        testsupport::makeTable(folder.file(QStringLiteral("Doc.dbf")),
                               {{QStringLiteral("ND"), 'C', 10, 0}, {QStringLiteral("KVKD"), 'N', 1, 0}}, c.stored);
        sql::Connection connection(folder.path());
        connection.open();
        if (c.deleteFirst)
            connection.execute(QStringLiteral(R"(DELETE FROM "Doc.dbf" WHERE rowid = 1)"));
        data::MemTable table(QStringLiteral("dxMemDoc"));
        table.replaceContent({{QStringLiteral("ND"), MemFieldKind::Text},
                              {QStringLiteral("KVKD"), MemFieldKind::Integer}},
                             {{c.nd, qint64(2)}});

        if (c.recordNumber == 0) {
            EXPECT_THROW(sql::insertRow(connection, QStringLiteral("Doc.dbf"), fields, table, 0), sql::SqlError);
        } else {
            EXPECT_EQ(sql::insertRow(connection, QStringLiteral("Doc.dbf"), fields, table, 0), c.recordNumber);
        }

        const QStringList rows = storedDocuments(connection);
        // What should be left before the insert: two stored and one deleted give 1. A refused
        // insert adds nothing to it.
        const qsizetype live = qsizetype(c.stored.size()) - (c.deleteFirst ? 1 : 0);
        ASSERT_EQ(rows.size(), live + (c.recordNumber == 0 ? 0 : 1));
        // The new record is read last; after the deletion the text is 3:3:0.
        if (c.recordNumber != 0)
            EXPECT_EQ(rows.last(), QStringLiteral("%1:%2:0").arg(c.recordNumber).arg(c.nd));
    }
}

// The last insert's record in whichever table, as the statement that asks
// for it gives it; statements that insert nothing keep it.
TEST(RowStatement, TheLastInsertGivesTheNumberOfTheRecordItAdded)
{
    testsupport::TempFolder folder;
    for (const char *name : {"One.dbf", "Two.dbf"})
        testsupport::makeTable(folder.file(QString::fromLatin1(name)), {{QStringLiteral("ND"), 'C', 10, 0}}, {});
    sql::Connection connection(folder.path());
    connection.open();
    // Before the first insert on a connection the number is 0.
    EXPECT_EQ(sql::lastInsertRowid(connection), 0);
    // The cases run on one connection and build on each other. Two records go into One.dbf, giving
    // 2; deleting b keeps 2, and c still gets 3, as the deleted number is not used again. Two.dbf
    // counts for itself and gives 1, which the later update of One.dbf leaves alone.
    const struct {
        const char *statement;
        qint64 recordNumber;
    } cases[] = {
        {R"(INSERT INTO "One.dbf" VALUES ('a'), ('b'))", 2},
        {R"(DELETE FROM "One.dbf" WHERE ND = 'b')", 2},
        {R"(INSERT INTO "One.dbf" VALUES ('c'))", 3},
        {R"(INSERT INTO "Two.dbf" VALUES ('d'))", 1},
        {R"(UPDATE "One.dbf" SET ND = 'e')", 1},
    };
    Query asked(&connection);
    asked.setSql(QStringLiteral("SELECT last_insert_rowid()"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        connection.execute(QString::fromUtf8(c.statement));
        EXPECT_EQ(sql::lastInsertRowid(connection), c.recordNumber);
        // The query must run again on each pass; a row kept from the pass before would give an old
        // number.
        asked.openFirstRow();
        EXPECT_EQ(asked.value(0).toLongLong(), c.recordNumber);
    }
}

// The update by a condition rewrites only the rows it finds, and a refused
// value leaves every row as it was.
TEST(RowStatement, AnUpdateRewritesTheRowsItsConditionFinds)
{
    struct Case {
        const char *name;
        qint64 recordNumber; // the condition's :RecNo
        QString kpk;         // its :paKpk
        QString nd;          // the working row's ND
        int changed;         // -1: refused
        QStringList stored;
    };
    // Record 2 has Kpk 20, so asking for record 2 with 10 finds nothing and returns 0 without an
    // error. In the last case the text has 11 characters before the brackets are added, too many
    // for an ND of 10.
    const Case cases[] = {
        {"the row of the record and the key",
         2,
         QStringLiteral("20"),
         QStringLiteral("x"),
         1,
         {QStringLiteral("1:a:0"), QStringLiteral("2:<x>:9")}},
        {"the record holds another key",
         2,
         QStringLiteral("10"),
         QStringLiteral("x"),
         0,
         {QStringLiteral("1:a:0"), QStringLiteral("2:b:0")}},
        {"a value wider than its field",
         1,
         QStringLiteral("10"),
         QStringLiteral("12345678901"),
         -1,
         {QStringLiteral("1:a:0"), QStringLiteral("2:b:0")}},
    };
    const sql::RowFields fields = {RowField::text(u"ND", marked), RowField::constant(u"KVKD", qint64(9))};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        testsupport::makeTable(folder.file(QStringLiteral("Doc.dbf")),
                               {{QStringLiteral("ND"), 'C', 10, 0},
                                {QStringLiteral("KPK"), 'N', 3, 0},
                                {QStringLiteral("KVKD"), 'N', 1, 0}},
                               {{QStringLiteral("a"), QStringLiteral("10"), QStringLiteral("0")},
                                {QStringLiteral("b"), QStringLiteral("20"), QStringLiteral("0")}});
        sql::Connection connection(folder.path());
        connection.open();
        data::MemTable table(QStringLiteral("dxMemDoc"));
        table.replaceContent({{QStringLiteral("ND"), MemFieldKind::Text}}, {{c.nd}});
        // The condition carries its text together with the function that binds its parameters.
        // :RecNo and :paKpk differ from the field names ND and KVKD, so neither binding overwrites
        // the other.
        const sql::Condition where{
            .text = QStringLiteral("rowid = :RecNo and Kpk =:paKpk"),
            .bind =
                [&c](Query &query) {
                    query.setParameter(u"RecNo", c.recordNumber);
                    query.setParameter(u"paKpk", c.kpk.toLongLong());
                },
        };

        if (c.changed < 0) {
            EXPECT_THROW(sql::updateRows(connection, QStringLiteral("Doc.dbf"), fields, table, 0, where),
                         sql::SqlError);
        } else {
            // A condition that finds no record is told apart from a refused value: the first
            // returns 0, the second throws.
            EXPECT_EQ(sql::updateRows(connection, QStringLiteral("Doc.dbf"), fields, table, 0, where), c.changed);
        }

        // Checked after a refusal as well, when both records must read as they were first written.
        EXPECT_EQ(storedDocuments(connection), c.stored);
    }
}

// A RowBinder is made once for a query, a table and a field list, then bound to one row after
// another. bind() by names serves as the reference for value, value type and parameter type.
TEST(RowStatement, ARowBinderBindsEachRowAsBindingByNamesDoes)
{
    data::MemTable table(QStringLiteral("dxMemDoc"));
    fillDocuments(table);
    sql::RowFields fields = kDocumentFields;
    // Adds a field the table lacks, so the binder also has to handle a constant without looking
    // for a column.
    fields.push_back(RowField::constant(u"KVKD", qint64(7)));
    Query byNames;
    Query bound;
    for (Query *query : {&byNames, &bound})
        query->setSql(sql::insertSql(QStringLiteral("Doc.dbf"), fields));
    const sql::RowBinder binder(bound, table, fields);
    // Row 0 comes back after the row of nulls, which shows that nothing of the row before is left
    // in the parameters.
    for (const int row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        sql::bind(byNames, table, row, fields);
        binder.bind(row);
        for (const RowField &field : fields) {
            EXPECT_EQ(bound.parameter(field.name).metaType(), byNames.parameter(field.name).metaType())
                << field.name.toStdString();
            EXPECT_EQ(bound.parameter(field.name), byNames.parameter(field.name)) << field.name.toStdString();
            EXPECT_EQ(bound.parameterType(field.name), byNames.parameterType(field.name)) << field.name.toStdString();
        }
    }

    Query other;
    other.setSql(QStringLiteral("SELECT 1 WHERE 0 = :ND"));
    // The text has :ND but not the other four, and the constructor itself throws, before a row is
    // bound.
    EXPECT_THROW(sql::RowBinder(other, table, kDocumentFields), sql::SqlError);
    // The statement is made from this list and so has :NONE; what is missing is the column in the
    // table, hence a MemTableError and not an SqlError.
    const sql::RowFields missing = {RowField::text(u"ND"), RowField::text(u"NONE")};
    other.setSql(sql::insertSql(QStringLiteral("Doc.dbf"), missing));
    EXPECT_THROW(sql::RowBinder(other, table, missing).bind(0), data::MemTableError);
}

TEST(RowStatement, ValuesThatAreNotARowAreBoundByTheFieldsIndex)
{
    const sql::RowFields fields = {RowField::text(u"ND", marked), RowField::constant(u"KVKD", qint64(0)),
                                   RowField::amount(u"S"), RowField::integer(u"KPK")};
    // One value for each field, in the order of the list. The slot of the constant has to be there
    // too, or the values after it would shift by one.
    const QVariant values[] = {QStringLiteral("9"), qint64(3), QVariant::fromValue(Money::parse(u"2.5")), QVariant()};
    Query query;
    query.setSql(sql::insertSql(QStringLiteral("Doc.dbf"), fields));

    // The function is given the index in the field list and returns the raw value; conversion,
    // constant and null value are applied as for a table row, so 9 becomes <9>.
    sql::bind(query, fields, [&](size_t i) { return values[i]; });

    EXPECT_EQ(query.parameter(u"ND"), QStringLiteral("<9>"));
    EXPECT_EQ(query.parameter(u"KVKD"), qint64(0)) << "a constant whatever the value";
    EXPECT_EQ(query.parameter(u"S"), QVariant::fromValue(Money::parse(u"2.50")));
    EXPECT_EQ(query.parameter(u"KPK"), qint64(0)) << "a null as the field's null value";
}
