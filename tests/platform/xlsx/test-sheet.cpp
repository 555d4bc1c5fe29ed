/*
 * Drives the sheet interface on small worksheets written as XML, then checks the result three
 * ways: through the same interface, in the saved XML, and through openpyxl run as a separate
 * process. The usual path is to open a template with its first sheet replaced, edit it, save it
 * and read the file back. Edits to rows and boxes must carry formulas, names and merged ranges
 * along, also on other sheets. Refused calls are made between valid ones, so later checks also
 * show that they changed nothing. The openpyxl checks need the system's Python with that library.
 */
#include "fixture.h"
#include "platform/core/error.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"
#include "support/tempfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>

using testsupport::TempFolder;
using xlsx::CellRange;
using xlsx::CellRef;
using Kind = xlsx::CellValue::Kind;

namespace {

// Only the main namespace is declared, so the XML passed to the helper below cannot use prefixed
// attributes such as r:id.
const QByteArray worksheetHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                 "\n"
                                 R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";

// The fixture template with `sheetXml` (the children of <worksheet>) as the
// first sheet.
xlsx::Workbook openWithFirstSheet(const TempFolder &folder, const QByteArray &sheetXml)
{
    std::map<QString, QByteArray> parts = templateParts();
    // The other parts stay, so the second sheet, the styles and the names of the template are
    // still there to test against. Texts in these sheets are mostly written inline, which keeps
    // them independent of the shared strings.
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] = worksheetHead + sheetXml + "</worksheet>";
    const QString path = folder.file(QStringLiteral("in.xlsx"));
    writePackage(path, parts);
    return xlsx::Workbook::open(path);
}

// Uses one fixed file name, so a second save in the same folder replaces the first. The path is
// returned so that the call can be nested in a read.
QString saved(const xlsx::Workbook &book, const TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("out.xlsx"));
    book.save(path);
    return path;
}

