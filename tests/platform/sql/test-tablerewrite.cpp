/*
 * Checks that a read-only connection which has already read a DBF table sees the new rows after a
 * second connection's work has rewritten that table's file. Each case forms the table, reads it
 * through a query, rewrites it in one of three ways, then reads it again through the same query
 * and through a new one. Both connections work in one temporary folder, which SetUp fills with the
 * templates before opening them. Old and new rows differ in code and in text, so an answer kept
 * from the first reading cannot pass for the new one.
 */
#include "platform/core/filereplace.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

using dbf::DbfTable;
using sql::Connection;
using sql::Query;
using testsupport::TempFolder;

namespace {

// How a work table is written anew while a second connection has read it.
enum class Rewrite {
    Recreated,     // deleted, its template copied to its name, rows inserted
    Replaced,      // the template copied beside it and renamed over it, rows inserted
    CopiedInPlace, // another file's bytes written over the table's own (same inode)
};

// The template the new table is made from.
enum class Template {
    Same,      // KOD N6, NAZ C10 in code page 866
    Reordered, // NAZ C10, KOD N6: records and header of the same length
    Widened,   // KOD N6, NAZ C10, REM C4: a longer header
    OtherPage, // as Same, in code page 1251
};

// The table before the rewrite is made from Template::Same; `after` is the template of the new
// one. A rowsAfter of 0 fits CopiedInPlace and Recreated, which go through formTable, while
// Replaced inserts without looking at the count.
struct RewriteCase {
    const char *name;
    Rewrite rewrite;
    Template after;
    int rowsBefore;
    int rowsAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RewriteCase. A failed case is then reported by its name instead of its bytes.
void PrintTo(const RewriteCase &c, std::ostream *out)
{
    *out << c.name;
}

const QString kWorkTable = QStringLiteral("ZmnriTmp.dbf");
// The fields are named rather than taken with an asterisk, so the result keeps its column order
// when the template has NAZ first. The file name is repeated from kWorkTable and has to change
// with it.
const QString kReadBack = QStringLiteral("SELECT KOD, NAZ FROM \"ZmnriTmp.dbf\" ORDER BY rowid");

// The enumerator's number makes the file name: Same gives Zmnri0.dbf, Widened gives Zmnri2.dbf.
QString templateName(Template kind)
{
    return QStringLiteral("Zmnri%1.dbf").arg(int(kind));
}

void createTemplate(const QString &path, Template kind)
{
    const dbf::FieldDef kod{QStringLiteral("KOD"), 'N', 6, 0};
    const dbf::FieldDef naz{QStringLiteral("NAZ"), 'C', 10, 0};
    const unsigned char language = kind == Template::OtherPage ? dbf::kLanguageByte1251 : dbf::kLanguageByte866;
    std::vector<dbf::FieldDef> fields{kod, naz};
    if (kind == Template::Reordered)
        fields = {naz, kod};
    if (kind == Template::Widened)
        fields.push_back({QStringLiteral("REM"), 'C', 4, 0});
    DbfTable::create(path, fields, {language, dbf::HeaderYear::Since1900});
}

// Builds one INSERT for the whole batch: a count of 2 from code 101 gives VALUES (101,
// 'text'),(102, 'text'). The count must be at least 1, or the list after VALUES is empty, and the
// text goes between the quotes as it is.
QString formingInsert(const QString &table, int count, int firstCode, const QString &text)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("(%1, '%2')").arg(firstCode + i).arg(text);
    return QStringLiteral("INSERT INTO \"%1\" (KOD, NAZ) VALUES %2").arg(table, values.join(QLatin1Char(',')));
}

// Gives the rows formingInsert writes in the form rowsNow reads them, such as "101|old", so the
// two lists compare directly. The numbering here and there must stay the same.
QStringList formedRows(int count, int firstCode, const QString &text)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("%1|%2").arg(firstCode + i).arg(text);
    return rows;
}

// Opens the query on every call. For a query that was read and closed before the rewrite, this
// second opening is the moment that must notice the changed file.
QStringList rowsNow(Query &query)
{
    query.open();
    QStringList rows;
    for (int r = 0; r < query.rowCount(); ++r)
        rows << QStringLiteral("%1|%2").arg(query.value(r, 0).toString(), query.value(r, 1).toString());
    return rows;
}

class TableRewriteTest : public ::testing::TestWithParam<RewriteCase> {
protected:
    void SetUp() override
    {
        for (Template kind : {Template::Same, Template::Reordered, Template::Widened, Template::OtherPage})
            createTemplate(folder.file(templateName(kind)), kind);
        writer.open();
        reader.open();
    }

