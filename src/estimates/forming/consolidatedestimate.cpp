#include "estimates/forming/consolidatedestimate.h"

#include "estimates/core/estimatekinds.h"

#include "common/dataaccess.h"
#include "common/formingtables.h"
#include "common/loadfailure.h"
#include "common/subtotals.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace estimates {

namespace {

const QString kRowsTable = QStringLiteral("ZdbrTm.Dbf");
const QString kKeysTable = QStringLiteral("KpkTmp.Dbf");
const QString kPrintTable = QStringLiteral("ZdbrTmp.Dbf");

QStringList estimateFields(bool amountsOnly = false)
{
    QStringList fields;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
        if (!amountsOnly || field.decimals > 0)
            fields << field.name;
    }
    return fields;
}

// The estimate-row fields the print table carries, BUDGET to SUTVI, and of
// them the amounts.
QStringList printedFields(bool amountsOnly = false)
{
    QStringList fields = estimateFields(amountsOnly);
    fields.erase(std::find(fields.begin(), fields.end(), QStringLiteral("SUTVR")), fields.end());
    return fields;
}

QString printColumns()
{
    QStringList columns;
    for (const QString &field : printedFields())
        columns << field + u'R';
    return columns.join(QStringLiteral(", "));
}

// The summary columns of a computed row after its programme and economic
// codes, each as the print table names it: the largest fund code and the
// sum of every amount.
QString summedColumns()
{
    QStringList columns{QStringLiteral("MAX(Sk) AS Skr")};
    for (const QString &field : printedFields(true))
        columns << QStringLiteral("SUM(%1) AS %1R").arg(field);
    return columns.join(QStringLiteral(", "));
}

// A computed row of the main spending unit: level 1, no unit, office -2.
QString computedRow(const QString &kpkr, const QString &kfkr, const QString &kekvr)
{
    return QStringLiteral("INSERT INTO %1 (%2)\nSELECT MAX(Budget) AS Budgetr, 1 AS Srkr, MAX(kvk) AS kvkr, "
                          "0 AS kpolr, -2 AS Utrvr, 0 AS Vtrvr, %3 AS Kpkr, %4 AS Kfkr, %5 AS Kekvr, %6\nFROM %7")
        .arg(sql::quoteTableName(kPrintTable), printColumns(), kpkr, kfkr, kekvr, summedColumns(),
             sql::quoteTableName(kRowsTable));
}

