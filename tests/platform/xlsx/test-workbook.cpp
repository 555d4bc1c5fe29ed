/*
 * Tests the xlsx layer through files: a test builds a small template package or a blank workbook
 * in memory, changes it through Workbook and Sheet, and checks either the live object or the saved
 * package. Saved files are read back in three ways: by the layer itself, as raw package parts, and
 * by openpyxl run in a Python process. Most tests are tables of cases walked by one loop with a
 * trace naming the case. The helpers at the top supply the fixtures and turn cells and names into
 * strings, so that one comparison covers several fields at once.
 */
#include "fixture.h"
#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using testsupport::TempFolder;
using xlsx::CellRef;
using xlsx::CellValue;
using Kind = xlsx::CellValue::Kind;

namespace {

// Joins kind and text so one comparison covers both. The text "=1+1" and a formula =1+1 have the
// same text and differ in the kind before the colon.
QString describe(const CellValue &value)
{
    return QString::number(int(value.kind)) + u':' + value.text;
}

xlsx::Workbook openFixture(const TempFolder &folder)
{
    // The package is written anew on each call, into the caller's folder, so a test can change its
    // workbook without touching another test's input.
    const QString path = folder.file(QStringLiteral("Urzb.xltx"));
    writePackage(path, templateParts());
    return xlsx::Workbook::open(path);
}

// Writes the cells the tests read back: text that looks like a formula or a
// number, an integer, amounts, dates into a cell with a number format and
// into a plain one.
void writeTypedCells(xlsx::Sheet sheet)
{
    // The sheet comes in by value, yet the cells end up in the workbook the caller saves: a Sheet
    // is a handle on its book, not a copy of the cells. CellRef takes the row first, so CellRef(5,
    // 2) is B5.
    sheet.setText(CellRef(5, 1), QStringLiteral("=1+1"));
    // The leading zero is lost if the text is ever stored as a number.
    sheet.setText(CellRef(5, 2), QStringLiteral("01234567"));
    // This is -(2^53 + 1), which a double cannot hold: a detour through one would give
    // -9007199254740992.
    sheet.setInteger(CellRef(6, 1), -9007199254740993);
    sheet.setMoney(CellRef(6, 2), data::Money::parse(u"1234.5678"));
    sheet.setMoney(CellRef(6, 3), data::Money::parse(u"-0.01"));
    sheet.setDate(CellRef(2, 2), QDate(2024, 3, 1)); // its format shows "0.00"
    // The earliest date the layer takes. Spreadsheets count a 29 February 1900 that did not exist
    // as day 60, so 1 March is day 61.
    sheet.setDate(CellRef(7, 1), QDate(1900, 3, 1));
}

// What the Python `script` prints as JSON about the file at `path`; the script reads it with
// openpyxl, a reader independent of this layer.
QJsonObject readIndependently(const char *script, const QString &path)
{
    // With -c, the interpreter puts the argument after the script into sys.argv[1], which is where
    // the scripts find the path.
    QProcess python;
    // Debian's interpreter, which holds python3-openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and will not compile in
    // a function that returns one.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // If the script printed nothing usable, the parsed document is null and the object empty, so
    // the caller's comparisons fail as well instead of crashing.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The fixture with formulas across the sheets, a sheet's own relationships and a selected
// tab: "Дані" C3 and "Звіт 2" A1, B1 refer to the other sheet and to their own.
xlsx::Workbook openLinkedFixture(const TempFolder &folder)
{
    // The parts are patched as raw bytes. QByteArray::replace leaves the text alone when the
    // pattern is absent, so the strings searched for here must stay identical to those in
    // templateParts().
    std::map<QString, QByteArray> parts = templateParts();
    QByteArray &data = parts[QStringLiteral("xl/worksheets/sheet1.xml")];
    data.replace(R"(<sheetView workbookViewId="0"/>)", R"(<sheetView tabSelected="1" workbookViewId="0"/>)");
    // The new cell goes directly behind the row's opening tag, so C3 is stored ahead of the cells
    // the row already had, such as B3.
    data.replace(R"(<row r="3">)", R"(<row r="3"><c r="C3"><f>'Звіт 2'!A1+Total</f></c>)");
    // The references are spelled in different ways on purpose: plain, quoted, to the sheet itself,
    // and "дані" in lower case. A rename has to find them all, whatever the case.
    parts[QStringLiteral("xl/worksheets/sheet2.xml")] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1"><f>Дані!B3*2</f></c><c r="B1"><f>'Звіт 2'!A1+SUM(дані!B2:B3)</f></c></row></sheetData></worksheet>)";
    // Gives the first sheet a relationships part, so that copying the sheet has something to carry
    // along besides its cells.
    parts[QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels")] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.org/" TargetMode="External"/>)"
        R"(</Relationships>)";
    // A workbook name pointing into "Звіт 2": it follows when that sheet is renamed and turns into
    // #REF! when it is deleted.
    parts[QStringLiteral("xl/workbook.xml")].replace(
        "</definedNames>", R"(<definedName name="Rep">'Звіт 2'!$A$1:$A$2</definedName></definedNames>)");
    const QString path = folder.file(QStringLiteral("Linked.xltx"));
    writePackage(path, parts);
    return xlsx::Workbook::open(path);
}

QString formulaAt(xlsx::Workbook &book, int sheet, const char *ref)
{
    // A formula comes back with its leading "=", though the XML stores it without one. For other
    // cells this gives the plain text, and an empty string for an empty cell, which the case
    // tables rely on.
    return book.sheet(sheet).cell(CellRef::fromString(QString::fromLatin1(ref))).text;
}

QStringList namesOf(const xlsx::Workbook &book)
{
    // Gives entries such as "Total@-1=Дані!$B$3", where -1 marks a name of the workbook and other
    // numbers the sheet it is local to. A Python script below prints the same form, so the two
    // must change together.
    QStringList names;
    for (const xlsx::Name &name : book.names())
        names.append(name.name + u'@' + QString::number(name.sheet) + u'=' + name.refersTo);
    // Sorted so that comparisons do not depend on the order in which the names are stored.
    names.sort();
    return names;
}

// Copies "Дані" as "Копія", renames "Дані" to "Дані 2024", adds "Новий", deletes "Звіт 2".
void reshapeSheets(xlsx::Workbook &book)
{
    // New sheets go to the end: with two sheets in the fixture, the copy gets index 2 and the
    // added sheet 3.
    EXPECT_EQ(book.copySheet(0, QStringLiteral("Копія")).index(), 2);
    // The copy is made before the rename, so the original and the copy end up with names that
    // refer to different sheets.
    book.renameSheet(0, QStringLiteral("Дані 2024"));
    EXPECT_EQ(book.addSheet(QStringLiteral("Новий")).index(), 3);
    // The removal comes last because it shifts the later sheets down: "Копія" moves from 2 to 1
    // and "Новий" from 3 to 2. Done earlier, it would break the indices expected above.
    book.removeSheet(1);
}

} // namespace

TEST(Workbook, TypedCellsReadBackAfterSaving)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    writeTypedCells(book.sheet(0));
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);

    xlsx::Workbook back = xlsx::Workbook::open(path);
    const xlsx::Sheet sheet = back.sheet(0);
    struct Case {
        CellRef ref;
        Kind kind;
        const char16_t *text;
    };
    // The first seven rows are cells from writeTypedCells. B3 and B1 come from the fixture and
    // show that writing elsewhere leaves a formula and a text alone; I9 was not written and must
    // read as empty. Dates come back as day numbers: 2024-03-01 is 45352.
    const Case cases[] = {
        {CellRef(5, 1), Kind::Text, u"=1+1"},
        {CellRef(5, 2), Kind::Text, u"01234567"},
        {CellRef(6, 1), Kind::Number, u"-9007199254740993"},
        {CellRef(6, 2), Kind::Number, u"1234.5678"},
        {CellRef(6, 3), Kind::Number, u"-0.01"},
        {CellRef(2, 2), Kind::Number, u"45352"},
        {CellRef(7, 1), Kind::Number, u"61"},
        {CellRef(3, 2), Kind::Formula, u"=SUM(B2:B2)"},
        {CellRef(1, 2), Kind::Text, u"Сума грн"},
        {CellRef(9, 9), Kind::Empty, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref.toString().toStdString());
        EXPECT_EQ(describe(sheet.cell(c.ref)), describe({c.kind, QString::fromUtf16(c.text)}));
    }
}