// Sheets count from 1 here, as in the part names, while Workbook::sheet counts from 0.
QString sheetXml(const QString &path, int sheet = 1)
{
    return QString::fromUtf8(readPackage(path).at(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
}

// Runs a Python script with openpyxl on the saved file and gives what it
// prints as JSON.
QJsonObject readWithOpenpyxl(const char *script, const QString &path)
{
    // The script gets the path as sys.argv[1] and finds json, sys and openpyxl already imported.
    QProcess python;
    // Debian's interpreter, which holds python3-openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import json, sys, openpyxl\n") + QString::fromUtf8(script),
                  path});
    // This also catches an interpreter that does not start. The empty object returned then makes
    // the caller's comparisons fail instead of ending the test program.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

// In a shared group only the master holds text; the other cells take it shifted by their distance
// from the master. C3 is one row down and one column right of B2, so A2*2+$A$1 becomes B3*2+$A$1.
// D6 is met before its master D5, so a cell cannot be resolved until the whole sheet has been
// read.
TEST(Sheet, SharedFormulasAreReadAsOneFormulaACell)
{
    TempFolder folder;
    // The second group's master comes after a cell of it.
    xlsx::Workbook book = openWithFirstSheet(
        folder,
        R"(<sheetData><row r="2"><c r="A2"><v>1</v></c>)"
        R"(<c r="B2"><f t="shared" ref="B2:C3" si="0">A2*2+$A$1</f><v>2</v></c><c r="C2"><f t="shared" si="0"/></c></row>)"
        R"(<row r="3"><c r="B3"><f t="shared" si="0"/></c><c r="C3"><f t="shared" si="0"/><v>4</v></c></row>)"
        R"(<row r="6"><c r="D6"><f t="shared" si="1"/></c></row>)"
        R"(<row r="5"><c r="D5"><f t="shared" ref="D5:D6" si="1">SUM(A5:C5)</f></c></row></sheetData>)");
    const QString path = saved(book, folder);
    // Each cell must be saved with its own text, since a group would go wrong as soon as one of
    // its cells is edited or moved.
    EXPECT_FALSE(sheetXml(path).contains(u"shared"));

    xlsx::Workbook back = xlsx::Workbook::open(path);
    struct Case {
        const char *ref;
        const char16_t *formula;
    };
    const Case cases[] = {
        {"B2", u"=A2*2+$A$1"}, {"C2", u"=B2*2+$A$1"},  {"B3", u"=A3*2+$A$1"},
        {"C3", u"=B3*2+$A$1"}, {"D5", u"=SUM(A5:C5)"}, {"D6", u"=SUM(A6:C6)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        const xlsx::CellValue value = back.sheet(0).cell(CellRef::fromString(QString::fromLatin1(c.ref)));
        EXPECT_EQ(value.kind, Kind::Formula);
        EXPECT_EQ(value.text, QString::fromUtf16(c.formula));
    }
}

TEST(Sheet, NumbersAreWrittenAsTheShortestTextThatReadsBack)
{
    xlsx::Workbook book = xlsx::Workbook::blank();
    xlsx::Sheet sheet = book.sheet(0);
    struct Case {
        double value;
        const char16_t *text;
    };
    // One third needs 16 digits to read back as the same double, while 0.1 must not grow a tail of
    // digits.
    const Case cases[] = {
        {0.1, u"0.1"}, {1.0 / 3, u"0.3333333333333333"}, {-2.5, u"-2.5"}, {1e20, u"1e+20"}, {42, u"42"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // The same cell is written each time, so it holds 42 when the loop ends, and the check
        // after the refused values relies on that.
        sheet.setNumber(CellRef(1, 1), c.value);
        EXPECT_EQ(sheet.cell(CellRef(1, 1)).text, QString::fromUtf16(c.text));
        EXPECT_EQ(sheet.cell(CellRef(1, 1)).text.toDouble(), c.value);
    }
    // The file format has no way to write these as numbers, so they are refused before the cell is
    // touched.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(sheet.setNumber(CellRef(1, 1), bad), qz::Error);
    }
    EXPECT_EQ(sheet.cell(CellRef(1, 1)).text, QStringLiteral("42"));
}

// Text, numbers, formulas without a cached value, formats and a filled box
// as openpyxl reads them; a text keeps a "_xHHHH_" of its own. (This reader
// leaves the _xHHHH_ of characters XML cannot hold as it is: the layer's own
// reader checks those.)
TEST(Sheet, CellsReadTheSameInAnIndependentReader)
{
    TempFolder folder;
    xlsx::Workbook book = openWithFirstSheet(folder, "<sheetData/>");
    xlsx::Sheet sheet = book.sheet(0);
    // In this format _x0041_ is an escape for the letter A. Text that merely looks like one has to
    // be escaped on writing, or it would come back as "bAc".
    sheet.setText(CellRef(1, 1), QStringLiteral("b_x0041_c"));
    sheet.setNumber(CellRef(1, 2), 0.1);
    sheet.setFormula(CellRef(1, 3), QStringLiteral("B1*2"));
    sheet.fillText({CellRef(2, 1), CellRef(3, 2)}, QStringLiteral("x"));
    const int twoDecimals = 1; // the fixture's "0.00"
    sheet.setStyle(CellRef(1, 2), twoDecimals);
    // D4 has no value, so setting a style must create a cell that holds only a format. Its
    // neighbour E4 is never created and reads as style 0.
    sheet.setStyle(CellRef(4, 4), twoDecimals);
    EXPECT_EQ(sheet.style(CellRef(4, 4)), twoDecimals);
    EXPECT_EQ(sheet.style(CellRef(4, 5)), 0);
    // Refused are a formula of blanks only, a style index the style table does not have, and a box
    // whose last row comes before its first.
    EXPECT_THROW(sheet.setFormula(CellRef(1, 4), QStringLiteral(" ")), qz::Error);
    EXPECT_THROW(sheet.setStyle(CellRef(1, 4), 99), qz::Error);
    EXPECT_THROW(sheet.fillText({CellRef(3, 1), CellRef(2, 1)}, QStringLiteral("x")), qz::Error);
    const QString path = saved(book, folder);
    // 0.2 would be the result of B1*2; the layer does not calculate, so no result may be stored.
    EXPECT_FALSE(sheetXml(path).contains(u"<v>0.2</v>"));

    const QJsonObject read = readWithOpenpyxl(R"(
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps({"A1": ws["A1"].value, "B1": ws["B1"].value, "C1": ws["C1"].value,
                  "box": [[c.value for c in row] for row in ws["A2:C3"]],
                  "formats": [ws["B1"].number_format, ws["D4"].number_format, ws["D4"].value]}))
)",
                                              path);
    EXPECT_EQ(read[u"A1"].toString(), QStringLiteral("b_x0041_c"));
    EXPECT_EQ(read[u"B1"].toDouble(), 0.1);
    EXPECT_EQ(read[u"C1"].toString(), QStringLiteral("=B1*2"));
    // The script reads one column more than was filled, and the null at the end shows that the
    // fill stopped at column B.
    const QJsonArray row{QStringLiteral("x"), QStringLiteral("x"), QJsonValue()};
    EXPECT_EQ(read[u"box"].toArray(), (QJsonArray{row, row}));
    EXPECT_EQ(read[u"formats"].toArray(), (QJsonArray{QStringLiteral("0.00"), QStringLiteral("0.00"), QJsonValue()}));
}

