/*
 * Reads and edits one worksheet of the package held by the workbook. The methods go through m_book
 * and m_index to the parsed sheet data; the same index serves the workbook's sheet entries, which
 * run in the same order. Setters change that data in memory and leave writing the file to the
 * package. Cell setters share cellData, which makes the row and cell when they are missing, while
 * readers look them up without making them. Bad arguments throw qz::Error, and a setter's own
 * value checks come before cellData so that a refused value leaves no empty cell behind.
 */
#include "platform/xlsx/sheet.h"

#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/xlsx/workbook_p.h"

#include <QDate>

#include <cmath>

namespace xlsx {

namespace {

void checkRef(const CellRef &ref)
{
    if (!ref.isValid())
        throw qz::Error(QStringLiteral("Неправильна адреса клітинки"));
}

// A reversed range such as B2:A1 is refused, not turned round, so callers can loop from first to
// last and compare edges directly.
void checkRange(const CellRange &range)
{
    if (!range.first.isValid() || !range.last.isValid() || range.first.row() > range.last.row()
        || range.first.column() > range.last.column())
        throw qz::Error(QStringLiteral("Неправильний діапазон клітинок"));
}

// The shortest text that reads back as the same double: 0.1 gives "0.1", not a long tail of
// digits.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Removes the old value before appending, since an element with the same attribute twice is not
// well-formed XML. The other attributes stay as they were read.
void setAttribute(QXmlStreamAttributes &attributes, const QString &name, const QString &value)
{
    attributes.removeIf([&](const QXmlStreamAttribute &attribute) { return attribute.qualifiedName() == name; });
    attributes.append(name, value);
}

// The longest text of a header or footer the spreadsheet opens.
constexpr qsizetype maxHeaderFooterSize = 255;

// A header or footer text split at its section codes &L, &C and &R; text
// before the first of them is the centre's, "&&" stays as written.
struct Sections {
    QString left;
    QString center;
    QString right;
};

// "&LDraft&CPage &P&RX" gives "Draft", "Page &P" and "X". Codes other than the three section codes
// stay in the text of their section, and a section code met again adds to what its section already
// holds.
Sections splitSections(const QString &text)
{
    Sections sections;
    QString *current = &sections.center;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'&' && at + 1 < text.size()) {
            const QChar code = text[at + 1];
            if (code == u'L' || code == u'C' || code == u'R') {
                current = code == u'L' ? &sections.left : code == u'C' ? &sections.center : &sections.right;
                ++at;
                continue;
            }
            // Both characters are taken together, or the second "&" of "A&&L" would be read with
            // the "L" as the start of the left section.
            if (code == u'&') {
                *current += u"&&";
                ++at;
                continue;
            }
        }
        *current += text[at];
    }
    return sections;
}

QString centerSection(const HeaderFooterData &headerFooter, const QString &element)
{
    const auto text = headerFooter.texts.find(element);
    if (text == headerFooter.texts.end())
        return {};
    return splitSections(text->second).center.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Replaces the centre and keeps the left and right sections with their codes. The new text is
// taken literally, its "&" doubled: "R&D" is stored as "R&&D", and centerSection turns it back.
void setCenterSection(HeaderFooterData &headerFooter, const QString &element, const QString &center)
{
    const auto old = headerFooter.texts.find(element);
    Sections sections = splitSections(old == headerFooter.texts.end() ? QString() : old->second);
    sections.center = QString(center).replace(u'&', QStringLiteral("&&"));
    QString text;
    if (!sections.left.isEmpty())
        text += QStringLiteral("&L") + sections.left;
    if (!sections.center.isEmpty())
        text += QStringLiteral("&C") + sections.center;
    if (!sections.right.isEmpty())
        text += QStringLiteral("&R") + sections.right;
    // The limit applies to the whole stored text: the three sections, their codes and the doubled
    // "&" signs. The check comes before the map is touched, so a text that is too long leaves the
    // old one in place.
    if (text.size() > maxHeaderFooterSize)
        throw qz::Error(QStringLiteral("Колонтитул довший за %1 знаків").arg(maxHeaderFooterSize));
    // With all three sections empty the entry is removed, not kept as an empty text.
    if (text.isEmpty())
        headerFooter.texts.erase(element);
    else
        headerFooter.texts[element] = text;
}

// The row and the cell are created if absent, so this is for writing. The reference is to the
// stored cell itself, and a new cell's style and value are the defaults of CellData.
CellData &cellData(Workbook::Private *book, int index, const CellRef &ref)
{
    checkRef(ref);
    return book->package.sheets[index].data.rows[ref.row()].cells[ref.column()];
}

} // namespace

