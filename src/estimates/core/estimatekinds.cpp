/*
 * Turns the chosen kind and the working year into table names and captions, and brings the year
 * tables into the working tables. Choosing a kind comes first: it provides the estimate table and
 * closes both working tables; the load then reads the rows. A kind is 1 to 3 and indexes the
 * caption and prefix arrays as kind - 1, so other values must not be passed.
 */
#include "estimates/core/estimatekinds.h"

#include "estimates/core/estimaterow.h"

#include "common/dataaccess.h"
#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace estimates {

bool programFileExists(const common::Tdm &dm, const QString &name)
{
    // isFile also requires a regular file, so a folder of that name does not count as a table.
    return QFileInfo(qz::resolvePath(dm.folders.programDir, name)).isFile();
}

QString scheduleCaption(int kind)
{
    static const char *const captions[] = {"Розпис асигнувань(перегляд)", "Розпис надання кредитів(перегляд)",
                                           "Розпис повернення кредитів(перегляд)"};
    return QString::fromUtf8(captions[kind - 1]);
}

QString estimateCaption(int kind)
{
    static const char *const captions[] = {"Річний кошторис та помісячний план асигнувань",
                                           "Річний кошторис та помісячний план надання кредитів",
                                           "Річний кошторис та помісячний план повернення кредитів"};
    return QString::fromUtf8(captions[kind - 1]);
}

QString scheduleTableName(const common::Tdm &dm, int kind)
{
    return common::YearTableName(QLatin1String(common::kSchedulePrefixes.at(kind - 1)), dm.settings.OnYear);
}

QString estimateTableName(const common::Tdm &dm, int kind)
{
    return common::YearTableName(QLatin1String(common::kEstimatePrefixes.at(kind - 1)), dm.settings.OnYear);
}

void chooseKind(common::Tdm &dm, int kind)
{
    common::makeSureExists(dm, QStringLiteral("Zzdb.Dbf"), estimateTableName(dm, kind));
    if (kind == 1 && dm.settings.Vrosp == QStringLiteral("інд."))
        common::makeSureExists(dm, QStringLiteral("Zzdbf.Dbf"),
                               common::YearTableName(QLatin1String(common::kOtherReceiptsPrefix), dm.settings.OnYear));
    // Both queries fill the same table, so it holds the codes of whichever of kinds 2 and 3 was
    // chosen last; choosing kind 1 leaves its content alone.
    if (kind == 2)
        common::RefreshMem(dm.qrSelKekvCr, dm.dxMemR_ZPK);
    else if (kind == 3)
        common::RefreshMem(dm.qrSelKekvCrP, dm.dxMemR_ZPK);
    // Rows of the former kind must not stay under the new one. Until the next load
    // acCheckRvExecute finds the estimate table inactive and asks for the data.
    dm.dxMemRvdb_gg.close();
    dm.dxMemZvdb_gg.close();
}

void loadEstimateTables(common::Tdm &dm, int kind, common::GaugeService &gauge)
{
    // Closed before anything is read: when the kind has no schedule table, its working table then
    // stays closed instead of keeping the rows of an earlier load.
    dm.dxMemRvdb_gg.close();
    dm.dxMemZvdb_gg.close();
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    const QString schedule = scheduleTableName(dm, kind);
    const bool withSchedule = programFileExists(dm, schedule);
    if (withSchedule) {
        gauge.ShowGauge(0, 0, 0, QStringLiteral("Завантажується річний розпис та поміс. план ..."));
        sql::Query qrSelRvdb(&dm.ADOConnection2, QStringLiteral("qrSelRvdb"));
        qrSelRvdb.setSql(QStringLiteral(" SELECT row_number() OVER () AS RecId, *  from\n\"Rvdb_gg.dbf\""));
        common::setYearTableLine(qrSelRvdb, QStringLiteral("Rvdb_gg.dbf"), schedule);
        common::RefreshMem(qrSelRvdb, dm.dxMemRvdb_gg);
    }
    const QString loading = QStringLiteral("Завантажується річний кошторис та поміс. план ...");
    // With a schedule the window is already open and gets a second line; without one this text is
    // the first and has to open it.
    if (withSchedule)
        gauge.AddGaugeLine(loading);
    else
        gauge.ShowGauge(0, 0, 0, loading);
    sql::Query qrSelZvdb(&dm.ADOConnection2, QStringLiteral("qrSelZvdb"));
    // The rowid travels with each row under kRecordNumberField, which deleteEstimateRow reads to
    // find the stored row; RecId only numbers the rows of this load.
    qrSelZvdb.setSql(QStringLiteral(" SELECT row_number() OVER () AS RecId, *, rowid AS %1  from \n\"Zvdb_gg.dbf\"")
                         .arg(kRecordNumberField));
    common::setYearTableLine(qrSelZvdb, QStringLiteral("Zvdb_gg.dbf"), estimateTableName(dm, kind));
    common::RefreshMem(qrSelZvdb, dm.dxMemZvdb_gg);
}

} // namespace estimates
