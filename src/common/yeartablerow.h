#pragma once

#include "common/yearrowkey.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/rowstatement.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <initializer_list>

namespace data {
class MemTable;
}

namespace common {

// The row of a year table as its statements write it: a field for each field
// of the table's layout in file order (sql::RowField::fromDbf), texts in the
// tables' letter forms (ToOemLetters), and the fields a row never carries
// written as their fixed values. The estimate rows are written through
// estimateRow(); change rows and period-plan rows go into tables of the same
// kind through lists of their own layouts.
//
//     const common::YearTableRow row = common::estimateRow();
//     sql::insertRow(connection, u"Zvdb_26.dbf"_s, row.fields(), rows, rows.currentRow());
//     row.showFixedValues(rows); // the working row as the table now holds it
class YearTableRow {
public:
    // `fixed`: the constants (sql::RowField::constant) that stand for the
    // fields of the same names.
    YearTableRow(const dbf::FieldList &layout, const sql::RowFields &fixed);

    // Every field, in file order.
    const sql::RowFields &fields() const { return m_fields; }
    // Every field but those named, in file order.
    sql::RowFields without(std::initializer_list<QStringView> names) const;
    // The amounts (the numbers with decimals), in file order.
    sql::RowFields amounts() const;

    // Gives the current row of `rows` the fixed values, as a row written
    // through the list is stored: edited and posted.
    void showFixedValues(data::MemTable &rows) const;

private:
    dbf::FieldList m_layout;
    sql::RowFields m_fields;
};

// The working tables' field that keeps each row's record number in its year
// table (the SQL layer's rowid), by which the savers find the stored row.
inline constexpr QStringView kRecordNumberField = u"RecNo";

// Keeps `recordNumber` in the current row of `rows`, edited and posted, when
// they have the field.
void setRecordNumber(data::MemTable &rows, qint64 recordNumber);

// The key of the estimate rows: KPOL, UTRV, KPK, KFK, KEKV, SK. KPOL is
// unique only within a regional office, so UTRV belongs to it.
KeyFields estimateKeyFields();

// The estimate row of the year tables Zvdb_, Zkdb_, Zpdb_ + yy + ".dbf"
// (EstimateRowFieldList), S100, S200 and S204 written as 0.
YearTableRow estimateRow();

} // namespace common
