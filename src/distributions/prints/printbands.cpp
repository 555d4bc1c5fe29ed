#include "distributions/prints/printbands_p.h"

#include "platform/data/money.h"
#include "platform/data/numberformat.h"

namespace distributions::printing {

using report::Element;

QString amountText(const data::Money &amount, const char16_t *mask)
{
    return data::NumberFormat::parse(QStringView(mask)).apply(amount);
}

Element textAt(const QString &name, const QRectF &box, const QString &text, double points)
{
    Element e = Element::label(name, box, text);
    e.font.pointSize = points;
    return e;
}

Element heading(const QString &name, double top, double width, const QString &text, double points)
{
    Element e = textAt(name, {0, top, width, 6}, text, points);
    e.font.bold = true;
    e.align = report::HAlign::Center;
    return e;
}

std::vector<Column> columnsOf(const std::vector<std::pair<QString, double>> &widths)
{
    std::vector<Column> columns;
    double left = 0;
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

Element cell(const QString &name, double left, double width, double top, double height, const QString &text,
             double points)
{
    Element e = textAt(name, {left, top, width, height}, text, points);
    e.hasFrame = true;
    e.toBandBottom = true;
    return e;
}

void addHeads(report::Band &band, const std::vector<Column> &columns, const QStringList &captions, double top,
              double height)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        Element e = cell(QStringLiteral("h") + c.name, c.left, c.width, top, height, captions.value(qsizetype(i)), 7);
        e.align = report::HAlign::Center;
        band.add(e);
    }
}

void addNumbers(report::Band &band, const std::vector<Column> &columns, double top)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        Element e = cell(QStringLiteral("n") + c.name, c.left, c.width, top, 4, QString::number(i + 1), 7);
        e.toBandBottom = false;
        e.align = report::HAlign::Center;
        band.add(e);
    }
}

void addCells(report::Band &band, const std::vector<Column> &columns, double height, const QStringList &right)
{
    for (const Column &c : columns) {
        Element e = cell(c.name, c.left, c.width, 0, height);
        if (right.contains(c.name))
            e.align = report::HAlign::Right;
        band.add(e);
    }
}

Element recordNumberCell(const Column &column)
{
    Element e = Element::systemField(column.name, {column.left, 0, column.width, 5}, report::SystemValue::RecordNumber);
    e.hasFrame = true;
    e.toBandBottom = true;
    e.font.pointSize = 8;
    e.align = report::HAlign::Right;
    return e;
}

report::Band pageFooter(double width)
{
    report::Band footer(u"pageFooter", 5);
    Element page = Element::systemField(u"Page", {width - 30, 0, 30, 5}, report::SystemValue::PageNumber);
    page.align = report::HAlign::Right;
    page.font.pointSize = 8;
    footer.add(page);
    return footer;
}

} // namespace distributions::printing
