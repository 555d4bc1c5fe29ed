#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/variantnumbers.h"
#include "platform/data/dates.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/report/textmeasure.h"
#include "platform/sql/rowsource.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace report {

namespace {

// Layout compares millimetres after sums of many heights.
constexpr double kTolerance = 1e-6;

// A band as it printed for one row: everything relative to its top left.
struct PlacedBand {
    double height = 0;
    bool keepWithNext = false;
    bool keepWithPrevious = false;
    // A row of the table: a page it goes on repeats the column header.
    bool tableRow = false;
    std::vector<TextRun> texts;
    std::vector<Rule> rules;
    std::vector<Frame> frames;
    std::vector<size_t> pageNumbers; // texts that show the page number
};

// The amount a value gives a sum; nothing for a null and for what reads as
// no number.
std::optional<data::Money> amountOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return value.value<data::Money>();
    if (const auto integer = qz::integerOf(value))
        return data::Money::fromInteger(*integer);
    if (const auto real = qz::floatOf(value)) {
        if (!std::isfinite(*real))
            return std::nullopt;
        return data::Money::fromDouble(*real);
    }
    if (value.metaType().id() == QMetaType::QString)
        return data::Money::tryParse(value.toString());
    return std::nullopt;
}

// What a run refuses, named by the report's title.
qz::Error failure(const QString &title, const QString &what)
{
    const QString report = title.isEmpty() ? QStringLiteral("Звіт") : QStringLiteral("Звіт «%1»").arg(title);
    return qz::Error(report + QStringLiteral(": ") + what);
}

