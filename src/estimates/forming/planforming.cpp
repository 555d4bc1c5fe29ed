#include "estimates/forming/planforming.h"

#include "estimates/core/estimatekinds.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/subtotals.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>
#include <QStringList>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace estimates {

namespace {

const QString kPlanKeys = QStringLiteral("KpkTmp.Dbf");
const QString kPlanRows = QStringLiteral("ZdbmTmp.Dbf");

// The year and month sums of the plan rows summed, as the print rows name them.
QString planSums()
{
    QStringList sums{QStringLiteral("SUM(Sutvr) as Sutvrr")};
    for (int month = 1; month <= 12; ++month)
        sums << QStringLiteral("SUM(Sutv%1) as Sutv%1r").arg(month);
    return sums.join(QStringLiteral(", "));
}

// A summary row's columns before its sums: the largest budget, KVK and row
// code of the rows summed, level 1, no unit, the office -2, and the codes
// given.
QString summaryColumns(const QString &kpk, const QString &kfk, const QString &kekv)
{
    return QStringLiteral("MAX(Budget) as Budgetr, 1 as Srkr, MAX(kvk) as kvkr, 0 as kpolr, -2 as Utrvr, "
                          "0 as Vtrvr, %1 as Kpkr, %2 as Kfkr, %3 as Kekvr, MAX(Sk) as Skr, ")
               .arg(kpk, kfk, kekv)
        + planSums();
}

// The statements of one forming: each reads the plan rows of the row code
// of the year table, leaving out the rows of KVK 0.
class PlanStatements {
public:
    PlanStatements(common::Tdm &dm, const QString &yearTable, int rowCode)
        : m_dm(dm),
          m_year(sql::quoteTableName(yearTable)),
          m_rowCode(rowCode)
    {
    }

    // qrInKpkIs1 ... qrInKfkIs: distinct keys, ordered, into the key table.
    void insertKeys(const QString &name, const QString &keys)
    {
        run(name,
            QStringLiteral("insert into %1\nSELECT DISTINCT %2 from\n%3\nwhere Sk = :paSk and kvk <> 0\n"
                           "order by kpkr, kfkr")
                .arg(sql::quoteTableName(kPlanKeys), keys, m_year));
    }

    std::vector<std::pair<qint64, qint64>> keys()
    {
        sql::Query qrSelKpk(&m_dm.ADOConnection2, QStringLiteral("qrSelKpk"));
        qrSelKpk.setSql(QStringLiteral("SELECT Kpkr, Kfkr from %1").arg(sql::quoteTableName(kPlanKeys)));
        qrSelKpk.open();
        std::vector<std::pair<qint64, qint64>> keys;
        for (qrSelKpk.first(); !qrSelKpk.isEof(); qrSelKpk.next())
            keys.emplace_back(qrSelKpk.value(0).toLongLong(), qrSelKpk.value(1).toLongLong());
        return keys;
    }

    // qrSumZm: the subtotal of the key over the rows whose KPK is like the
    // prefix and whose functional group is the key's.
    void insertSubtotal(qint64 kpk, qint64 kfk, const QString &prefix)
    {
        sql::Query qrSumZm(&m_dm.ADOConnection2, QStringLiteral("qrSumZm"));
        qrSumZm.setSql(QStringLiteral("insert into %1\nSELECT %2 from\n%3\nwhere Sk = :paSk and kvk <> 0\n"
                                      "and (%4) and (INT(kfk/10000)*10000 = :paKfk)")
                           .arg(sql::quoteTableName(kPlanRows),
                                summaryColumns(QStringLiteral(":Kpk"), QStringLiteral(":Kfk"), QStringLiteral("0")),
                                m_year, common::subtotalCondition()));
        qrSumZm.setParameter(u"Kpk", kpk);
        qrSumZm.setParameter(u"Kfk", kfk);
        qrSumZm.setParameter(u"paKfk", kfk);
        qrSumZm.setParameter(u"paKpk", prefix);
        execute(qrSumZm);
    }

