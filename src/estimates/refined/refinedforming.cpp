/*
 * Forms the refined table in steps, each passing its rows on through a work table. gatherRows
 * collects estimate and change rows, sumRows folds them into one row a key in a new table, and
 * keepNegativeRows copies out the rows that fell below zero. Only then does formRefinedTable copy
 * the new file over the refined table in the program folder. The steps must keep this order, as
 * each reads what the one before has written, and the work tables are recreated so that no rows of
 * an earlier run are mixed in.
 */
#include "estimates/refined/refinedforming.h"

#include "common/dataaccess.h"
#include "common/formingtables.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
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

std::vector<QString> sumFields()
{
    std::vector<QString> sums;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
        // A field with decimal places counts as a sum, and codes have none. A decimal field added
        // to the layout is thus summed and tested for negatives without further changes.
        if (field.decimals > 0)
            sums.push_back(field.name);
    }
    return sums;
}

// The estimate-row fields of an estimate or change row in the order of
// "ZzdbUTmp.Dbf", a blank VTRV as 0, so that it groups with the rows of 0.
QString workRowColumns()
{
    // The insert in gatherRows names no target columns, so values are matched by position; the
    // order here must be that of the work table, with the date following as the last column.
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
    // A date is bound only when the statement contains :rd. Change rows take the field DAT instead
    // and come with a null QDate, which is not valid, so nothing is bound for them.
    if (rd.isValid())
        insert.setParameter(u"rd", rd, sql::Query::ParameterType::Date);
    insert.execute();
}

// qrSumUZAll: one row a key into `table`.
void sumRows(common::Tdm &dm, const QString &table)
{
    // In the work table each sum field carries a trailing R, which the alias takes off again: a
    // field X becomes SUM(XR) as X.
    QStringList sums;
    for (const QString &field : sumFields())
        sums << QStringLiteral("SUM(%1R) as %1").arg(field);
    // An estimate row of 100 dated 1 January and changes of -30 and +5 with the same key, the
    // later dated 10 March, become one row of 75 dated 10 March. A change without an estimate row
    // still gives a row of its own.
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
    // The conditions are joined by "or", so a single negative field is enough to keep the row.
    QStringList below;
    for (const QString &field : sumFields()) {
        if (field != QLatin1String("S100") && field != QLatin1String("S200"))
            below << field + QStringLiteral(" < 0");
    }
    // Made from the same pattern file as the new refined table, so "Select *" fits column by
    // column, and emptied by this, so the count below covers this run only.
    common::recreateWorkTable(dm, QStringLiteral("Zzdbu.Dbf"), kNegativeRows);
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
    // Both tests are needed: text that is no number leaves the flag false, while "0" converts well
    // but QDate knows no year 0.
    if (!number || !rd.isValid())
        throw qz::Error(QStringLiteral("Невірний робочий рік: %1").arg(dm.settings.OnYear));
    return rd;
}

} // namespace

QString refinedTableName(const common::Tdm &dm, int kind)
{
    // The estimate table's own name with "U" before it; kind 1 takes the first prefix and kind 3
    // the third, so a kind outside 1 to 3 must not come here.
    return QStringLiteral("U") + yearTable(dm, common::kEstimatePrefixes.at(kind - 1));
}

bool formRefinedTable(common::Tdm &dm, int kind)
{
    const QString newPath = dm.workPath(kNewRefined);
    // Armed before anything can fail, this deletes the new file on every way out, after a
    // successful copy as well.
    const auto removeNew = qScopeGuard([&] { QFile::remove(newPath); });
    // Worked out before the first work table is recreated, so a bad working year stops the run
    // with nothing changed.
    const QDate rd = firstOfYear(dm);
    common::recreateWorkTable(dm, QStringLiteral("Zzdbu1.Dbf"), kWorkRows);
    gatherRows(dm, QStringLiteral("qrInsZv"), yearTable(dm, common::kEstimatePrefixes.at(kind - 1)),
               QStringLiteral(":rd"), rd);
    for (const char *prefix : {common::kChangePrefixes.at(kind - 1), common::kChangeTotalPrefixes.at(kind - 1)}) {
        const QString changes = yearTable(dm, prefix);
        // A change table that does not exist is passed over; with neither present, the result is
        // the estimate itself, summed by key.
        if (QFileInfo(qz::resolvePath(dm.folders.programDir, changes)).isFile())
            gatherRows(dm, QStringLiteral("qrInsZmF"), changes, QStringLiteral("DAT"), QDate());
    }
    common::recreateWorkTable(dm, QStringLiteral("Zzdbu.Dbf"), kNewRefined);
    sumRows(dm, kNewRefined);
    const bool negative = keepNegativeRows(dm, kNewRefined);
    const QString refined = refinedTableName(dm, kind);
    // The old table is touched only from here on, after all gathering, summing and testing, so a
    // failure in those steps leaves it as it was. Negative rows do not stop the replacement.
    common::ReconnectKeepQueries(dm.ADOConnection2, refined);
    qz::copyFileReplacing(newPath, qz::resolvePath(dm.folders.programDir, refined));
    return negative;
}

} // namespace estimates
