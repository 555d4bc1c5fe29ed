#pragma once

// Building blocks of the distribution forms and of the orders' form.

#include "platform/report/report.h"

#include <QString>

#include <vector>

namespace distributions::printing {

// The amount masks of the forms.
inline constexpr char16_t kGroupedMask[] = u"#,##0.00"; // every group of three apart
inline constexpr char16_t kPlainMask[] = u"###########0.00";
QString amountText(const data::Money &amount, const char16_t *mask);

// A table column: its element's name, left edge and width in mm.
struct Column {
    QString name;
    double left = 0;
    double width = 0;
};
// The columns side by side from 0, named and as wide as given.
std::vector<Column> columnsOf(const std::vector<std::pair<QString, double>> &widths);
// The right edge of the last column.
double tableWidth(const std::vector<Column> &columns);

// The framed cells of `columns` at `top`, captioned in turn by `captions`
// (centred), each named "h" + the column's name.
void addHeads(report::Band &band, const std::vector<Column> &columns, const QStringList &captions, double top,
              double height);
// The framed cells of `columns` numbered from 1, centred, each named "n" +
// the column's name.
void addNumbers(report::Band &band, const std::vector<Column> &columns, double top);
// Empty framed cells of `columns`, one per column under its name; amounts
// named in `right` aligned right.
void addCells(report::Band &band, const std::vector<Column> &columns, double height, const QStringList &right = {});

// The running number of the row in the report, framed in the column.
report::Element recordNumberCell(const Column &column);

} // namespace distributions::printing
