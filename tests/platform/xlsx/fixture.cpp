/*
 * Supplies a small spreadsheet package for tests and moves packages between memory and disk. A
 * package is a map from part name to bytes: templateParts builds one, writePackage puts such a map
 * into a ZIP file, and readPackage turns a file back into a map. The map is returned by value, so
 * a caller can change parts before writing without affecting the next call. The parts refer to one
 * another by name, id and index, so a change in one often needs a matching change in another.
 */
#include "fixture.h"

#include "platform/xlsx/ziparchive.h"

std::map<QString, QByteArray> templateParts()
{
    const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                            "\n";
    std::map<QString, QByteArray> parts;
    // The workbook is declared with the template content type, not that of an ordinary workbook.
    // An override names its part with a leading slash, while the map keys have none.
    parts[QStringLiteral("[Content_Types].xml")] = head
        + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"/>)"
          R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
          R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
          R"(<Override PartName="/xl/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>)"
          R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
          R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
          R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
          R"(</Types>)";
    parts[QStringLiteral("_rels/.rels")] = head
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
          R"(</Relationships>)";
    // Targets come in two forms: "worksheets/sheet1.xml" is relative to the xl folder, and
    // "/xl/worksheets/sheet2.xml" starts at the package root. A reader has to resolve both.
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = head
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
          R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
          R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/>)"
          R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
          R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
          R"(<Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
          R"(</Relationships>)";
    // The second sheet has sheetId 5 but position 1, and localSheetId counts positions from 0, so
    // localSheetId="1" means 'Звіт 2'. "Data" is defined once for each sheet and "Total" for the
    // whole workbook. A sheet name with a space needs quotes in a reference.
    parts[QStringLiteral("xl/workbook.xml")] = head
        + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
          R"(<workbookPr defaultThemeVersion="124226"/><bookViews><workbookView activeTab="0"/></bookViews>)"
          R"(<sheets><sheet name="Дані" sheetId="1" r:id="rId1"/><sheet name="Звіт 2" sheetId="5" r:id="rId2"/></sheets>)"
          R"(<definedNames><definedName name="Data" localSheetId="1">'Звіт 2'!$A$2:$C$2</definedName>)"
          R"(<definedName name="Total">Дані!$B$3</definedName><definedName name="Data" localSheetId="0">Дані!$A$2:$B$2</definedName></definedNames>)"
          R"(<calcPr calcId="145621"/></workbook>)";
    // Cells refer to these by position from 0: 0 is "Назва", 1 is rich text whose two runs join to
    // "Сума грн", and 2 begins with a space that xml:space keeps. The digits after it are text, so
    // their leading zero matters.
    parts[QStringLiteral("xl/sharedStrings.xml")] = head
        + R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">)"
          R"(<si><t>Назва</t></si><si><r><rPr><b/></rPr><t>Сума </t></r><r><t>грн</t></r></si><si><t xml:space="preserve"> 01234567</t></si></sst>)";
    // Row 3 stands before row 2 and C2 before A2: the layer writes them ascending.
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] = head
        + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
          R"(<dimension ref="A1:B3"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><cols><col min="1" max="1" width="30" customWidth="1"/></cols>)"
          R"(<sheetData><row r="1" spans="1:2" ht="20" customHeight="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
          R"(<row r="3"><c r="B3"><f>SUM(B2:B2)</f><v>12.5</v></c><c r="A3" t="inlineStr"><is><t>Разом</t></is></c></row>)"
          R"(<row r="2"><c r="C2" t="b"><v>1</v></c><c r="A2" t="s"><v>2</v></c><c r="B2" s="1"><v>12.5</v></c></row></sheetData>)"
          R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";
    // A sheet with no rows at all, though one "Data" name points to A2:C2 on it.
    parts[QStringLiteral("xl/worksheets/sheet2.xml")] = head
        + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
    parts[QStringLiteral("xl/theme/theme1.xml")] = head
        + R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Тема"><a:themeElements/></a:theme>)";
    // A cell's s attribute is an index into cellXfs: B2 on the first sheet has s="1", the second
    // xf, which leads to format 164 with the code 0.00, so 12.5 displays as 12.50.
    parts[QStringLiteral("xl/styles.xml")] = head
        + R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
          R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.00"/></numFmts>)"
          R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
          R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
          R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
          R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
          R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
          R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
    // Lists B3, the one cell with a formula; i="1" is the sheetId of its sheet. If that formula
    // goes, its entry here has to go too.
    parts[QStringLiteral("xl/calcChain.xml")] = head
        + R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B3" i="1"/></calcChain>)";
    return parts;
}

void writePackage(const QString &path, const std::map<QString, QByteArray> &parts)
{
    xlsx::ZipArchive zip;
    // The map is sorted by name, so entries are handed over in that order, "[Content_Types].xml"
    // first because "[" sorts before "_" and the small letters.
    for (const auto &[name, data] : parts)
        zip.setEntry(name, data);
    zip.write(path);
}

std::map<QString, QByteArray> readPackage(const QString &path)
{
    const xlsx::ZipArchive zip = xlsx::ZipArchive::read(path);
    std::map<QString, QByteArray> parts;
    // The result is keyed by name, so the order of entries in the archive plays no part when two
    // packages are compared.
    for (const QString &name : zip.entryNames())
        parts[name] = zip.entry(name);
    return parts;
}
