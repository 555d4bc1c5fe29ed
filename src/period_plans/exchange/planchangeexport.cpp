/*
 * Exports the plan changes of chosen certificates to a DBF exchange file. The user marks
 * certificates from a list read from the year table, the marks become a row filter, and the filter
 * goes into the description of a work file. That file is written and then offered for saving
 * through the helpers shared with the plan of use export.
 */
#include "period_plans/exchange/planchangeexport.h"

#include "period_plans/core/planrow.h"
#include "period_plans/core/plantables.h"
#include "period_plans/exchange/planexport.h"

#include "common/documents/workfile.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

namespace period_plans {

namespace {

const QString kChangeTemplate = QStringLiteral("Zzmpv.Dbf");

// The certificates of the year table for the marking list, in the order of
// their numbers and dates.
void pointAtCertificates(sql::Query &qrSelNDovA, const QString &yearTable)
{
    // DISTINCT works on number and date together, so one number with two dates gives two lines in
    // the list.
    qrSelNDovA.setSql(
        QStringLiteral("SELECT DISTINCT 0 as OP, NOM, DAT  from\n%1\nORDER BY NOM, DAT").arg(kPlanChangePlaceholder));
    common::setYearTableLine(qrSelNDovA, kPlanChangePlaceholder, yearTable);
}

} // namespace

QString planChangeExportName(const QString &kpol)
{
    return QStringLiteral("Zmpv_%1.dbf").arg(kpol);
}

documents::WorkFileExport planChangeExchangeFile(const QString &yearTable, const QString &ownKpol,
                                                 const documents::CertificateFilter &rows)
{
    // The condition and its bind come from the same filter and must be passed on together.
    return {.templateFile = kChangeTemplate,
            .workFile = QLatin1Char('f') + planChangeExportName(ownKpol),
            .columns = documents::selectList(common::PlanChangeFieldList()),
            .source = yearTable,
            .rowKey = planKeyFields(PlanTable::Change),
            .condition = rows.condition,
            .bind = rows.bind};
}

void acSaveZmpvExecute(common::Tdm &dm, const QString &yearTable, const documents::CertificateMarker &mark,
                       QWidget *parent)
{
    // The loaded table only decides whether the export may start; the rows themselves are read
    // from the year table.
    const data::MemTable &loaded = dm.dxMemZmPv_gg;
    if (!loaded.isActive() || loaded.rowCount() == 0) {
        ui::messages().message(QStringLiteral("Потрібно завантажити зміни до плану використання бюджетних коштів !"));
        return;
    }
    try {
        sql::Query qrSelNDovA(&dm.ADOConnection2, QStringLiteral("qrSelNDovA"));
        pointAtCertificates(qrSelNDovA, yearTable);
        const documents::CertificateFilter marked =
            documents::chooseMarkedCertificates(qrSelNDovA, dm.dxMemNDov, mark, documents::CertificateKey::Number);
        // Stop here, because an empty condition passed on would not restrict the export to any
        // certificate.
        if (marked.condition.isEmpty())
            return;
        const documents::WorkFileExport work = planChangeExchangeFile(yearTable, dm.OwnKpol, marked);
        // Must stay alive until the copy is made, since the work file is removed along with this
        // object.
        const documents::WorkFile made = writeExchangeFile(dm, work);
        offerExchangeFile(dm, work.workFile, planChangeExportName(QString::number(documents::exportKpol(dm))),
                          QStringLiteral("Файл змін до плану використання бюджетних коштів %1 зформовано!"), parent);
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

} // namespace period_plans