QStringList linesOf(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

// An element of a band as it prints for one row: its face after any
// shrinking, its box after its text grew, its lines.
struct Resolved {
    const Element *element;
    FontSpec font;
    QRectF box;
    double declaredBottom; // mm: where the box ended before its text grew
    QStringList lines;
};

// Framed cells that end on one line as the form declares them make a row
// of a table (a header's captions, a row of figures): when the text of one
// grows, every cell of the row ends where the tallest one does, so the
// row's bottom rule is one line and every column rule reaches it.
void endRowsTogether(std::vector<std::optional<Resolved>> &resolved)
{
    const auto isCell = [](const std::optional<Resolved> &r) {
        return r && r->element->visible && r->element->hasFrame && !r->element->toBandBottom;
    };
    for (std::optional<Resolved> &cell : resolved) {
        if (!isCell(cell))
            continue;
        double rowEnd = cell->box.bottom();
        for (const std::optional<Resolved> &other : resolved) {
            if (isCell(other) && std::abs(other->declaredBottom - cell->declaredBottom) < kTolerance)
                rowEnd = std::max(rowEnd, other->box.bottom());
        }
        cell->box.setBottom(rowEnd);
    }
}

class Document;

// One report's run: a copy of its bands that the hooks change, the rows, the
// sums, and the page being filled.
class Run final : public PrintContext {
public:
    Run(const Report &report, Document &document);

    void layOut();

    const Row &row() const override { return *m_row; }
    Band &band() override { return *m_band; }
    Element &element(QStringView name) override { return m_band->element(name); }
    Band &bandNamed(QStringView name) override { return m_report.band(name); }
    void suppress() override { m_suppressed = true; }
    data::Money sum(QStringView name) const override { return m_sums[sumIndex(name)]; }
    int recordCount() const override { return m_count; }

private:
    enum class Placing {
        Flow,       // in turn, kept together as the bands ask
        Trailing,   // as Flow, after the table: a row of it only as a total line
        Direct,     // at once, where the page is filled to
        PageBottom, // at the bottom of the page
    };

    Row rowAt(int record) const { return Row(*m_rows, m_fields, record); }
    int sumIndex(QStringView name) const;
    void addToSums(const Row &row);
    void resetSums(const QString &group);

    void process(Band &band, const Row &row, Placing placing);
    void skip(Band &band, const Row &row);
    void afterPrint(Band &band, const Row &row, bool printed);
    PlacedBand render(const Band &band, const Row &row) const;
    QString textOf(const Element &element, const Row &row) const;

    void push(PlacedBand placed, Placing placing);
    void flushChain();
    void place(const PlacedBand &placed, double top);
    void openPage(bool columnHeader);
    void closePage();

    Report m_report;
    Document &m_document;
    sql::RowSource *m_rows = nullptr;
    QHash<QString, int> m_fields;
    int m_count = 0;
    std::vector<data::Money> m_sums;

    // The hook's view.
    const Row *m_row = nullptr;
    Band *m_band = nullptr;
    bool m_suppressed = false;

    Page *m_page = nullptr;
    double m_cursor = 0;     // mm from the page's top
    double m_bodyBottom = 0; // mm from the page's top, above the page footer
    bool m_pageHasBody = false;
    std::vector<PlacedBand> m_chain; // kept together, not placed yet
};

class Document {
public:
    TextMeasure measure;
    LaidOutDocument pages;
};

Run::Run(const Report &report, Document &document)
    : m_report(report),
      m_document(document),
      m_rows(report.rows().get())
{
    if (!m_rows)
        throw failure(report.title, QStringLiteral("немає джерела даних"));
    if (m_report.groups.size() > 4)
        throw failure(report.title, QStringLiteral("більше чотирьох рівнів груп"));
    m_rows->openIfClosed();
    m_count = m_rows->recordCount();
    if (m_count == 0)
        throw failure(report.title, QStringLiteral("немає даних для друку"));
    for (int field = 0; field < m_rows->fieldCount(); ++field)
        m_fields.insert(m_rows->fieldName(field).toUpper(), field);
    for (const Group &group : m_report.groups) {
        if (!group.key)
            throw failure(report.title, QStringLiteral("група «%1» без ключа").arg(group.name));
    }
    for (const Sum &sum : m_report.sums) {
        const bool known = sum.group.isEmpty()
            || std::any_of(m_report.groups.cbegin(), m_report.groups.cend(),
                           [&](const Group &group) { return group.name == sum.group; });
        if (!known)
            throw failure(report.title,
                          QStringLiteral("підсумок «%1» за невідомою групою «%2»").arg(sum.name, sum.group));
    }
    m_sums.assign(m_report.sums.size(), data::Money());
}

int Run::sumIndex(QStringView name) const
{
    for (size_t i = 0; i < m_report.sums.size(); ++i) {
        if (m_report.sums[i].name == name)
            return int(i);
    }
    throw failure(m_report.title, QStringLiteral("немає підсумку «%1»").arg(name.toString()));
}

void Run::addToSums(const Row &row)
{
    for (size_t i = 0; i < m_report.sums.size(); ++i) {
        if (const auto amount = amountOf(m_report.sums[i].value(row)))
            m_sums[i] += *amount;
    }
}

void Run::resetSums(const QString &group)
{
    for (size_t i = 0; i < m_report.sums.size(); ++i) {
        if (m_report.sums[i].group == group)
            m_sums[i] = data::Money();
    }
}

void Run::layOut()
{
    std::vector<Group> &groups = m_report.groups;
    const int levels = int(groups.size());

    const Row first = rowAt(0);
    m_row = &first;
    openPage(false);
    if (m_report.titleBand)
        process(*m_report.titleBand, first, Placing::Direct);
    if (m_report.columnHeader)
        process(*m_report.columnHeader, first, Placing::Direct);

    std::vector<QVariant> keys(levels);
    for (int record = 0; record < m_count; ++record) {
        const Row row = rowAt(record);
        int changed = 0; // the outermost level whose group starts at this row
        if (record > 0) {
            while (changed < levels && groups[changed].key(row) == keys[changed])
                ++changed;
            const Row previous = rowAt(record - 1);
            m_row = &previous;
            for (int level = levels - 1; level >= changed; --level) {
                if (groups[level].footer)
                    process(*groups[level].footer, previous, Placing::Flow);
                resetSums(groups[level].name);
            }
        }
        m_row = &row;
        for (int level = changed; level < levels; ++level) {
            keys[level] = groups[level].key(row);
            if (groups[level].header)
                process(*groups[level].header, row, Placing::Flow);
        }
        addToSums(row);
        process(m_report.detail, row, Placing::Flow);
    }

    const Row last = rowAt(m_count - 1);
    m_row = &last;
    for (int level = levels - 1; level >= 0; --level) {
        if (groups[level].footer)
            process(*groups[level].footer, last, Placing::Flow);
        resetSums(groups[level].name);
    }
    if (m_report.summary)
        process(*m_report.summary, last, Placing::Trailing);
    flushChain();
    closePage();
}

void Run::process(Band &band, const Row &row, Placing placing)
{
    bool printed = band.enabled;
    if (printed && band.beforePrint) {
        Band *const outerBand = std::exchange(m_band, &band);
        const Row *const outerRow = std::exchange(m_row, &row);
        const bool outerSuppressed = std::exchange(m_suppressed, false);
        band.beforePrint(*this);
        printed = !m_suppressed && band.enabled;
        m_band = outerBand;
        m_row = outerRow;
        m_suppressed = outerSuppressed;
    }
    if (printed)
        push(render(band, row), placing);
    afterPrint(band, row, printed);
    for (Band &child : band.children) {
        if (printed)
            process(child, row, placing);
        else
            skip(child, row);
    }
}

// A band that does not print with its parent still hears of it.
void Run::skip(Band &band, const Row &row)
{
    afterPrint(band, row, false);
    for (Band &child : band.children)
        skip(child, row);
}

void Run::afterPrint(Band &band, const Row &row, bool printed)
{
    if (!band.afterPrint)
        return;
    Band *const outerBand = std::exchange(m_band, &band);
    const Row *const outerRow = std::exchange(m_row, &row);
    band.afterPrint(*this, printed);
    m_band = outerBand;
    m_row = outerRow;
}

QString Run::textOf(const Element &element, const Row &row) const
{
    switch (element.kind) {
    case ElementKind::Text:
    case ElementKind::CodeBoxes:
        return element.compute ? element.compute(row) : element.text;
    case ElementKind::Field: {
        const QVariant value = row.value(element.field);
        if (!value.isValid() || value.isNull())
            return {};
        return element.format ? element.format(value) : data::defaultText(value);
    }
    case ElementKind::Sum: {
        const QVariant value = QVariant::fromValue(sum(element.field));
        return element.format ? element.format(value) : data::defaultText(value);
    }
    case ElementKind::System:
        switch (element.system) {
        case SystemValue::PageNumber:
            return {}; // filled in where the page is known
        case SystemValue::PrintDate:
            return data::dottedDate(qz::now().date());
        case SystemValue::RecordNumber:
            return QString::number(row.record() + 1);
        case SystemValue::RecordCount:
            return QString::number(m_count);
        }
        break;
    case ElementKind::Line:
    case ElementKind::Box:
        break;
    }
    return {};
}

PlacedBand Run::render(const Band &band, const Row &row) const
{
    const TextMeasure &measure = m_document.measure;
    // Indexed as band.elements; an element placed below another waits for
    // the row ends, so that it sits under the cell as it printed.
    std::vector<std::optional<Resolved>> resolved(band.elements.size());
    QHash<QString, QRectF> boxes;

    const auto resolve = [&](const Element &e) {
        FontSpec font = e.font.over(m_report.font);
        QRectF box = e.box;
        const bool isText = e.kind == ElementKind::Text || e.kind == ElementKind::Field || e.kind == ElementKind::Sum
            || e.kind == ElementKind::System;
        if (e.heightLines > 0 && isText)
            box.setHeight(e.heightLines * measure.lineHeight(font));
        if (!e.below.isEmpty()) {
            const auto above = boxes.constFind(e.below);
            if (above == boxes.cend())
                throw failure(m_report.title,
                              QStringLiteral("елемент «%1» смуги «%2» розміщено під невідомим «%3»")
                                  .arg(e.name, band.name, e.below));
            box.moveTop(above->bottom() + e.gap);
        }
        const double declaredBottom = box.bottom();
        QStringList lines;
        if (e.visible && isText) {
            const QString text = textOf(e, row);
            if (e.wordWrap) {
                TextMeasure::Fitted fitted = measure.fit(text, font, box.width() - 2 * e.padding);
                font = fitted.font;
                lines = std::move(fitted.lines);
            } else {
                lines = linesOf(text);
            }
            box.setHeight(std::max(box.height(), lines.size() * measure.lineHeight(font)));
        }
        return Resolved{&e, font, box, declaredBottom, lines};
    };
    for (size_t i = 0; i < band.elements.size(); ++i) {
        if (band.elements[i].below.isEmpty())
            resolved[i] = resolve(band.elements[i]);
    }
    endRowsTogether(resolved);
    for (const std::optional<Resolved> &r : resolved) {
        if (r)
            boxes.insert(r->element->name, r->box);
    }
    for (size_t i = 0; i < band.elements.size(); ++i) {
        const Element &e = band.elements[i];
        if (!e.below.isEmpty()) {
            resolved[i] = resolve(e);
            boxes.insert(e.name, resolved[i]->box);
        }
    }

    double height = band.height;
    for (const std::optional<Resolved> &r : resolved) {
        if (r->element->visible)
            height = std::max(height, r->box.bottom());
    }

    PlacedBand placed;
    placed.height = height;
    // A band that shows a sum or draws framed cells is a total line; every
    // band of the groups and the details is a row whatever it shows.
    placed.tableRow = std::any_of(resolved.cbegin(), resolved.cend(), [](const std::optional<Resolved> &r) {
        return r->element->visible && (r->element->kind == ElementKind::Sum || r->element->hasFrame);
    });
    placed.keepWithNext = band.keepWithNext;
    placed.keepWithPrevious = band.keepWithPrevious;
    for (const std::optional<Resolved> &option : resolved) {
        const Resolved &r = *option;
        const Element &e = *r.element;
        if (!e.visible)
            continue;
        const FontSpec &font = r.font;
        QRectF box = r.box;
        if (e.toBandBottom)
            box.setBottom(height);
        switch (e.kind) {
        case ElementKind::Line: {
            QLineF line(r.box.topLeft(), r.box.bottomRight());
            // A flat rule moves down whole, a slanting or upright one reaches down.
            if (e.toBandBottom && line.dy() == 0)
                line.translate(0, height - line.y1());
            else if (e.toBandBottom)
                line.setP2(QPointF(line.p2().x(), height));
            placed.rules.push_back(Rule{line, e.lineWidth});
            break;
        }
        case ElementKind::Box:
            placed.frames.push_back(Frame{box, e.lineWidth});
            break;
        case ElementKind::CodeBoxes: {
            const QString text = textOf(e, row);
            const double cell = e.cells > 0 ? box.width() / e.cells : 0;
            for (int n = 0; n < e.cells; ++n) {
                const QRectF cellBox(box.left() + n * cell, box.top(), cell, box.height());
                placed.frames.push_back(Frame{cellBox, e.lineWidth});
                if (n < text.size())
                    placed.texts.push_back(TextRun{cellBox, text.mid(n, 1), font, e.align, band.name, e.name});
            }
            break;
        }
        default: {
            const double lineHeight = measure.lineHeight(font);
            const double left = box.left() + e.padding;
            const double width = box.width() - 2 * e.padding;
            if (e.kind == ElementKind::System && e.system == SystemValue::PageNumber) {
                placed.pageNumbers.push_back(placed.texts.size());
                placed.texts.push_back(
                    TextRun{QRectF(left, box.top(), width, lineHeight), QString(), font, e.align, band.name, e.name});
            }
            for (int i = 0; i < r.lines.size(); ++i) {
                if (r.lines[i].isEmpty())
                    continue;
                const QRectF lineBox(left, box.top() + i * lineHeight, width, lineHeight);
                placed.texts.push_back(TextRun{lineBox, r.lines[i], font, e.align, band.name, e.name});
            }
            if (e.hasFrame)
                placed.frames.push_back(Frame{box, e.lineWidth});
            break;
        }
        }
    }
    return placed;
}

void Run::push(PlacedBand placed, Placing placing)
{
    if (placing == Placing::Direct) {
        place(placed, m_cursor);
        m_cursor += placed.height;
        return;
    }
    if (placing == Placing::PageBottom) {
        place(placed, m_page->size.height() - m_report.page.margins.bottom - placed.height);
        return;
    }
    if (placing == Placing::Flow)
        placed.tableRow = true;
    const bool linked = !m_chain.empty() && (m_chain.back().keepWithNext || placed.keepWithPrevious);
    if (!linked)
        flushChain();
    m_chain.push_back(std::move(placed));
}

// Places the bands kept together on this page when they all fit, else from
// a new page; a chain taller than a page breaks where the page ends. A new
// page repeats the column header only when rows of the table go on it, so
// that signatures or a note alone on the last page have no header over
// nothing.
void Run::flushChain()
{
    if (m_chain.empty())
        return;
    std::vector<PlacedBand> chain = std::exchange(m_chain, {});
    const auto rowsFrom = [&chain](std::size_t first) {
        return std::any_of(chain.cbegin() + std::ptrdiff_t(first), chain.cend(),
                           [](const PlacedBand &placed) { return placed.tableRow; });
    };
    double total = 0;
    for (const PlacedBand &placed : chain)
        total += placed.height;
    if (m_pageHasBody && m_cursor + total > m_bodyBottom + kTolerance)
        openPage(rowsFrom(0));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const PlacedBand &placed = chain[i];
        if (m_pageHasBody && m_cursor + placed.height > m_bodyBottom + kTolerance)
            openPage(rowsFrom(i));
        place(placed, m_cursor);
        m_cursor += placed.height;
        m_pageHasBody = true;
    }
}

