#pragma once

#include "common/yearrowkey.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/rowstatement.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace data {
class MemTable;
}

namespace common {

// The row of a year table as its statements write it: a field for each field
// of the table's layout in file order (sql::RowField::fromDbf), texts in the
// letter forms of its kind of table, and the fields a row never carries
// written as their fixed values. Each kind of year table has its row:
// estimateRow(), changeRow(), planOfUseRow(), planChangeRow().
//
//     const common::YearTableRow row = common::estimateRow();
//     sql::insertRow(connection, u"Zvdb_26.dbf"_s, row.fields(), rows, rows.currentRow());
//     row.showFixedValues(rows); // the working row as the table now holds it
//     sql::updateRows(connection, u"Zvdb_26.dbf"_s, row.rewritten(), rows, rows.currentRow(), key);
class YearTableRow {
public:
    // How an empty field of the row is written: as its type's null value
    // (RowField::fromDbf), or blank whatever its type.
    enum class Empty { ByType, Blank };

    // `letters`: the conversion of the texts (none: as typed). `fixed`: the
    // constants (sql::RowField::constant) that stand for the fields of the
    // same names.
    YearTableRow(const dbf::FieldList &layout, const sql::RowField::TextConversion &letters,
                 const sql::RowFields &fixed = {}, Empty empty = Empty::ByType);

    // Every field, in file order.
    const sql::RowFields &fields() const { return m_fields; }
    // The fields an update of a stored row rewrites, in file order: every
    // field but BUDGET and KVK, which keep what the row was written with.
    sql::RowFields rewritten() const;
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

// Whether the row of a year table is a removed one: KVK 0 (or blank).
bool isRemovedRow(const data::MemTable &table, int row);

// How a row no live stored row of `file` holds any more (removed, or changed
// by another copy) is told, `key` naming it: "У файлі ... немає запису ...".
QString missingRowText(const QString &file, const QString &key);

// The estimate row of the year tables Zvdb_, Zkdb_, Zpdb_ + yy + ".dbf"
// (EstimateRowFieldList), texts in the tables' letter forms (ToOemLetters),
// S100, S200 and S204 written as 0.
YearTableRow estimateRow();
// The change row of the year tables Zminv_, Zmink_, Zminp_ + yy + ".dbf"
// (ChangeRowFieldList), texts in the tables' letter forms, an empty field
// written blank.
YearTableRow changeRow();
// The rows of the period plans' year tables Pvdb_ and Zmpv_ + yy + ".dbf"
// (PlanOfUseFieldList, PlanChangeFieldList), texts as typed: the file keeps
// them in the code page its language byte names.
YearTableRow planOfUseRow();
YearTableRow planChangeRow();

} // namespace common