    // The template copied to `table` and `count` rows inserted, as the
    // forming does it.
    void formTable(const QString &table, Template kind, int count, int firstCode, const QString &text)
    {
        const QString path = folder.file(table);
        // QFile::copy does not overwrite an existing file, so the old table has to be removed
        // before the template can take its name.
        ASSERT_TRUE(!QFile::exists(path) || QFile::remove(path));
        ASSERT_TRUE(QFile::copy(folder.file(templateName(kind)), path));
        if (count > 0)
            writer.execute(formingInsert(table, count, firstCode, text));
    }

    // The new codes start from 101 in each way of rewriting, which is what the test expects to
    // read back.
    void rewrite(const RewriteCase &c, const QString &text)
    {
        const QString path = folder.file(kWorkTable);
        switch (c.rewrite) {
        case Rewrite::Recreated:
            formTable(kWorkTable, c.after, c.rowsAfter, 101, text);
            break;
        case Rewrite::Replaced:
            qz::copyFileReplacing(folder.file(templateName(c.after)), path);
            writer.execute(formingInsert(kWorkTable, c.rowsAfter, 101, text));
            break;
        case Rewrite::CopiedInPlace:
            // The new table is formed whole under another name first; its finished bytes then go
            // over the work table in one write, with no SQL statement run on the work table
            // itself.
            formTable(QStringLiteral("Fresh.dbf"), c.after, c.rowsAfter, 101, text);
            testsupport::writeFile(path, testsupport::readFile(folder.file(QStringLiteral("Fresh.dbf"))));
            break;
        }
    }

    // Declared before the connections because both take its path when they are constructed, and so
    // that it is destroyed after them.
    TempFolder folder;
    Connection writer{folder.path()};
    Connection reader{folder.path(), Connection::Access::ReadOnly};
};

} // namespace

TEST_P(TableRewriteTest, ASecondConnectionReadsTheRowsOfTheRewrittenTable)
{
    const RewriteCase &c = GetParam();
    formTable(kWorkTable, Template::Same, c.rowsBefore, 1, QStringLiteral("old"));
    Query kept(&reader);
    kept.setSql(kReadBack);
    ASSERT_EQ(rowsNow(kept), formedRows(c.rowsBefore, 1, QStringLiteral("old")));
    // Closed but not destroyed: the object keeps its SQL and is opened again after the rewrite,
    // unlike `later`, which starts from nothing.
    kept.close();

    const QString text = QStringLiteral("нове");
    rewrite(c, text);

    const QStringList fresh = formedRows(c.rowsAfter, 101, text);
    EXPECT_EQ(rowsNow(kept), fresh) << "the query prepared before";
    Query later(&reader);
    later.setSql(kReadBack);
    EXPECT_EQ(rowsNow(later), fresh) << "a query made after";
}

// DBF records have a fixed length, so three rows before and three after from the same template
// give files of equal size. Those cases show that a change is noticed without a change of size;
// the others vary row count, field order, header length or code page.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, TableRewriteTest,
    ::testing::Values(
        RewriteCase{"recreated, same size", Rewrite::Recreated, Template::Same, 3, 3},
        RewriteCase{"recreated, grown", Rewrite::Recreated, Template::Same, 3, 5},
        RewriteCase{"recreated, shrunk", Rewrite::Recreated, Template::Same, 5, 2},
        RewriteCase{"recreated, fields reordered", Rewrite::Recreated, Template::Reordered, 3, 3},
        RewriteCase{"replaced, same size", Rewrite::Replaced, Template::Same, 3, 3},
        RewriteCase{"copied in place, same size", Rewrite::CopiedInPlace, Template::Same, 3, 3},
        RewriteCase{"copied in place, grown", Rewrite::CopiedInPlace, Template::Same, 3, 5},
        RewriteCase{"copied in place, shrunk", Rewrite::CopiedInPlace, Template::Same, 5, 2},
        RewriteCase{"copied in place, emptied", Rewrite::CopiedInPlace, Template::Same, 3, 0},
        RewriteCase{"copied in place, fields reordered", Rewrite::CopiedInPlace, Template::Reordered, 3, 3},
        RewriteCase{"copied in place, a field more", Rewrite::CopiedInPlace, Template::Widened, 3, 3},
        RewriteCase{"copied in place, other code page", Rewrite::CopiedInPlace, Template::OtherPage, 3, 3}));
