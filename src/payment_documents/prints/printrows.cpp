#include "payment_documents/prints/printrows_p.h"

#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QFileInfo>

namespace payment_documents::printing {

void openFileQuery(sql::Connection &connection, sql::Query &query, const QString &path, const QString &selectHead)
{
    const QFileInfo file(path);
    connection.setFolder(file.absolutePath());
    connection.open();
    query.setConnection(&connection);
    query.setSql(selectHead + QLatin1Char('\n') + sql::quoteTableName(file.fileName()));
    query.open();
}

void requireFields(const data::MemTable &table, const QStringList &fields)
{
    for (const QString &field : fields) {
        if (table.fieldIndex(field) < 0)
            throw qz::Error(QStringLiteral("У даних для друку немає поля %1").arg(field));
    }
}

QString breakLongWord(const QString &text, int width, int rest)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= width || trimmed.left(width).contains(QLatin1Char(' ')))
        return trimmed;
    return trimmed.left(width) + QLatin1Char(' ') + trimmed.mid(width, rest);
}

} // namespace payment_documents::printing
