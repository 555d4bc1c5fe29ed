/*
 * Writes the template from the fixture to a temporary folder, opens it as a package and looks at
 * the parsed cells, names and sheets, at the raw parts after a save, and at the errors for broken
 * input. Saving turns the template into an ordinary workbook and leaves out stored results, so
 * those checks read the zip directly, not through the package's own reader. A round trip then
 * compares both readings cell by cell. The error cases swap or remove one part of the same
 * template, which keeps everything else valid.
 */
#include "fixture.h"
#include "platform/core/error.h"
#include "platform/xlsx/package_p.h"
#include "support/tempfolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using testsupport::TempFolder;
using xlsx::CellData;
using DataKind = xlsx::CellData::Kind;

namespace {

// Sheets are indexed from 0, while rows and columns are looked up by their numbers from 1. A
// missing row or cell makes at() throw, so the test fails there and does not compare against an
// empty cell.
const CellData &cellAt(const xlsx::Package &package, int sheet, int row, int column)
{
    return package.sheets.at(sheet).data.rows.at(row).cells.at(column);
}

// Joins kind, value and style into one text, so a single comparison covers all three and a failure
// prints both cells in full.
QString describeCell(const CellData &cell)
{
    return QString::number(int(cell.kind)) + u':' + cell.value + u':' + QString::number(cell.style);
}

// Writes each name as name@sheet=text in stored order. The sheet part is empty for a name of the
// whole workbook, as in Total@=Дані!$B$3.
QString namesOf(const xlsx::Package &package)
{
    QStringList names;
    for (const xlsx::DefinedName &name : package.workbook.names)
        names.append(name.name + u'@' + (name.localSheetId ? QString::number(*name.localSheetId) : QString()) + u'='
                     + name.text);
    return names.join(u"; ");
}

} // namespace

TEST(Package, ReadsCellsNamesAndSheetsOfATemplate)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Urzb.xltx"));
    writePackage(path, templateParts());

    const xlsx::Package package = xlsx::Package::open(path);
    ASSERT_EQ(package.workbook.sheets.size(), 2u);
    EXPECT_EQ(package.workbook.sheets[1].name, QStringLiteral("Звіт 2"));
    EXPECT_EQ(package.sheets[1].partName, QStringLiteral("xl/worksheets/sheet2.xml"));
    // The number after @ is the sheet's index from 0, so the name Data can exist twice, once on
    // each sheet. The order of the names is part of the check.
    EXPECT_EQ(namesOf(package), QStringLiteral("Data@1='Звіт 2'!$A$2:$C$2; Total@=Дані!$B$3; Data@0=Дані!$A$2:$B$2"));
    struct Case {
        int row;
        int column;
        DataKind kind;
        const char16_t *value;
        int style;
    };
    // Values stay text as they were stored: the space and the zero at the start of " 01234567"
    // must survive, and a true value is "1". A formula is held without "=" and without its cached
    // result.
    const Case cases[] = {
        {1, 1, DataKind::Text, u"Назва", 0},         {1, 2, DataKind::Text, u"Сума грн", 0},
        {2, 1, DataKind::Text, u" 01234567", 0},     {2, 2, DataKind::Number, u"12.5", 1},
        {2, 3, DataKind::Boolean, u"1", 0},          {3, 1, DataKind::Text, u"Разом", 0},
        {3, 2, DataKind::Formula, u"SUM(B2:B2)", 0},
    };
    for (const Case &c : cases) {
        // Packs the position into one number for the failure message: 203 is row 2, column 3.
        SCOPED_TRACE(c.row * 100 + c.column);
        const CellData &cell = cellAt(package, 0, c.row, c.column);
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_EQ(cell.value, QString::fromUtf16(c.value));
        EXPECT_EQ(cell.style, c.style);
    }
}

