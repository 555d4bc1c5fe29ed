/*
 * Keeps the cells of a row sorted by column and finds them by binary search, with an interface
 * like that of std::map. Lookups and single insertions rest on lower_bound, and whatever inserts
 * must keep the order. The attributes of a formula are held apart, on the heap, and only when
 * there are some to hold.
 */
#include "platform/xlsx/cellrow_p.h"

#include <algorithm>
#include <stdexcept>

namespace xlsx {

namespace {

bool columnBefore(const CellRow::value_type &cell, int column)
{
    return cell.first < column;
}

// The arguments are the other way round from columnBefore because std::upper_bound passes the
// value first.
bool columnAfter(int column, const CellRow::value_type &cell)
{
    return column < cell.first;
}

} // namespace

FormulaAttributes::FormulaAttributes(const FormulaAttributes &other)
{
    *this = other;
}

// Copies the list itself rather than sharing it, so editing one object leaves the other as it was.
FormulaAttributes &FormulaAttributes::operator=(const FormulaAttributes &other)
{
    if (this != &other)
        m_list = other.isEmpty() ? nullptr : std::make_unique<QXmlStreamAttributes>(*other.m_list);
    return *this;
}

FormulaAttributes &FormulaAttributes::operator=(const QXmlStreamAttributes &attributes)
{
    m_list = attributes.isEmpty() ? nullptr : std::make_unique<QXmlStreamAttributes>(attributes);
    return *this;
}

FormulaAttributes::~FormulaAttributes() = default;

const QXmlStreamAttributes &FormulaAttributes::list() const
{
    static const QXmlStreamAttributes none;
    return m_list ? *m_list : none;
}

// Creates the list on first use, so a caller that only reads should take list(), which allocates
// none.
QXmlStreamAttributes &FormulaAttributes::edit()
{
    if (!m_list)
        m_list = std::make_unique<QXmlStreamAttributes>();
    return *m_list;
}

CellRow::iterator CellRow::lower_bound(int column)
{
    // A column past the last cell needs no search, which keeps filling a row from left to right
    // cheap. With cells in 1, 3 and 5, column 6 gives the end at once and column 4 is searched,
    // giving cell 5.
    if (m_cells.empty() || m_cells.back().first < column)
        return m_cells.end();
    return std::lower_bound(m_cells.begin(), m_cells.end(), column, columnBefore);
}

CellRow::const_iterator CellRow::lower_bound(int column) const
{
    return std::lower_bound(m_cells.begin(), m_cells.end(), column, columnBefore);
}

CellRow::iterator CellRow::upper_bound(int column)
{
    return std::upper_bound(m_cells.begin(), m_cells.end(), column, columnAfter);
}

CellRow::iterator CellRow::find(int column)
{
    const auto at = lower_bound(column);
    return at != m_cells.end() && at->first == column ? at : m_cells.end();
}

CellRow::const_iterator CellRow::find(int column) const
{
    const auto at = lower_bound(column);
    return at != m_cells.end() && at->first == column ? at : m_cells.end();
}

const CellData &CellRow::at(int column) const
{
    const auto found = find(column);
    if (found == m_cells.end())
        throw std::out_of_range("no cell in that column");
    return found->second;
}

// Asking for a missing column adds an empty cell there, where at() throws and find() gives the
// end.
CellData &CellRow::operator[](int column)
{
    const auto at = lower_bound(column);
    if (at != m_cells.end() && at->first == column)
        return at->second;
    return m_cells.insert(at, {column, CellData()})->second;
}

// The hint is trusted to be what lower_bound(column) gives; a wrong one would break the order the
// searches need. A cell already in that column is kept and `cell` is ignored.
CellRow::iterator CellRow::emplace_hint(const_iterator at, int column, const CellData &cell)
{
    if (at != m_cells.end() && at->first == column)
        return m_cells.begin() + (at - m_cells.cbegin());
    return m_cells.insert(at, {column, cell});
}

void CellRow::erase(int column)
{
    const auto at = find(column);
    if (at != m_cells.end())
        m_cells.erase(at);
}

CellRow::iterator CellRow::erase(const_iterator first, const_iterator last)
{
    return m_cells.erase(first, last);
}

} // namespace xlsx
