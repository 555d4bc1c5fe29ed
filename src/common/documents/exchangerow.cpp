/*
 * Reads fields of a working row by name, going through a cache of field indexes shared between
 * rows. Each getter asks indexOf for the index and then takes the cell, with a default where the
 * field is missing. Texts and integers are read directly from the cell; other kinds are converted
 * through QVariant.
 */
#include "common/documents/exchangerow.h"

#include "platform/data/memtable.h"

namespace documents {

// The cache is keyed by the address of `field`, not its characters, so pass string literals: a
// buffer refilled with another name could get the old field's index.
int ExchangeFieldIndexes::indexOf(const data::MemTable &table, const char *field)
{
    Found &found = m_found[field];
    // The name the index was found under, most often the table's own text.
    const auto sameName = [&found](const QString &name) {
        return name.constData() == found.name.constData() || name == found.name;
    };
    // An index is reused only if it is in range and the table still has the same name there, so
    // changed fields or another table lead to a new search. A missing field keeps -1 and is
    // searched for at each call.
    const bool current =
        found.index >= 0 && found.index < table.fieldCount() && sameName(table.field(found.index).name);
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

QString ExchangeRow::text(const char *field) const
{
    // A text field's characters taken as they stand, without a QVariant.
    const int index = m_indexes.indexOf(m_table, field);
    if (index < 0)
        return QString();
    const data::MemCell cell = m_table.cell(m_row, index);
    // A field of another kind, such as a number, still gives its text, by conversion.
    if (cell.kind != data::MemFieldKind::Text)
        return m_table.value(m_row, index).toString();
    return cell.null ? QString() : cell.text.toString();
}

qint64 ExchangeRow::integer(const char *field) const
{
    const int index = m_indexes.indexOf(m_table, field);
    if (index < 0)
        return 0;
    const data::MemCell cell = m_table.cell(m_row, index);
    // Other kinds are converted by toLongLong, which gives 0 for a value it cannot convert.
    if (cell.kind != data::MemFieldKind::Integer)
        return m_table.value(m_row, index).toLongLong();
    return cell.null ? 0 : cell.word;
}

} // namespace documents