// The step a failure names.
class Steps {
public:
    void enter(const char *text) { m_text = QLatin1String(text); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// qrInsVKtm: the rows of `sk` in the year table of `prefix`, when the table
// exists (the assignments table must) and holds any.
void gatherRows(common::Tdm &dm, const char *prefix, int sk, bool required)
{
    const QString table = common::YearTableName(QLatin1String(prefix), dm.settings.OnYear);
    if (!required && !programFileExists(dm, table))
        return;
    const QString fields = estimateFields().join(QStringLiteral(", "));
    sql::Query qrInsVKtm(&dm.ADOConnection2, QStringLiteral("qrInsVKtm"));
    qrInsVKtm.setSql(
        QStringLiteral("INSERT INTO %1 (%2)\nSELECT %2 FROM\n\"Zvdb_gg.dbf\"\nwhere Sk = :paSk and Kvk <> 0")
            .arg(sql::quoteTableName(kRowsTable), fields));
    common::setYearTableLine(qrInsVKtm, QStringLiteral("Zvdb_gg.dbf"), table);
    qrInsVKtm.setParameter(u"paSk", sk);
    if (common::SelectHasData(qrInsVKtm))
        qrInsVKtm.execute();
}

// The group keys of the classifier into "KpkTmp.Dbf", each statement's in
// the order of the keys.
void gatherKeys(common::Tdm &dm)
{
    const QString &classifier = dm.settings.BudgetVidB;
    std::vector<std::pair<const char *, QString>> statements;
    if (classifier == u"ДБ" || classifier == u"ПКВМБ") {
        statements = {{"qrInKpkI1", QStringLiteral("INT(Kpk/10000)*10000 AS kpkr, Kfk AS kfkr")},
                      {"qrInKpkI2", QStringLiteral("INT(Kpk/1000)*1000 AS kpkr, Kfk AS kfkr")}};
    } else if (classifier == u"ТКВМБ") {
        statements = {{"qrInKfkI", QStringLiteral("Kpk AS kpkr, INT(kfk/10000)*10000 AS kfkr")}};
    }
    for (const auto &[name, keys] : statements) {
        sql::Query insert(&dm.ADOConnection2, QLatin1String(name));
        insert.setSql(QStringLiteral("INSERT INTO %1 (KPKR, KFKR)\nSELECT DISTINCT %2 FROM %3\nORDER BY kpkr, kfkr")
                          .arg(sql::quoteTableName(kKeysTable), keys, sql::quoteTableName(kRowsTable)));
        insert.execute();
    }
}

struct GroupKey {
    qint64 kpkr = 0;
    qint64 kfkr = 0;
};

// qrSelKpk: the keys in the table's order.
std::vector<GroupKey> readKeys(common::Tdm &dm)
{
    sql::Query qrSelKpk(&dm.ADOConnection2, QStringLiteral("qrSelKpk"));
    qrSelKpk.setSql(QStringLiteral("SELECT Kpkr, Kfkr FROM %1").arg(sql::quoteTableName(kKeysTable)));
    qrSelKpk.open();
    std::vector<GroupKey> keys;
    for (int row = 0; row < qrSelKpk.rowCount(); ++row)
        keys.push_back({qrSelKpk.value(row, 0).toLongLong(), qrSelKpk.value(row, 1).toLongLong()});
    return keys;
}

// qrSumRZ: the subtotal of the key over the codes of the prefix P(positions).
void sumGroup(common::Tdm &dm, const GroupKey &key, int positions)
{
    sql::Query qrSumRZ(&dm.ADOConnection2, QStringLiteral("qrSumRZ"));
    qrSumRZ.setSql(computedRow(QStringLiteral(":Kpk"), QStringLiteral(":Kfk"), QStringLiteral("0"))
                   + QStringLiteral("\nwhere (") + common::subtotalCondition()
                   + QStringLiteral(") and (INT(kfk/10000)*10000 =:paKfk)"));
    qrSumRZ.setParameter(u"Kpk", key.kpkr);
    qrSumRZ.setParameter(u"Kfk", key.kfkr);
    qrSumRZ.setParameter(u"paKfk", key.kfkr);
    qrSumRZ.setParameter(u"paKpk", common::subtotalPrefix(key.kpkr, positions), sql::Query::ParameterType::Text);
    qrSumRZ.execute();
}

void runStatement(common::Tdm &dm, const char *name, const QString &text)
{
    sql::Query statement(&dm.ADOConnection2, QLatin1String(name));
    statement.setSql(text);
    statement.execute();
}

// The subtotals of the keys: the first key's (or for "ТКВМБ" the grand
// total), then one a key, a department key with no functional code passed
// over for the key after it.
void sumGroups(common::Tdm &dm, const std::vector<GroupKey> &keys, Steps &steps)
{
    const QString &classifier = dm.settings.BudgetVidB;
    const bool programmes = classifier == u"ПКВМБ";
    size_t current = 0;
    if (classifier == u"ТКВМБ") {
        runStatement(dm, "qrSumRZMb", computedRow(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")));
    } else {
        sumGroup(dm, keys.front(), programmes ? 2 : 3);
        ++current;
    }
    steps.enter("while");
    const qint64 department = programmes ? 100000 : 10000;
    for (; current < keys.size(); ++current) {
        if (keys[current].kpkr % department == 0 && keys[current].kfkr == 0 && current + 1 < keys.size())
            ++current;
        const GroupKey &key = keys[current];
        sumGroup(dm, key, programmes && key.kpkr % 10000 == 0 ? 3 : 4);
    }
}

void formConsolidated(common::Tdm &dm, int kind, Steps &steps)
{
    const QString &program = dm.folders.programDir;
    steps.enter("app.Zzdbr.Dbf->app.ZdbrTmp.Dbf");
    // The print table gets all its rows or, killed half-way, none.
    common::WorkTableRebuild print(dm, program, QStringLiteral("Zzdbr.Dbf"), kPrintTable);

    steps.enter("app.Zzdb.Dbf->app.ZdbrTm.Dbf");
    if (kind < 1 || kind > 3)
        throw qz::Error(QStringLiteral("Невідомий вид розпису: %1").arg(kind));
    common::recreateWorkTable(dm, program, QStringLiteral("Zzdb.Dbf"), kRowsTable);
    if (kind == 3) {
        gatherRows(dm, common::kEstimatePrefixes[2], 21, false);
    } else {
        gatherRows(dm, common::kEstimatePrefixes[0], 10, true);
        gatherRows(dm, common::kEstimatePrefixes[1], 20, false);
    }

    steps.enter("ndi.ZKpk.Dbf->app.KpkTmp.Dbf");
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKpk.Dbf"), kKeysTable);
    gatherKeys(dm);

    steps.enter("app.Zzdbr.Dbf->app.ZdbrTmp.Dbf");
    const std::vector<GroupKey> keys = readKeys(dm);
    if (keys.empty())
        return;
    sumGroups(dm, keys, steps);

    runStatement(dm, "qrSumRZKpk",
                 computedRow(QStringLiteral("Kpk"), QStringLiteral("Kfk"), QStringLiteral("0"))
                     + QStringLiteral("\nGROUP BY Kpk, Kfk ORDER BY Kpk, Kfk"));
    runStatement(dm, "qrSumRZKekv",
                 computedRow(QStringLiteral("Kpk"), QStringLiteral("Kfk"), QStringLiteral("Kekv"))
                     + QStringLiteral("\nGROUP BY Kpk, Kfk, Kekv ORDER BY Kpk, Kfk, Kekv"));
    runStatement(dm, "qrInsRZE",
                 QStringLiteral("INSERT INTO %1 (%2)\nSELECT %3 FROM %4")
                     .arg(sql::quoteTableName(kPrintTable), printColumns(), printedFields().join(QStringLiteral(", ")),
                          sql::quoteTableName(kRowsTable)));
    print.commit();
}

} // namespace

bool acFormKoshtV2(common::Tdm &dm, int kind)
{
    Steps steps;
    try {
        formConsolidated(dm, kind, steps);
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText() + QStringLiteral(" (#acFormKoshtV2_001)") + steps.text());
        return false;
    }
    return true;
}

} // namespace estimates
