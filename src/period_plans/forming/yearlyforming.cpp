#include "period_plans/forming/yearlyforming.h"

#include "period_plans/core/plantables.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/subtotals.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QScopeGuard>
#include <QStringList>

#include <utility>

namespace period_plans {

namespace {

const QString kGatheredRows = QStringLiteral("ZpvdbTm.Dbf");
const QString kLevelKeys = QStringLiteral("KpkTmp.Dbf");
const QString kReportRows = QStringLiteral("ZpvdrTmp.Dbf");
constexpr int kYearlySk = 10;

const QString kReportColumns =
    QStringLiteral("BUDGETR, SRKR, KVKR, KPOLR, UTRVR, VTRVR, KPKR, KFKR, KEKVBR, KEKVR, SKR, SUTVGR, SUTVSGR");

// A level statement of the keys: its name and the columns kpkr, kfkr. An
// upper statement's keys serve only the department total.
struct KeyStatement {
    const char *name;
    QString columns;
    bool upper;
};

std::vector<KeyStatement> keyStatements(const common::Settings &settings)
{
    std::vector<KeyStatement> statements;
    if (settings.BudgetKind == u"ДБ") {
        statements.push_back({"qrInKpkI1", QStringLiteral("INT(Kpk/100000)*100000 as kpkr, Kfk as Kfkr"), true});
        statements.push_back({"qrInKpkI2", QStringLiteral("INT(Kpk/10000)*10000 as kpkr, Kfk as Kfkr"), false});
    }
    if (settings.BudgetVidB == u"ТКВМБ")
        statements.push_back({"qrInKfkI", QStringLiteral("Kpk as Kpkr, INT(kfk/10000)*10000 as kfkr"), false});
    if (settings.BudgetVidB == u"ПКВМБ") {
        statements.push_back({"qrInKpkI1m", QStringLiteral("INT(Kpk/10000)*10000 as kpkr, Kfk as Kfkr"), true});
        statements.push_back({"qrInKpkI2m", QStringLiteral("INT(Kpk/1000)*1000 as kpkr, Kfk as Kfkr"), false});
    }
    return statements;
}

struct LevelKey {
    qint64 kpkr = 0;
    qint64 kfkr = 0;
    bool upper = false;
};

// The statements of one forming over the gathered rows of one code.
class YearlyStatements {
public:
    YearlyStatements(common::Tdm &dm, int kekvb)
        : m_dm(dm),
          m_kekvb(kekvb)
    {
    }

    // qrInsVKtm: the live yearly rows of the code.
    void gatherRows()
    {
        QStringList fields;
        for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields)
            fields << field.name;
        sql::Query qrInsVKtm(&m_dm.ADOConnection2, QStringLiteral("qrInsVKtm"));
        qrInsVKtm.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT %2 FROM\n%3\n"
                                        "WHERE (Sk = :paSk) and (Kekvb = :paKekvb) and %4")
                             .arg(sql::quoteTableName(kGatheredRows), fields.join(QStringLiteral(", ")),
                                  sql::quoteTableName(planOfUseTable(m_dm)), common::liveRows()));
        qrInsVKtm.setParameter(u"paSk", kYearlySk);
        qrInsVKtm.setParameter(u"paKekvb", m_kekvb);
        qrInsVKtm.execute();
    }

    // The level keys, statement after statement, each statement's distinct
    // keys ascending; each key tells the statement that made it.
    std::vector<LevelKey> insertKeys()
    {
        std::vector<LevelKey> keys;
        for (const KeyStatement &statement : keyStatements(m_dm.settings)) {
            sql::Query insert(&m_dm.ADOConnection2, QLatin1String(statement.name));
            insert.setSql(
                QStringLiteral("INSERT INTO %1 (KPKR, KFKR)\nSELECT DISTINCT %2 from\n%3\n"
                               "ORDER BY kpkr, kfkr")
                    .arg(sql::quoteTableName(kLevelKeys), statement.columns, sql::quoteTableName(kGatheredRows)));
            const int added = insert.execute();
            keys.resize(keys.size() + std::size_t(added), LevelKey{0, 0, statement.upper});
        }
        sql::Query qrSelKpk(&m_dm.ADOConnection2, QStringLiteral("qrSelKpk"));
        qrSelKpk.setSql(QStringLiteral("SELECT Kpkr, Kfkr from %1").arg(sql::quoteTableName(kLevelKeys)));
        qrSelKpk.open();
        std::size_t index = 0;
        for (qrSelKpk.first(); !qrSelKpk.isEof() && index < keys.size(); qrSelKpk.next(), ++index) {
            keys[index].kpkr = qrSelKpk.value(0).toLongLong();
            keys[index].kfkr = qrSelKpk.value(1).toLongLong();
        }
        return keys;
    }

    // qrSumRZ: the department total of the key; a row of budget "0" and
    // codes 0 when no row is in it.
    void departmentTotal(const LevelKey &key)
    {
        groupTotal("qrSumRZ", key, 3,
                   QStringLiteral("COALESCE(MAX(Budget), '0'), 1, COALESCE(MAX(Kvk), 0), 0, -2, 0, :Kpk, :Kfk, "
                                  ":Kekvb, 0, COALESCE(MAX(Sk), 0)"),
                   QString());
    }

    // The group subtotal of a key of the lower level.
    void levelTotal(const LevelKey &key)
    {
        groupTotal("qrSumRZKey", key, 4, totalIdentity(QStringLiteral(":Kpk, :Kfk, :Kekvb, 0")),
                   common::onlyWhenRowsMatch());
    }

    // qrSumRZMb: the grand total of the main spending unit.
    void grandTotal()
    {
        insertTotal("qrSumRZMb", totalIdentity(QStringLiteral("0, 0, :Kekvb, 0")), QString(),
                    common::onlyWhenRowsMatch());
    }

    // qrSumRZKpk, qrSumRZKekv, qrInsRZE.
    void totalsAndRows()
    {
        insertTotal("qrSumRZKpk", totalIdentity(QStringLiteral("Kpk, Kfk, :Kekvb, 0")), QString(),
                    QStringLiteral("\nGROUP BY Kpk, Kfk ORDER BY Kpk, Kfk"));
        insertTotal("qrSumRZKekv", totalIdentity(QStringLiteral("Kpk, Kfk, :Kekvb, Kekv")), QString(),
                    QStringLiteral("\nGROUP BY Kpk, Kfk, Kekv ORDER BY Kpk, Kfk, Kekv"));
        sql::Query qrInsRZE(&m_dm.ADOConnection2, QStringLiteral("qrInsRZE"));
        qrInsRZE.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT Budget, Srk, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, "
                                       ":Kekvb, Kekv, Sk, Sutvg, Sutvsg FROM %3")
                            .arg(sql::quoteTableName(kReportRows), kReportColumns, sql::quoteTableName(kGatheredRows)));
        qrInsRZE.setParameter(u"Kekvb", m_kekvb);
        qrInsRZE.execute();
    }