QString Sheet::name() const
{
    return m_book->package.workbook.sheets[m_index].name;
}

// A missing row or cell reads as an empty value, the same as a cell that has only a style. Numbers
// come back as their stored text, without passing through a double.
CellValue Sheet::cell(const CellRef &ref) const
{
    checkRef(ref);
    const auto &rows = m_book->package.sheets[m_index].data.rows;
    const auto row = rows.find(ref.row());
    if (row == rows.end())
        return {};
    const auto cell = row->second.cells.find(ref.column());
    if (cell == row->second.cells.end())
        return {};
    const CellData &data = cell->second;
    switch (data.kind) {
    case CellData::Kind::Empty:
        return {};
    case CellData::Kind::Number:
        return {CellValue::Kind::Number, data.value};
    case CellData::Kind::Text:
        return {CellValue::Kind::Text, data.value};
    case CellData::Kind::Boolean:
        return {CellValue::Kind::Boolean, data.value};
    case CellData::Kind::Error:
        return {CellValue::Kind::Error, data.value};
    case CellData::Kind::Formula:
        // Formulas are stored without the equals sign, and it is put back here.
        return {CellValue::Kind::Formula, u'=' + data.value};
    }
    return {};
}

void Sheet::setText(const CellRef &ref, const QString &text)
{
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Text;
    cell.value = text;
    // Attributes that came with an earlier formula must not outlive it. The style is left alone,
    // so a new value keeps the cell's look.
    cell.formulaAttributes.clear();
}

void Sheet::fillText(const CellRange &range, const QString &text)
{
    checkRange(range);
    for (int row = range.first.row(); row <= range.last.row(); ++row) {
        for (int column = range.first.column(); column <= range.last.column(); ++column)
            setText(CellRef(row, column), text);
    }
}

void Sheet::setNumber(const CellRef &ref, double value)
{
    checkRef(ref);
    // Infinity and NaN have no form as a number in a cell.
    if (!std::isfinite(value))
        throw qz::Error(QStringLiteral("Число %1 не можна записати в клітинку").arg(value));
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Number;
    cell.value = numberText(value);
    cell.formulaAttributes.clear();
}

// Pass the formula without its leading "=", as Sheet::cell adds one when reading. The text is
// stored as given; the trimming serves only the empty check.
void Sheet::setFormula(const CellRef &ref, const QString &formula)
{
    checkRef(ref);
    if (formula.trimmed().isEmpty())
        throw qz::Error(QStringLiteral("Порожня формула для клітинки %1").arg(ref.toString()));
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Formula;
    cell.value = formula;
    cell.formulaAttributes.clear();
}

// Writes the digits straight from the integer. Through a double, values beyond 2^53 could be
// rounded.
void Sheet::setInteger(const CellRef &ref, qint64 value)
{
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Number;
    cell.value = QString::number(value);
    cell.formulaAttributes.clear();
}

void Sheet::setMoney(const CellRef &ref, const data::Money &amount)
{
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Number;
    // The exact decimal text is stored, so the amount does not pass through a double on its way
    // into the cell.
    cell.value = amount.toExactString();
    cell.formulaAttributes.clear();
}

void Sheet::setDate(const CellRef &ref, const QDate &date)
{
    checkRef(ref);
    // Serials of the 1900 system are days since 1899-12-30 from 1900-03-01 on;
    // before it they count a 29 February 1900 that never was.
    const bool from1904 = m_book->package.workbook.date1904;
    // The earliest date allowed depends on the workbook's date system. In the 1900 system
    // 1900-03-01 is serial 61; in the 1904 system 1904-01-01 is serial 0.
    const QDate first = from1904 ? QDate(1904, 1, 1) : QDate(1900, 3, 1);
    if (!date.isValid() || date < first || date.year() > 9999)
        throw qz::Error(QStringLiteral("Дату %1 не можна записати в клітинку").arg(date.toString(Qt::ISODate)));
    const qint64 serial = (from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).daysTo(date);
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Number;
    cell.value = QString::number(serial);
    cell.formulaAttributes.clear();
    // A date is a plain number in the file and shows as a date through its style alone. The new
    // style is derived from the cell's present one.
    cell.style = m_book->package.styles.dateStyle(cell.style);
}