TEST(Sheet, ColumnsRowsMergesAndHeaderGoWhereTheSchemaPutsThem)
{
    TempFolder folder;
    // The fixture's first sheet has <cols> with column A, <sheetData> and
    // <pageMargins>, but no merges and no header.
    std::map<QString, QByteArray> parts = templateParts();
    const QString in = folder.file(QStringLiteral("in.xlsx"));
    writePackage(in, parts);
    xlsx::Workbook book = xlsx::Workbook::open(in);
    xlsx::Sheet sheet = book.sheet(0);
    // Columns and rows are set out of order on purpose, C before A and 4 before 1, because the
    // file needs both in ascending order. A width is given in characters and stored with its
    // padding: 12 characters of 7 pixels plus 5 pixels make 89, and 89/7 cut to 1/256 is
    // 12.7109375.
    sheet.setColumnWidth(3, 12);
    sheet.setColumnWidth(1, 8.43);
    sheet.setRowHeight(4, 30.5);
    sheet.setRowHeight(1, 15);
    sheet.merge({CellRef(5, 1), CellRef(5, 3)});
    sheet.merge({CellRef(7, 2), CellRef(8, 2)});
    // Merging the same box again adds nothing, while the next call shares only C5 with A5:C5 and
    // is refused, since merged ranges may not overlap.
    sheet.merge({CellRef(7, 2), CellRef(8, 2)});
    EXPECT_THROW(sheet.merge({CellRef(5, 3), CellRef(6, 4)}), qz::Error);
    sheet.setCenterHeader(QStringLiteral("Звіт & підсумки"));
    const QString path = saved(book, folder);

    const QString xml = sheetXml(path);
    // The schema fixes the order of these elements. Two of them are new in this sheet, and the
    // merges have to land between the cells and the margins, not at the end.
    QStringList order;
    static const QRegularExpression child(QStringLiteral("<(cols|sheetData|mergeCells|pageMargins|headerFooter)[ >]"));
    for (const QRegularExpressionMatch &match : child.globalMatch(xml))
        order.append(match.captured(1));
    EXPECT_EQ(order.join(u' '), QStringLiteral("cols sheetData mergeCells pageMargins headerFooter"));

    const QJsonObject read = readWithOpenpyxl(R"(
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps({"widths": [ws.column_dimensions[c].width for c in "AC"],
                  "custom": [ws.column_dimensions[c].customWidth for c in "AC"],
                  "heights": [ws.row_dimensions[r].height for r in (1, 4)],
                  "merges": sorted(str(r) for r in ws.merged_cells.ranges),
                  "header": ws.oddHeader.center.text, "A1": ws["A1"].value}))
)",
                                              path);
    // 8.43 characters are the 64 pixels of the default column.
    EXPECT_EQ(read[u"widths"].toArray(), (QJsonArray{9.140625, 12.7109375}));
    EXPECT_EQ(read[u"custom"].toArray(), (QJsonArray{true, true}));
    EXPECT_EQ(read[u"heights"].toArray(), (QJsonArray{15, 30.5}));
    EXPECT_EQ(read[u"merges"].toArray(), (QJsonArray{QStringLiteral("A5:C5"), QStringLiteral("B7:B8")}));
    // An ampersand starts a code in a header, so a literal one is stored doubled, and openpyxl
    // shows that stored form.
    EXPECT_EQ(read[u"header"].toString(), QStringLiteral("Звіт && підсумки"));
    EXPECT_EQ(read[u"A1"].toString(), QStringLiteral("Назва"));
}

