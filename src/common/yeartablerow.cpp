#include "common/yeartablerow.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <algorithm>
#include <iterator>

namespace common {

bool isRemovedRow(const data::MemTable &table, int row)
{
    return table.value(row, u"KVK").toLongLong() == 0;
}

QString missingRowText(const QString &file, const QString &key)
{
    return QStringLiteral("У файлі %1 немає запису %2").arg(file, key);
}

YearTableRow::YearTableRow(const dbf::FieldList &layout, const sql::RowField::TextConversion &letters,
                           const sql::RowFields &fixed, Empty empty)
    : m_layout(layout)
{
    for (const dbf::FieldDef &field : layout.fields) {
        const auto constant = std::find_if(fixed.begin(), fixed.end(),
                                           [&](const sql::RowField &given) { return given.name == field.name; });
        m_fields.push_back(constant != fixed.end() ? *constant : sql::RowField::fromDbf(field, letters));
        if (empty == Empty::Blank)
            m_fields.back().ifNull = QVariant();
    }
}

sql::RowFields YearTableRow::rewritten() const
{
    sql::RowFields fields;
    std::copy_if(m_fields.begin(), m_fields.end(), std::back_inserter(fields),
                 [](const sql::RowField &field) { return field.name != u"BUDGET" && field.name != u"KVK"; });
    return fields;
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
            ToOemLetters,
            {sql::RowField::constant(u"S100", zero), sql::RowField::constant(u"S200", zero),
             sql::RowField::constant(u"S204", zero)}};
}

KeyFields estimateKeyFields()
{
    return keyFields({u"KPOL", u"UTRV", u"KPK", u"KFK", u"KEKV", u"SK"});
}

YearTableRow changeRow()
{
    return {ChangeRowFieldList(), ToOemLetters, {}, YearTableRow::Empty::Blank};
}

YearTableRow planOfUseRow()
{
    return {PlanOfUseFieldList(), {}};
}

YearTableRow planChangeRow()
{
    return {PlanChangeFieldList(), {}};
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