TEST(Package, SavedTemplateIsAWorkbookWithoutCachedResults)
{
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Urzb.xltx"));
    const QString target = folder.file(QStringLiteral("out.xlsx"));
    const std::map<QString, QByteArray> original = templateParts();
    writePackage(source, original);

    xlsx::Package::open(source).save(target);

    const std::map<QString, QByteArray> saved = readPackage(target);
    // The calculation chain has to go from three places: the part itself, its content type and its
    // relationship. An entry left behind would point to a part that the zip no longer holds.
    EXPECT_FALSE(saved.contains(QStringLiteral("xl/calcChain.xml")));
    const QString types = QString::fromUtf8(saved.at(QStringLiteral("[Content_Types].xml")));
    // The file type is decided by the content type of the workbook part, not by the extension, so
    // a template saved as .xlsx has to change it.
    EXPECT_TRUE(types.contains(QStringLiteral(
        R"(PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")")))
        << types.toStdString();
    EXPECT_FALSE(types.contains(QStringLiteral("template")));
    EXPECT_FALSE(types.contains(QStringLiteral("calcChain")));
    EXPECT_FALSE(saved.at(QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));
    const QString workbook = QString::fromUtf8(saved.at(QStringLiteral("xl/workbook.xml")));
    // With the cached results gone, this flag asks the application that opens the file to
    // calculate every formula.
    EXPECT_TRUE(workbook.contains(QStringLiteral(R"(<calcPr calcId="145621" fullCalcOnLoad="1"/></workbook>)")))
        << workbook.toStdString();
    EXPECT_TRUE(workbook.contains(QStringLiteral(R"(<workbookPr defaultThemeVersion="124226"/>)")));

    const QString sheet = QString::fromUtf8(saved.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<c r="B3"><f>SUM(B2:B2)</f></c>)"))) << sheet.toStdString();
    // Collects the cell addresses in the order they stand in the XML, which must run row by row
    // and left to right.
    QStringList order;
    for (const QRegularExpressionMatch &match :
         QRegularExpression(QStringLiteral(R"x(<c r="([A-Z]+\d+)")x")).globalMatch(sheet))
        order.append(match.captured(1));
    EXPECT_EQ(order.join(u' '), QStringLiteral("A1 B1 A2 B2 C2 A3 B3"));
    EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<dimension ref="A1:C3"/>)")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<row r="1" ht="20" customHeight="1">)")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<cols><col min="1" max="1" width="30" customWidth="1"/></cols>)")));

    // Parts the save has no reason to change must keep their exact bytes.
    for (const char *untouched : {"xl/theme/theme1.xml", "xl/styles.xml", "_rels/.rels"}) {
        SCOPED_TRACE(untouched);
        EXPECT_EQ(saved.at(QString::fromLatin1(untouched)), original.at(QString::fromLatin1(untouched)));
    }
}

TEST(Package, SavedCellsAndNamesReadBackTheSame)
{
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Urzb.xltx"));
    const QString target = folder.file(QStringLiteral("out.xlsx"));
    writePackage(source, templateParts());
    const xlsx::Package first = xlsx::Package::open(source);
    first.save(target);

    const xlsx::Package second = xlsx::Package::open(target);
    EXPECT_EQ(namesOf(second), namesOf(first));
    ASSERT_EQ(second.sheets.size(), first.sheets.size());
    for (size_t sheet = 0; sheet < first.sheets.size(); ++sheet) {
        // The row counts are compared first; the loops below then walk the cells of the first
        // reading and look each one up in the second.
        ASSERT_EQ(second.sheets[sheet].data.rows.size(), first.sheets[sheet].data.rows.size());
        for (const auto &[row, data] : first.sheets[sheet].data.rows) {
            for (const auto &[column, cell] : data.cells) {
                SCOPED_TRACE(row * 100 + column);
                EXPECT_EQ(describeCell(cellAt(second, int(sheet), row, column)), describeCell(cell));
            }
        }
    }
}

TEST(Package, BlankWorkbookHasOneEmptySheet)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("blank.xlsx"));
    // Opening the saved blank file again proves that it has all the parts the reader demands.
    xlsx::Package::blank().save(path);

    const xlsx::Package package = xlsx::Package::open(path);
    ASSERT_EQ(package.workbook.sheets.size(), 1u);
    EXPECT_EQ(package.workbook.sheets[0].name, QStringLiteral("Аркуш1"));
    EXPECT_TRUE(package.sheets[0].data.rows.empty());
}

TEST(Package, MalformedPackageIsAnErrorNamingThePart)
{
    struct Case {
        const char *what;
        const char *part; // replaced, or removed when `data` is null
        const char *data;
        const char *named;
    };
    // Each input breaks one rule: index 7 lies beyond the shared strings, cell A2 stands inside
    // row 1, and type "d" is not among those the reader takes. A missing sheet part must be
    // reported by its own name, not by that of the workbook that refers to it.
    const Case cases[] = {
        {"workbook not XML", "xl/workbook.xml", "<workbook><sheets>", "xl/workbook.xml"},
        {"sheet part missing", "xl/worksheets/sheet2.xml", nullptr, "xl/worksheets/sheet2.xml"},
        {"shared string out of range", "xl/worksheets/sheet2.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)",
         "xl/worksheets/sheet2.xml"},
        {"cell of another row", "xl/worksheets/sheet2.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A2"><v>1</v></c></row></sheetData></worksheet>)",
         "xl/worksheets/sheet2.xml"},
        {"cell of a type not known", "xl/worksheets/sheet2.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="d"><v>2024-03-01</v></c></row></sheetData></worksheet>)",
         "xl/worksheets/sheet2.xml"},
        {"no content types", "[Content_Types].xml", nullptr, "[Content_Types].xml"},
        {"localSheetId not a number", "xl/workbook.xml",
         R"(<workbook><sheets><sheet name="A" r:id="rId1"/></sheets><definedNames><definedName name="N" localSheetId="x">A!$A$1</definedName></definedNames></workbook>)",
         "xl/workbook.xml"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("bad.xltx"));
        std::map<QString, QByteArray> parts = templateParts();
        if (c.data)
            parts[QString::fromLatin1(c.part)] = c.data;
        else
            parts.erase(QString::fromLatin1(c.part));
        writePackage(path, parts);
        // The message must name both the file and the part inside it. An open that succeeds is
        // recorded as a failure and the loop goes on; an exception of another type would leave the
        // test.
        try {
            xlsx::Package::open(path);
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.named))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("bad.xltx"))) << error.message().toStdString();
        }
    }
}
