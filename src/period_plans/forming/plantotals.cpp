/*
 * Builds and runs the INSERT ... SELECT statements that turn plan rows into report rows, for the
 * economic code and row code fixed in the constructor. insertKeys fills the key table and returns
 * the keys; the callers pass them to departmentTotal and levelTotal, which go through groupTotal,
 * while the grand and programme totals go to insertTotal directly. The report statements share one
 * column list, so identity values and amounts must match it by position. When a total fails,
 * insertTotal reads its sums again to name an amount that does not fit.
 */
#include "period_plans/forming/plantotals.h"

#include "period_plans/forming/toolargetotal.h"

#include "common/formingtables.h"
#include "common/subtotals.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <utility>

namespace period_plans {

namespace {

const QString kLevelKeys = QStringLiteral("KpkTmp.Dbf");

// An empty condition means every row of the table, so no WHERE is written.
QString whereOf(const PlanRows &rows)
{
    return rows.condition.isEmpty() ? QString() : QStringLiteral("\nWHERE ") + rows.condition;
}

// The parameters a condition of the rows names.
void bindRows(sql::Query &query, const PlanRows &rows, int sk, int kekvb)
{
    // The test for the name keeps a value from being set for a parameter the condition lacks; the
    // yearly forming's empty condition names neither.
    if (rows.condition.contains(u":paSk"))
        query.setParameter(u"paSk", sk);
    if (rows.condition.contains(u":paKekvb"))
        query.setParameter(u"paKekvb", kekvb);
}

// A total row's identity before its amounts: level 1, no unit, the office
// -2 and 0, the largest budget, department and row code of the rows summed.
QString totalIdentity(const QString &codes)
{
    // Eleven values in the order of the first eleven names of m_columns; `codes` must supply four
    // of them, for KPKR, KFKR, KEKVBR and KEKVR.
    return QStringLiteral("MAX(Budget), 1, MAX(Kvk), 0, -2, 0, %1, MAX(Sk)").arg(codes);
}

} // namespace

// m_columns is built from `reportAmounts` before that list is moved into its own member. This
// rests on m_columns being declared before m_reportAmounts in the class.
PlanTotals::PlanTotals(common::Tdm &dm, int kekvb, int sk, QString report, QStringList reportAmounts,
                       QStringList amounts, PlanRows rows, TotalNames names)
    : m_dm(dm),
      m_kekvb(kekvb),
      m_sk(sk),
      m_report(std::move(report)),
      m_columns(QStringLiteral("BUDGETR, SRKR, KVKR, KPOLR, UTRVR, VTRVR, KPKR, KFKR, KEKVBR, KEKVR, SKR, ")
                + reportAmounts.join(QStringLiteral(", "))),
      m_reportAmounts(std::move(reportAmounts)),
      m_amounts(std::move(amounts)),
      m_rows(std::move(rows)),
      m_names(names)
{
}

std::vector<LevelKey> PlanTotals::insertKeys(const std::vector<KeyStatement> &statements, const PlanRows &from)
{
    std::vector<LevelKey> keys;
    for (const KeyStatement &statement : statements) {
        sql::Query insert(&m_dm.ADOConnection2, QLatin1String(statement.name));
        insert.setSql(QStringLiteral("INSERT INTO %1 (KPKR, KFKR)\nSELECT DISTINCT %2 from\n%3%4\n"
                                     "ORDER BY kpkr, kfkr")
                          .arg(sql::quoteTableName(kLevelKeys), statement.columns, sql::quoteTableName(from.table),
                               whereOf(from)));
        bindRows(insert, from, m_sk, m_kekvb);
        // The insert tells just how many keys it added, so placeholders carrying the statement's
        // `upper` are appended: an upper statement adding 1 key and a lower one adding 3 give four
        // entries, the first of them upper.
        const int added = insert.execute();
        keys.resize(keys.size() + std::size_t(added), LevelKey{0, 0, statement.upper});
    }
    sql::Query qrSelKpk(&m_dm.ADOConnection2, QStringLiteral("qrSelKpk"));
    qrSelKpk.setSql(QStringLiteral("SELECT Kpkr, Kfkr from %1").arg(sql::quoteTableName(kLevelKeys)));
    qrSelKpk.open();
    std::size_t index = 0;
    // Stored rows meet their placeholders by position. The key table must therefore be empty
    // before the first statement and be read in the order it was written, or codes would get the
    // wrong `upper`.
    for (qrSelKpk.first(); !qrSelKpk.isEof() && index < keys.size(); qrSelKpk.next(), ++index) {
        keys[index].kpkr = qrSelKpk.value(0).toLongLong();
        keys[index].kfkr = qrSelKpk.value(1).toLongLong();
    }
    return keys;
}

void PlanTotals::departmentTotal(const LevelKey &key)
{
    // An aggregate without GROUP BY returns one row even over no rows, with null maxima; COALESCE
    // gives that row budget '0' and codes 0.
    groupTotal(m_names.department, key, 3,
               QStringLiteral("COALESCE(MAX(Budget), '0'), 1, COALESCE(MAX(Kvk), 0), 0, -2, 0, :Kpk, :Kfk, "
                              ":Kekvb, 0, COALESCE(MAX(Sk), 0)"),
               QString());
}

void PlanTotals::levelTotal(const LevelKey &key)
{
    groupTotal(m_names.level, key, 4, totalIdentity(QStringLiteral(":Kpk, :Kfk, :Kekvb, 0")),
               common::onlyWhenRowsMatch());
}

void PlanTotals::grandTotal()
{
    insertTotal(m_names.grand, totalIdentity(QStringLiteral("0, 0, :Kekvb, 0")), whereOf(m_rows),
                common::onlyWhenRowsMatch());
}

void PlanTotals::totalsAndRows()
{
    // GROUP BY forms no group when there are no rows, so the tail needs no condition for that
    // case. KEKVR is 0 in these totals and the row's own Kekv in the next statement's.
    insertTotal(m_names.byProgramme, totalIdentity(QStringLiteral("Kpk, Kfk, :Kekvb, 0")), whereOf(m_rows),
                QStringLiteral("\nGROUP BY Kpk, Kfk ORDER BY Kpk, Kfk"));
    insertTotal(m_names.byCode, totalIdentity(QStringLiteral("Kpk, Kfk, :Kekvb, Kekv")), whereOf(m_rows),
                QStringLiteral("\nGROUP BY Kpk, Kfk, Kekv ORDER BY Kpk, Kfk, Kekv"));
    // The rows keep their own Srk, Kpol and Utrv where the totals have 1, 0 and -2; the economic
    // code comes from the parameter.
    sql::Query rows(&m_dm.ADOConnection2, QLatin1String(m_names.rows));
    rows.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT Budget, Srk, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, "
                               ":Kekvb, Kekv, Sk, %3 FROM %4%5")
                    .arg(sql::quoteTableName(m_report), m_columns, m_amounts.join(QStringLiteral(", ")),
                         sql::quoteTableName(m_rows.table), whereOf(m_rows)));
    rows.setParameter(u"Kekvb", m_kekvb);
    bindRows(rows, m_rows, m_sk, m_kekvb);
    rows.execute();
}