TEST(Workbook, SavedTemplateReopensAndSavesAsAWorkbook)
{
    TempFolder folder;
    xlsx::Workbook book = xlsx::Workbook::blank();
    book.sheet(0).setText(CellRef(1, 1), QStringLiteral("Шапка"));
    const QString templatePath = folder.file(QStringLiteral("Form.xltx"));
    book.save(templatePath, xlsx::FileKind::Template);
    const QString workbookPath = folder.file(QStringLiteral("out.xlsx"));
    // No kind is given here, and the result must be an ordinary workbook: the kind of the file
    // that was opened does not carry over to the save.
    xlsx::Workbook::open(templatePath).save(workbookPath);

    struct Case {
        const char *what;
        QString path;
        const char *type;
    };
    const Case cases[] = {
        {"template", templatePath, "spreadsheetml.template.main+xml"},
        {"workbook from it", workbookPath, "spreadsheetml.sheet.main+xml"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // at() throws when the part is missing, so the test fails there instead of searching an
        // empty string.
        const QByteArray types = readPackage(c.path).at(QStringLiteral("[Content_Types].xml"));
        // The content type of the main part is what tells a template from a workbook. Its common
        // beginning is joined with the ending that differs per case.
        EXPECT_TRUE(types.contains(
            QByteArray(R"(PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.)")
            + c.type))
            << types.toStdString();
        EXPECT_EQ(xlsx::Workbook::open(c.path).sheet(0).cell(CellRef(1, 1)).text, QStringLiteral("Шапка"));
    }
}

TEST(Workbook, DateBeforeMarch1900IsAnError)
{
    xlsx::Workbook book = xlsx::Workbook::blank();
    // The last refused day. Up to here day numbers depend on whether a reader counts the false 29
    // February 1900, so the layer throws rather than store a number with two meanings.
    EXPECT_THROW(book.sheet(0).setDate(CellRef(1, 1), QDate(1900, 2, 28)), qz::Error);
    EXPECT_THROW(book.sheet(0).setDate(CellRef(1, 1), QDate()), qz::Error);
    // A refused date must leave the cell as it was, here empty.
    EXPECT_EQ(book.sheet(0).cell(CellRef(1, 1)).kind, Kind::Empty);
}

TEST(Workbook, SheetsByNumberAndByName)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Звіт 2"));
    // Sheet names match without regard to case, but as a whole: "Звіт" below is only the beginning
    // of a name and finds nothing.
    ASSERT_TRUE(book.findSheet(QStringLiteral("ЗВІТ 2")).has_value());
    EXPECT_EQ(book.findSheet(QStringLiteral("ЗВІТ 2"))->index(), 1);
    EXPECT_FALSE(book.findSheet(QStringLiteral("Звіт")).has_value());
    // Indices start at 0, so with two sheets 2 is the first one past the end.
    EXPECT_THROW(book.sheet(2), qz::Error);
    EXPECT_THROW(book.sheet(-1), qz::Error);
}

