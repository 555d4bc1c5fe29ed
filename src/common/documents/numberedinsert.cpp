/*
 * Opens the table change before reading the number and commits after the insert, so a throw from
 * either callback skips the commit.
 */
#include "common/documents/numberedinsert.h"

#include "platform/sql/tablechange.h"

#include <QString>

namespace documents {

qint64 insertNumbered(sql::Connection &connection, const QString &table, const std::function<qint64()> &number,
                      const std::function<void(qint64)> &insert)
{
    sql::TableChange change(connection, table);
    const qint64 taken = number();
    insert(taken);
    change.commit();
    return taken;
}

} // namespace documents
