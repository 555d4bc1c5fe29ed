#pragma once

class QString;
class QVariant;

namespace data {
class MemTable;
}

namespace ui {

struct GridColumn;

// The footer value of the column over the rows the table's filter lets
// through and the summary counts (GridSummary lists the kinds): Money for a sum of amounts, qint64
// for a sum of integers or a count, double for a sum of Float values. Null
// when the column has no summary, the table is closed or lacks the field, or
// the field's values do not add up (text, dates). Throws data::MoneyError
// when a sum of amounts overflows.
QVariant summaryValue(const data::MemTable &table, const GridColumn &column);

// The footer text of a value summaryValue gave: the summary's display
// function, its format, then for a sum the column's display and format as
// for a cell.
QString summaryText(const QVariant &value, const GridColumn &column);

} // namespace ui