TEST(Workbook, NamesOfTheWorkbookAndOfASheet)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    // The last argument is the sheet a name is local to; without it the name belongs to the
    // workbook. Case is ignored within one scope, so "data" replaces "Data" there rather than
    // standing beside it.
    book.setName(QStringLiteral("data"), QStringLiteral("'Звіт 2'!$A$2:$C$9"), 1); // replaces "Data" of sheet 2
    book.setName(QStringLiteral("NN"), QStringLiteral("\"NAZ,SUMA\""), 0);         // a new local name
    book.setName(QStringLiteral("Data"), QStringLiteral("Дані!$A$1"));             // a new workbook name
    EXPECT_TRUE(book.removeName(QStringLiteral("TOTAL")));
    // The name went with the call before, which spelled it in capitals, so a second removal
    // reports that there was nothing to remove.
    EXPECT_FALSE(book.removeName(QStringLiteral("Total")));
    // NN is local to sheet 0; asking for it on sheet 1 must not remove it.
    EXPECT_FALSE(book.removeName(QStringLiteral("NN"), 1));
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);

    const xlsx::Workbook back = xlsx::Workbook::open(path);
    struct Case {
        const char16_t *name;
        int sheet;
        const char16_t *refersTo; // null: none
    };
    const Case cases[] = {
        {u"Data", 1, u"'Звіт 2'!$A$2:$C$9"},
        {u"Data", 0, u"Дані!$A$2:$B$2"},
        {u"DATA", -1, u"Дані!$A$1"},
        {u"nn", 0, u"\"NAZ,SUMA\""},
        {u"NN", 1, nullptr},
        {u"NN", -1, nullptr},
        {u"Total", -1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + "@" + std::to_string(c.sheet));
        const std::optional<QString> found = back.findName(QString::fromUtf16(c.name), c.sheet);
        // ASSERT ends the test on a mismatch, so the code below does not go on to compare with a
        // null text.
        ASSERT_EQ(found.has_value(), c.refersTo != nullptr);
        if (found) {
            EXPECT_EQ(*found, QString::fromUtf16(c.refersTo));
        }
    }
    // The fixture's three names, plus NN and the workbook's Data, minus Total. The replaced "data"
    // adds none.
    EXPECT_EQ(back.names().size(), 4u);
}

TEST(Workbook, NamesWrittenWithTheirSheet)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    // The prefix picks sheet 1 even though the argument says 0, as the cases for Head show: found
    // on 1, absent on 0.
    book.setName(QStringLiteral("'звіт 2'!Head"), QStringLiteral("\"Шапка\""), 0); // the sheet named wins
    book.setName(QStringLiteral("Дані!Sum"), QStringLiteral("Дані!$B$3"));
    // Inside a quoted sheet name a doubled apostrophe stands for one, so this asks for a sheet
    // called Bob's. An unknown sheet is an error when setting a name, but a plain "not found" when
    // finding or removing one.
    EXPECT_THROW(book.setName(QStringLiteral("'Bob''s'!X"), QStringLiteral("1")), qz::Error); // no such sheet
    struct Case {
        const char16_t *name;
        int sheet;
        const char16_t *refersTo; // null: none
    };
    // "Звіт 2!head" works without quotes despite the space. Names are read more leniently here
    // than references in rangeOf, which refuses the unquoted form.
    const Case cases[] = {
        {u"Head", 1, u"\"Шапка\""},
        {u"Звіт 2!head", -1, u"\"Шапка\""},
        {u"'Звіт 2'!HEAD", 0, u"\"Шапка\""},
        {u"Head", 0, nullptr},
        {u"Sum", 0, u"Дані!$B$3"},
        {u"'Дані'!Data", -1, u"Дані!$A$2:$B$2"},
        {u"'Звіт 2'!Data", 0, u"'Звіт 2'!$A$2:$C$2"},
        {u"Нема!Data", 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + "@" + std::to_string(c.sheet));
        const std::optional<QString> found = book.findName(QString::fromUtf16(c.name), c.sheet);
        ASSERT_EQ(found.has_value(), c.refersTo != nullptr);
        if (found) {
            EXPECT_EQ(*found, QString::fromUtf16(c.refersTo));
        }
    }
    EXPECT_FALSE(book.removeName(QStringLiteral("Нема!Data")));
    // The prefix again wins over the 0, so sheet 1 loses its Data and sheet 0 keeps its own.
    EXPECT_TRUE(book.removeName(QStringLiteral("'Звіт 2'!data"), 0));
    EXPECT_FALSE(book.findName(QStringLiteral("Data"), 1).has_value());
    EXPECT_TRUE(book.findName(QStringLiteral("Data"), 0).has_value());
}

