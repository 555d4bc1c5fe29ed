#pragma once

#include "platform/xlsx/cellref.h"
#include "platform/xlsx/workbook.h"

#include <QString>
#include <QtGlobal>

class QDate;

namespace data {
class Money;
}

namespace xlsx {

struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error, Formula };
    Kind kind = Kind::Empty;
    // A number's exact text ("12.5"), the text, "1"/"0", "#N/A", a formula
    // with its "=" ("=SUM(B2:B4)").
    QString text;
};

// The first and the last cell of a box; both invalid for none.
struct CellRange {
    CellRef first;
    CellRef last;
};

// One sheet of a Workbook, valid while the Workbook lives. Writing a cell
// keeps its format (a date gets a date format like it). Every method throws
// qz::Error for an invalid CellRef.
class Sheet {
public:
    QString name() const;
    int index() const { return m_index; }

    CellValue cell(const CellRef &ref) const;
    // Always a text cell, also for "=1+1" or "01234567".
    void setText(const CellRef &ref, const QString &text);
    void setInteger(const CellRef &ref, qint64 value);
    // A number written as the amount's exact decimal text.
    void setMoney(const CellRef &ref, const data::Money &amount);
    // The day's serial number with a date format; throws qz::Error for an
    // invalid date or one before 1900-03-01.
    void setDate(const CellRef &ref, const QDate &date);
    void clear(const CellRef &ref);

    // The box of the stored cells, formatted empty ones too.
    CellRange usedRange() const;

private:
    friend class Workbook;
    Sheet(Workbook::Private *book, int index)
        : m_book(book),
          m_index(index)
    {
    }

    Workbook::Private *m_book;
    int m_index;
};

} // namespace xlsx