// One entry covers columns 2 to 6. Setting column 4 cuts it into 2-3, 4 and 5-6, and setting 6
// then cuts the last piece into 5 and 6. The pieces keep style 1, and those not set keep width 20.
// Width 0 is allowed; a negative width or column 0 is refused.
TEST(Sheet, ColumnWidthSplitsTheEntryItFallsIn)
{
    TempFolder folder;
    xlsx::Workbook book =
        openWithFirstSheet(folder,
                           R"(<cols><col min="2" max="6" width="20" style="1" customWidth="1"/></cols><sheetData/>)");
    book.sheet(0).setColumnWidth(4, 0);
    book.sheet(0).setColumnWidth(6, 0);
    EXPECT_THROW(book.sheet(0).setColumnWidth(4, -1), qz::Error);
    EXPECT_THROW(book.sheet(0).setColumnWidth(0, 1), qz::Error);
    const QString xml = sheetXml(saved(book, folder));
    static const QRegularExpression col(QStringLiteral("<col [^>]*>"));
    QStringList columns;
    for (const QRegularExpressionMatch &match : col.globalMatch(xml))
        columns.append(match.captured(0));
    EXPECT_EQ(columns.join(u'\n'), QStringLiteral(R"(<col min="2" max="3" width="20" style="1" customWidth="1"/>
<col min="4" max="4" style="1" width="0" customWidth="1"/>
<col min="5" max="5" width="20" style="1" customWidth="1"/>
<col min="6" max="6" style="1" width="0" customWidth="1"/>)"));
}

// One header text holds three sections, opened by &L, &C and &R, and text before any such code
// belongs to the centre, as in this footer. Reading turns && into & but leaves codes like &P as
// they are.
TEST(Sheet, CentreOfHeaderAndFooterChangesAlone)
{
    TempFolder folder;
    xlsx::Workbook book = openWithFirstSheet(folder,
                                             R"(<sheetData/><headerFooter differentOddEven="0">)"
                                             R"(<oddHeader>&amp;LЛіво&amp;CЦентр &amp;&amp; Ко&amp;RПраво</oddHeader>)"
                                             R"(<oddFooter>Сторінка &amp;P</oddFooter></headerFooter>)");
    xlsx::Sheet sheet = book.sheet(0);
    EXPECT_EQ(sheet.centerHeader(), QStringLiteral("Центр & Ко"));
    EXPECT_EQ(sheet.centerFooter(), QStringLiteral("Сторінка &P"));
    // The second sheet has no header, and reading gives an empty text, not an error.
    EXPECT_EQ(book.sheet(1).centerHeader(), QString());
    sheet.setCenterHeader(QStringLiteral("A & B"));
    // An empty centre leaves nothing in the footer, so its element is dropped while the header and
    // the attribute beside it stay.
    sheet.setCenterFooter(QString());
    // The text is too long for a header. The call must fail without harm to "A & B", which the
    // saved XML below still shows.
    EXPECT_THROW(sheet.setCenterHeader(QString(300, u'x')), qz::Error);
    book.sheet(1).setCenterFooter(QStringLiteral("Звіт"));
    const QString path = saved(book, folder);

    EXPECT_TRUE(sheetXml(path).contains(u"<headerFooter differentOddEven=\"0\"><oddHeader>&amp;LЛіво&amp;CA &amp;&amp; "
                                        u"B&amp;RПраво</oddHeader></headerFooter>"));
    EXPECT_TRUE(sheetXml(path, 2).contains(u"<headerFooter><oddFooter>&amp;CЗвіт</oddFooter></headerFooter>"));
    xlsx::Workbook back = xlsx::Workbook::open(path);
    EXPECT_EQ(back.sheet(0).centerHeader(), QStringLiteral("A & B"));
    EXPECT_EQ(back.sheet(1).centerFooter(), QStringLiteral("Звіт"));

    const QJsonObject read = readWithOpenpyxl(R"(
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
h = ws.oddHeader
print(json.dumps({"header": [h.left.text, h.center.text, h.right.text]}))
)",
                                              path);
    EXPECT_EQ(read[u"header"].toArray(),
              (QJsonArray{QStringLiteral("Ліво"), QStringLiteral("A && B"), QStringLiteral("Право")}));
}

