/*
 * Builds reports as plain values: factories make elements of one kind, chained modifiers adjust
 * them, and bands hold them along with nested child bands. One helper visits a report's top-level
 * bands, and recursive ones go down into the children; finding a band by name and resizing a
 * column combine the two. No rows are read here: keys, sums and computed texts are kept as
 * functions that take a row later.
 */
#include "platform/report/report.h"

#include "platform/core/error.h"
#include "platform/data/numberformat.h"
#include "platform/report/row.h"

#include <QLineF>

namespace report {

namespace {

Element make(QStringView name, ElementKind kind, const QRectF &box)
{
    Element e;
    e.name = name.toString();
    e.kind = kind;
    e.box = box;
    return e;
}

// Searches depth first, a band before its children, so the first match in that order wins when a
// name repeats. The pointer leads into the report's own bands and holds only while their vectors
// are not changed.
Band *findBand(Band &band, QStringView name)
{
    if (band.name == name)
        return &band;
    for (auto &child : band.children) {
        if (auto *found = findBand(child, name))
            return found;
    }
    return nullptr;
}

// Visits the top-level bands only; a visitor that needs the children goes down itself. The order
// also decides which of two bands of the same name Report::band returns.
template <typename B>
void forEachBand(Report &report, B visit)
{
    if (report.titleBand)
        visit(*report.titleBand);
    if (report.columnHeader)
        visit(*report.columnHeader);
    for (Group &group : report.groups) {
        if (group.header)
            visit(*group.header);
        if (group.footer)
            visit(*group.footer);
    }
    visit(report.detail);
    if (report.summary)
        visit(*report.summary);
    if (report.pageFooter)
        visit(*report.pageFooter);
}

void setFontSize(Band &band, QStringView column, double points)
{
    for (Element &e : band.elements) {
        // Only the size is set; a family, bold or italic left unset still comes from the report's
        // font.
        if (e.column == column)
            e.font.pointSize = points;
    }
    for (Band &child : band.children)
        setFontSize(child, column, points);
}

} // namespace

// Sets all four parts, so over() then gives this font whatever the base is, and later changes to
// the report's font no longer reach the element.
FontChange::FontChange(const FontSpec &font)
    : family(font.family),
      pointSize(font.pointSize),
      bold(font.bold),
      italic(font.italic)
{
}

FontSpec FontChange::over(const FontSpec &base) const
{
    // With only a size of 7 set, a base of Liberation Serif 10 bold gives Liberation Serif 7 bold.
    return FontSpec{family.value_or(base.family), pointSize.value_or(base.pointSize), bold.value_or(base.bold),
                    italic.value_or(base.italic)};
}

Element Element::label(QStringView name, const QRectF &box, const QString &text)
{
    Element e = make(name, ElementKind::Text, box);
    e.text = text;
    return e;
}

Element Element::computed(QStringView name, const QRectF &box, RowText compute)
{
    Element e = make(name, ElementKind::Text, box);
    e.compute = std::move(compute);
    return e;
}

Formatter numberText(const data::NumberFormat &format)
{
    // The format is captured by copy, so the formatter can outlive the argument.
    return [format](const QVariant &value) { return format.apply(value); };
}

Element Element::dataField(QStringView name, const QRectF &box, QStringView field, Formatter format)
{
    Element e = make(name, ElementKind::Field, box);
    e.field = field.toString();
    e.format = std::move(format);
    return e;
}

Element Element::systemField(QStringView name, const QRectF &box, SystemValue value)
{
    Element e = make(name, ElementKind::System, box);
    e.system = value;
    return e;
}

Element Element::sumField(QStringView name, const QRectF &box, QStringView sumName, Formatter format)
{
    Element e = make(name, ElementKind::Sum, box);
    e.field = sumName.toString();
    e.format = std::move(format);
    return e;
}

Element Element::line(QStringView name, const QLineF &line, double width)
{
    // The end points become the box's corners as they are, so a line running up or to the left has
    // a negative height or width. Normalizing the box would turn a rising line into a falling one.
    Element e = make(name, ElementKind::Line, QRectF(line.p1(), line.p2()));
    e.lineWidth = width;
    return e;
}

Element Element::frame(QStringView name, const QRectF &box, double width)
{
    Element e = make(name, ElementKind::Box, box);
    e.lineWidth = width;
    return e;
}

Element Element::codeBoxes(QStringView name, const QRectF &box, int cells, const QString &text)
{
    Element e = make(name, ElementKind::CodeBoxes, box);
    e.cells = cells;
    e.text = text;
    e.align = HAlign::Center;
    return e;
}

// The const & modifiers work on a copy and leave a named element as it was; the copy is a
// temporary, so the call goes to the && overload, not back here.
Element Element::points(double size) const &
{
    return Element(*this).points(size);
}

Element Element::points(double size) &&
{
    font.pointSize = size;
    // Returned by value, since a reference to the temporary would dangle once the chain's
    // statement ends.
    return std::move(*this);
}

Element Element::bold(bool on) const &
{
    return Element(*this).bold(on);
}

Element Element::bold(bool on) &&
{
    font.bold = on;
    return std::move(*this);
}

Element Element::italic(bool on) const &
{
    return Element(*this).italic(on);
}

Element Element::italic(bool on) &&
{
    font.italic = on;
    return std::move(*this);
}

Element Element::aligned(HAlign to) const &
{
    return Element(*this).aligned(to);
}

Element Element::aligned(HAlign to) &&
{
    align = to;
    return std::move(*this);
}

Element Element::centred() const &
{
    return aligned(HAlign::Center);
}

Element Element::centred() &&
{
    // Inside a && method *this is still an lvalue; without the move the copying overload would be
    // chosen.
    return std::move(*this).aligned(HAlign::Center);
}

Element Element::rightAligned() const &
{
    return aligned(HAlign::Right);
}

Element Element::rightAligned() &&
{
    return std::move(*this).aligned(HAlign::Right);
}

Element Element::framed() const &
{
    return Element(*this).framed();
}

Element Element::framed() &&
{
    hasFrame = true;
    return std::move(*this);
}

Element Element::framedToBandBottom() const &
{
    return Element(*this).framedToBandBottom();
}

Element Element::framedToBandBottom() &&
{
    hasFrame = true;
    toBandBottom = true;
    return std::move(*this);
}

Element Element::under(const QString &above, double distance) const &
{
    return Element(*this).under(above, distance);
}

Element Element::under(const QString &above, double distance) &&
{
    // Only the name is kept and it is not looked up here, so the element above need not be in the
    // band yet.
    below = above;
    gap = distance;
    return std::move(*this);
}

Band::Band(QStringView name, double height)
    : name(name.toString()),
      height(height)
{
}

// The reference leads into the vector: a later add may move the elements and leave it dangling, so
// finish with it first. The same holds for addChild.
Element &Band::add(Element element)
{
    elements.push_back(std::move(element));
    return elements.back();
}

Band &Band::addChild(Band child)
{
    children.push_back(std::move(child));
    return children.back();
}

Element &Band::element(QStringView name)
{
    // The const overload does the search and throws; the cast only gives back the access this
    // non-const band already allows.
    return const_cast<Element &>(std::as_const(*this).element(name));
}

// Looks at the band's own elements, not at those of its children.
const Element &Band::element(QStringView name) const
{
    for (const Element &e : elements) {
        if (e.name == name)
            return e;
    }
    throw qz::Error(QStringLiteral("Звіт: у смузі «%1» немає елемента «%2»").arg(this->name, name.toString()));
}

void Group::setKeyField(const QString &field)
{
    key = [field](const Row &row) { return row.value(field); };
}

QSizeF PageSetup::size() const
{
    return orientation == Orientation::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
}

void Report::setRows(std::shared_ptr<sql::RowSource> rows)
{
    m_rows = std::move(rows);
}

void Report::addSum(QStringView name, QStringView field, QStringView group)
{
    // Copied into a QString because the lambda outlives the call, while the text behind the view
    // may not.
    const QString f = field.toString();
    addSum(
        name, [f](const Row &row) { return row.value(f); }, group);
}

void Report::addSum(QStringView name, RowValue value, QStringView group)
{
    sums.push_back(Sum{name.toString(), std::move(value), group.toString()});
}

void Report::setColumnFontSize(QStringView column, double points)
{
    // Reaches the elements present now, children's included; one added to the column afterwards
    // keeps its own size. The report itself is changed, so later runs see it too.
    forEachBand(*this, [&](Band &band) { setFontSize(band, column, points); });
}

Band pageNumberFooter(QStringView element, const QRectF &box, HAlign align, std::optional<double> points)
{
    // A box from 2 mm down and 5 mm high has its bottom at 7, which becomes the band's height.
    Band footer(u"pageFooter", box.bottom());
    Element page = Element::systemField(element, box, SystemValue::PageNumber).aligned(align);
    // Assigned directly, not through points(), which takes a plain double: an empty value must
    // stay unset to leave the size to the report's font.
    page.font.pointSize = points;
    footer.add(std::move(page));
    return footer;
}

Band columnNumbers(const std::vector<ColumnSpan> &columns, double points, QStringView prefix)
{
    Band numbers(u"columnNumbers", 4);
    int number = 0;
    for (const ColumnSpan &column : columns) {
        // With the prefix "n" the first two elements are named n1 and n2 and show 1 and 2.
        const QString text = QString::number(++number);
        numbers.add(Element::label(prefix.toString() + text, {column.left, 0, column.width, numbers.height}, text)
                        .points(points)
                        .centred()
                        .framed());
    }
    return numbers;
}

Band &Report::band(QStringView name)
{
    Band *found = nullptr;
    forEachBand(*this, [&](Band &band) {
        // The walk cannot stop early, so once a band is found the check passes over the rest and
        // keeps the first match.
        if (!found)
            found = findBand(band, name);
    });
    if (!found)
        throw qz::Error(QStringLiteral("Звіт: немає смуги «%1»").arg(name.toString()));
    return *found;
}

} // namespace report
