#pragma once

#include <QString>

#include <compare>

class QStringView;

namespace xlsx {

// The address of one cell, row and column from 1; "$" marks are not kept.
//
//     CellRef ref = CellRef::fromString(u"$AB$12");   // row 12, column 28
//     ref.toString();                                 // "AB12"
//
// Ordered row first, then column, as the cells of a sheet are stored.
class CellRef {
public:
    static constexpr int maxRow = 1048576;
    static constexpr int maxColumn = 16384; // XFD

    CellRef() = default;
    CellRef(int row, int column);

    // "A1", "xfd1048576", "$B$7"; an invalid CellRef for anything else.
    static CellRef fromString(QStringView text);
    // "" for an invalid one.
    QString toString() const;
    // "A", "AB", "XFD"; "" out of range.
    static QString columnName(int column);

    bool isValid() const { return m_row > 0 && m_column > 0; }
    int row() const { return m_row; }
    int column() const { return m_column; }

    friend auto operator<=>(const CellRef &, const CellRef &) = default;

private:
    int m_row = 0;
    int m_column = 0;
};

// The first and the last cell of a box; both invalid for none.
struct CellRange {
    CellRef first;
    CellRef last;

    int rows() const { return last.row() - first.row() + 1; }
    int columns() const { return last.column() - first.column() + 1; }
    friend bool operator==(const CellRange &, const CellRange &) = default;
};

} // namespace xlsx
