/*
 * Builds the where clauses and parameter bindings by which the forms of the period plans choose
 * their rows. A row set gives a condition on row code, KVK and filter; a combination adds its
 * three codes to that. The text and the values are produced separately, so a statement made with
 * condition() has to be given to bind() of the same object before it runs.
 */
#include "period_plans/forming/combinationrows.h"

#include "common/formingtables.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

namespace period_plans {

QString LivePlanRows::condition() const
{
    QStringList parts = {QStringLiteral("(Sk = :paSk)")};
    if (!stored)
        parts << common::liveRows();
    // Joined to the rest by "and" as it stands, so a filter containing "or" must bring its own
    // brackets. Its parameter names must differ from paSk, paKekvb, paKpk, paKfk and from the
    // paKekv some callers add.
    if (!filter.condition.isEmpty())
        parts << filter.condition;
    return parts.join(QStringLiteral(" and "));
}

void LivePlanRows::bind(sql::Query &query) const
{
    query.setParameter(u"paSk", sk, sql::Query::ParameterType::Integer);
    for (const auto &[name, value] : filter.parameters)
        query.setParameter(name, value);
}

std::vector<PlanCombination> planCombinations(common::Tdm &dm, const LivePlanRows &rows)
{
    sql::Query qrDiKekvbKpkKfk(&dm.ADOConnection2, QStringLiteral("qrDiKekvbKpkKfk"));
    qrDiKekvbKpkKfk.setSql(
        QStringLiteral("SELECT DISTINCT kekvb, kpk, kfk from\n%1\nwhere %2\nORDER BY kekvb, kpk, kfk")
            .arg(sql::quoteTableName(rows.table), rows.condition()));
    rows.bind(qrDiKekvbKpkKfk);
    std::vector<PlanCombination> combinations;
    qrDiKekvbKpkKfk.forEachRow([&combinations](const sql::QueryRow &row) {
        combinations.push_back({int(row.integer(0)), row.integer(1), row.integer(2)});
    });
    return combinations;
}

QString CombinationRows::condition() const
{
    return rows.condition() + QStringLiteral(" and (Kekvb = :paKekvb) and (Kpk = :paKpk) and (Kfk = :paKfk)");
}

void CombinationRows::bind(sql::Query &query) const
{
    rows.bind(query);
    query.setParameter(u"paKekvb", combination.kekvb, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKpk", combination.kpk, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKfk", combination.kfk, sql::Query::ParameterType::Integer);
}

QString CombinationRows::lineColumns() const
{
    QStringList columns;
    // Keeps the order of `codes`, because readers take the values back by position.
    for (const QString &code : codes)
        columns << code.toUpper() + u'R';
    return columns.join(QStringLiteral(", "));
}

QStringList planLineCodes()
{
    return {QStringLiteral("Budget"), QStringLiteral("Srk"),  QStringLiteral("Kvk"),
            QStringLiteral("Kpol"),   QStringLiteral("Utrv"), QStringLiteral("Vtrv"),
            QStringLiteral("Kpk"),    QStringLiteral("Kfk"),  QStringLiteral("Kekvb")};
}

QStringList planChangeLineCodes()
{
    QStringList codes = planLineCodes();
    // Both go in at index 2, the later one pushing the earlier back: Dat first, then Nom before
    // it, giving Budget, Srk, Nom, Dat, Kvk and so on.
    codes.insert(2, QStringLiteral("Dat"));
    codes.insert(2, QStringLiteral("Nom"));
    return codes;
}

} // namespace period_plans