void Run::place(const PlacedBand &placed, double top)
{
    const QPointF offset(m_report.page.margins.left, top);
    const QString pageNumber = QStringLiteral("Стор. %1").arg(m_document.pages.pages.size());
    for (size_t i = 0; i < placed.texts.size(); ++i) {
        TextRun run = placed.texts[i];
        run.box.translate(offset);
        if (std::find(placed.pageNumbers.cbegin(), placed.pageNumbers.cend(), i) != placed.pageNumbers.cend())
            run.text = pageNumber;
        m_page->texts.push_back(std::move(run));
    }
    for (Rule rule : placed.rules) {
        rule.line.translate(offset);
        m_page->rules.push_back(rule);
    }
    for (Frame frame : placed.frames) {
        frame.box.translate(offset);
        m_page->frames.push_back(frame);
    }
}

void Run::openPage(bool columnHeader)
{
    closePage();
    const QSizeF size = m_report.page.size();
    m_document.pages.pages.push_back(Page{size, {}, {}, {}});
    m_page = &m_document.pages.pages.back();
    m_cursor = m_report.page.margins.top;
    m_bodyBottom = size.height() - m_report.page.margins.bottom;
    if (m_report.pageFooter)
        m_bodyBottom -= render(*m_report.pageFooter, *m_row).height;
    m_pageHasBody = false;
    if (columnHeader && m_report.columnHeader)
        process(*m_report.columnHeader, *m_row, Placing::Direct);
}

void Run::closePage()
{
    if (!m_page)
        return;
    if (m_report.pageFooter)
        process(*m_report.pageFooter, *m_row, Placing::PageBottom);
    m_page = nullptr;
}

} // namespace

LaidOutDocument layOut(const Report &report)
{
    return layOut(std::vector<const Report *>{&report});
}

LaidOutDocument layOut(const std::vector<const Report *> &reports)
{
    Document document;
    if (!reports.empty()) {
        document.pages.title = reports.front()->title;
        document.pages.fileName = reports.front()->fileName;
        document.pages.initialZoom = reports.front()->page.zoom;
    }
    for (const Report *report : reports) {
        Run run(*report, document);
        run.layOut();
    }
    return std::move(document.pages);
}

} // namespace report
