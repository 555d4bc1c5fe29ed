#include "platform/sql/tablechange.h"

#include "platform/dbf/dbftable.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/sqlerror.h"

#include <QDir>

namespace sql {

TableChange::TableChange(Connection &connection, const QString &table)
    : m_connection(connection),
      m_table(table)
{
    dbf::DbfTable &file = ConnectionInternals::attachedTable(connection, table);
    try {
        file.begin();
    } catch (const qz::Error &e) {
        throw SqlError(e.message());
    }
    m_open = true;
}

TableChange::~TableChange()
{
    if (!m_open)
        return;
    if (dbf::DbfTable *file = ConnectionInternals::findTable(m_connection, m_table)) {
        try {
            file->rollback();
        } catch (const qz::Error &) {
            // Nothing to report to: the change was abandoned by an error of its own.
        }
    }
}

void TableChange::commit()
{
    m_open = false;
    dbf::DbfTable *file = ConnectionInternals::findTable(m_connection, m_table);
    if (!file || !file->inTransaction())
        throw SqlError(QStringLiteral("Зміну файлу %1 перервано помилкою: нічого не записано").arg(m_table));
    try {
        file->commit();
    } catch (const qz::Error &e) {
        try {
            file->rollback();
        } catch (const qz::Error &) {
            // The failed write is the error to report.
        }
        throw SqlError(e.message());
    }
}

} // namespace sql
