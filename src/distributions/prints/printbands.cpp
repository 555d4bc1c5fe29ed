/*
 * Draws the table parts that the print forms share: head cells, the row of column numbers and the
 * data cells. columnsOf turns a list of widths into left edges once, and the other functions place
 * their cells from such a vector, so heads, numbers and data line up as long as one vector serves
 * all the bands of a table.
 */
#include "distributions/prints/printbands.h"

#include "platform/data/money.h"
#include "platform/data/numberformat.h"

namespace distributions::printing {

using report::Element;

QString amountText(const data::Money &amount, const char16_t *mask)
{
    return data::NumberFormat::parse(QStringView(mask)).apply(amount);
}

std::vector<Column> columnsOf(const std::vector<std::pair<QString, double>> &widths)
{
    std::vector<Column> columns;
    double left = 0;
    // Each column starts where the one before it ends: widths 10, 25 and 8 give left edges 0, 10
    // and 35, and tableWidth then yields 43.
    for (const auto &[name, width] : widths) {
        columns.push_back({name, left, width});
        left += width;
    }
    return columns;
}

double tableWidth(const std::vector<Column> &columns)
{
    return columns.empty() ? 0 : columns.back().left + columns.back().width;
}

void addHeads(report::Band &band, const std::vector<Column> &columns, const QStringList &captions, double top,
              double height)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        // QStringList::value gives an empty string past the end, so a caption list shorter than
        // the columns leaves the last heads blank instead of failing.
        band.add(
            Element::label(QStringLiteral("h") + c.name, {c.left, top, c.width, height}, captions.value(qsizetype(i)))
                .points(7)
                .centred()
                .framedToBandBottom());
    }
}

void addNumbers(report::Band &band, const std::vector<Column> &columns, double top)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        band.add(Element::label(QStringLiteral("n") + c.name, {c.left, top, c.width, 4}, QString::number(i + 1))
                     .points(7)
                     .centred()
                     .framed());
    }
}

void addCells(report::Band &band, const std::vector<Column> &columns, double height, const QStringList &right)
{
    for (const Column &c : columns) {
        Element e = Element::label(c.name, {c.left, 0, c.width, height}, {}).points(8).framedToBandBottom();
        // Names are compared exactly, case included, and a name in right that matches no column
        // has no effect.
        if (right.contains(c.name))
            e.align = report::HAlign::Right;
        band.add(e);
    }
}

Element recordNumberCell(const Column &column)
{
    return Element::systemField(column.name, {column.left, 0, column.width, 5}, report::SystemValue::RecordNumber)
        .points(8)
        .rightAligned()
        .framedToBandBottom();
}

} // namespace distributions::printing