// Removes the whole cell, its style included, so style() gives 0 afterwards. A row left without
// cells goes too, unless it has attributes such as a height set by setRowHeight.
void Sheet::clear(const CellRef &ref)
{
    checkRef(ref);
    auto &rows = m_book->package.sheets[m_index].data.rows;
    const auto row = rows.find(ref.row());
    if (row == rows.end())
        return;
    row->second.cells.erase(ref.column());
    if (row->second.cells.empty() && row->second.attributes.isEmpty())
        rows.erase(row);
}

void Sheet::setStyle(const CellRef &ref, int style)
{
    checkRef(ref);
    // The index must point at an existing style. Checking it first keeps a refused call from
    // creating the cell.
    if (style < 0 || style >= m_book->package.styles.count())
        throw qz::Error(QStringLiteral("Неправильний формат клітинки %1").arg(style));
    cellData(m_book, m_index, ref).style = style;
}

int Sheet::style(const CellRef &ref) const
{
    checkRef(ref);
    const auto &rows = m_book->package.sheets[m_index].data.rows;
    const auto row = rows.find(ref.row());
    if (row == rows.end())
        return 0;
    const auto cell = row->second.cells.find(ref.column());
    return cell == row->second.cells.end() ? 0 : cell->second.style;
}

void Sheet::setColumnWidth(int column, double width)
{
    if (column < 1 || column > CellRef::maxColumn)
        throw qz::Error(QStringLiteral("Неправильний номер стовпця %1").arg(column));
    // Written as a negated condition so that NaN, which fails every comparison, is refused as
    // well.
    if (!(width >= 0 && width <= 255))
        throw qz::Error(QStringLiteral("Ширина стовпця %1 неприпустима").arg(width));
    // The file holds the width with the cell's padding of 5 pixels, in characters
    // of a 7-pixel digit (the default fonts), rounded down to 1/256.
    constexpr double digitPixels = 7;
    // Width 10 gives (70 + 5) / 7 = 10.714…, times 256 is 2742.86, rounded down to 2742, and 2742
    // / 256 = 10.7109375 is stored. Zero gets no padding, so it stays zero.
    const double stored = width == 0 ? 0 : std::floor((width * digitPixels + 5) / digitPixels * 256) / 256;

    std::vector<ColumnData> &columns = m_book->package.sheets[m_index].data.columns;
    // Entries cover column spans and have to be ascending and without overlap. The first one
    // ending at or after the column either contains it or marks the place where a new entry
    // belongs.
    auto at = std::ranges::find_if(columns, [&](const ColumnData &entry) { return entry.last >= column; });
    if (at == columns.end() || at->first > column) {
        at = columns.insert(at, ColumnData{column, column, {}});
    } else {
        // Split the entry so that the column has its own.
        if (at->first < column) {
            // For column 4 in an entry 2–6, this puts 2–3 in front and the step below puts 5–6
            // behind, both with the old attributes, leaving 4 on its own. Each insert may move the
            // vector's storage, so the iterator is taken again from its result.
            ColumnData before = *at;
            before.last = column - 1;
            at->first = column;
            at = std::next(columns.insert(at, before));
        }
        if (at->last > column) {
            ColumnData after = *at;
            after.first = column + 1;
            at->last = column;
            at = std::prev(columns.insert(std::next(at), after));
        }
    }
    setAttribute(at->attributes, QStringLiteral("width"), numberText(stored));
    setAttribute(at->attributes, QStringLiteral("customWidth"), QStringLiteral("1"));
}

// Creates the row if needed, even without cells; the height then keeps it alive when its last cell
// is cleared.
void Sheet::setRowHeight(int row, double height)
{
    if (row < 1 || row > CellRef::maxRow)
        throw qz::Error(QStringLiteral("Неправильний номер рядка %1").arg(row));
    if (!(height >= 0 && height <= 409))
        throw qz::Error(QStringLiteral("Висота рядка %1 неприпустима").arg(height));
    QXmlStreamAttributes &attributes = m_book->package.sheets[m_index].data.rows[row].attributes;
    setAttribute(attributes, QStringLiteral("ht"), numberText(height));
    setAttribute(attributes, QStringLiteral("customHeight"), QStringLiteral("1"));
}

// A single cell needs no merge and an identical range is already there, so both return quietly.
// Any other overlap throws, because merged ranges may not share cells: with A1:B2 present, B2:C3
// is refused for B2, while C1:D2 is accepted.
void Sheet::merge(const CellRange &range)
{
    checkRange(range);
    if (range.first == range.last)
        return;
    std::vector<CellRange> &merges = m_book->package.sheets[m_index].data.merges;
    for (const CellRange &other : merges) {
        if (other == range)
            return;
        // Two rectangles are apart when one lies wholly above, below, left or right of the other.
        const bool apart = other.last.row() < range.first.row() || other.first.row() > range.last.row()
            || other.last.column() < range.first.column() || other.first.column() > range.last.column();
        if (!apart)
            throw qz::Error(
                QStringLiteral("Діапазон %1 перетинає об'єднані клітинки %2").arg(rangeText(range), rangeText(other)));
    }
    merges.push_back(range);
}

