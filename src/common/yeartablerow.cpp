#include "common/yeartablerow.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <algorithm>

namespace common {

YearTableRow::YearTableRow(const dbf::FieldList &layout, const sql::RowFields &fixed)
    : m_layout(layout)
{
    for (const dbf::FieldDef &field : layout.fields) {
        const auto constant = std::find_if(fixed.begin(), fixed.end(),
                                           [&](const sql::RowField &given) { return given.name == field.name; });
        m_fields.push_back(constant != fixed.end() ? *constant : sql::RowField::fromDbf(field, ToOemLetters));
    }
}

sql::RowFields YearTableRow::without(std::initializer_list<QStringView> names) const
{
    sql::RowFields kept;
    std::copy_if(m_fields.begin(), m_fields.end(), std::back_inserter(kept), [&](const sql::RowField &field) {
        return std::find(names.begin(), names.end(), field.name) == names.end();
    });
    return kept;
}

sql::RowFields YearTableRow::amounts() const
{
    sql::RowFields amounts;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_layout.fields[i].decimals > 0)
            amounts.push_back(m_fields[i]);
    }
    return amounts;
}

void YearTableRow::showFixedValues(data::MemTable &rows) const
{
    rows.edit();
    for (const sql::RowField &field : m_fields) {
        if (field.fixed)
            rows.setFieldValue(field.name, *field.fixed);
    }
    rows.post();
}

YearTableRow estimateRow()
{
    const QVariant zero = QVariant::fromValue(data::Money());
    return {EstimateRowFieldList(),
            {sql::RowField::constant(u"S100", zero), sql::RowField::constant(u"S200", zero),
             sql::RowField::constant(u"S204", zero)}};
}

KeyFields estimateKeyFields()
{
    return keyFields({u"KPOL", u"UTRV", u"KPK", u"KFK", u"KEKV", u"SK"});
}

void setRecordNumber(data::MemTable &rows, qint64 recordNumber)
{
    if (rows.fieldIndex(kRecordNumberField) < 0)
        return;
    rows.edit();
    rows.setFieldValue(kRecordNumberField, recordNumber);
    rows.post();
}

} // namespace common
