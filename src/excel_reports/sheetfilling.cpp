/*
 * Does the sheet work of filling a report: finding named boxes, choosing or adding sheets, making
 * room for records and writing them. placeBand has to run before writeRecords, since it moves the
 * rows under the band away and returns the cell where writing starts. writeRecords passes the
 * value of each real field to writeValue, which picks the kind of cell from the value's type.
 * Sheet indexes count from 0, while rows, columns and the number given to copyOfSheet count from
 * 1.
 */
#include "excel_reports/sheetfilling_p.h"

#include "platform/core/error.h"
#include "platform/core/variantnumbers.h"
#include "platform/data/dates.h"
#include "platform/data/money.h"
#include "platform/sql/rowsource.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include <cmath>

namespace excel_reports {

namespace {

// The first free "<base> (n)" from 2 on, shortened to the 31 characters a
// sheet name may have.
QString freeSheetName(xlsx::Workbook &book, const QString &base)
{
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The base is cut, not the suffix: with " (2)" of 4 characters at most 27 of the base
        // stay, and " (10)" leaves 26.
        const QString name = base.left(31 - suffix.size()) + suffix;
        if (!book.findSheet(name))
            return name;
    }
}

void clearKeepingFormat(xlsx::Sheet &sheet, const xlsx::CellRef &ref)
{
    // The style is read first because it is put back after the clearing.
    const int style = sheet.style(ref);
    sheet.clear(ref);
    if (style != 0)
        sheet.setStyle(ref, style);
}

// Dates the workbook holds as serial numbers start on 1900-03-01.
const QDate kFirstSerialDate(1900, 3, 1);

} // namespace

std::optional<NamedBox> namedBox(const xlsx::Workbook &book, const QString &name, int sheet)
{
    const std::optional<xlsx::Name> entry = book.lookUpName(name, sheet);
    // A name whose target was deleted refers to #REF! and counts as absent.
    if (!entry || entry->refersTo.contains(QLatin1String("#REF!")))
        return std::nullopt;
    const std::optional<xlsx::SheetRange> range = book.rangeOf(entry->refersTo);
    if (!range || range->sheet != sheet)
        return std::nullopt;
    return NamedBox{entry->name, entry->sheet, range->range};
}

int copyOfSheet(xlsx::Workbook &book, const QVariant &which)
{
    bool isNumber = false;
    // Text made of digits counts as a number too, so "3" means the third sheet, index 2, even if a
    // sheet bears that name.
    const int number = which.toString().toInt(&isNumber);
    int index = -1;
    if (isNumber) {
        index = book.sheet(number - 1).index();
    } else {
        index = sheetNamed(book, which.toString());
    }
    const QString name = freeSheetName(book, book.sheet(index).name());
    return book.copySheet(index, name).index();
}

int sheetNamed(xlsx::Workbook &book, const QString &name)
{
    const std::optional<xlsx::Sheet> found = book.findSheet(name);
    if (!found)
        throw qz::Error(QStringLiteral("Аркуш %1 не знайдено").arg(name));
    return found->index();
}

int addSheet(xlsx::Workbook &book)
{
    for (int n = book.sheetCount() + 1;; ++n) {
        const QString name = QStringLiteral("Аркуш%1").arg(n);
        if (!book.findSheet(name))
            return book.addSheet(name).index();
    }
}

BandPlacement placeBand(xlsx::Workbook &book, int sheet, int records, int fields, bool redefine,
                        const std::function<void(const QString &)> &failed)
{
    xlsx::Sheet target = book.sheet(sheet);
    const std::optional<NamedBox> band = namedBox(book, QStringLiteral("Data"), sheet);
    if (!band) {
        const xlsx::CellRange used = target.usedRange();
        return BandPlacement{used.first.isValid() ? used.last.row() + 1 : 1, 1};
    }
    const int firstRow = band->range.first.row();
    const int firstColumn = band->range.first.column();
    const int bandRows = band->range.rows();
    try {
        const xlsx::CellRange used = target.usedRange();
        const int under = firstRow + bandRows;
        // One past the last used row, and likewise for the column below: used rows 1 to 10 give
        // 11. With a band on rows 5 and 6 and 5 records, the rows from 7 on then move down by 3.
        const int usedEnd = used.first.isValid() ? used.first.row() + used.rows() : 0;
        const int usedRight = used.first.isValid() ? used.first.column() + used.columns() : firstColumn + fields - 1;
        if (under <= usedEnd && records > bandRows) {
            try {
                target.moveRows(under, usedEnd, records - bandRows);
            } catch (const qz::Error &) {
                // As a cut the spreadsheet refuses: the rows stay where they are.
            }
        }
        // Follows the move, so that the copies of the first row land on freed rows. The column
        // bound is capped because usedRight can lie one past the last column a sheet has.
        if (records > bandRows)
            target.fillDown(firstRow, firstRow + records - 1, 1, std::min(usedRight, xlsx::CellRef::maxColumn));
        // Runs for fewer records too, so the name can shrink: 1 record in a band of 3 rows leaves
        // "Data" one row high.
        if (redefine) {
            const xlsx::SheetRange data{sheet,
                                        {xlsx::CellRef(firstRow, firstColumn),
                                         xlsx::CellRef(firstRow + records - 1, firstColumn + fields - 1)}};
            book.setName(band->name, book.rangeFormula(data), band->scope);
        }
    } catch (const std::exception &e) {
        // The callback may throw and so end the filling; if it returns, the band's position is
        // still used.
        failed(QString::fromUtf8(e.what()));
    }
    return BandPlacement{firstRow, firstColumn};
}

void writeRecords(xlsx::Sheet &sheet, const sql::RowSource &dataSet, const std::vector<int> &columns, int firstRow,
                  int firstColumn)
{
    const int records = dataSet.recordCount();
    for (int record = 0; record < records; ++record) {
        for (size_t k = 0; k < columns.size(); ++k) {
            const xlsx::CellRef ref(firstRow + record, firstColumn + int(k));
            if (columns[k] < 0)
                sheet.setText(ref, QStringLiteral(" "));
            else
                writeValue(sheet, ref, dataSet.value(record, columns[k]));
        }
    }
}

void writeValue(xlsx::Sheet &sheet, const xlsx::CellRef &ref, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        clearKeepingFormat(sheet, ref);
        return;
    }
    const int type = value.metaType().id();
    if (type == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty())
            clearKeepingFormat(sheet, ref);
        else
            sheet.setText(ref, text);
    } else if (value.metaType() == QMetaType::fromType<data::Money>()) {
        sheet.setMoney(ref, value.value<data::Money>());
    } else if (type == QMetaType::Bool) {
        // Tested before integerOf, so that a boolean is written as 1 or 0 whatever that helper
        // makes of it.
        sheet.setInteger(ref, value.toBool() ? 1 : 0);
    } else if (const std::optional<qint64> integer = qz::integerOf(value)) {
        sheet.setInteger(ref, *integer);
    } else if (const std::optional<double> number = qz::floatOf(value)) {
        if (std::isfinite(*number))
            sheet.setNumber(ref, *number);
        else
            clearKeepingFormat(sheet, ref);
    } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        // The time of a QDateTime is dropped here; only its date reaches the cell.
        const QDate date = type == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        if (!date.isValid())
            clearKeepingFormat(sheet, ref);
        else if (date < kFirstSerialDate)
            sheet.setText(ref, data::dottedDate(date));
        else
            sheet.setDate(ref, date);
    } else {
        sheet.setText(ref, value.toString());
    }
}

} // namespace excel_reports
