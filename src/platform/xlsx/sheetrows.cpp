// The operations of a Sheet that move, copy and delete cells, and the
// references of the workbook that follow them.

#include "platform/xlsx/sheet.h"

#include "platform/core/error.h"
#include "platform/xlsx/formulareferences_p.h"
#include "platform/xlsx/workbook_p.h"

#include <algorithm>
#include <functional>

namespace xlsx {

namespace {

// The row attributes a band row hands down: its height and its format.
const QStringList rowLookAttributes = {QStringLiteral("ht"), QStringLiteral("customHeight"), QStringLiteral("s"),
                                       QStringLiteral("customFormat")};

// Rows count from 1, so 1 and CellRef::maxRow pass while 0 throws. The operations call this before
// they touch a cell, so a wrong row number leaves the workbook as it was.
void checkRow(int row)
{
    if (row < 1 || row > CellRef::maxRow)
        throw qz::Error(QStringLiteral("Неправильний номер рядка %1").arg(row));
}

void checkColumn(int column)
{
    if (column < 1 || column > CellRef::maxColumn)
        throw qz::Error(QStringLiteral("Неправильний номер стовпця %1").arg(column));
}

// An array formula's own box ("ref") moved by `rows` with its cell.
void moveFormulaBox(CellData &cell, int rows)
{
    // Only a formula cell with attributes can carry a box; a plain formula or a move by 0 rows
    // needs no edit.
    if (cell.kind != CellData::Kind::Formula || rows == 0 || cell.formulaAttributes.isEmpty())
        return;
    for (QXmlStreamAttribute &attribute : cell.formulaAttributes.edit()) {
        if (attribute.qualifiedName() != u"ref")
            continue;
        const CellRange box = rangeFromString(attribute.value());
        // A "ref" that does not give a valid box stays as written. Otherwise both corners move
        // alike, so the box keeps its size: B5:B7 moved by -2 becomes B3:B5.
        if (box.first.isValid()) {
            const CellRange moved{CellRef(box.first.row() + rows, box.first.column()),
                                  CellRef(box.last.row() + rows, box.last.column())};
            attribute = QXmlStreamAttribute(QStringLiteral("ref"), rangeText(moved));
        }
    }
}

// Every formula of every sheet and every defined name given the text `rewrite`
// makes of it; the second argument is the name of the sheet the formula is
// on, for a name the sheet it is local to ("" for a workbook name).
void rewriteWorkbookFormulas(Workbook::Private &book,
                             const std::function<QString(QStringView formula, const QString &sheet)> &rewrite)
{
    Package &package = book.package;
    for (std::size_t index = 0; index < package.sheets.size(); ++index) {
        // package.sheets and workbook.sheets run in parallel: the same index gives a sheet's cells
        // in one and its name in the other.
        const QString &sheetName = package.workbook.sheets[index].name;
        for (auto &[number, row] : package.sheets[index].data.rows) {
            for (auto &[column, cell] : row.cells) {
                if (cell.kind == CellData::Kind::Formula)
                    cell.value = rewrite(cell.value, sheetName);
            }
        }
    }
    for (DefinedName &name : package.workbook.names) {
        // A name without a localSheetId, or with one that points at no sheet, is rewritten with an
        // empty sheet name, like a name of the whole workbook.
        const int local = name.localSheetId.value_or(-1);
        const bool known = local >= 0 && local < int(package.workbook.sheets.size());
        name.text = rewrite(name.text, known ? package.workbook.sheets[local].name : QString());
    }
}

bool overlap(int first, int last, int otherFirst, int otherLast)
{
    // Both intervals include their ends: 2..4 and 4..6 overlap, 2..4 and 5..6 do not.
    return first <= otherLast && otherFirst <= last;
}

} // namespace

void Sheet::fillDown(int row, int lastRow, int firstColumn, int lastColumn)
{
    checkRow(row);
    checkRow(lastRow);
    checkColumn(firstColumn);
    checkColumn(lastColumn);
    // lastRow equal to row is allowed; the loop below then has no row to fill.
    if (lastRow < row || lastColumn < firstColumn)
        throw qz::Error(QStringLiteral("Неправильні межі заповнення"));
    auto &rows = m_book->package.sheets[m_index].data.rows;

    struct Source {
        int column;
        CellData cell;
        bool shifts; // a formula with references that move down
    };
    std::vector<Source> sources;
    QXmlStreamAttributes look;
    if (const auto source = rows.find(row); source != rows.end()) {
        const auto &cells = source->second.cells;
        for (auto cell = cells.lower_bound(firstColumn); cell != cells.end() && cell->first <= lastColumn; ++cell) {
            const bool formula = cell->second.kind == CellData::Kind::Formula;
            // A trial shift by one row tells whether the formula depends on its row at all: A1
            // would become A2, while $A$1 stays the same. Formulas that do not change are later
            // copied without being parsed for each row.
            sources.push_back({cell->first, cell->second,
                               formula && shiftFormulaReferences(cell->second.value, 1, 0) != cell->second.value});
        }
        // Only the height and format attributes are handed down; whatever else the source row
        // carries stays with it alone.
        for (const QXmlStreamAttribute &attribute : source->second.attributes) {
            if (rowLookAttributes.contains(attribute.qualifiedName()))
                look.append(attribute);
        }
    }

    // `next` is the insertion hint: the first stored row after the one being filled. Rows are
    // filled in ascending order, so it stays right from one step to the next.
    auto next = rows.upper_bound(row);
    for (int number = row + 1; number <= lastRow; ++number) {
        // try_emplace leaves a row that exists already as it is, so its cells outside the filled
        // columns survive.
        const auto target = rows.try_emplace(next, number);
        next = std::next(target);
        RowData &data = target->second;
        // The old look goes first, so a source row without a height or format clears them below
        // too, and no attribute ends up in the row twice.
        data.attributes.removeIf(
            [](const QXmlStreamAttribute &attribute) { return rowLookAttributes.contains(attribute.qualifiedName()); });
        data.attributes.append(look);
        auto &cells = data.cells;
        // The target columns are emptied before copying: a gap in the source then leaves a gap
        // below, and emplace_hint, which does not overwrite, finds the place free.
        cells.erase(cells.lower_bound(firstColumn), cells.upper_bound(lastColumn));
        if (cells.empty())
            cells.reserve(sources.size());
        auto at = cells.lower_bound(firstColumn);
        for (const Source &source : sources) {
            const auto copy = cells.emplace_hint(at, source.column, source.cell);
            // The shift starts from the source's text, not from the row above, so it is the whole
            // distance: A2*2 in row 2 becomes A5*2 in row 5.
            if (source.shifts)
                copy->second.value = shiftFormulaReferences(source.cell.value, number - row, 0);
            moveFormulaBox(copy->second, number - row);
            at = std::next(copy);
        }
        // A row left with neither cells nor attributes is not stored. `next` was taken before
        // this, so erasing the target does not spoil the hint.
        if (data.cells.empty() && data.attributes.isEmpty())
            rows.erase(target);
    }
}

void Sheet::moveRows(int firstRow, int lastRow, int delta)
{
    checkRow(firstRow);
    checkRow(lastRow);
    // The sums are made in qint64, so a very large delta cannot overflow before it is compared
    // with the sheet's edges.
    if (lastRow < firstRow || firstRow + qint64(delta) < 1 || lastRow + qint64(delta) > CellRef::maxRow)
        throw qz::Error(QStringLiteral("Рядки %1–%2 не можна пересунути на %3").arg(firstRow).arg(lastRow).arg(delta));
    if (delta == 0)
        return;
    WorksheetPart &part = m_book->package.sheets[m_index].data;
    auto &rows = part.rows;

    std::vector<std::map<int, RowData>::node_type> block;
    // The block is taken out of the map before the landing rows are erased, so a move onto itself
    // loses nothing: rows 3–5 moved by 1 land on 4–6, where only the old row 6 is still there to
    // erase. `at++` steps on before its node is extracted.
    for (auto at = rows.lower_bound(firstRow); at != rows.end() && at->first <= lastRow;)
        block.push_back(rows.extract(at++));
    rows.erase(rows.lower_bound(firstRow + delta), rows.upper_bound(lastRow + delta));
    for (auto &node : block) {
        // The key is changed in the extracted node, so the cells are not copied. The insert below
        // finds its key free because the landing rows were erased.
        node.key() += delta;
        for (auto &[column, cell] : node.mapped().cells)
            moveFormulaBox(cell, delta);
        rows.insert(std::move(node));
    }

    // A merge left in the rows the block lands on is replaced with them; the
    // ends of the others lying in the block follow it.
    const int landFirst = firstRow + delta;
    const int landLast = lastRow + delta;
    // The overlap test spares merges that belong to the block itself. With rows 3–5 moved by 1, a
    // merge in rows 4–5 lies within the landing rows 4–6 but must move to 5–6, not vanish.
    std::erase_if(part.merges, [&](const CellRange &merge) {
        return merge.first.row() >= landFirst && merge.last.row() <= landLast
            && !overlap(merge.first.row(), merge.last.row(), firstRow, lastRow);
    });
    const auto follow = [&](int row) { return row >= firstRow && row <= lastRow ? row + delta : row; };
    for (CellRange &merge : part.merges) {
        const int top = follow(merge.first.row());
        const int bottom = follow(merge.last.row());
        // When only one end follows the block it can pass the other: a merge of rows 2–4 with row
        // 4 moved by -3 gives 2 and 1. Sorting the ends keeps the first corner on top.
        merge = {CellRef(std::min(top, bottom), merge.first.column()),
                 CellRef(std::max(top, bottom), merge.last.column())};
    }

    // The move is described with the rows as they were before it. The formulas are rewritten once
    // the cells are in place, so those in the moved block go through the rewrite as well.
    const RowBlockMove move{name(), firstRow, lastRow, delta};
    rewriteWorkbookFormulas(*m_book, [&](QStringView formula, const QString &sheet) {
        return moveRowBlockReferences(formula, sheet, move);
    });
}

void Sheet::deleteRange(const CellRange &range)
{
    if (!range.first.isValid() || !range.last.isValid() || range.first.row() > range.last.row()
        || range.first.column() > range.last.column())
        throw qz::Error(QStringLiteral("Неправильний діапазон клітинок"));
    WorksheetPart &part = m_book->package.sheets[m_index].data;
    const int firstRow = range.first.row();
    const int lastRow = range.last.row();
    const int firstColumn = range.first.column();
    const int lastColumn = range.last.column();
    const int height = range.rows();

    // A merge the cells moving up would cut through.
    for (const CellRange &merge : part.merges) {
        // Only a merge that sticks out of the columns and reaches the box's first row or below is
        // a conflict. Deleting B3:C4 is refused for a merge C6:D6, but not for C1:D1. This runs
        // before any change, so a throw leaves the sheet whole.
        const bool inColumns = merge.first.column() >= firstColumn && merge.last.column() <= lastColumn;
        if (!inColumns && merge.last.row() >= firstRow
            && overlap(merge.first.column(), merge.last.column(), firstColumn, lastColumn))
            throw qz::Error(QStringLiteral("Не можна видалити %1: об'єднані клітинки %2 перетинають стовпці")
                                .arg(rangeText(range), rangeText(merge)));
    }

    auto &rows = part.rows;
    // Rows go from top to bottom, each giving its cells to the row `height` above: with rows 3–4
    // deleted, row 6 goes to row 4. `rows[...]` may create that row during the loop; a map keeps
    // its iterators on insertion, and the new key lies behind the current one, so it is not
    // visited.
    for (auto row = rows.lower_bound(firstRow); row != rows.end(); ++row) {
        auto &cells = row->second.cells;
        if (row->first <= lastRow) {
            cells.erase(cells.lower_bound(firstColumn), cells.upper_bound(lastColumn));
            continue;
        }
        // The cells of the row above in these columns were deleted or moved up already.
        auto &above = rows[row->first - height].cells;
        const auto first = cells.lower_bound(firstColumn);
        const auto last = cells.upper_bound(lastColumn);
        for (auto cell = first; cell != last; ++cell) {
            moveFormulaBox(cell->second, -height);
            above[cell->first] = std::move(cell->second);
        }
        cells.erase(first, last);
    }
    // This also removes the empty rows the loop created as targets. A row with attributes stays,
    // since heights and row formats do not move with the cells.
    std::erase_if(rows, [&](const auto &row) {
        return row.first >= firstRow && row.second.cells.empty() && row.second.attributes.isEmpty();
    });

    std::vector<CellRange> merges;
    for (const CellRange &merge : part.merges) {
        const bool inColumns = merge.first.column() >= firstColumn && merge.last.column() <= lastColumn;
        // Merges beside the box or above it keep their place; the ones that would be cut were
        // refused at the start.
        if (!inColumns || merge.last.row() < firstRow) {
            merges.push_back(merge);
            continue;
        }
        int top = merge.first.row();
        int bottom = merge.last.row();
        if (top >= firstRow && bottom <= lastRow)
            continue;
        // An end below the box moves up; an end inside it closes up to the box's edge. With rows
        // 3–5 deleted, a merge of rows 2–7 becomes 2–4, one of 4–8 becomes 3–5, and one of 2–4
        // shrinks to row 2.
        top = top > lastRow ? top - height : std::min(top, firstRow);
        bottom = bottom > lastRow ? bottom - height : firstRow - 1;
        const CellRange moved{CellRef(top, merge.first.column()), CellRef(bottom, merge.last.column())};
        // A merge shrunk to a single cell is no longer a merge and is dropped.
        if (moved.first != moved.last)
            merges.push_back(moved);
    }
    part.merges = merges;

    // As in moveRows, the deletion is given in the old coordinates, and the formulas are rewritten
    // after the cells have moved.
    const RangeDeletion deletion{name(), firstRow, lastRow, firstColumn, lastColumn};
    rewriteWorkbookFormulas(*m_book, [&](QStringView formula, const QString &sheet) {
        return deleteRangeReferences(formula, sheet, deletion);
    });
}

} // namespace xlsx
