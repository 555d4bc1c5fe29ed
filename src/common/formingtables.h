#pragma once

#include "platform/sql/tablechange.h"

#include <QString>

#include <vector>

namespace common {

class Tdm;

// The pieces a forming builds its work tables with: a work table is an empty
// copy of its template, filled by statements that insert by column position
// (the template's column order is its format) and never count a removed row
// (KVK 0).
//
//     recreateWorkTable(dm, QStringLiteral("Zzminr.Dbf"), QStringLiteral("ZmnriTm.Dbf"));
//     sql::Query total(&dm.ADOConnection2);
//     total.setSql(insertSelectSql(QStringLiteral("ZmnriTm.Dbf"),
//                                  "SELECT MAX(Budget), SUM(Sutvg) FROM \"Zminv_26.dbf\"\n"
//                                  "WHERE " + liveRows() + onlyWhenRowsMatch()));

// Copies `templateFile` of `templateFolder` (the program folder when none is
// given) over the work table `table` of the job folder (Tdm::workPath). A query of
// dm.ADOConnection2 that has the table open is let go first
// (ReconnectKeepQueries). A failed copy throws qz::Error naming the file and
// leaves the old table as it was, so nothing that follows writes to it.
void recreateWorkTable(Tdm &dm, const QString &templateFile, const QString &table);
void recreateWorkTable(Tdm &dm, const QString &templateFolder, const QString &templateFile, const QString &table);

// A work table recreated as above, then filled in one change of it
// (sql::TableChange): a forming killed or failing half-way leaves the table
// as its template left it, never with some of its rows.
//
//     common::WorkTableRebuild print(dm, QStringLiteral("Zzdbr.Dbf"), QStringLiteral("ZdbrTmp.Dbf"));
//     subtotals.execute();                             // joins the change
//     print.commit();
class WorkTableRebuild {
public:
    WorkTableRebuild(Tdm &dm, const QString &templateFile, const QString &table);
    WorkTableRebuild(Tdm &dm, const QString &templateFolder, const QString &templateFile, const QString &table);

    void commit() { m_change.commit(); }

private:
    sql::TableChange m_change;
};

// "INSERT INTO "<table>"\n<select>": the select's columns fill the table's in
// order.
QString insertSelectSql(const QString &table, const QString &select);

// "(KVK <> 0)" (or of the column given): the live rows, those a forming
// counts and an import takes; a row of KVK 0 is a removed one.
QString liveRows(const QString &column = QStringLiteral("KVK"));

// "\nHAVING COUNT(*) > 0", the end of an aggregate without GROUP BY: no row at
// all, rather than one of nulls, when no source row matches.
QString onlyWhenRowsMatch();

// Whether the tens of the capital expenditure codes (312, 313 and 314) are
// groups of their own.
enum class CapitalTens { Grouped, NotGrouped };

// The economic-code groups of the expenditure lines of a certificate, in
// ascending code, each once: for every code its thousands (not for 5000 and
// 9000), its hundreds (not for 2700, 2800, 5000 and 9000), its tens (only
// under 312, 313 and 314, when `tens` groups them) and the code itself. The
// exceptions compare the whole code: 2710 gives 2000, 2700 and 2710; 2800
// gives 2000 and 2800.
//
//     economicCodeGroups({3122, 2111}) == {2000, 2100, 2111, 3000, 3100, 3120, 3122}
//     economicCodeGroups({3122}, CapitalTens::NotGrouped) == {3000, 3100, 3122}
std::vector<int> economicCodeGroups(const std::vector<int> &codes, CapitalTens tens = CapitalTens::Grouped);

// The LIKE pattern of a group's codes written as decimal text: the group's
// code without its trailing thousands, hundreds or tens zeros followed by
// "%", or the code itself when it ends in no zero.
//
//     economicGroupPattern(2000) == "2%"      economicGroupPattern(3120) == "312%"
//     economicGroupPattern(2200) == "22%"     economicGroupPattern(2111) == "2111"
QString economicGroupPattern(int group);

// "(printf('%d', Kekv) LIKE :paKekv)", the condition that takes the codes of
// economicGroupPattern() bound to :paKekv.
QString economicGroupCondition(const QString &column = QStringLiteral("Kekv"));

} // namespace common
