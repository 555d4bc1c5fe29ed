#pragma once

#include <QString>

#include <vector>

namespace ui {

struct GridBand;
struct GridColumn;

// A cell of a banded header: a band's caption over the columns under it, or
// a column's caption.
struct HeaderCell {
    int row = 0;     // header row, 0 at the top
    int rowSpan = 1; // a column under fewer bands than the deepest reaches down
    int first = 0;   // the first and the last column it spans (indices of
    int last = 0;    // the columns given; hidden ones may lie between)
    QString caption;

    friend bool operator==(const HeaderCell &, const HeaderCell &) = default;
};

struct HeaderLayout {
    int rows = 1; // band rows and the row of column captions
    std::vector<HeaderCell> cells;
};

// Lays out the header over the visible columns in their order: a band spans
// each run of visible columns under it that follow one another, so columns
// of another band between them split it in two. Hidden columns get no cell.
// Band cells come first, row by row from the left, then the column captions.
// Throws qz::Error for a repeated band name, a band a column or a band names
// that is not given, and a band that is its own ancestor.
HeaderLayout layoutHeader(const std::vector<GridColumn> &columns, const std::vector<GridBand> &bands);

} // namespace ui