std::vector<CellRange> Sheet::merges() const
{
    return m_book->package.sheets[m_index].data.merges;
}

QString Sheet::centerHeader() const
{
    return centerSection(m_book->package.sheets[m_index].data.headerFooter, QStringLiteral("oddHeader"));
}

void Sheet::setCenterHeader(const QString &text)
{
    setCenterSection(m_book->package.sheets[m_index].data.headerFooter, QStringLiteral("oddHeader"), text);
}

QString Sheet::centerFooter() const
{
    return centerSection(m_book->package.sheets[m_index].data.headerFooter, QStringLiteral("oddFooter"));
}

void Sheet::setCenterFooter(const QString &text)
{
    setCenterSection(m_book->package.sheets[m_index].data.headerFooter, QStringLiteral("oddFooter"), text);
}

PrintLayout Sheet::printLayout() const
{
    const PageSetupData &page = m_book->package.sheets[m_index].data.pageSetup;
    const auto value = [](const QXmlStreamAttributes &attributes, QLatin1StringView name, QStringView absent) {
        return attributes.hasAttribute(name) ? attributes.value(name) : absent;
    };
    // An absent attribute counts as its default in the format: no fitting, one page wide and one
    // page tall. An XML boolean may be written "1" or "true".
    const QStringView fit = value(page.fit, QLatin1StringView("fitToPage"), u"0");
    PrintLayout layout;
    if (value(page.setup, QLatin1StringView("orientation"), u"default") == u"landscape")
        layout.orientation = PrintLayout::Orientation::Landscape;
    // One page wide means fitting is on, the width is one page and the height is 0, which leaves
    // the number of pages down open. Fitting to one page both ways does not count.
    layout.onePageWide = (fit == u"1" || fit == u"true")
        && value(page.setup, QLatin1StringView("fitToWidth"), u"1") == u"1"
        && value(page.setup, QLatin1StringView("fitToHeight"), u"1") == u"0";
    return layout;
}

void Sheet::setPrintLayout(const PrintLayout &layout)
{
    PageSetupData &page = m_book->package.sheets[m_index].data.pageSetup;
    // The paper size is set only when the sheet has none, so a size already chosen survives.
    if (!page.setup.hasAttribute(QLatin1StringView("paperSize")))
        page.setup.append(QStringLiteral("paperSize"), QStringLiteral("9")); // A4
    const bool landscape = layout.orientation == PrintLayout::Orientation::Landscape;
    setAttribute(page.setup, QStringLiteral("orientation"),
                 landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    setAttribute(page.fit, QStringLiteral("fitToPage"), layout.onePageWide ? QStringLiteral("1") : QStringLiteral("0"));
    // When fitting is turned off the page counts stay as they are; printLayout ignores them as
    // long as fitToPage is "0".
    if (layout.onePageWide) {
        setAttribute(page.setup, QStringLiteral("fitToWidth"), QStringLiteral("1"));
        setAttribute(page.setup, QStringLiteral("fitToHeight"), QStringLiteral("0"));
    }
}

// Takes in every stored cell, so one that has only a style widens the range too. Rows with
// attributes but no cells do not count, and a sheet without cells gives a default CellRange.
CellRange Sheet::usedRange() const
{
    CellRange range;
    // The starting values lie outside the valid columns, so the first row with cells replaces
    // both. Rows number from 1, which lets 0 mean that none has been found.
    int firstColumn = CellRef::maxColumn + 1;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    for (const auto &[number, row] : m_book->package.sheets[m_index].data.rows) {
        if (row.cells.empty())
            continue;
        if (firstRow == 0)
            firstRow = number;
        // Rows are walked in ascending order, so the last one with cells is the bottom edge;
        // within a row the first and last cells are its outermost columns.
        lastRow = number;
        firstColumn = std::min(firstColumn, row.cells.begin()->first);
        lastColumn = std::max(lastColumn, row.cells.back().first);
    }
    if (firstRow == 0)
        return range;
    return {CellRef(firstRow, firstColumn), CellRef(lastRow, lastColumn)};
}

} // namespace xlsx
