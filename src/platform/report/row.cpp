/*
 * Each lookup upper-cases the asked name, finds its column in the shared map and reads the source
 * at that moment; the row holds no values itself.
 */
#include "platform/report/row.h"

#include "platform/sql/rowsource.h"

namespace report {

Row::Row(const sql::RowSource &source, const QHash<QString, int> &fields, int record)
    : m_source(&source),
      m_fields(&fields),
      m_record(record)
{
}

bool Row::has(QStringView field) const
{
    return m_fields->contains(field.toString().toUpper());
}

QVariant Row::value(QStringView field) const
{
    const auto found = m_fields->constFind(field.toString().toUpper());
    if (found == m_fields->cend())
        return {};
    return m_source->value(m_record, *found);
}

} // namespace report
