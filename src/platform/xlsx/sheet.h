#pragma once

#include "platform/xlsx/cellref.h"
#include "platform/xlsx/workbook.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class QDate;

namespace data {
class Money;
}

namespace xlsx {

struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error, Formula };
    Kind kind = Kind::Empty;
    // A number's exact text ("12.5"), the text, "1"/"0", "#N/A", a formula
    // with its "=" ("=SUM(B2:B4)").
    QString text;
};

// How a sheet prints: the paper's orientation, and whether it is scaled to
// one page wide and as many pages tall as its rows take.
struct PrintLayout {
    enum class Orientation { Portrait, Landscape };
    Orientation orientation = Orientation::Portrait;
    bool onePageWide = false;

    friend bool operator==(const PrintLayout &, const PrintLayout &) = default;
};

// One sheet of a Workbook, valid while the Workbook lives. Writing a cell
// keeps its format (a date gets a date format like it). Every method throws
// qz::Error for an invalid CellRef.
class Sheet {
public:
    QString name() const;
    int index() const { return m_index; }

    CellValue cell(const CellRef &ref) const;
    // Always a text cell, also for "=1+1" or "01234567". Characters XML
    // does not allow are stored as _xHHHH_.
    void setText(const CellRef &ref, const QString &text);
    // Every cell of the box gets the text.
    void fillText(const CellRange &range, const QString &text);
    void setInteger(const CellRef &ref, qint64 value);
    // The shortest text that reads back as the value; throws qz::Error for
    // an infinite or NaN value.
    void setNumber(const CellRef &ref, double value);
    // A number written as the amount's exact decimal text.
    void setMoney(const CellRef &ref, const data::Money &amount);
    // The day's serial number with a date format; throws qz::Error for an
    // invalid date or one before 1900-03-01.
    void setDate(const CellRef &ref, const QDate &date);
    // A formula without its "=": "SUM(B2:B4)"; throws qz::Error for an empty
    // one.
    void setFormula(const CellRef &ref, const QString &formula);
    void clear(const CellRef &ref);

    // A cell format of Workbook::addStyle (0 the default); throws qz::Error
    // for one the workbook does not have.
    void setStyle(const CellRef &ref, int style);
    int style(const CellRef &ref) const;
    // Width in characters of the default font, as the spreadsheet shows it,
    // 0 to 255.
    void setColumnWidth(int column, double width);
    // Height in points, 0 to 409.
    void setRowHeight(int row, double height);
    // A box of one cell is left alone; throws qz::Error for a box that
    // overlaps another merged one.
    void merge(const CellRange &range);
    std::vector<CellRange> merges() const;

    // Rows firstRow..lastRow moved by `delta` rows (down for a positive one)
    // as a cut and paste does: cells, formats, heights and merges go along;
    // the moved formulas keep their references; references into the block in
    // formulas and names of the whole workbook (print area and titles among
    // them) follow it, a range's end lying in the block too. The rows the
    // block lands on are replaced; references to them are left as they are.
    void moveRows(int firstRow, int lastRow, int delta);
    // Copies the cells of row `row` in columns firstColumn..lastColumn, with
    // their formats, into the rows below it up to `lastRow`, as fill-down
    // does: relative references shift by the rows gone down, past the edge
    // they become #REF!; an empty cell empties the cells below it. The row's
    // height and row format go along.
    void fillDown(int row, int lastRow, int firstColumn, int lastColumn);
    // Deletes the cells of the box; the cells under it in its columns move up
    // by its height. References into the box become #REF!; those to cells
    // that moved follow them; one that spans the box's columns only partly
    // stays as it is. Throws qz::Error, changing nothing, when the cells
    // moving up would cut through a merged box.
    void deleteRange(const CellRange &range);

    // The centre section of the page header or footer as it is shown ("&&"
    // read as "&"); setting it replaces only that section, every "&" of the
    // text doubled. Throws qz::Error when the whole header or footer would
    // pass 255 characters.
    QString centerHeader() const;
    void setCenterHeader(const QString &text);
    QString centerFooter() const;
    void setCenterFooter(const QString &text);

    // The page setup as PrintLayout reads it; setting it keeps the rest of
    // the page setup (paper, margins, the scale when not fitted). A page
    // setup that names no paper gets A4: without one, a written page setup
    // would print on Letter.
    PrintLayout printLayout() const;
    void setPrintLayout(const PrintLayout &layout);

    // The box of the stored cells, formatted empty ones too.
    CellRange usedRange() const;

private:
    friend class Workbook;
    Sheet(Workbook::Private *book, int index)
        : m_book(book),
          m_index(index)
    {
    }

    Workbook::Private *m_book;
    int m_index;
};

} // namespace xlsx
