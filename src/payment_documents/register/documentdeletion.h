#pragma once

namespace common {
class GaugeService;
}

namespace payment_documents {

class DocumentRegister;

// The sheets of the register, each over its working table of the data
// module: dxMemR_ZU, dxMemR_ZF, dxMemR_ZP.
enum class Sheet { Legal, Financial, Payment };

// Marks live only in the working tables (`OP` 4); MarkCount counts the marks
// of the legal and payment sheets. Nothing here writes a file.

// Marks a stored row of the sheet's current row or takes its mark away; rows
// with `OP` 1, 2 or 3 stay as they are.
void toggleSheetMark(DocumentRegister &reg, Sheet sheet);
// Marks every stored row of the sheet; MarkCount counts the rows marked.
void markSheet(DocumentRegister &reg, Sheet sheet);
// Takes every mark of the sheet away.
void unmarkSheet(DocumentRegister &reg, Sheet sheet);

// Deletes the marked rows of the sheet, or its current row when none is
// marked, after the question of the sheet (ui::messages()): each row gets
// `OP` 3 in its table and then the deletion mark, and `OP` 3 in the working
// table. Each deleted financial obligation asks whether to delete the
// instructions that pay it. The legal and payment sheets show their rows on
// the progress bar. A failure stops the deletion and says how many rows were
// deleted; the rows left keep their marks.
void deleteMarked(DocumentRegister &reg, Sheet sheet, common::GaugeService &gauge);

} // namespace payment_documents