TEST(Workbook, NameLookedUpFromASheetIsItsOwnFirst)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    // In the file "Data" is local before it is the workbook's, "Total" the other way round.
    book.setName(QStringLiteral("Data"), QStringLiteral("Дані!$A$1"));
    // Now both names exist in two scopes, so each lookup has a wrong answer available and the
    // order of the search shows.
    book.setName(QStringLiteral("Total"), QStringLiteral("'Звіт 2'!$C$3"), 1);
    struct Case {
        const char16_t *name;
        int sheet;
        // -1 is already taken by the workbook's own names, so "none" needs another number.
        int foundSheet; // -2: none
        const char16_t *refersTo;
    };
    // A lookup tries the given sheet first, then the workbook: "Total" from sheet 0 has no local
    // entry and falls back to -1. With a sheet prefix there is no fallback, so "Дані!Total" finds
    // nothing although the workbook has a Total.
    const Case cases[] = {
        {u"data", 0, 0, u"Дані!$A$2:$B$2"},
        {u"Data", -1, -1, u"Дані!$A$1"},
        {u"total", 1, 1, u"'Звіт 2'!$C$3"},
        {u"Total", 0, -1, u"Дані!$B$3"},
        {u"Дані!Total", 1, -2, u""},
        {u"'Звіт 2'!Total", 0, 1, u"'Звіт 2'!$C$3"},
        {u"Other", 0, -2, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + "@" + std::to_string(c.sheet));
        const std::optional<xlsx::Name> found = book.lookUpName(QString::fromUtf16(c.name), c.sheet);
        ASSERT_EQ(found.has_value(), c.foundSheet != -2);
        if (found) {
            EXPECT_EQ(found->sheet, c.foundSheet);
            EXPECT_EQ(found->refersTo, QString::fromUtf16(c.refersTo));
        }
    }
}

