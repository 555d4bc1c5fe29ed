#include "common/documents/exchangerow.h"

#include "platform/data/memtable.h"

namespace documents {

int ExchangeFieldIndexes::indexOf(const data::MemTable &table, const char *field)
{
    Found &found = m_found[field];
    const bool current =
        found.index >= 0 && found.index < table.fieldCount() && table.field(found.index).name == found.name;
    if (!current) {
        found.index = table.fieldIndex(QString::fromLatin1(field));
        found.name = found.index < 0 ? QString() : table.field(found.index).name;
    }
    return found.index;
}

QVariant ExchangeRow::raw(const char *field) const
{
    const int index = m_indexes.indexOf(m_table, field);
    return index < 0 ? QVariant() : m_table.value(m_row, index);
}

} // namespace documents
