/*
 * Builds and runs the INSERT ... SELECT statements that put total rows and plain change rows into
 * a register work table. The RegisterTable supplies both the target columns and the summed source
 * columns from one list, which keeps the two sides paired by position. The public total methods
 * differ only in the codes, condition and grouping they pass to insertTotal(). Rows are appended,
 * so the order in which the caller runs the methods is the order of the blocks in the table.
 */
#include "estimate_change_registers/forming/registerrows.h"

#include "estimate_change_registers/forming/groupkeys.h"

#include "common/formingtables.h"
#include "common/subtotals.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

#include <utility>

namespace estimate_change_registers {

namespace {

// The order has to match the select lists in insertTotal() and changeRows(): 13 identity columns,
// then the amounts. An amount's column is its upper-cased name with R added, so "S100" gives S100R
// and "Sutvr" gives SUTVRR.
QString registerColumns(const RegisterTable &table)
{
    QStringList columns = {QStringLiteral("BUDGETR"), QStringLiteral("SRKR"),  QStringLiteral("NR"),
                           QStringLiteral("NOM"),     QStringLiteral("DAT"),   QStringLiteral("KVKR"),
                           QStringLiteral("KPOLR"),   QStringLiteral("UTRVR"), QStringLiteral("VTRVR"),
                           QStringLiteral("KPKR"),    QStringLiteral("KFKR"),  QStringLiteral("KEKVR"),
                           QStringLiteral("SKR")};
    for (const char *amount : table.amounts)
        columns << QLatin1String(amount).toString().toUpper() + u'R';
    return columns.join(QStringLiteral(", "));
}

// Puts each amount name into `pattern`: "SUM(%1)" gives SUM(Sutvg) for a total, and "%1" the bare
// column for a plain row.
QString amounts(const RegisterTable &table, const char *pattern)
{
    QStringList columns;
    for (const char *amount : table.amounts)
        columns << QString::fromLatin1(pattern).arg(QLatin1String(amount));
    return columns.join(QStringLiteral(", "));
}

} // namespace

const RegisterTable &annualRegister()
{
    static const RegisterTable table{kRegisterTable,
                                     {"Sutvg", "Sutvsg", "Sutvs", "S100", "S101", "S102", "S103", "S104", "Sutvd",
                                      "S200", "S201", "S202", "S203", "S204", "S205", "Sutvi"}};
    return table;
}

const RegisterTable &planRegister()
{
    static const RegisterTable table{QStringLiteral("ZminmTmp.Dbf"),
                                     {"Sutvr", "Sutv1", "Sutv2", "Sutv3", "Sutv4", "Sutv5", "Sutv6", "Sutv7", "Sutv8",
                                      "Sutv9", "Sutv10", "Sutv11", "Sutv12"}};
    return table;
}

// The connection and the table are kept by address and have to outlive this object; the tables of
// annualRegister() and planRegister() are static and do. `parameters` is keyed by name without the
// colon and needs Nr, Nom and Dat for the totals, besides what `certificate` names.
RegisterRows::RegisterRows(sql::Connection &connection, QString source, QString certificate, QVariantMap parameters,
                           TotalIdentity identity, const RegisterTable &table)
    : m_connection(&connection),
      m_source(std::move(source)),
      m_certificate(std::move(certificate)),
      m_parameters(std::move(parameters)),
      m_identity(identity),
      m_table(&table)
{
}

// `codes` fills the three places KPKR, KFKR and KEKVR and so has to hold exactly three
// expressions, as in "Kpk, Kfk, 0".
void RegisterRows::insertTotal(const char *name, const QString &codes, const QString &where, const QString &groupBy,
                               const QVariantMap &more, const QString &keys)
{
    const QString identity = m_identity == TotalIdentity::Consolidated
        ? QStringLiteral("MAX(Budget), 1, :Nr, :Nom, :Dat, MAX(Kvk), 0, -2, 0, %1, MAX(Sk)")
        : QStringLiteral("MAX(Budget), MAX(Srk), :Nr, :Nom, :Dat, MAX(Kvk), MAX(Kpol), MAX(Utrv), MAX(Vtrv), %1, "
                         "MAX(Sk)");
    // The rows outside (CROSS JOIN keeps that order): one read of the source.
    const QString from = keys.isEmpty() ? m_source : QStringLiteral("%1 CROSS JOIN GroupKeys").arg(m_source);
    // The parentheses keep an OR inside the certificate's condition from escaping the further
    // conditions appended in `where`.
    const QString select = QStringLiteral("SELECT %1, %2\nFROM %3\nWHERE (%4)%5")
                               .arg(identity.arg(codes), amounts(*m_table, "SUM(%1)"), from, m_certificate, where);
    sql::Query total(m_connection, QLatin1String(name));
    // Without GROUP BY an aggregate returns one row even when nothing matches, hence
    // onlyWhenRowsMatch(); a grouped select returns no row for an absent group.
    total.setSql(
        (keys.isEmpty()
             ? QString()
             : QStringLiteral("WITH GroupKeys (KeyNo, KeyKpk, KeyKfk, KeyPattern) AS (VALUES %1)\n").arg(keys))
        + QStringLiteral("INSERT INTO %1 (%2)\n%3")
              .arg(sql::quoteTableName(m_table->name), registerColumns(*m_table), select)
        + (groupBy.isEmpty() ? common::onlyWhenRowsMatch() : QStringLiteral("\nGROUP BY %1 ORDER BY %1").arg(groupBy)));
    bindNamed(total, m_parameters);
    bindNamed(total, more);
    total.execute();
}

void RegisterRows::groupTotals(const std::vector<GroupKey> &keys, const GroupKeyPlan &plan)
{
    // Without keys insertTotal() would leave out the GroupKeys clause that the condition below
    // refers to.
    if (keys.empty())
        return;
    // One statement for every key, so that the source is read once; a key
    // whose rows are none has no group and writes no row.
    QStringList values;
    QVariantMap bound;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QString n = QString::number(i + 1);
        values << QStringLiteral("(%1, :Kpk%1, :Kfk%1, :paKpk%1)").arg(n);
        bound.insert(QStringLiteral("Kpk") + n, keys[i].kpkr);
        bound.insert(QStringLiteral("Kfk") + n, keys[i].kfkr);
        bound.insert(QStringLiteral("paKpk") + n, groupPattern(plan, keys[i]));
    }
    // A row with kfk 70101 falls in block 70000 and is summed under the keys whose KeyKfk is 70000
    // and whose pattern fits its programme code. Grouping by KeyNo keeps the totals in key order
    // and makes KeyKpk and KeyKfk constant within a group.
    insertTotal("qrSumRz", QStringLiteral("GroupKeys.KeyKpk, GroupKeys.KeyKfk, 0"),
                QStringLiteral(" AND (%1) AND (INT(kfk/10000)*10000 = GroupKeys.KeyKfk)")
                    .arg(common::subtotalCondition(u"GroupKeys.KeyPattern")),
                QStringLiteral("GroupKeys.KeyNo"), bound, values.join(QStringLiteral(", ")));
}

