#include "common/yeartables.h"

#include "common/textroutines.h"
#include "platform/core/error.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

namespace common {

QString YearTableName(const QString &prefix, const QString &onYear)
{
    return prefix + YearSuffix(onYear) + QStringLiteral(".dbf");
}

void setYearTableLine(sql::Query &query, const QString &placeholder, const QString &fileName)
{
    const QStringList &lines = query.sqlLines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(placeholder, Qt::CaseInsensitive)) {
            query.setSqlLine(int(i), sql::quoteTableName(fileName));
            return;
        }
    }
    throw qz::Error(QStringLiteral("Запит %1 не називає таблиці %2").arg(query.name(), placeholder));
}

} // namespace common
