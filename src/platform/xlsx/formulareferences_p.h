#pragma once

// Not public API: the workbook layer's own plumbing.

#include "platform/xlsx/cellref.h"

#include <QString>

#include <optional>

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

// The box firstRow..lastRow × firstColumn..lastColumn of `sheet` deleted, the cells under it in
// its columns moving up by its height: a reference into the box is #REF!, one to a moved cell
// follows it, a range over some of the box's rows loses them. Only references whose columns
// all lie in the box's columns change: one that spans them partly, a whole column and a whole
// row (unless the box is as wide as the sheet) are left as they are. `formulaSheet` as for
// moveRowBlockReferences.
struct RangeDeletion {
    QString sheet;
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};
QString deleteRangeReferences(QStringView formula, const QString &formulaSheet, const RangeDeletion &deletion);

} // namespace xlsx

namespace xlsx {

// A sheet's name as a formula writes it before "!": as it is when it reads as a plain word,
// else in apostrophes with its own apostrophes doubled ("Дані", "'Звіт 2'", "'A1'", "'Bob''s'").
QString sheetNameInFormula(const QString &name);

// Every reference naming sheet `from` (in apostrophes or not, without regard to case) names
// `to` instead: cells, ranges and the sheet's own names alike. References into other workbooks
// ("[1]Sheet1!A1") stay.
//
//     renameSheetReferences(u"SUM('Звіт'!A1:B2)+звіт!Total", u"Звіт"_qs, u"Звіт 2"_qs);
//     // "SUM('Звіт 2'!A1:B2)+'Звіт 2'!Total"
QString renameSheetReferences(QStringView formula, const QString &from, const QString &to);

// Every reference naming sheet `sheet`, sheet name and all, becomes #REF!, as when the sheet
// is deleted: "Дані!A1+1" becomes "#REF!+1".
QString dropSheetReferences(QStringView formula, const QString &sheet);

// A formula that is one cell or one box of a named sheet ("'Звіт 2'!$A$2:$C$9", "Дані!B4"):
// the sheet's name without apostrophes and the box, top left first; none for any other text.
struct SheetBox {
    QString sheet;
    CellRange range;
};
std::optional<SheetBox> parseSheetBox(QStringView formula);

} // namespace xlsx
