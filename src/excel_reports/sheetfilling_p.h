#pragma once

// Not public API: the sheet work of TExcelReport, apart from its steps and
// messages.

#include "platform/xlsx/cellref.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QVariant;

namespace sql {
class RowSource;
}
namespace xlsx {
class Sheet;
class Workbook;
struct Name;
} // namespace xlsx

namespace excel_reports {

// A name of the sheet (its own, else the workbook's) and the box it refers
// to on that sheet; none for a broken name or a box on another sheet.
struct NamedBox {
    QString name;   // as stored
    int scope = -1; // the sheet the name is local to, -1 for the workbook
    xlsx::CellRange range;
};
std::optional<NamedBox> namedBox(const xlsx::Workbook &book, const QString &name, int sheet);

// The sheet of that number (from 1) or name, copied behind the last sheet
// as "<name> (2)" (or the next free number); the index of the copy. Throws
// qz::Error for no such sheet.
int copyOfSheet(xlsx::Workbook &book, const QVariant &which);
// Throws qz::Error when there is no sheet of that name.
int sheetNamed(xlsx::Workbook &book, const QString &name);
// A new empty sheet "Аркуш<n>" behind the last; its index.
int addSheet(xlsx::Workbook &book);

// Where the records go, and the band made ready for them. With a band named
// "Data" of B rows on the sheet: what lies under the band moves down by
// records − B rows, the band's first row is filled down over the records
// (columns 1 to past the used range), and, with `redefine`, "Data" covers the
// records' rows and `fields` columns; a failure there goes to `failed` and
// the records still go into the band. Without "Data" the records start in
// column 1 on the row under the used range.
struct BandPlacement {
    int firstRow = 1;
    int firstColumn = 1;
};
BandPlacement placeBand(xlsx::Workbook &book, int sheet, int records, int fields, bool redefine,
                        const std::function<void(const QString &)> &failed);

// Writes every record into one row from (firstRow, firstColumn) on, a column
// per entry of `columns`: the field's value, or " " for -1.
void writeRecords(xlsx::Sheet &sheet, const sql::RowSource &dataSet, const std::vector<int> &columns, int firstRow,
                  int firstColumn);

// One value by its type: text as text, integers, Money exact, doubles, dates
// with a date format; a null, "" or a number that is no number leaves the cell
// empty with its format.
void writeValue(xlsx::Sheet &sheet, const xlsx::CellRef &ref, const QVariant &value);

} // namespace excel_reports