// The orientation and the fit to one page wide change alone: the sheet's
// tab colour, paper and margins stay (A4 where it named no paper), and the
// elements go where the schema puts them.
TEST(Sheet, PrintLayoutChangesOrientationAndFitAlone)
{
    using Orientation = xlsx::PrintLayout::Orientation;
    TempFolder folder;
    xlsx::Workbook book =
        openWithFirstSheet(folder,
                           R"(<sheetPr><tabColor rgb="FF00B050"/><pageSetUpPr autoPageBreaks="0"/></sheetPr>)"
                           R"(<sheetData/><pageMargins left="0.5" right="0.5" top="1" bottom="1" )"
                           R"(header="0.5" footer="0.5"/><pageSetup paperSize="8" scale="80"/>)"
                           R"(<headerFooter><oddHeader>&amp;CЗвіт</oddHeader></headerFooter>)");
    // The sheet names neither an orientation nor a fit to the page, and this reads as the default
    // layout.
    EXPECT_EQ(book.sheet(0).printLayout(), xlsx::PrintLayout());
    const xlsx::PrintLayout wide{Orientation::Landscape, true};
    const xlsx::PrintLayout turned{Orientation::Landscape, false};
    const xlsx::PrintLayout narrow{Orientation::Portrait, true};
    // The two sheets get the same pair of layouts in opposite order: the first ends with the fit
    // switched on, the second with it switched off again. The added sheet starts with no print
    // settings of its own.
    book.sheet(0).setPrintLayout(turned);
    book.sheet(0).setPrintLayout(wide);
    book.sheet(1).setPrintLayout(wide);
    book.sheet(1).setPrintLayout(turned);
    book.addSheet(QStringLiteral("Третій")).setPrintLayout(narrow);
    const QString path = saved(book, folder);

    // The elements already in the file must be changed in place; a second sheetPr or pageSetup
    // would show up in this list.
    static const QRegularExpression child(
        QStringLiteral("<(sheetPr|sheetData|pageMargins|pageSetup|headerFooter)[ >/]"));
    QStringList order;
    for (const QRegularExpressionMatch &match : child.globalMatch(sheetXml(path)))
        order.append(match.captured(1));
    EXPECT_EQ(order.join(u' '), QStringLiteral("sheetPr sheetData pageMargins pageSetup headerFooter"));
    xlsx::Workbook back = xlsx::Workbook::open(path);
    EXPECT_EQ(back.sheet(0).printLayout(), wide);
    EXPECT_EQ(back.sheet(1).printLayout(), turned);
    EXPECT_EQ(back.sheet(2).printLayout(), narrow);

    const QJsonObject read = readWithOpenpyxl(R"(
out = []
for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:
    p, fit = ws.page_setup, ws.sheet_properties.pageSetUpPr
    out.append([p.orientation, bool(fit and fit.fitToPage), p.fitToWidth, p.fitToHeight, p.paperSize, p.scale,
                ws.sheet_properties.tabColor.rgb if ws.sheet_properties.tabColor else None,
                ws.page_margins.left, ws.oddHeader.center.text])
print(json.dumps({"sheets": out}))
)",
                                              path);
    const QJsonArray sheets = read[u"sheets"].toArray();
    ASSERT_EQ(sheets.size(), 3);
    // One page wide and 0 pages high means as many pages down as the rows need. Paper 8, scale 80,
    // the tab colour and the margins come from the input and must not change.
    EXPECT_EQ(sheets[0].toArray(),
              (QJsonArray{QStringLiteral("landscape"), true, 1, 0, 8, 80, QStringLiteral("FF00B050"), 0.5,
                          QStringLiteral("Звіт")}));
    EXPECT_EQ(sheets[1].toArray()[0], QStringLiteral("landscape"));
    EXPECT_EQ(sheets[1].toArray()[1], false);
    EXPECT_EQ(sheets[2].toArray()[0], QStringLiteral("portrait"));
    EXPECT_EQ(sheets[2].toArray()[1], true);
    EXPECT_EQ(sheets[2].toArray()[2], 1);
    EXPECT_EQ(sheets[2].toArray()[3], 0);
    EXPECT_EQ(sheets[2].toArray()[4], 9) << "A4 where no paper was named";
}

namespace {

// The kind is part of the text, so a cell that holds "=A1" as plain text cannot pass for a
// formula. The function below builds the expected side in the same form.
QString formulaOf(xlsx::Sheet sheet, const char *ref)
{
    const xlsx::CellValue value = sheet.cell(CellRef::fromString(QString::fromLatin1(ref)));
    return QString::number(int(value.kind)) + u':' + value.text;
}

QString formulaText(const char16_t *text)
{
    return QString::number(int(Kind::Formula)) + u':' + QString::fromUtf16(text);
}

} // namespace