void PlanTotals::groupTotal(const char *name, const LevelKey &key, int positions, const QString &identity,
                            const QString &tail)
{
    // The functional code is compared rounded down: kfk 70123 counts as 70000 and meets a key
    // whose kfkr is 70000.
    QString where = QStringLiteral("\nWHERE (%1) and (INT(kfk/10000)*10000 = :paKfk)").arg(common::subtotalCondition());
    if (!m_rows.condition.isEmpty())
        where += QStringLiteral(" and ") + m_rows.condition;
    insertTotal(name, identity, where, tail, &key, positions);
}

void PlanTotals::insertTotal(const char *name, const QString &identity, const QString &where, const QString &tail,
                             const LevelKey *key, int positions)
{
    QStringList sums;
    for (const QString &amount : m_amounts)
        sums << QStringLiteral("SUM(%1)").arg(amount);
    // Shared by the insert and the reading after a failure, so both cover the same rows and
    // groups.
    const QString from = QStringLiteral(" FROM %1%2%3").arg(sql::quoteTableName(m_rows.table), where, tail);
    const auto bind = [&](sql::Query &query) {
        query.setParameter(u"Kekvb", m_kekvb);
        bindRows(query, m_rows, m_sk, m_kekvb);
        if (key) {
            // The key is bound twice: :Kpk and :Kfk are written into the total row, :paKfk and
            // :paKpk pick the rows to sum.
            query.setParameter(u"Kpk", key->kpkr);
            query.setParameter(u"Kfk", key->kfkr);
            query.setParameter(u"paKfk", key->kfkr);
            query.setParameter(u"paKpk", common::subtotalPrefix(key->kpkr, positions));
        }
    };
    sql::Query total(&m_dm.ADOConnection2, QLatin1String(name));
    total.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3, %4")
                     .arg(sql::quoteTableName(m_report), m_columns, identity, sums.join(QStringLiteral(", ")))
                 + from);
    bind(total);
    try {
        total.execute();
    } catch (const qz::Error &) {
        // A sum the report cannot hold is told as that amount rather than
        // as the failure of the statement.
        sql::Query amounts(&m_dm.ADOConnection2, QStringLiteral("qrSumWidth"));
        // The sums come first here, so that column n belongs to the nth name of m_reportAmounts,
        // as refuseTooLargeSums expects. The identity follows and keeps the parameters that `bind`
        // sets in the text.
        amounts.setSql(QStringLiteral("SELECT %1, %2").arg(sums.join(QStringLiteral(", ")), identity) + from);
        bind(amounts);
        amounts.open();
        refuseTooLargeSums(amounts, m_reportAmounts, m_dm.workPath(m_report), m_kekvb);
        // Reached when every sum fits: the failure had another cause and goes on unchanged.
        throw;
    }
}

} // namespace period_plans
