/*
 * Turns field values into what the editors show, with a replacement for null, and moves within the
 * cached tables without failing on a closed one.
 */
#include "payment_documents/editorcontrols_p.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDate>

namespace payment_documents::editors {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString numberText(const QVariant &value)
{
    // The null test comes first because toLongLong() would turn a null into 0 and show "0" instead
    // of an empty field.
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QDate dateOr(const QVariant &value, const QDate &otherwise)
{
    return value.isNull() ? otherwise : value.toDate();
}

data::Money moneyOf(const QVariant &value)
{
    return value.isNull() ? data::Money() : value.value<data::Money>();
}

void moveFirst(data::MemTable &table)
{
    if (table.isActive() && table.rowCount() > 0)
        table.first();
}

bool locateIn(data::MemTable &table, const QString &field, const QVariant &value)
{
    // The open test comes first, so a closed table is never searched.
    return table.isActive() && table.locate({field}, {value});
}

} // namespace payment_documents::editors