// What a report does with a one-row band: the block under it moved down as
// far as the records need, the band filled down into the rows freed.
TEST(Sheet, BandMovedAndFilledKeepsTotalsNamesAndMergesInStep)
{
    TempFolder folder;
    xlsx::Workbook book = openWithFirstSheet(
        folder,
        R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Назва</t></is></c></row>)"
        R"(<row r="2" ht="20" customHeight="1"><c r="A2" s="1"/><c r="B2" s="1"><v>0</v></c><c r="C2"><f>B2*2</f></c></row>)"
        R"(<row r="4"><c r="A4" t="inlineStr"><is><t>Разом</t></is></c><c r="B4"><f>SUM(B2:B3)</f></c>)"
        R"(<c r="C4"><f>SUM(C2:C3)</f></c></row><row r="5"><c r="A5" t="inlineStr"><is><t>Примітка</t></is></c></row>)"
        R"(</sheetData><mergeCells count="1"><mergeCell ref="A5:C5"/></mergeCells>)");
    // The last argument ties a name to the sheet with that index; without it, the name belongs to
    // the workbook.
    book.setName(QStringLiteral("_xlnm.Print_Titles"), QStringLiteral("Дані!$1:$1"), 0);
    book.setName(QStringLiteral("_xlnm.Print_Area"), QStringLiteral("Дані!$A$1:$C$5"), 0);
    book.setName(QStringLiteral("Total"), QStringLiteral("Дані!$B$4"));
    book.sheet(1).setFormula(CellRef(1, 1), QStringLiteral("Дані!B4*2"));

    xlsx::Sheet sheet = book.sheet(0);
    const int records = 4;
    // The move has to come before the fill, which would otherwise write over the total in row 4.
    // The block starts at the blank row 3, so the end of SUM(B2:B3) moves with it and the total
    // becomes SUM(B2:B6), wide enough for all four records. Rows 3 to 5 land on 6 to 8.
    sheet.moveRows(3, 5, records - 1);
    // Fills row 2 down to row 5, across columns A to C; 1 + records is the last row of the band.
    sheet.fillDown(2, 1 + records, 1, 3);
    // The fill copied the value 0 into column B, so the records 1 to 4 are written over it in B2
    // to B5.
    for (int record = 0; record < records; ++record)
        sheet.setNumber(CellRef(2 + record, 2), record + 1);

    // The end of the print area lay in the moved block and goes from row 5 to 8, while the title
    // row 1 lies above it and stays.
    EXPECT_EQ(book.findName(QStringLiteral("_xlnm.Print_Area"), 0), QStringLiteral("Дані!$A$1:$C$8"));
    EXPECT_EQ(book.findName(QStringLiteral("_xlnm.Print_Titles"), 0), QStringLiteral("Дані!$1:$1"));
    EXPECT_EQ(book.findName(QStringLiteral("Total")), QStringLiteral("Дані!$B$7"));
    // The formula stands on the other sheet, so the move has to look through the whole workbook
    // and not just the sheet it changes.
    EXPECT_EQ(formulaOf(book.sheet(1), "A1"), formulaText(u"=Дані!B7*2"));
    const QString path = saved(book, folder);

    const QJsonObject read = readWithOpenpyxl(R"(
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print(json.dumps({"cells": [[c.value for c in row] for row in ws["A2:C8"]],
                  "formats": [ws.cell(r, 1).number_format for r in range(2, 6)],
                  "heights": [ws.row_dimensions[r].height for r in range(2, 7)],
                  "merges": [str(r) for r in ws.merged_cells.ranges],
                  "area": ws.print_area, "titles": ws.print_title_rows}))
)",
                                              path);
    // Row 6 is the former blank row 3; it stays between the last record and the total and takes no
    // height from the band.
    const QJsonArray empty{QJsonValue(), QJsonValue(), QJsonValue()};
    const QJsonArray cells{
        QJsonArray{QJsonValue(), 1, QStringLiteral("=B2*2")},
        QJsonArray{QJsonValue(), 2, QStringLiteral("=B3*2")},
        QJsonArray{QJsonValue(), 3, QStringLiteral("=B4*2")},
        QJsonArray{QJsonValue(), 4, QStringLiteral("=B5*2")},
        empty,
        QJsonArray{QStringLiteral("Разом"), QStringLiteral("=SUM(B2:B6)"), QStringLiteral("=SUM(C2:C6)")},
        QJsonArray{QStringLiteral("Примітка"), QJsonValue(), QJsonValue()},
    };
    EXPECT_EQ(read[u"cells"].toArray(), cells) << QJsonDocument(read[u"cells"].toArray()).toJson().toStdString();
    const QString twoDecimals = QStringLiteral("0.00");
    EXPECT_EQ(read[u"formats"].toArray(), (QJsonArray{twoDecimals, twoDecimals, twoDecimals, twoDecimals}));
    EXPECT_EQ(read[u"heights"].toArray(), (QJsonArray{20, 20, 20, 20, QJsonValue()}));
    EXPECT_EQ(read[u"merges"].toArray(), QJsonArray{QStringLiteral("A8:C8")});
    EXPECT_EQ(read[u"area"].toArray(), QJsonArray{QStringLiteral("$A$1:$C$8")});
    EXPECT_EQ(read[u"titles"].toString(), QStringLiteral("$1:$1"));
}

