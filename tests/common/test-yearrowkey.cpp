/*
 * Checks the key that identifies a stored row by a set of code fields and, for some kinds, a
 * certificate number. The same KeyFields yield the SQL condition and tell YearRowKey which values
 * to take, so the parameter names in the condition and those bound by the key have to agree. The
 * tests cover the generated text, equality, and finally a real query on a small DBF table.
 */
#include "common/yearrowkey.h"

#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/dbffixture.h"
#include "support/tempfolder.h"

#include <QVariantHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = common::KeyField::Kind;

namespace {

// Made without a kind, so the condition built from these fields has no part for NOM.
const common::KeyFields kCodes = common::keyFields({u"KPOL", u"UTRV", u"SK"});

} // namespace

TEST(YearRowKey, ItsConditionAndTextFollowItsFields)
{
    struct Case {
        const char *name;
        common::KeyFields fields;
        QVariantHash values;
        QString condition;
        QString text;
    };
    // UTRV is not given in the first case and reads as 0. The plain number kind cuts blanks at the
    // end only, so " 15/3  " keeps its leading one and the text shows two spaces before 15/3. The
    // trimmed kind cuts both ends and wraps the column in trim() as well.
    const Case cases[] = {
        {"codes, a blank one read 0",
         kCodes,
         {{u"KPOL"_s, u"350021"_s}, {u"SK"_s, 10}},
         u"Kpol = :paKpol and Utrv = :paUtrv and Sk = :paSk"_s,
         u"КПОЛ 350021, ГУТРВ 0, вид 10"_s},
        {"a certificate number right-trimmed",
         common::keyFields({u"NR"}, Kind::Number),
         {{u"NR"_s, 7}, {u"NOM"_s, u" 15/3  "_s}},
         u"Nr = :paNr and Nom = :paNom"_s,
         u"№ реєстру 7, довідка  15/3"_s},
        {"a trimmed number",
         common::keyFields({u"KEKVB"}, Kind::TrimmedNumber),
         {{u"KEKVB"_s, 2281}, {u"NOM"_s, u" 12 "_s}},
         u"Kekvb = :paKekvb and trim(Nom) = :paNom"_s,
         u"КЕКВБ 2281, довідка 12"_s},
        {"an empty trimmed number left out of the text",
         common::keyFields({u"KPK", u"KFK", u"KEKV"}, Kind::TrimmedNumber),
         {{u"KPK"_s, 3501010}},
         u"Kpk = :paKpk and Kfk = :paKfk and Kekv = :paKekv and trim(Nom) = :paNom"_s,
         u"КПК 3501010, КФК 0, КЕКВ 0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const common::YearRowKey key(c.fields, c.values);
        EXPECT_EQ(common::keyCondition(c.fields), c.condition);
        EXPECT_EQ(common::storedRowCondition(c.fields), u"rowid = :RecNo and "_s + c.condition);
        EXPECT_EQ(key.text(), c.text);
    }
}

TEST(YearRowKey, KeysAreEqualOnlyWithTheSameFieldsAndValues)
{
    const common::YearRowKey key(kCodes, {{u"KPOL"_s, 1}, {u"UTRV"_s, 2}, {u"SK"_s, 10}});
    struct Case {
        const char *name;
        common::YearRowKey other;
        bool equal;
    };
    const Case cases[] = {
        {"the same values, typed otherwise",
         {kCodes, {{u"KPOL"_s, u"1"_s}, {u"UTRV"_s, qint64(2)}, {u"SK"_s, 10}}},
         true},
        {"another value", {kCodes, {{u"KPOL"_s, 1}, {u"UTRV"_s, 3}, {u"SK"_s, 10}}}, false},
        {"the same values of other fields",
         {common::keyFields({u"KPOL", u"KPK", u"SK"}), {{u"KPOL"_s, 1}, {u"KPK"_s, 2}, {u"SK"_s, 10}}},
         false},
        {"a key of no fields", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key == c.other, c.equal);
        // Compared from both sides, as equality has to be symmetric.
        EXPECT_EQ(c.other == key, c.equal);
    }
    EXPECT_EQ(common::YearRowKey(), common::YearRowKey());
}

TEST(YearRowKey, ItsBindingFindsTheStoredRowsItsNumberKindAllows)
{
    testsupport::TempFolder folder;
    testsupport::makeTable(folder.file(u"Keys.dbf"_s), {{u"SK"_s, 'N', 2, 0}, {u"NOM"_s, 'C', 15, 0}},
                           {{u"10"_s, u"12"_s}});
    sql::Connection connection(folder.path());
    connection.open();
    struct Case {
        const char *name;
        Kind kind;
        QString number;
        int found;
    };
    // The stored number is "12". Blanks after the sought one are dropped and it matches; a blank
    // before it survives in the plain kind, so " 12" finds nothing.
    const Case cases[] = {
        {"a number with blanks after it", Kind::Number, u"12  "_s, 1},
        {"a number with a blank before it", Kind::Number, u" 12"_s, 0},
        {"a trimmed number with blanks around it", Kind::TrimmedNumber, u" 12 "_s, 1},
        {"a trimmed number that only begins the stored one", Kind::TrimmedNumber, u"1"_s, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const common::KeyFields fields = common::keyFields({u"SK"}, c.kind);
        const common::YearRowKey key(fields, {{u"SK"_s, 10}, {u"NOM"_s, c.number}});
        sql::Query count(&connection);
        // count(*) returns a row even when nothing matches, so there is a value to read in the
        // cases that expect 0.
        count.setSql(u"SELECT count(*) FROM \"Keys.dbf\" WHERE rowid = :RecNo and "_s + common::keyCondition(fields));
        // Fills :RecNo as well as the key's own parameters. Row 1 is the only row and SK is 10
        // throughout, which leaves the number to decide the result.
        key.bindStored(count, 1);
        count.openFirstRow();
        EXPECT_EQ(count.value(0).toInt(), c.found);
    }
}
