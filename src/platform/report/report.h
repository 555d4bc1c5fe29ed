#pragma once

#include "platform/report/pages.h"

#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {
class Money;
class NumberFormat;
} // namespace data
namespace sql {
class RowSource;
}

namespace report {

class Row;
class PrintContext;
struct Band;

// A report declared in code: page setup, bands of positioned elements in mm,
// groups, sums and hooks over one row source. Bands and elements are plain
// values; a run lays out a copy of them, and the hooks change that copy, so
// a change holds for the rest of the run and never reaches the next one.
//
//     report::Report r;
//     r.setRows(sql::rowSourceOf(query));
//     r.page.margins = {5, 3, 10, 5};
//     r.font.pointSize = 9;
//     r.detail.height = 5;
//     r.detail.add(report::Element::dataField(u"name", {0, 0, 80, 5}, u"NAME").bold().framedToBandBottom());
//     r.pageFooter = report::pageNumberFooter(u"page", {170, 0, 30, 5}, report::HAlign::Right);
//     report::LaidOutDocument pages = report::layOut(r);

enum class ElementKind {
    Text,      // static or computed text
    Field,     // a field of the current row through a formatter
    System,    // page number, print date, record number, record count
    Sum,       // an engine sum through a formatter
    Line,      // from box.topLeft() to box.bottomRight()
    Box,       // a frame
    CodeBoxes, // a row of `cells` framed boxes, the n-th showing the n-th character
};

enum class SystemValue {
    PageNumber,   // "Стор. N", numbered through the document
    PrintDate,    // qz::now() as dd.MM.yyyy
    RecordNumber, // the current row's number from 1
    RecordCount,  // the rows of the run
};

// A value's text; elements without one print data::defaultText.
using Formatter = std::function<QString(const QVariant &value)>;
// A number by a mask of the forms:
//     report::numberText(data::NumberFormat::parse(u"### ### ##0.00").setBlankZero(true))
Formatter numberText(const data::NumberFormat &format);
using RowText = std::function<QString(const Row &row)>;
using RowValue = std::function<QVariant(const Row &row)>;

// The room a text keeps inside its box on the left and on the right, in mm,
// so that the texts of neighbouring cells never touch their rules or run
// into each other.
inline constexpr double kCellPadding = 1;

// What an element's face changes of its report's font; a part left unset
// is the report's. A FontSpec changes every part.
struct FontChange {
    std::optional<QString> family;
    std::optional<double> pointSize;
    std::optional<bool> bold;
    std::optional<bool> italic;

    FontChange() = default;
    FontChange(const FontSpec &font); // NOLINT(google-explicit-constructor): a face stated whole

    FontSpec over(const FontSpec &base) const;
};

struct Element {
    QString name; // unique in its band; TextRun::element
    ElementKind kind = ElementKind::Text;
    QRectF box; // mm from the band's top left corner (the left margin)

    QString text;     // Text: the text; CodeBoxes: the characters
    RowText compute;  // Text: the text from the row, in place of `text`
    QString field;    // Field: the field's name; Sum: the sum's name
    Formatter format; // Field, Sum: the value's text; none: plain text
    SystemValue system = SystemValue::PageNumber;
    int cells = 0; // CodeBoxes: how many boxes share box.width()

    FontChange font; // over the report's font
    HAlign align = HAlign::Left;
    bool visible = true;
    // Lines break as TextMeasure::fit breaks them, the same for every form:
    // a figure never, a word wider than the box at a syllable with a hyphen,
    // and the element's font shrinks where a figure or a syllable is wider
    // than the box. Otherwise broken at CR LF only.
    bool wordWrap = true;
    bool hasFrame = false;     // a text element with a frame round its box
    double lineWidth = 0.2;    // mm; lines, boxes, frames
    bool toBandBottom = false; // Box, frames, lines: the bottom follows the band's height;
                               // a horizontal line moves down whole
    // Texts: mm kept free inside the box on each side, the lines breaking in
    // what is left; a form sets 0 for a text that may reach its box's edges.
    double padding = kCellPadding;

    // A text never clips: when its lines need more than box.height() the
    // element grows and so does its band.
    int heightLines = 0; // > 0: box height is that many lines of `font`
    QString below;       // placed `gap` mm under that element of the band, after it grew
    double gap = 0;
    QString column; // elements of one column take a per-run font size together

    static Element label(QStringView name, const QRectF &box, const QString &text);
    static Element computed(QStringView name, const QRectF &box, RowText compute);
    static Element dataField(QStringView name, const QRectF &box, QStringView field, Formatter format = {});
    static Element systemField(QStringView name, const QRectF &box, SystemValue value);
    static Element sumField(QStringView name, const QRectF &box, QStringView sumName, Formatter format = {});
    static Element line(QStringView name, const QLineF &line, double width = 0.2);
    static Element frame(QStringView name, const QRectF &box, double width = 0.2);
    static Element codeBoxes(QStringView name, const QRectF &box, int cells, const QString &text = {});