TEST(Sheet, FillDownCopiesCellsFormatsAndShiftedFormulas)
{
    TempFolder folder;
    xlsx::Workbook book = openWithFirstSheet(
        folder,
        R"(<sheetData><row r="2" ht="30" customHeight="1"><c r="B2" s="1"><v>5</v></c>)"
        R"(<c r="C2"><f>A1048575+$A$1+SUM(A$1:A2)</f></c><c r="D2"><f>$B$2</f></c></row>)"
        R"(<row r="3" ht="12" customHeight="1"><c r="A3" t="inlineStr"><is><t>поза</t></is></c>)"
        R"(<c r="E3" s="1" t="inlineStr"><is><t>стерти</t></is></c><c r="F3"><v>7</v></c></row></sheetData>)");
    xlsx::Sheet sheet = book.sheet(0);
    // The arguments are the source row, the last row to fill, and the first and last column: row 2
    // is copied to rows 3 and 4 in B to E. The two calls after it are refused for a last row above
    // the source and for column 0.
    sheet.fillDown(2, 4, 2, 5);
    EXPECT_THROW(sheet.fillDown(2, 1, 2, 5), qz::Error);
    EXPECT_THROW(sheet.fillDown(2, 4, 0, 5), qz::Error);
    struct Case {
        const char *ref;
        Kind kind;
        const char16_t *text;
        int style;
    };
    // A1048575 reaches the last row in row 3 and passes it in row 4, where only that reference
    // becomes #REF!. E2 does not exist, so the fill empties E3 and clears its style as well. A3
    // and F3 lie outside columns B to E and keep their values.
    const Case cases[] = {
        {"B3", Kind::Number, u"5", 1},
        {"B4", Kind::Number, u"5", 1},
        {"C3", Kind::Formula, u"=A1048576+$A$1+SUM(A$1:A3)", 0},
        {"C4", Kind::Formula, u"=#REF!+$A$1+SUM(A$1:A4)", 0},
        {"D4", Kind::Formula, u"=$B$2", 0},
        {"E3", Kind::Empty, u"", 0},
        {"A3", Kind::Text, u"поза", 0},
        {"F3", Kind::Number, u"7", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        const CellRef ref = CellRef::fromString(QString::fromLatin1(c.ref));
        EXPECT_EQ(sheet.cell(ref).kind, c.kind);
        EXPECT_EQ(sheet.cell(ref).text, QString::fromUtf16(c.text));
        EXPECT_EQ(sheet.style(ref), c.style);
    }
    const QString xml = sheetXml(saved(book, folder));
    // The height belongs to the whole row, so row 3 takes 30 from the source row in place of its
    // own 12, although only some of its columns were filled.
    EXPECT_TRUE(xml.contains(u"<row r=\"3\" ht=\"30\" customHeight=\"1\">"));
    EXPECT_TRUE(xml.contains(u"<row r=\"4\" ht=\"30\" customHeight=\"1\">"));
}

TEST(Sheet, MovedRowsReplaceTheRowsTheyLandOn)
{
    TempFolder folder;
    xlsx::Workbook book = openWithFirstSheet(
        folder,
        R"(<sheetData><row r="1"><c r="A1"><f>SUM(A3:A4)+A6</f></c></row>)"
        R"(<row r="3" ht="25" customHeight="1"><c r="A3"><v>3</v></c><c r="B3"><f>A3+A1</f></c></row>)"
        R"(<row r="4"><c r="A4"><v>4</v></c></row><row r="6"><c r="A6"><v>6</v></c><c r="C6"><v>66</v></c></row>)"
        R"(</sheetData><mergeCells count="3"><mergeCell ref="C3:D4"/><mergeCell ref="E6:F6"/><mergeCell ref="G1:G3"/></mergeCells>)");
    xlsx::Sheet sheet = book.sheet(0);
    // The first call would put row 3 on row 0, the second has its rows reversed, and the third
    // would push the last row off the sheet. The move that follows works on rows they have left as
    // they were.
    EXPECT_THROW(sheet.moveRows(3, 4, -3), qz::Error);
    EXPECT_THROW(sheet.moveRows(4, 3, 1), qz::Error);
    EXPECT_THROW(sheet.moveRows(1, CellRef::maxRow, 1), qz::Error);
    // Row 3 goes to 5 and row 4 to 6, and the old row 6 is replaced as a whole: A6 changes from 6
    // to 4, and C6 is gone although nothing lands on it.
    sheet.moveRows(3, 4, 2);

    // The range follows its cells to A5:A6, but the single A6 keeps its text, even though that row
    // now holds what came from row 4.
    EXPECT_EQ(formulaOf(sheet, "A1"), formulaText(u"=SUM(A5:A6)+A6"));
    EXPECT_EQ(formulaOf(sheet, "B5"), formulaText(u"=A5+A1"));
    EXPECT_EQ(sheet.cell(CellRef(6, 1)).text, QStringLiteral("4"));
    EXPECT_EQ(sheet.cell(CellRef(6, 3)).kind, Kind::Empty);
    EXPECT_EQ(sheet.cell(CellRef(3, 1)).kind, Kind::Empty);
    // C3:D4 moves along with its rows, E6:F6 disappears with the row that was replaced, and G1:G3
    // has only its end in the block, so it grows to G1:G5.
    EXPECT_EQ(sheet.merges(), (std::vector<CellRange>{{CellRef(5, 3), CellRef(6, 4)}, {CellRef(1, 7), CellRef(5, 7)}}));
    const QString xml = sheetXml(saved(book, folder));
    EXPECT_TRUE(xml.contains(u"<row r=\"5\" ht=\"25\" customHeight=\"1\">"));

    // Moving up works the same way, with rows 5 and 6 landing on 2 and 3. Now the single A6 is
    // inside the block as well, so it follows to A3.
    sheet.moveRows(5, 6, -3);
    EXPECT_EQ(formulaOf(sheet, "A1"), formulaText(u"=SUM(A2:A3)+A3"));
    EXPECT_EQ(sheet.cell(CellRef(3, 1)).text, QStringLiteral("4"));
}

TEST(Sheet, DeletedBoxPullsTheCellsUnderItUp)
{
    TempFolder folder;
    xlsx::Workbook book = openWithFirstSheet(
        folder,
        R"(<sheetData><row r="2"><c r="A2"><v>1</v></c><c r="B2"><v>2</v></c><c r="C2"><v>3</v></c></row>)"
        R"(<row r="4"><c r="B4"><v>4</v></c><c r="D4"><v>5</v></c></row>)"
        R"(<row r="5"><c r="B5"><f>B4*2</f></c></row>)"
        R"(<row r="9"><c r="A9"><f>SUM(B1:B5)+B2+C2</f></c></row></sheetData>)"
        R"(<mergeCells count="2"><mergeCell ref="B6:C7"/><mergeCell ref="A10:A11"/></mergeCells>)");
    book.setName(QStringLiteral("Total"), QStringLiteral("Дані!$B$5"));
    xlsx::Sheet sheet = book.sheet(0);
    EXPECT_THROW(sheet.deleteRange({CellRef(2, 2), CellRef(3, 2)}), qz::Error); // would cut B6:C7
    // The refused call must leave the sheet as it was, so the merge has to be checked before the
    // first cell is removed.
    EXPECT_EQ(sheet.cell(CellRef(2, 2)).text, QStringLiteral("2"));
    // B2:C3 is two rows high, so in columns B and C the cells below move up by 2, B4 to B2 and B5
    // to B3. Both columns of the merged B6:C7 move together, which is why this box is accepted.
    sheet.deleteRange({CellRef(2, 2), CellRef(3, 3)});

    struct Case {
        const char *ref;
        Kind kind;
        const char16_t *text;
    };
    // D4 stands beside the box and stays. In A9 the range end B5 moves to B3, while B2 and C2 were
    // deleted and become #REF!, although B2 holds a value again: it is the former B4.
    const Case cases[] = {
        {"A2", Kind::Number, u"1"},
        {"B2", Kind::Number, u"4"},
        {"C2", Kind::Empty, u""},
        {"D4", Kind::Number, u"5"},
        {"B3", Kind::Formula, u"=B2*2"},
        {"B5", Kind::Empty, u""},
        {"A9", Kind::Formula, u"=SUM(B1:B3)+#REF!+#REF!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        const xlsx::CellValue value = sheet.cell(CellRef::fromString(QString::fromLatin1(c.ref)));
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_EQ(value.text, QString::fromUtf16(c.text));
    }
    EXPECT_EQ(book.findName(QStringLiteral("Total")), QStringLiteral("Дані!$B$3"));
    // B6:C7 comes up to B4:C5 with its cells; A10:A11 lies in a column the deletion does not
    // touch.
    EXPECT_EQ(sheet.merges(),
              (std::vector<CellRange>{{CellRef(4, 2), CellRef(5, 3)}, {CellRef(10, 1), CellRef(11, 1)}}));
}
