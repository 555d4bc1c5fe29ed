#include "estimates/refined/refinedestimate.h"

#include "estimates/register/estimatekinds.h"

#include "common/dataaccess.h"
#include "common/gaugeservice.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>

namespace estimates {

namespace {

const QString kWorkRows = QStringLiteral("ZzdbUTmp.Dbf");
const QString kNegativeRows = QStringLiteral("ZzdbUTmV.Dbf");
// The new refined table, until it replaces the old one.
const QString kNewRefined = QStringLiteral("ZzdbUNew.Dbf");

QString yearTable(const common::Tdm &dm, const char *prefix)
{
    return common::YearTableName(QLatin1String(prefix), dm.settings.OnYear);
}

void copyTemplate(const common::Tdm &dm, const QString &templateFile, const QString &table)
{
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, templateFile),
                          qz::resolvePath(dm.folders.programDir, table));
}

std::vector<QString> sumFields()
{
    std::vector<QString> sums;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
        if (field.decimals > 0)
            sums.push_back(field.name);
    }
    return sums;
}

// The estimate-row fields of an estimate or change row in the order of
// "ZzdbUTmp.Dbf", a blank VTRV as 0, so that it groups with the rows of 0.
QString workRowColumns()
{
    QStringList columns;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields)
        columns << (field.name == QLatin1String("VTRV") ? QStringLiteral("NVL(VTRV, 0)") : field.name);
    return columns.join(QStringLiteral(", "));
}

// qrInsZv and qrInsZmF: the rows of KVK not 0 of `source`, dated by `date`
// (a parameter or a field).
void gatherRows(common::Tdm &dm, const QString &name, const QString &source, const QString &date, const QDate &rd)
{
    sql::Query insert(&dm.ADOConnection2, name);
    insert.setSql(QStringLiteral("Insert into %1\n Select %2, %3 from\n%4\nwhere kvk<>0")
                      .arg(sql::quoteTableName(kWorkRows), workRowColumns(), date, sql::quoteTableName(source)));
    if (rd.isValid())
        insert.setParameter(u"rd", rd, sql::Query::ParameterType::Date);
    insert.execute();
}

// qrSumUZAll: one row a key into `table`.
void sumRows(common::Tdm &dm, const QString &table)
{
    QStringList sums;
    for (const QString &field : sumFields())
        sums << QStringLiteral("SUM(%1R) as %1").arg(field);
    sql::Query qrSumUZAll(&dm.ADOConnection2, QStringLiteral("qrSumUZAll"));
    qrSumUZAll.setSql(
        QStringLiteral("Insert into %1\nSELECT Budget, MAX(Srkr) as Srk, kvk, Kpol, Utrv, Vtrvr as Vtrv, "
                       "kpk, kfk, kekv, sk, %2, MAX(daglr) as dagl from %3\n"
                       " group by Budget, kvk, kpol, utrv, Vtrvr, kpk, kfk, kekv, sk")
            .arg(sql::quoteTableName(table), sums.join(QStringLiteral(", ")), sql::quoteTableName(kWorkRows)));
    qrSumUZAll.execute();
}

// qrVerUzvdb: the rows of `table` with a negative sum (S100 and S200 not
// tested) into "ZzdbUTmV.Dbf"; whether there are any.
bool keepNegativeRows(common::Tdm &dm, const QString &table)
{
    QStringList below;
    for (const QString &field : sumFields()) {
        if (field != QLatin1String("S100") && field != QLatin1String("S200"))
            below << field + QStringLiteral(" < 0");
    }
    copyTemplate(dm, QStringLiteral("Zzdbu.Dbf"), kNegativeRows);
    sql::Query qrVerUzvdb(&dm.ADOConnection2, QStringLiteral("qrVerUzvdb"));
    qrVerUzvdb.setSql(
        QStringLiteral("Insert into %1\nSelect * from\n%2\nwhere %3")
            .arg(sql::quoteTableName(kNegativeRows), sql::quoteTableName(table), below.join(QStringLiteral(" or "))));
    qrVerUzvdb.execute();
    sql::Query count(&dm.ADOConnection2);
    count.setSql(QStringLiteral("Select count(*) from %1").arg(sql::quoteTableName(kNegativeRows)));
    count.open();
    return count.value(0).toLongLong() > 0;
}

QDate firstOfYear(const common::Tdm &dm)
{
    bool number = false;
    const int year = dm.settings.OnYear.toInt(&number);
    const QDate rd(year, 1, 1);
    if (!number || !rd.isValid())
        throw qz::Error(QStringLiteral("Невірний робочий рік: %1").arg(dm.settings.OnYear));
    return rd;
}

int refinedKpolCount(common::Tdm &dm, int kind)
{
    sql::Query qrSelKpol(&dm.ADOConnection2, QStringLiteral("qrSelKpol"));
    qrSelKpol.setSql(
        QStringLiteral("SELECT DISTINCT kpol from\n%1").arg(sql::quoteTableName(refinedTableName(dm, kind))));
    qrSelKpol.open();
    return qrSelKpol.rowCount();
}

} // namespace

QString refinedTableName(const common::Tdm &dm, int kind)
{
    return QStringLiteral("U") + yearTable(dm, common::kEstimatePrefixes.at(kind - 1));
}

