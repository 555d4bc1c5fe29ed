#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <map>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

class SharedStrings;

struct CellData {
    enum class Kind { Empty, Number, Text, Boolean, Error, Formula };
    Kind kind = Kind::Empty;
    QString value;                          // a number's exact text, the text, "1"/"0", "#N/A", the formula without "="
    QXmlStreamAttributes formulaAttributes; // t, ref, si of a formula
    int style = 0;                          // index into the cell formats
};

struct RowData {
    QXmlStreamAttributes attributes; // ht, customHeight, s, … (not r, spans)
    std::map<int, CellData> cells;   // by column, from 1
};

// One xl/worksheets/sheetN.xml. Writing copies the original document but for
// <dimension> and <sheetData>; a formula is written without its cached value.
class WorksheetPart {
public:
    // Text cells of type "s" take their text from `strings`.
    void read(QXmlStreamReader &in, const QStringList &strings);
    void write(QXmlStreamReader &original, QXmlStreamWriter &out, SharedStrings &strings) const;

    std::map<int, RowData> rows; // by row, from 1
};

} // namespace xlsx
