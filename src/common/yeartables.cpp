#include "common/yeartables.h"

#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QFileInfo>
#include <QStringList>

namespace common {

QString YearTableName(const QString &prefix, const QString &onYear)
{
    return prefix + YearSuffix(onYear) + QStringLiteral(".dbf");
}

void makeSureExists(const Tdm &dm, const QString &templateName, const QString &table)
{
    if (QFileInfo(qz::resolvePath(dm.folders.programDir, table)).isFile())
        return;
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, templateName),
                          qz::joinPath(dm.folders.programDir, table));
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