bool formRefinedEstimate(common::Tdm &dm, int kind)
{
    const QString estimate = yearTable(dm, common::kEstimatePrefixes.at(kind - 1));
    if (!programFileExists(dm, estimate)) {
        ui::messages().error(QStringLiteral("Файл річного кошторису та помісячного плану %1 відсутній!").arg(estimate));
        return false;
    }
    const QString refined = refinedTableName(dm, kind);
    const QString newPath = qz::resolvePath(dm.folders.programDir, kNewRefined);
    const auto removeNew = qScopeGuard([&] { QFile::remove(newPath); });
    bool negative = false;
    try {
        const QDate rd = firstOfYear(dm);
        copyTemplate(dm, QStringLiteral("Zzdbu1.Dbf"), kWorkRows);
        gatherRows(dm, QStringLiteral("qrInsZv"), estimate, QStringLiteral(":rd"), rd);
        for (const char *prefix : {common::kChangePrefixes.at(kind - 1), common::kChangeTotalPrefixes.at(kind - 1)}) {
            const QString changes = yearTable(dm, prefix);
            if (programFileExists(dm, changes))
                gatherRows(dm, QStringLiteral("qrInsZmF"), changes, QStringLiteral("DAT"), QDate());
        }
        copyTemplate(dm, QStringLiteral("Zzdbu.Dbf"), kNewRefined);
        sumRows(dm, kNewRefined);
        negative = keepNegativeRows(dm, kNewRefined);
        common::ReconnectKeepQueries(dm.ADOConnection2, refined);
        qz::copyFileReplacing(newPath, qz::resolvePath(dm.folders.programDir, refined));
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
        return false;
    }
    if (negative)
        ui::messages().message(QStringLiteral("Увага! Уточнений кошторис містить рядки з від\"ємними сумами!"));
    ui::messages().message(QStringLiteral("Уточнений кошторис %1 зформовано!")
                               .arg(qz::nativeName(qz::resolvePath(dm.folders.programDir, refined))));
    return true;
}

void loadRefinedEstimate(common::Tdm &dm, int kind, common::GaugeService &gauge)
{
    const QString refined = refinedTableName(dm, kind);
    if (!programFileExists(dm, refined)) {
        ui::messages().error(
            QStringLiteral("Файл уточненого річного кошторису та помісячного плану %1 відсутній!").arg(refined));
        return;
    }
    const auto hide = qScopeGuard([&] { gauge.HideGauge(); });
    try {
        dm.dxMemZminv_gg.close();
        dm.dxMemZvdb_gg.close();
        sql::Query qrSelUZvdb(&dm.ADOConnection2, QStringLiteral("qrSelUZvdb"));
        qrSelUZvdb.setSql(QStringLiteral(" SELECT row_number() OVER () AS RecId, *  from\n\"UZvdb_gg.dbf\""));
        common::setYearTableLine(qrSelUZvdb, QStringLiteral("UZvdb_gg.dbf"), refined);
        sql::loadMemTable(qrSelUZvdb, dm.dxMemZvdb_gg);
        qrSelUZvdb.close();
        if (dm.dxMemZvdb_gg.rowCount() == 0) {
            dm.dxMemZvdb_gg.close();
            ui::messages().message(QStringLiteral("Дані відсутні !"));
            return;
        }
        dm.dxMemZvdb_gg.first();
    } catch (const std::exception &) {
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        throw;
    }
}

bool refinedPrintGiven(const common::Tdm &dm, const RefinedPrints &prints, RefinedPrint item)
{
    const bool individual = dm.settings.Vrosp == QStringLiteral("інд.");
    if (item == RefinedPrint::Estimate)
        return individual ? prints.ShowR_ikoshtUzPr && prints.ShowR_ikoshtzsfUzPr
                          : prints.ShowR_koshtUzPr && prints.ShowR_koshtzsfUzPr;
    return individual ? bool(prints.ShowR_iplanUzPr) : bool(prints.ShowR_planUzPr);
}

void printRefined(common::Tdm &dm, int kind, const RefinedPrints &prints, RefinedPrint item)
{
    const bool individual = dm.settings.Vrosp == QStringLiteral("інд.");
    try {
        if (individual) {
            const int count = refinedKpolCount(dm, kind);
            if (count > 1) {
                ui::messages().error(QStringLiteral("Уточнений кошторис містить дані по %1 розпорядниках коштів. "
                                                    "Звіт формуватися не буде!")
                                         .arg(count));
                return;
            }
            if (count == 0)
                return;
        }
        switch (item) {
        case RefinedPrint::Estimate:
            (individual ? prints.ShowR_ikoshtUzPr : prints.ShowR_koshtUzPr)(kind);
            (individual ? prints.ShowR_ikoshtzsfUzPr : prints.ShowR_koshtzsfUzPr)(kind);
            break;
        case RefinedPrint::GeneralPlan:
        case RefinedPrint::SpecialPlan:
            (individual ? prints.ShowR_iplanUzPr : prints.ShowR_planUzPr)(kind,
                                                                          item == RefinedPrint::GeneralPlan ? 1 : 2);
            break;
        }
    } catch (const std::exception &) {
        ui::messages().message(
            item == RefinedPrint::Estimate
                ? QStringLiteral("Виникли помилки під час формування !!!")
                : QStringLiteral("Неможливо загрузити файл\r помилкова структура або невірні дані!"));
    }
}

} // namespace estimates
