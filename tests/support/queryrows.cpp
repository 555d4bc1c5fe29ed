/*
 * Turns query results into lines of text, either from a query already open or from a statement it
 * binds and opens itself.
 */
#include "support/queryrows.h"

#include "platform/sql/query.h"

namespace testsupport {

QStringList rowsOf(sql::Query &query)
{
    QStringList rows;
    for (int r = 0; r < query.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < query.columnCount(); ++c) {
            const QVariant value = query.value(r, c);
            // A null is tested for first, since its toString() would be empty and look like an
            // empty text.
            cells << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList rowsOf(sql::Connection &connection, const QString &statement, const QVariantMap &parameters)
{
    sql::Query query(&connection);
    query.setSql(statement);
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        query.setParameter(it.key(), it.value());
    query.open();
    return rowsOf(query);
}

} // namespace testsupport
