/*
 * Replaces work tables with empty templates and builds the SQL pieces for filling and grouping
 * them. Before a copy, the connection is made to let go of the table; WorkTableRebuild copies
 * first and then opens its change on the new file.
 */
#include "common/formingtables.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <algorithm>
#include <set>

namespace common {

namespace {

bool someQueryHasOpen(const sql::Connection &connection, const QString &table)
{
    // Looks for the name anywhere in the SQL text, whatever its case. A longer name that contains
    // it also matches, which merely causes a reconnect.
    const QString file = table.toUpper();
    return std::ranges::any_of(connection.openQueries(),
                               [&](const sql::Query *query) { return query->sql().toUpper().contains(file); });
}

} // namespace

void recreateWorkTable(Tdm &dm, const QString &templateFile, const QString &table)
{
    recreateWorkTable(dm, dm.folders.programDir, templateFile, table);
}

void recreateWorkTable(Tdm &dm, const QString &templateFolder, const QString &templateFile, const QString &table)
{
    if (dm.ADOConnection2.isOpen() && someQueryHasOpen(dm.ADOConnection2, table))
        ReconnectKeepQueries(dm.ADOConnection2, table);
    qz::copyFileReplacing(qz::resolvePath(templateFolder, templateFile), dm.workPath(table));
}

namespace {

// Returns the name so that the copy can run inside the constructor's initialiser, before m_change
// is built.
const QString &recreated(Tdm &dm, const QString &templateFolder, const QString &templateFile, const QString &table)
{
    recreateWorkTable(dm, templateFolder, templateFile, table);
    return table;
}

} // namespace

WorkTableRebuild::WorkTableRebuild(Tdm &dm, const QString &templateFile, const QString &table)
    : WorkTableRebuild(dm, dm.folders.programDir, templateFile, table)
{
}

WorkTableRebuild::WorkTableRebuild(Tdm &dm, const QString &templateFolder, const QString &templateFile,
                                   const QString &table)
    : m_change(dm.ADOConnection2, recreated(dm, templateFolder, templateFile, table))
{
}

QString insertSelectSql(const QString &table, const QString &select)
{
    return QStringLiteral("INSERT INTO %1\n%2").arg(sql::quoteTableName(table), select);
}

QString liveRows(const QString &column)
{
    return QStringLiteral("(%1 <> 0)").arg(column);
}

QString onlyWhenRowsMatch()
{
    // An aggregate select without GROUP BY yields one row even when nothing matches; this drops
    // it.
    return QStringLiteral("\nHAVING COUNT(*) > 0");
}

std::vector<int> economicCodeGroups(const std::vector<int> &codes, CapitalTens tens)
{
    // The set sorts the codes and removes repeats. Code 2111 gives 2000, 2100 and 2111; 3132 with
    // Grouped gives 3000, 3100, 3130 and 3132.
    std::set<int> groups;
    for (const int code : codes) {
        if (code != 5000 && code != 9000)
            groups.insert(code / 1000 * 1000);
        if (code != 2700 && code != 2800 && code != 5000 && code != 9000)
            groups.insert(code / 100 * 100);
        if (const int ten = code / 10; tens == CapitalTens::Grouped && (ten == 312 || ten == 313 || ten == 314))
            groups.insert(ten * 10);
        groups.insert(code);
    }
    return {groups.begin(), groups.end()};
}

QString economicGroupPattern(int group)
{
    // The largest step goes first, or 2000 would stop at 10 and give "200%" instead of "2%". 3130
    // gives "313%", and 2111 stays whole.
    for (const int step : {1000, 100, 10}) {
        if (group % step == 0)
            return QString::number(group / step) + QLatin1Char('%');
    }
    return QString::number(group);
}

QString economicGroupCondition(const QString &column)
{
    // printf turns the number into plain digits, so that LIKE can match its beginning.
    return QStringLiteral("(printf('%d', %1) LIKE :paKekv)").arg(column);
}

} // namespace common
