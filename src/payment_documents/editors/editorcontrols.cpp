/*
 * Guards cursor moves on in-memory tables by testing isActive before touching rows.
 */
#include "payment_documents/editors/editorcontrols_p.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDate>

namespace payment_documents::editors {

void moveFirst(data::MemTable &table)
{
    if (table.isActive() && table.rowCount() > 0)
        table.first();
}

bool locateIn(data::MemTable &table, const QString &field, const QVariant &value)
{
    // On a closed table the test stops early and gives false.
    return table.isActive() && table.locate({field}, {value});
}

} // namespace payment_documents::editors