TEST(Workbook, RangeOfANameAndItsFormula)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    struct Case {
        const char16_t *refersTo;
        int sheet; // -1: none
        const char *first;
        const char *last;
    };
    // The whole text has to be one reference to an existing sheet. An unquoted name with a space,
    // a string constant, #REF! and an expression such as Дані!A1*2 give no range and no exception.
    // Case and $ signs do not matter, and a single cell gives a range whose ends are equal.
    const Case cases[] = {
        {u"'Звіт 2'!$A$2:$C$9", 1, "A2", "C9"},
        {u"звіт 2!B4", -1, "", ""},
        {u"'ЗВІТ 2'!B4", 1, "B4", "B4"},
        {u"дані!$b$3", 0, "B3", "B3"},
        {u"Нема!A1", -1, "", ""},
        {u"\"Дані!A1\"", -1, "", ""},
        {u"#REF!", -1, "", ""},
        {u"Дані!A1*2", -1, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.refersTo).toStdString());
        const std::optional<xlsx::SheetRange> range = book.rangeOf(QString::fromUtf16(c.refersTo));
        ASSERT_EQ(range.has_value(), c.sheet >= 0);
        if (range) {
            EXPECT_EQ(range->sheet, c.sheet);
            EXPECT_EQ(range->range.first.toString(), QString::fromLatin1(c.first));
            EXPECT_EQ(range->range.last.toString(), QString::fromLatin1(c.last));
        }
    }
    // Becomes sheet 2. Its apostrophe makes the quoting visible: it must be doubled inside the
    // quotes.
    book.addSheet(QStringLiteral("Bob's"));
    EXPECT_EQ(book.rangeFormula({2, {CellRef(2, 1), CellRef(9, 3)}}), QStringLiteral("'Bob''s'!$A$2:$C$9"));
    // A one-cell range is written without a colon. The sheet name is quoted even where it would
    // not need it.
    EXPECT_EQ(book.rangeFormula({0, {CellRef(4, 2), CellRef(4, 2)}}), QStringLiteral("'Дані'!$B$4"));
    // rangeOf must undo rangeFormula, including the doubled apostrophe.
    const xlsx::SheetRange back = *book.rangeOf(book.rangeFormula({2, {CellRef(2, 1), CellRef(9, 3)}}));
    EXPECT_EQ(back.sheet, 2);
    EXPECT_EQ(back.range, (xlsx::CellRange{CellRef(2, 1), CellRef(9, 3)}));
    EXPECT_THROW(book.rangeFormula({3, {CellRef(1, 1), CellRef(1, 1)}}), qz::Error);
    // Quotes inside the text are doubled and the whole is put in quotes, which is how a formula
    // spells a string.
    EXPECT_EQ(xlsx::Workbook::textConstant(QStringLiteral(R"(Сума "з ПДВ")")), QStringLiteral(R"("Сума ""з ПДВ""")"));
}

TEST(Workbook, NameTheSpreadsheetDoesNotAcceptIsAnError)
{
    xlsx::Workbook book = xlsx::Workbook::blank();
    // Refused are names that are empty, read as a cell (A1, and xfd10 in the last column, XFD) or
    // as R1C1 notation (R), begin with a digit or a dot, or hold a space or an apostrophe.
    for (const char16_t *name : {u"", u"A1", u"xfd10", u"R", u"1st", u"two words", u"a'b", u".x"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        EXPECT_THROW(book.setName(QString::fromUtf16(name), QStringLiteral("1")), qz::Error);
    }
    // The name is fine here, but a blank workbook has no sheet 1 to hold it.
    EXPECT_THROW(book.setName(QStringLiteral("Data"), QStringLiteral("1"), 1), qz::Error);
    // Letters need not be Latin, and digits, underscores and dots are accepted after the first
    // character. The count below also shows that the refused calls left nothing behind.
    book.setName(QStringLiteral("Дата_1.x"), QStringLiteral("1"));
    EXPECT_EQ(book.names().size(), 1u);
}

TEST(Workbook, UsedRangeIsTheBoxOfTheStoredCells)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    // One handle serves the whole test: usedRange() must follow the changes made through it.
    xlsx::Sheet sheet = book.sheet(1);
    struct Step {
        const char *what;
        std::function<void()> change;
        const char *first; // "" for none
        const char *last;
    };
    // The steps build on one another, so their order matters. C4 alone, then B2 stretches the box
    // to B2:C4, then G3 to B2:G4. Clearing C4 leaves B2 and G3, and the box shrinks to B2:G3, so
    // it follows the cells still stored and does not merely grow.
    const Step steps[] = {
        {"empty sheet", [] {}, "", ""},
        {"one cell", [&] { sheet.setInteger(CellRef(4, 3), 1); }, "C4", "C4"},
        {"a cell above and left", [&] { sheet.setText(CellRef(2, 2), QStringLiteral("x")); }, "B2", "C4"},
        {"a cell right of both", [&] { sheet.setInteger(CellRef(3, 7), 2); }, "B2", "G4"},
        {"the corner cleared", [&] { sheet.clear(CellRef(4, 3)); }, "B2", "G3"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const xlsx::CellRange range = sheet.usedRange();
        EXPECT_EQ(range.first.toString(), QString::fromLatin1(step.first));
        EXPECT_EQ(range.last.toString(), QString::fromLatin1(step.last));
    }
    EXPECT_EQ(book.sheet(0).usedRange().first.toString(), QStringLiteral("A1"));
    EXPECT_EQ(book.sheet(0).usedRange().last.toString(), QStringLiteral("C3"));
}

// The saved file as openpyxl, a reader independent of this layer, sees it.
TEST(Workbook, SavedWorkbookReadsTheSameInAnIndependentReader)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    writeTypedCells(book.sheet(0));
    book.setName(QStringLiteral("NN"), QStringLiteral("\"NAZ\""), 1);
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);

    // Values travel as str(), so the long integer is compared digit by digit, and dates lose their
    // time part first. A name without localSheetId gets -1, matching the numbering used by the
    // layer.
    const char *script = R"(
import json, sys, datetime
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def cell(ref):
    c = ws[ref]
    v = c.value
    if isinstance(v, datetime.datetime):
        v = v.date().isoformat()
    return [c.data_type, str(v), c.is_date]
names = []
for n in wb.defined_names.definedName:
    names.append([n.name, -1 if n.localSheetId is None else int(n.localSheetId), n.attr_text])
print(json.dumps({"sheets": wb.sheetnames,
                  "cells": {r: cell(r) for r in ("A5", "B5", "A6", "B6", "C6", "B2", "A7", "B3", "A1")},
                  "names": sorted(names)}))
)";
    const QJsonObject read = readIndependently(script, path);

    EXPECT_EQ(read[u"sheets"].toArray(), (QJsonArray{QStringLiteral("Дані"), QStringLiteral("Звіт 2")}));
    const QJsonObject cells = read[u"cells"].toObject();
    struct Case {
        const char *ref;
        const char *type; // openpyxl's: s text, n number, f formula, d date
        const char16_t *value;
        bool isDate;
    };
    // A5 must be of type s: a formula there would come back as f. Both dates are recognised as
    // such, so setDate has given the plain cell a date format and replaced the amount format of
    // B2.
    const Case cases[] = {
        {"A5", "s", u"=1+1", false},      {"B5", "s", u"01234567", false},    {"A6", "n", u"-9007199254740993", false},
        {"B6", "n", u"1234.5678", false}, {"C6", "n", u"-0.01", false},       {"B2", "d", u"2024-03-01", true},
        {"A7", "d", u"1900-03-01", true}, {"B3", "f", u"=SUM(B2:B2)", false}, {"A1", "s", u"Назва", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        const QJsonArray cell = cells[QString::fromLatin1(c.ref)].toArray();
        EXPECT_EQ(cell[0].toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(cell[1].toString(), QString::fromUtf16(c.value));
        EXPECT_EQ(cell[2].toBool(), c.isDate);
    }
    // Python compares the lists element by element, so equal names are ordered by sheet: Data of
    // sheet 0 before Data of sheet 1.
    const QJsonArray names = read[u"names"].toArray();
    const QJsonArray expected{QJsonArray{QStringLiteral("Data"), 0, QStringLiteral("Дані!$A$2:$B$2")},
                              QJsonArray{QStringLiteral("Data"), 1, QStringLiteral("'Звіт 2'!$A$2:$C$2")},
                              QJsonArray{QStringLiteral("NN"), 1, QStringLiteral("\"NAZ\"")},
                              QJsonArray{QStringLiteral("Total"), -1, QStringLiteral("Дані!$B$3")}};
    EXPECT_EQ(names, expected) << QJsonDocument(names).toJson().toStdString();
}

TEST(Workbook, TextWithCharactersXmlCannotHoldReadsBackWhole)
{
    struct Case {
        const char *what;
        QString text;
        const char *stored; // the escaped form in sharedStrings.xml, or ""
    };
    // A character XML cannot hold is stored as _xHHHH_. Text that already looks like such an
    // escape gets its first underscore escaped, or "_x0041_" would read back as "A". A carriage
    // return is escaped too, since XML parsers turn a raw one into a line feed. A full surrogate
    // pair is a valid character, and _x00G1_ is no escape for lack of four hex digits.
    const Case cases[] = {
        {"control character", QStringLiteral("a") + QChar(1) + QStringLiteral("b"), "a_x0001_b"},
        {"escape spelled in the text", QStringLiteral("_x0041_"), "_x005F_x0041_"},
        {"tab and line breaks", QStringLiteral("a\tb\nc\rd"), "a\tb\nc_x000D_d"},
        {"not a character", QString(QChar(0xFFFF)), "_xFFFF_"},
        {"lone surrogate", QString(QChar(0xD800)) + u'x', "_xD800_x"},
        {"pair of surrogates", QString::fromUcs4(U"\U0001F600"), ""},
        {"almost an escape", QStringLiteral("_x00G1_ _x001_"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        xlsx::Workbook book = xlsx::Workbook::blank();
        book.sheet(0).setText(CellRef(1, 1), c.text);
        const QString path = folder.file(QStringLiteral("out.xlsx"));
        book.save(path);
        // For cases with an empty stored form, the round trip below is the whole check.
        if (*c.stored) {
            EXPECT_TRUE(readPackage(path).at(QStringLiteral("xl/sharedStrings.xml")).contains(c.stored));
        }
        EXPECT_EQ(xlsx::Workbook::open(path).sheet(0).cell(CellRef(1, 1)).text, c.text);
    }
}

TEST(Workbook, SheetsCopiedRenamedAddedAndRemovedKeepTheirReferences)
{
    TempFolder folder;
    xlsx::Workbook book = openLinkedFixture(folder);
    reshapeSheets(book);
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);

    xlsx::Workbook back = xlsx::Workbook::open(path);
    ASSERT_EQ(back.sheetCount(), 3);
    EXPECT_EQ(back.sheet(0).name(), QStringLiteral("Дані 2024"));
    EXPECT_EQ(back.sheet(1).name(), QStringLiteral("Копія"));
    EXPECT_EQ(back.sheet(2).name(), QStringLiteral("Новий"));
    struct Case {
        int sheet;
        const char *ref;
        const char16_t *value;
    };
    // Numbers are those after the removal: 1 is the copy and 2 the added sheet. C3 pointed into
    // the deleted sheet, so that part became #REF! while +Total survived, in the original and in
    // the copy alike.
    const Case cases[] = {
        {0, "B3", u"=SUM(B2:B2)"},  {0, "C3", u"=#REF!+Total"}, {1, "A1", u"Назва"}, {1, "B3", u"=SUM(B2:B2)"},
        {1, "C3", u"=#REF!+Total"}, {1, "B2", u"12.5"},         {2, "A1", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sheet) + c.ref);
        EXPECT_EQ(formulaAt(back, c.sheet, c.ref), QString::fromUtf16(c.value));
    }
    EXPECT_EQ(back.sheet(1).usedRange(), back.sheet(0).usedRange());
    // Data of the deleted sheet went with it. Data@1 is the copy's own, made by copySheet and
    // pointing at "Копія"; it moved from 2 to 1 along with its sheet. Total belongs to the
    // workbook, so it was not duplicated, and it follows the rename.
    EXPECT_EQ(namesOf(back).join(u"; "),
              QStringLiteral("Data@0='Дані 2024'!$A$2:$B$2; Data@1=Копія!$A$2:$B$2; "
                             "Rep@-1=#REF!; Total@-1='Дані 2024'!$B$3"));

    const std::map<QString, QByteArray> parts = readPackage(path);
    // Deleting a sheet has to remove its part and its content type entry together; an entry left
    // over would name a part the package does not hold.
    EXPECT_FALSE(parts.contains(QStringLiteral("xl/worksheets/sheet2.xml")));
    const QByteArray types = parts.at(QStringLiteral("[Content_Types].xml"));
    EXPECT_FALSE(types.contains("/xl/worksheets/sheet2.xml"));
    const QByteArray workbook = parts.at(QStringLiteral("xl/workbook.xml"));
    // Sheet ids, relationship ids and part numbers run separately: the copy has sheetId 6, rId7
    // and sheet3.xml. The position of a sheet in the workbook cannot be derived from any of them.
    EXPECT_TRUE(workbook.contains(R"(<sheet name="Дані 2024" sheetId="1" r:id="rId1"/>)")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains(R"(<sheet name="Копія" sheetId="6" r:id="rId7"/>)")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains(R"(<sheet name="Новий" sheetId="7" r:id="rId8"/>)")) << workbook.toStdString();
    const QByteArray relationships = parts.at(QStringLiteral("xl/_rels/workbook.xml.rels"));
    for (
        const char *target :
        {R"(Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet3.xml")",
         R"(Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet4.xml")"}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(relationships.contains(target)) << relationships.toStdString();
        EXPECT_TRUE(types.contains(QByteArray(target).split('"').last().prepend("/xl/")));
    }
    // The cells of the copy can refer to relationship ids, so the copy needs the same
    // relationships part under its own name.
    EXPECT_EQ(parts.at(QStringLiteral("xl/worksheets/_rels/sheet3.xml.rels")),
              parts.at(QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels")));
    EXPECT_TRUE(parts.at(QStringLiteral("xl/worksheets/sheet1.xml")).contains(R"(tabSelected="1")"));
    // The copy must drop the selection: two selected tabs form a group, and a spreadsheet then
    // applies edits to both sheets.
    EXPECT_FALSE(parts.at(QStringLiteral("xl/worksheets/sheet3.xml")).contains("tabSelected"));
    EXPECT_TRUE(parts.at(QStringLiteral("xl/worksheets/sheet3.xml"))
                    .contains(R"(<col min="1" max="1" width="30" customWidth="1"/>)"));
}

TEST(Workbook, RenamedSheetIsRenamedInTheFormulasOfEverySheet)
{
    TempFolder folder;
    xlsx::Workbook book = openLinkedFixture(folder);
    // This name needs quotes and a doubled apostrophe, so references cannot simply have the old
    // name swapped for the new.
    book.renameSheet(1, QStringLiteral("Bob's"));
    // A sheet does not count as a duplicate of itself, so changing only the case is allowed.
    // Another sheet taking that name is refused, as the next test shows.
    book.renameSheet(0, QStringLiteral("ДАНІ")); // the same sheet, another case
    EXPECT_EQ(formulaAt(book, 0, "C3"), QStringLiteral("='Bob''s'!A1+Total"));
    EXPECT_EQ(formulaAt(book, 1, "A1"), QStringLiteral("=ДАНІ!B3*2"));
    // The formula held 'Звіт 2' and a lower-case дані; both are rewritten, the second without
    // quotes because it needs none.
    EXPECT_EQ(formulaAt(book, 1, "B1"), QStringLiteral("='Bob''s'!A1+SUM(ДАНІ!B2:B3)"));
    EXPECT_EQ(namesOf(book).join(u"; "),
              QStringLiteral("Data@0=ДАНІ!$A$2:$B$2; Data@1='Bob''s'!$A$2:$C$2; "
                             "Rep@-1='Bob''s'!$A$1:$A$2; Total@-1=ДАНІ!$B$3"));
}

TEST(Workbook, SheetNameTheSpreadsheetDoesNotAcceptIsAnError)
{
    TempFolder folder;
    xlsx::Workbook book = openFixture(folder);
    // The empty name, 32 characters where 31 is the limit, the characters that are not allowed, an
    // apostrophe at either end, and a name that differs from the first sheet's in case alone. Copy
    // and rename use sheet 1, so "дані" collides with a different sheet.
    const QStringList names = {QString(),
                               QString(32, u'x'),
                               QStringLiteral("a:b"),
                               QStringLiteral("a\\b"),
                               QStringLiteral("a/b"),
                               QStringLiteral("a?b"),
                               QStringLiteral("a*b"),
                               QStringLiteral("a[b"),
                               QStringLiteral("a]b"),
                               QStringLiteral("'ab"),
                               QStringLiteral("ab'"),
                               QStringLiteral("дані")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(book.addSheet(name), qz::Error);
        EXPECT_THROW(book.copySheet(1, name), qz::Error);
        EXPECT_THROW(book.renameSheet(1, name), qz::Error);
    }
    EXPECT_THROW(book.copySheet(2, QStringLiteral("Нова")), qz::Error);
    EXPECT_THROW(book.renameSheet(2, QStringLiteral("Нова")), qz::Error);
    EXPECT_THROW(book.removeSheet(2), qz::Error);
    // None of the refused calls may leave a trace: still two sheets, the old name and the
    // fixture's three names.
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Звіт 2"));
    EXPECT_EQ(book.names().size(), 3u);

    // Exactly 31 characters, the longest accepted name. It makes three sheets, so two can be
    // removed; the third removal is refused because a workbook must keep at least one.
    book.addSheet(QString(31, u'x'));
    book.removeSheet(0);
    book.removeSheet(0);
    EXPECT_THROW(book.removeSheet(0), qz::Error);
    EXPECT_EQ(book.sheetCount(), 1);
}

TEST(Workbook, ActiveTabStaysAmongTheSheetsLeft)
{
    TempFolder folder;
    std::map<QString, QByteArray> parts = templateParts();
    // Both attributes point at the second sheet, which is about to go. If they stayed at 1 they
    // would lie beyond the only sheet left, so both must come down to 0.
    parts[QStringLiteral("xl/workbook.xml")].replace(R"(<workbookView activeTab="0"/>)",
                                                     R"(<workbookView firstSheet="1" activeTab="1"/>)");
    const QString source = folder.file(QStringLiteral("in.xltx"));
    writePackage(source, parts);
    xlsx::Workbook book = xlsx::Workbook::open(source);
    book.removeSheet(1);
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);
    EXPECT_TRUE(readPackage(path)
                    .at(QStringLiteral("xl/workbook.xml"))
                    .contains(R"(<workbookView firstSheet="0" activeTab="0"/>)"));
}

TEST(Workbook, ReshapedSheetsReadTheSameInAnIndependentReader)
{
    TempFolder folder;
    xlsx::Workbook book = openLinkedFixture(folder);
    reshapeSheets(book);
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);

    // Names are printed in the form of namesOf(), with -1 for the workbook, so that the two lists
    // can be compared as they are.
    const char *script = R"(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
names = []
for n in wb.defined_names.definedName:
    names.append("%s@%s=%s" % (n.name, -1 if n.localSheetId is None else n.localSheetId, n.attr_text))
print(json.dumps({"sheets": wb.sheetnames,
                  "cells": [str(wb.worksheets[s][r].value) for s, r in ((0, "C3"), (1, "A1"), (1, "B3"))],
                  "names": sorted(names)}))
)";
    const QJsonObject read = readIndependently(script, path);
    EXPECT_EQ(read[u"sheets"].toArray(),
              (QJsonArray{QStringLiteral("Дані 2024"), QStringLiteral("Копія"), QStringLiteral("Новий")}));
    EXPECT_EQ(read[u"cells"].toArray(),
              (QJsonArray{QStringLiteral("=#REF!+Total"), QStringLiteral("Назва"), QStringLiteral("=SUM(B2:B2)")}));
    // Compared with the workbook in memory, not with literals: what openpyxl finds in the file
    // must equal what the layer reports. Both lists are sorted.
    EXPECT_EQ(read[u"names"].toArray(), QJsonArray::fromStringList(namesOf(book)));
}

// The fixture's second sheet holds cells in the formats the first three addStyle calls give.
TEST(Workbook, AddedStylesReadTheSameInAnIndependentReader)
{
    TempFolder folder;
    std::map<QString, QByteArray> parts = templateParts();
    // The cells carry format numbers 2, 3 and 4 before those formats exist; the addStyle calls
    // below must return exactly these. D1 has the heading's format but no value.
    parts[QStringLiteral("xl/worksheets/sheet2.xml")] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1" s="2"><v>1234.5</v></c><c r="B1" s="3"><v>45352</v></c><c r="C1" s="4"><v>7</v></c>)"
        R"(<c r="D1" s="2"/></row></sheetData></worksheet>)";
    const QString source = folder.file(QStringLiteral("in.xltx"));
    writePackage(source, parts);
    xlsx::Workbook book = xlsx::Workbook::open(source);
    using Align = xlsx::CellStyle::Align;
    // Fields not named keep their defaults, so a style lists just what differs from the plain
    // look.
    const xlsx::CellStyle heading{.bold = true,
                                  .border = true,
                                  .wrap = true,
                                  .align = Align::Center,
                                  .centerVertically = true,
                                  .numberFormat = QStringLiteral("#,##0.00")};
    const xlsx::CellStyle note{.italic = true, .fontSize = 14, .numberFormat = QStringLiteral("dd.mm.yyyy")};
    const xlsx::CellStyle code{.align = Align::Right, .numberFormat = QStringLiteral("@")};
    // The fixture already holds formats 0 and 1, so numbering continues at 2. An equal style
    // returns its existing number instead of adding another entry.
    EXPECT_EQ(book.addStyle(heading), 2);
    EXPECT_EQ(book.addStyle(note), 3);
    EXPECT_EQ(book.addStyle(code), 4);
    EXPECT_EQ(book.addStyle(heading), 2);
    EXPECT_EQ(book.addStyle({}), 5);                         // the plain look as a format of its own
    book.sheet(1).setDate(CellRef(1, 4), QDate(2024, 3, 1)); // a date keeps the look of its cell
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);

    const QString styles = QString::fromUtf8(readPackage(path).at(QStringLiteral("xl/styles.xml")));
    QStringList lists;
    // Collects the tag and number wherever count is the first attribute, in file order. The raw
    // string needs its own delimiter because the pattern itself contains a parenthesis followed by
    // a quote.
    for (const QRegularExpressionMatch &match :
         QRegularExpression(QStringLiteral(R"x(<(\w+) count="(\d+)")x")).globalMatch(styles))
        lists.append(match.captured(1) + u'=' + match.captured(2));
    // Seven cell formats: two from the fixture, four from addStyle (2 to 5) and one that setDate
    // made for D1. Fonts and borders are shared between formats, so their lists stay shorter.
    EXPECT_EQ(lists.join(u' '),
              QStringLiteral("numFmts=2 fonts=3 fills=2 borders=2 cellStyleXfs=1 cellXfs=7 cellStyles=1"))
        << styles.toStdString();

    const char *script = R"(
import json, sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[1]
def look(ref):
    c = ws[ref]
    return [c.font.b, c.font.i, c.font.sz, c.font.name, c.border.left.style, c.border.bottom.style,
            c.alignment.horizontal, c.alignment.vertical, bool(c.alignment.wrap_text), c.number_format, c.is_date]
print(json.dumps({r: look(r) for r in ("A1", "B1", "C1", "D1")}))
)";
    const QJsonObject read = readIndependently(script, path);
    struct Case {
        const char *ref;
        QJsonArray look;
    };
    // A default QJsonValue is null, which is what Python's None becomes in JSON.
    const QJsonValue none;
    // D1 shows what setDate keeps: the bold font, borders, centring and wrapping of the heading
    // stay, and just the number format changes to a date. B1 is a date by its own format, with no
    // setDate call.
    const Case cases[] = {
        {"A1", {true, false, 11, "Calibri", "thin", "thin", "center", "center", true, "#,##0.00", false}},
        {"B1", {false, true, 14, "Calibri", none, none, none, none, false, "dd.mm.yyyy", true}},
        {"C1", {false, false, 11, "Calibri", none, none, "right", none, false, "@", false}},
        {"D1", {true, false, 11, "Calibri", "thin", "thin", "center", "center", true, "mm-dd-yy", true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(read[QString::fromLatin1(c.ref)].toArray(), c.look)
            << QJsonDocument(read[QString::fromLatin1(c.ref)].toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
}
