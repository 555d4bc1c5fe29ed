/*
 * Checks a fixture builder that writes DBF tables and plain files into a temporary folder. The
 * three tests cover a normal write, a file that is already there, and values the table cannot
 * hold. They judge the builder by what it reports through written() and kept() and by what is then
 * on disk, where finished tables are read back with the platform's own reader. All tables share
 * one field layout, so the rows in the cases depend on its order and widths.
 */
#include "fixtures/folderbuilder.h"

#include "support/tempfolder.h"
#include "tablerows.h"

#include "platform/core/error.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

using fixtures::FolderBuilder;
using fixtures::Row;
using testsupport::TempFolder;

namespace {

// The rows in the tests give their values in this order. The widths matter to them too: a
// 51-character text overflows NAMEK, and two decimals turn 1250.5 into 1250.50.
const dbf::FieldList kLayout{{{"KEKV", 'N', 4, 0}, {"NAMEK", 'C', 50, 0}, {"S", 'N', 15, 2}, {"DAT", 'D', 8, 0}}, 101};

} // namespace

TEST(FolderBuilder, WritesTheRowsInTheCodePageOfTheLanguageByte)
{
    struct Case {
        const char *name;
        unsigned char languageByte;
        QString storedName; // what the table holds for "Предмети та інвентар"
    };
    // Code page 866 has no Cyrillic "і", so the stored name comes back with a Latin one; 1251 has
    // the letter and returns the name unchanged. The two literals look alike but are different
    // strings.
    const Case cases[] = {
        {"code page 866, letters as the program writes them", dbf::kLanguageByte866,
         QStringLiteral("Предмети та iнвентар")}, // Latin i
        {"code page 1251, letters as given", dbf::kLanguageByte1251, QStringLiteral("Предмети та інвентар")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        FolderBuilder folder(temp.path());
        // The second row gives only KEKV, to show that a row may be shorter than the layout and
        // that its remaining fields are stored blank.
        const std::vector<Row> rows = {
            {QStringLiteral("2210"), QStringLiteral("Предмети та інвентар"), QStringLiteral("1250.5"),
             QStringLiteral("20250131")},
            {QStringLiteral("2800")},
        };
        EXPECT_TRUE(folder.addTable(QStringLiteral("NDI/KLstt.dbf"), kLayout, rows, c.languageByte));
        EXPECT_EQ(folder.written(), QStringList{QStringLiteral("NDI/KLstt.dbf")});

        const dbf::DbfTable table(temp.file(QStringLiteral("NDI/KLstt.dbf")));
        EXPECT_EQ(table.header().languageByte, c.languageByte);
        ASSERT_EQ(table.recordCount(), 2);
        const dbf::RecordBuffer first = table.readRecord(0);
        EXPECT_EQ(first.text(0), QStringLiteral("2210"));
        EXPECT_EQ(first.text(1), c.storedName);
        EXPECT_EQ(first.text(2), QStringLiteral("1250.50"));
        EXPECT_EQ(first.date(3), QDate(2025, 1, 31));
        const dbf::RecordBuffer second = table.readRecord(1);
        EXPECT_TRUE(second.isBlank(1));
        EXPECT_TRUE(second.isBlank(2));
        EXPECT_FALSE(second.date(3).has_value());
        // NDI was not made by the test, so the builder has to create it. Listing hidden files too
        // shows that no working file stays beside the table.
        EXPECT_EQ(QDir(temp.file(QStringLiteral("NDI"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("KLstt.dbf")});
    }
}

// Names that differ only in letter case count as the same file, even on a file system that keeps
// them apart. The existing file wins: the add call returns false and its content stays byte for
// byte.
TEST(FolderBuilder, KeepsAFileOfTheSameNameInAnyLetterCase)
{
    TempFolder temp;
    QDir(temp.path()).mkpath(QStringLiteral("ndi"));
    testsupport::writeFile(temp.file(QStringLiteral("ndi/klstt.DBF")), "not a table");
    testsupport::writeFile(temp.file(QStringLiteral("ve2vuv.INI")), "[DBConnection]\r\n");

    FolderBuilder folder(temp.path());
    EXPECT_FALSE(
        folder.addTable(QStringLiteral("NDI/KLstt.dbf"), kLayout, {{QStringLiteral("2210")}}, dbf::kLanguageByte866));
    EXPECT_FALSE(folder.addFile(QStringLiteral("VE2Vuv.ini"), "other"));

    // kept() gives the names as the caller asked for them, not as they are spelled on disk.
    EXPECT_EQ(folder.kept(), (QStringList{QStringLiteral("NDI/KLstt.dbf"), QStringLiteral("VE2Vuv.ini")}));
    EXPECT_TRUE(folder.written().isEmpty());
    EXPECT_EQ(testsupport::readFile(temp.file(QStringLiteral("ndi/klstt.DBF"))), QByteArray("not a table"));
    EXPECT_EQ(testsupport::readFile(temp.file(QStringLiteral("ve2vuv.INI"))), QByteArray("[DBConnection]\r\n"));
    // A second folder "NDI" beside "ndi", or a second ini file, would show up here as an extra
    // entry.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("ndi"), QStringLiteral("ve2vuv.INI")}));
}

TEST(FolderBuilder, RefusesAValueThatDoesNotFitAndLeavesNoFile)
{
    struct Case {
        const char *name;
        Row row;
        // Names the field at fault, or the file when the row as a whole is wrong, as with five
        // values for four fields.
        const char *named; // a part of the message
    };
    const Case cases[] = {
        {"text over its width", {QStringLiteral("2210"), QString(51, QLatin1Char('x'))}, "NAMEK"},
        {"letters in a number", {QStringLiteral("22x0")}, "KEKV"},
        {"impossible date", {QStringLiteral("2210"), QString(), QString(), QStringLiteral("20250231")}, "DAT"},
        {"more values than fields",
         {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("20250101"),
          QStringLiteral("x")},
         "KLstt.dbf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        FolderBuilder folder(temp.path());
        // The bad row comes second, after a valid one, so the error has to name record 2, counted
        // from 1, and a table already begun must not remain on disk.
        const std::vector<Row> rows = {{QStringLiteral("2000"), QStringLiteral("Поточні видатки")}, c.row};
        try {
            folder.addTable(QStringLiteral("KLstt.dbf"), kLayout, rows, dbf::kLanguageByte866);
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.named))) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("запис 2"))) << error.what();
        }
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(folder.written().isEmpty());
    }
}