    // Modifiers: the element changed, to chain on a factory's, so that a
    // form states only what differs from the report's font and the left
    // alignment:
    //     Element::label(u"n1", box, u"1"_s).points(7).bold().centred().framed()
    [[nodiscard]] Element points(double size) const &;
    [[nodiscard]] Element points(double size) &&;
    [[nodiscard]] Element bold(bool on = true) const &;
    [[nodiscard]] Element bold(bool on = true) &&;
    [[nodiscard]] Element italic(bool on = true) const &;
    [[nodiscard]] Element italic(bool on = true) &&;
    [[nodiscard]] Element aligned(HAlign to) const &;
    [[nodiscard]] Element aligned(HAlign to) &&;
    [[nodiscard]] Element centred() const &;
    [[nodiscard]] Element centred() &&;
    [[nodiscard]] Element rightAligned() const &;
    [[nodiscard]] Element rightAligned() &&;
    // A frame round the box.
    [[nodiscard]] Element framed() const &;
    [[nodiscard]] Element framed() &&;
    // A cell of a table row: framed, the box and its frame reaching down to
    // the band's bottom when another cell of the band grew.
    [[nodiscard]] Element framedToBandBottom() const &;
    [[nodiscard]] Element framedToBandBottom() &&;
    // Placed `distance` mm under the element `above` of the band, after it grew;
    // the box's top is then ignored.
    [[nodiscard]] Element under(const QString &above, double distance = 0) const &;
    [[nodiscard]] Element under(const QString &above, double distance = 0) &&;
};

// Before a band prints, for its row: suppress it, change its elements (or
// any band's: disabling one keeps it from printing for the rest of the run).
using BeforePrint = std::function<void(PrintContext &context)>;
// After every band the run reaches, printed, suppressed or disabled.
using AfterPrint = std::function<void(PrintContext &context, bool printed)>;

struct Band {
    QString name;
    double height = 0; // mm, the least: texts that need more grow it
    bool enabled = true;
    bool keepWithNext = false;     // on the page of the band that follows
    bool keepWithPrevious = false; // on the page of the band before it
    std::vector<Element> elements;
    // Printed after the band, each when enabled (a separator line, the
    // numbered-column row, the second copy of a form, the signatures).
    std::vector<Band> children;
    BeforePrint beforePrint;
    AfterPrint afterPrint;

    Band() = default;
    Band(QStringView name, double height);

    Element &add(Element element);
    Band &addChild(Band child);
    // Throws qz::Error for a name the band does not have.
    Element &element(QStringView name);
    const Element &element(QStringView name) const;
};

// A break level: the rows whose key is equal make one group. The header
// reads the group's first row, the footer its last; either may be absent.
struct Group {
    QString name;
    RowValue key;
    std::optional<Band> header;
    std::optional<Band> footer;

    void setKeyField(const QString &field); // the key is that field's value
};

// A total the engine keeps: the value of a field or an expression summed
// over every row the run reaches, whether its detail printed or not; a null
// or a text that is no number passes over. Exact in Money.
struct Sum {
    QString name;
    RowValue value;
    QString group; // reset after that group's footer; empty: the whole run
};

struct Margins {
    double left = 10; // mm
    double top = 10;
    double right = 10;
    double bottom = 10;
};

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    int zoom = 100; // percent, as the preview opens

    QSizeF size() const; // mm: A4 in the orientation
};

class Report {
public:
    QString title;    // the document's, as the preview names it
    QString fileName; // the name a saved copy is offered under, without a suffix; empty: the title
    PageSetup page;
    FontSpec font; // what every element prints in, but for what its own font changes

    std::optional<Band> titleBand; // first page, first row
    // Under the title, and at the top of every other page that rows of the
    // table go on: the groups' bands, the details, and the summary's bands
    // that show a sum or draw framed cells (a total line); never over the
    // summary's signatures or notes alone.
    std::optional<Band> columnHeader;
    std::vector<Group> groups;      // outermost first, up to four
    Band detail{u"detail", 0};      // one per row
    std::optional<Band> summary;    // after the last footer, last row
    std::optional<Band> pageFooter; // bottom of every page

    std::vector<Sum> sums;

    // Shared by copies of the report; opened when a run starts.
    void setRows(std::shared_ptr<sql::RowSource> rows);
    const std::shared_ptr<sql::RowSource> &rows() const { return m_rows; }

    void addSum(QStringView name, QStringView field, QStringView group = {});
    void addSum(QStringView name, RowValue value, QStringView group = {});

    // Every element of `column` in every band takes that size, for this
    // report's runs.
    void setColumnFontSize(QStringView column, double points);

    // The band of that name among all of the report's bands and their
    // children; throws qz::Error for none.
    Band &band(QStringView name);

private:
    std::shared_ptr<sql::RowSource> m_rows;
};

// What a hook sees: the band as this run has it, the row, the sums, and the
// other bands of the run.
class PrintContext {
public:
    virtual ~PrintContext() = default;

    virtual const Row &row() const = 0;
    virtual Band &band() = 0;
    virtual Element &element(QStringView name) = 0; // of band(); throws for none
    virtual Band &bandNamed(QStringView name) = 0;  // any band of the run
    virtual void suppress() = 0;                    // not printed this time
    virtual data::Money sum(QStringView name) const = 0;
    virtual int recordCount() const = 0;
};

// The page footer of a form: "Стор." and the page number, an element named
// `element` in `box` (mm from the band's top left, the band reaching down to
// the box's bottom), in the report's font or of `points`.
Band pageNumberFooter(QStringView element, const QRectF &box, HAlign align = HAlign::Left,
                      std::optional<double> points = std::nullopt);

// A column of a form's header, from `left` mm and `width` mm wide.
struct ColumnSpan {
    double left;
    double width;
};
// The row of column numbers under a form's column header, the band
// "columnNumbers" 4 mm high: over each of `columns` its number from 1, the
// element `prefix` and the number, in `points` type, centred and framed.
Band columnNumbers(const std::vector<ColumnSpan> &columns, double points, QStringView prefix = u"n");

// Lays the report out on pages. Throws qz::Error for a run without rows (a
// caller checks before it shows a preview) and for a report that names a
// sum, band or element it does not have.
LaidOutDocument layOut(const Report &report);
// Several reports one after the other, each from a new page with its own
// data and page setup; pages numbered through the document, whose title,
// file name and zoom are the first report's.
LaidOutDocument layOut(const std::vector<const Report *> &reports);

} // namespace report