void RegisterRows::grandTotal()
{
    insertTotal("qrSumRZMb", QStringLiteral("0, 0, 0"), QString(), QString());
}

void RegisterRows::programmeTotals()
{
    insertTotal("qrSumRZKpk", QStringLiteral("Kpk, Kfk, 0"), QString(), QStringLiteral("Kpk, Kfk"));
}

void RegisterRows::codeTotals()
{
    insertTotal("qrSumRZKekv", QStringLiteral("Kpk, Kfk, Kekv"), QString(), QStringLiteral("Kpk, Kfk, Kekv"));
}

// With Line::Chosen the number, name and date come from m_parameters, so rows of several lines all
// carry the chosen one's; with Line::Own they are read from each row.
void RegisterRows::changeRows(Line line)
{
    sql::Query qrInsRZE(m_connection, QStringLiteral("qrInsRZE"));
    qrInsRZE.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT Budget, Srk, %6, Kvk, Kpol, Utrv, Vtrv, Kpk, "
                                   "Kfk, Kekv, Sk, %3\nFROM %4\nWHERE %5")
                        .arg(sql::quoteTableName(m_table->name), registerColumns(*m_table), amounts(*m_table, "%1"),
                             m_source, m_certificate,
                             line == Line::Own ? QStringLiteral("Nr, Nom, Dat") : QStringLiteral(":Nr, :Nom, :Dat")));
    bindNamed(qrInsRZE, m_parameters);
    qrInsRZE.execute();
}

} // namespace estimate_change_registers
