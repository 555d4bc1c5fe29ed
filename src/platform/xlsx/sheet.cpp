#include "platform/xlsx/sheet.h"

#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/xlsx/workbook_p.h"

#include <QDate>

namespace xlsx {

namespace {

void checkRef(const CellRef &ref)
{
    if (!ref.isValid())
        throw qz::Error(QStringLiteral("Неправильна адреса клітинки"));
}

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
        return {CellValue::Kind::Formula, u'=' + data.value};
    }
    return {};
}

void Sheet::setText(const CellRef &ref, const QString &text)
{
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Text;
    cell.value = text;
    cell.formulaAttributes.clear();
}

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
    cell.value = amount.toExactString();
    cell.formulaAttributes.clear();
}

void Sheet::setDate(const CellRef &ref, const QDate &date)
{
    checkRef(ref);
    // Serials of the 1900 system are days since 1899-12-30 from 1900-03-01 on;
    // before it they count a 29 February 1900 that never was.
    const bool from1904 = m_book->package.workbook.date1904;
    const QDate first = from1904 ? QDate(1904, 1, 1) : QDate(1900, 3, 1);
    if (!date.isValid() || date < first || date.year() > 9999)
        throw qz::Error(QStringLiteral("Дату %1 не можна записати в клітинку").arg(date.toString(Qt::ISODate)));
    const qint64 serial = (from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).daysTo(date);
    CellData &cell = cellData(m_book, m_index, ref);
    cell.kind = CellData::Kind::Number;
    cell.value = QString::number(serial);
    cell.formulaAttributes.clear();
    cell.style = m_book->package.styles.dateStyle(cell.style);
}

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

CellRange Sheet::usedRange() const
{
    CellRange range;
    int firstColumn = CellRef::maxColumn + 1;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    for (const auto &[number, row] : m_book->package.sheets[m_index].data.rows) {
        if (row.cells.empty())
            continue;
        if (firstRow == 0)
            firstRow = number;
        lastRow = number;
        firstColumn = std::min(firstColumn, row.cells.begin()->first);
        lastColumn = std::max(lastColumn, row.cells.rbegin()->first);
    }
    if (firstRow == 0)
        return range;
    return {CellRef(firstRow, firstColumn), CellRef(lastRow, lastColumn)};
}

} // namespace xlsx
