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

const QString &registerFormingFailure()
{
    static const QString text = QStringLiteral("Неможливо загрузити файл\r помилкова структура або невірні дані!");
    return text;
}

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

void RegisterRows::insertTotal(const char *name, const QString &codes, const QString &where, const QString &groupBy,
                               const QVariantMap &more)
{
    const QString identity = m_identity == TotalIdentity::Consolidated
        ? QStringLiteral("MAX(Budget), 1, :Nr, :Nom, :Dat, MAX(Kvk), 0, -2, 0, %1, MAX(Sk)")
        : QStringLiteral("MAX(Budget), MAX(Srk), :Nr, :Nom, :Dat, MAX(Kvk), MAX(Kpol), MAX(Utrv), MAX(Vtrv), %1, "
                         "MAX(Sk)");
    const QString select = QStringLiteral("SELECT %1, %2\nFROM %3\nWHERE (%4)%5")
                               .arg(identity.arg(codes), amounts(*m_table, "SUM(%1)"), m_source, m_certificate, where);
    sql::Query total(m_connection, QLatin1String(name));
    total.setSql(
        QStringLiteral("INSERT INTO %1 (%2)\n%3")
            .arg(sql::quoteTableName(m_table->name), registerColumns(*m_table), select)
        + (groupBy.isEmpty() ? common::onlyWhenRowsMatch() : QStringLiteral("\nGROUP BY %1 ORDER BY %1").arg(groupBy)));
    bindNamed(total, m_parameters);
    bindNamed(total, more);
    total.execute();
}

void RegisterRows::groupTotal(const GroupKey &key, const QString &pattern)
{
    insertTotal("qrSumRz", QStringLiteral(":Kpk, :Kfk, 0"),
                QStringLiteral(" AND (%1) AND (INT(kfk/10000)*10000 = :paKfk)").arg(common::subtotalCondition()),
                QString(),
                {{QStringLiteral("Kpk"), key.kpkr},
                 {QStringLiteral("Kfk"), key.kfkr},
                 {QStringLiteral("paKfk"), key.kfkr},
                 {QStringLiteral("paKpk"), pattern}});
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
