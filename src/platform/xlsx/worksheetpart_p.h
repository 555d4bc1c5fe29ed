#pragma once

// Not public API: the workbook layer's own plumbing.

#include "platform/xlsx/cellref.h"
#include "platform/xlsx/cellrow_p.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <map>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

class SharedStrings;

// "A1:B2" or "A1"; an invalid range for anything else.
CellRange rangeFromString(QStringView text);
// "A1:B2", one cell "A1".
QString rangeText(const CellRange &range);

struct RowData {
    QXmlStreamAttributes attributes; // ht, customHeight, s, … (not r, spans)
    CellRow cells;
};

// One <col>: columns first..last.
struct ColumnData {
    int first = 0;
    int last = 0;
    QXmlStreamAttributes attributes; // width, customWidth, style, … (not min, max)
};

// <headerFooter>: its attributes and its texts by element (oddHeader, oddFooter, …).
struct HeaderFooterData {
    QXmlStreamAttributes attributes;
    std::map<QString, QString> texts;
};

// How the sheet prints: the attributes of <sheetPr><pageSetUpPr> (fitToPage)
// and of <pageSetup> (orientation, fitToWidth, fitToHeight, paper, …).
struct PageSetupData {
    QXmlStreamAttributes fit;
    QXmlStreamAttributes setup;
};

// One xl/worksheets/sheetN.xml. Writing copies the original document but for
// <dimension>, <cols>, <sheetData>, <mergeCells>, <headerFooter>, <pageSetup>
// and the <pageSetUpPr> of <sheetPr>; a formula is written without its cached
// value. Shared formulas are read as one formula a cell.
class WorksheetPart {
public:
    // Text cells of type "s" take their text from `strings`.
    void read(QXmlStreamReader &in, const QStringList &strings);
    void write(QXmlStreamReader &original, QXmlStreamWriter &out, SharedStrings &strings) const;

    std::map<int, RowData> rows;     // by row, from 1
    std::vector<ColumnData> columns; // ascending, not overlapping
    std::vector<CellRange> merges;
    HeaderFooterData headerFooter;
    PageSetupData pageSetup;

private:
    void readSheetData(QXmlStreamReader &in, const QStringList &strings);
};

} // namespace xlsx