private:
    // A total row: level 1, no unit, the office -2 and 0, the largest
    // budget, department and row code of the rows summed.
    static QString totalIdentity(const QString &codes)
    {
        return QStringLiteral("MAX(Budget), 1, MAX(Kvk), 0, -2, 0, %1, MAX(Sk)").arg(codes);
    }

    void groupTotal(const char *name, const LevelKey &key, int positions, const QString &identity, const QString &tail)
    {
        insertTotal(name, identity,
                    QStringLiteral("\nWHERE (%1) and (INT(kfk/10000)*10000 = :paKfk)").arg(common::subtotalCondition()),
                    tail,
                    {{u"Kpk", key.kpkr},
                     {u"Kfk", key.kfkr},
                     {u"paKfk", key.kfkr},
                     {u"paKpk", common::subtotalPrefix(key.kpkr, positions)}});
    }

    void insertTotal(const char *name, const QString &identity, const QString &where, const QString &tail,
                     std::initializer_list<std::pair<QStringView, QVariant>> parameters = {})
    {
        sql::Query total(&m_dm.ADOConnection2, QLatin1String(name));
        total.setSql(QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3, SUM(Sutvg), SUM(Sutvsg) FROM %4%5%6")
                         .arg(sql::quoteTableName(kReportRows), kReportColumns, identity,
                              sql::quoteTableName(kGatheredRows), where, tail));
        total.setParameter(u"Kekvb", m_kekvb);
        for (const auto &[parameter, value] : parameters)
            total.setParameter(parameter, value);
        total.execute();
    }

    common::Tdm &m_dm;
    int m_kekvb;
};

} // namespace

std::vector<int> yearlyPlanCodes(common::Tdm &dm)
{
    sql::Query qrDiKekvb(&dm.ADOConnection2, QStringLiteral("qrDiKekvb"));
    qrDiKekvb.setSql(QStringLiteral("SELECT DISTINCT kekvb from\n%1\nwhere Sk = :paSk and %2\nORDER BY kekvb")
                         .arg(sql::quoteTableName(planOfUseTable(dm)), common::liveRows()));
    qrDiKekvb.setParameter(u"paSk", kYearlySk);
    qrDiKekvb.open();
    std::vector<int> codes;
    for (qrDiKekvb.first(); !qrDiKekvb.isEof(); qrDiKekvb.next())
        codes.push_back(qrDiKekvb.value(0).toInt());
    return codes;
}

void acFormPlanVr(common::Tdm &dm, common::GaugeService &gauge, int kekvb)
{
    gauge.ShowGauge(0, 100, 33,
                    QStringLiteral("КЕКВ: %1. Формування даних про розподіл показників зведених планів "
                                   "використання бюджетних коштів ...")
                        .arg(kekvb));
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    // The report rows are all written or, killed half-way, none; an earlier
    // code's rows are gone before anything else is read.
    common::WorkTableRebuild report(dm, QStringLiteral("Zzpvdbr.Dbf"), kReportRows);
    common::recreateWorkTable(dm, QStringLiteral("Zzpvdb.Dbf"), kGatheredRows);
    YearlyStatements statements(dm, kekvb);
    statements.gatherRows();
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), kLevelKeys);
    const std::vector<LevelKey> keys = statements.insertKeys();
    if (!keys.empty()) {
        if (dm.settings.BudgetKind == u"ДБ")
            statements.departmentTotal(keys.front());
        if (dm.settings.BudgetKind == u"МБ")
            statements.grandTotal();
        // Every key of the lower level once, ascending, never passed over;
        // the upper keys served the department total.
        for (const LevelKey &key : keys)
            if (!key.upper)
                statements.levelTotal(key);
        statements.totalsAndRows();
    }
    report.commit();
}

} // namespace period_plans