    // qrSumZmMb: the grand total of the main spending unit.
    void insertGrandTotal()
    {
        run(QStringLiteral("qrSumZmMb"),
            QStringLiteral("insert into %1\nSELECT %2 from\n%3\nwhere Sk = :paSk and kvk <> 0")
                .arg(sql::quoteTableName(kPlanRows),
                     summaryColumns(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")), m_year));
    }

    // qrSumZmKpk, qrSumZmKekv and qrInsZmE: the programme totals, the
    // programme and economic-code totals, the plan rows in file order.
    void insertTotalsAndRows()
    {
        run(QStringLiteral("qrSumZmKpk"),
            QStringLiteral("insert into %1\nSELECT %2 from\n%3\nwhere Sk = :paSk and kvk <> 0\n"
                           "group by Kpk, Kfk order by Kpk, Kfk")
                .arg(sql::quoteTableName(kPlanRows),
                     summaryColumns(QStringLiteral("Kpk"), QStringLiteral("Kfk"), QStringLiteral("0")), m_year));
        run(QStringLiteral("qrSumZmKekv"),
            QStringLiteral("insert into %1\nSELECT %2 from\n%3\nwhere Sk = :paSk and kvk <> 0\n"
                           "group by Kpk, Kfk, Kekv order by Kpk, Kfk, Kekv")
                .arg(sql::quoteTableName(kPlanRows),
                     summaryColumns(QStringLiteral("Kpk"), QStringLiteral("Kfk"), QStringLiteral("Kekv")), m_year));
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months << QStringLiteral("Sutv%1").arg(month);
        run(QStringLiteral("qrInsZmE"),
            QStringLiteral("insert into %1\nSELECT Budget, Srk, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekv, Sk, Sutvr, %2 "
                           "from\n%3\nwhere Sk = :paSk and kvk <> 0")
                .arg(sql::quoteTableName(kPlanRows), months.join(QStringLiteral(", ")), m_year));
    }

private:
    void run(const QString &name, const QString &text)
    {
        sql::Query query(&m_dm.ADOConnection2, name);
        query.setSql(text);
        execute(query);
    }

    void execute(sql::Query &query)
    {
        query.setParameter(u"paSk", m_rowCode);
        query.execute();
    }

    common::Tdm &m_dm;
    QString m_year;
    int m_rowCode;
};

// The group subtotals of the keys in their order: the first key by a
// shorter prefix ("ДБ" three positions, "ПКВМБ" two) or, for "ТКВМБ", the
// grand total first; then every other key by four positions ("ПКВМБ": three
// for a code ending in "0000"). A key whose subtotal with the same prefix
// was written already is not written again.
void writeSubtotals(PlanStatements &statements, const QString &classifier,
                    const std::vector<std::pair<qint64, qint64>> &keys)
{
    std::set<std::tuple<qint64, qint64, QString>> written;
    const auto subtotal = [&](const std::pair<qint64, qint64> &key, int positions) {
        const QString prefix = common::subtotalPrefix(key.first, positions);
        if (written.emplace(key.first, key.second, prefix).second)
            statements.insertSubtotal(key.first, key.second, prefix);
    };
    const bool programmes = classifier == u"ПКВМБ";
    std::size_t next = 1;
    if (classifier == u"ТКВМБ") {
        statements.insertGrandTotal();
        next = 0;
    } else {
        subtotal(keys.front(), programmes ? 2 : 3);
    }
    for (std::size_t i = next; i < keys.size(); ++i)
        subtotal(keys[i], programmes && keys[i].first % 10000 == 0 ? 3 : 4);
}

} // namespace

int planRowCode(int kind, const QString &fund)
{
    static const int codes[3][2] = {{11, 12}, {22, 23}, {24, 25}};
    const int column = fund == u"ZF" ? 0 : fund == u"SF" ? 1 : -1;
    if (kind < 1 || kind > 3 || column < 0)
        throw qz::Error(QStringLiteral("Невідомий вид розпису %1 або фонд %2").arg(kind).arg(fund));
    return codes[kind - 1][column];
}

bool acFormPlan(common::Tdm &dm, common::GaugeService &gauge, int kind, const QString &fund)
{
    gauge.ShowGauge(0, 0, 0,
                    QStringLiteral("Формування даних для звіту про розподіл показників звед. поміс. плану ..."));
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    try {
        const int rowCode = planRowCode(kind, fund);
        // The print rows are all written or, killed half-way, none.
        common::WorkTableRebuild rows(dm, QStringLiteral("Zzdbm.Dbf"), kPlanRows);
        common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), kPlanKeys);
        PlanStatements statements(dm, estimateTableName(dm, kind), rowCode);
        const QString &classifier = dm.settings.BudgetVidB;
        if (classifier == u"ДБ" || classifier == u"ПКВМБ") {
            const bool state = classifier == u"ДБ";
            statements.insertKeys(state ? QStringLiteral("qrInKpkIs1") : QStringLiteral("qrInKpkIsm1"),
                                  QStringLiteral("INT(Kpk/10000)*10000 as kpkr, Kfk as Kfkr"));
            statements.insertKeys(state ? QStringLiteral("qrInKpkIs2") : QStringLiteral("qrInKpkIsm2"),
                                  QStringLiteral("INT(Kpk/1000)*1000 as kpkr, Kfk as Kfkr"));
        } else if (classifier == u"ТКВМБ") {
            statements.insertKeys(QStringLiteral("qrInKfkIs"),
                                  QStringLiteral("Kpk as Kpkr, INT(kfk/10000)*10000 as kfkr"));
        }
        const std::vector<std::pair<qint64, qint64>> keys = statements.keys();
        if (keys.empty())
            return true;
        writeSubtotals(statements, classifier, keys);
        statements.insertTotalsAndRows();
        rows.commit();
    } catch (const qz::Error &) {
        ui::messages().message(common::loadFailureText());
        return false;
    }
    return true;
}

} // namespace estimates
