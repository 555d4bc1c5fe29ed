#include "platform/data/cachemoves.h"

#include "platform/data/memtable.h"

#include <QStringList>
#include <QVariant>

namespace data {

void moveFirst(MemTable &table)
{
    if (table.isActive() && table.rowCount() > 0)
        table.first();
}

bool locateIn(MemTable &table, const QString &field, const QVariant &value)
{
    return table.isActive() && table.locate({field}, {value});
}

} // namespace data
