#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>
#include <QXmlStreamAttributes>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace xlsx {

// The attributes t, ref, si of a formula, held only by the cells that have
// any: most cells have none, and an empty list in each took 24 bytes.
class FormulaAttributes {
public:
    FormulaAttributes() = default;
    FormulaAttributes(const FormulaAttributes &other);
    FormulaAttributes(FormulaAttributes &&) noexcept = default;
    FormulaAttributes &operator=(const FormulaAttributes &other);
    FormulaAttributes &operator=(FormulaAttributes &&) noexcept = default;
    FormulaAttributes &operator=(const QXmlStreamAttributes &attributes);
    ~FormulaAttributes();

    bool isEmpty() const { return !m_list || m_list->isEmpty(); }
    void clear() { m_list.reset(); }
    // An empty list when there are none.
    const QXmlStreamAttributes &list() const;
    // The list to change, made when there was none.
    QXmlStreamAttributes &edit();

private:
    std::unique_ptr<QXmlStreamAttributes> m_list;
};

struct CellData {
    enum class Kind : quint8 { Empty, Number, Text, Boolean, Error, Formula };
    Kind kind = Kind::Empty;
    int style = 0;                       // index into the cell formats
    QString value;                       // a number's exact text, the text, "1"/"0", "#N/A", the formula without "="
    FormulaAttributes formulaAttributes; // t, ref, si of a formula
};

// The cells of a row by column (from 1), in one vector in column order: a
// node of a map a cell took more memory than most cells. Reports fill a row
// from left to right, so a new cell mostly goes at the end. The calls are
// those of the map it replaces.
class CellRow {
public:
    using value_type = std::pair<int, CellData>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return m_cells.begin(); }
    iterator end() { return m_cells.end(); }
    const_iterator begin() const { return m_cells.begin(); }
    const_iterator end() const { return m_cells.end(); }
    const value_type &front() const { return m_cells.front(); }
    const value_type &back() const { return m_cells.back(); }
    bool empty() const { return m_cells.empty(); }
    void reserve(std::size_t cells) { m_cells.reserve(cells); }

    iterator lower_bound(int column);
    const_iterator lower_bound(int column) const;
    iterator upper_bound(int column);
    iterator find(int column);
    const_iterator find(int column) const;
    // Throws std::out_of_range when the column has no cell.
    const CellData &at(int column) const;
    // The cell of the column, an empty one made when there was none.
    CellData &operator[](int column);
    // The cell at `at` when it is of that column, else a copy put there
    // (`at` being where the column belongs).
    iterator emplace_hint(const_iterator at, int column, const CellData &cell);
    void erase(int column);
    iterator erase(const_iterator first, const_iterator last);

private:
    std::vector<value_type> m_cells;
};

} // namespace xlsx
