#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>

class QStringView;

namespace xlsx {

// Rewriting the A1 references in a formula's text (without the leading "=").
//
//     shiftFormulaReferences(u"SUM(A1:$B$2)*Sheet2!C3", 1, 0);   // "SUM(A2:$B$2)*Sheet2!C4"
//
// A reference is a cell (A1, $A$1), a range of cells (A1:B2), of whole columns (A:C) or of
// whole rows (1:3), each optionally after a sheet name (Sheet1!, 'Мій аркуш'!). Text in
// "…" strings, error values (#N/A), words followed by "(" (LOG10(, ATAN2() and defined names
// are left alone. A range comes out top left first: where its ends have passed each other, the
// rows (or columns) swap, each keeping its "$". A reference that ends up past the sheet's edge
// is replaced, sheet name and all, by #REF!.

// Fill-down or copy by (rows, columns): every part not marked with "$" moves.
QString shiftFormulaReferences(QStringView formula, int rows, int columns);

// Rows firstRow..lastRow of `sheet` moved by `delta` rows, as a cut and paste does: a row
// reference into the block, "$" or not, follows it, and so does each end of a range that lies
// in the block. `formulaSheet` names the sheet the formula is on, for references without a
// sheet name. Sheet names compare without regard to case.
struct RowBlockMove {
    QString sheet;
    int firstRow = 0;
    int lastRow = 0;
    int delta = 0;
};
QString moveRowBlockReferences(QStringView formula, const QString &formulaSheet, const RowBlockMove &move);

} // namespace xlsx
