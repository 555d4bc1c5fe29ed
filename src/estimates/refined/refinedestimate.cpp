/*
 * Puts the user's messages around forming, loading and printing the refined estimate.
 * formRefinedEstimate has the table written by formRefinedTable, loadRefinedEstimate reads that
 * file into dm.dxMemZvdb_gg, and printRefined runs the print forms it was given, choosing them by
 * the mode in the settings. Loading and printing work from the table on disk, so it must have been
 * formed before; printing does not depend on the loaded rows.
 */
#include "estimates/refined/refinedestimate.h"

#include "estimates/core/estimatekinds.h"

#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

namespace estimates {

namespace {

// Counts over the whole table, whatever the row code; an empty table gives 0. A failing query
// throws, which printRefined turns into its message.
int refinedKpolCount(common::Tdm &dm, int kind)
{
    sql::Query qrSelKpol(&dm.ADOConnection2, QStringLiteral("qrSelKpol"));
    qrSelKpol.setSql(
        QStringLiteral("SELECT DISTINCT kpol from\n%1").arg(sql::quoteTableName(refinedTableName(dm, kind))));
    qrSelKpol.open();
    return qrSelKpol.rowCount();
}

} // namespace

bool formRefinedEstimate(common::Tdm &dm, int kind)
{
    const QString estimate = estimateTableName(dm, kind);
    // formRefinedTable requires the estimate table to exist, so this is settled before any work
    // table is touched.
    if (!programFileExists(dm, estimate)) {
        ui::messages().error(QStringLiteral("Файл річного кошторису та помісячного плану %1 відсутній!").arg(estimate));
        return false;
    }
    bool negative = false;
    try {
        // By the time this returns, the new table has already replaced the old one. Negative sums
        // therefore only add a warning, and the method still reports success.
        negative = formRefinedTable(dm, kind);
    } catch (const qz::Error &error) {
        // Only qz::Error ends here with its message; an exception of another type passes on to the
        // caller.
        ui::messages().message(error.message());
        return false;
    }
    if (negative)
        ui::messages().message(QStringLiteral("Увага! Уточнений кошторис містить рядки з від\"ємними сумами!"));
    ui::messages().message(
        QStringLiteral("Уточнений кошторис %1 зформовано!")
            .arg(qz::nativeName(qz::resolvePath(dm.folders.programDir, refinedTableName(dm, kind)))));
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
    // From here on the progress window is hidden on every way out, including the return for an
    // empty table and the exception. The return for a missing file comes earlier and leaves the
    // window alone.
    const auto hide = qScopeGuard([&] { gauge.HideGauge(); });
    try {
        dm.dxMemZminv_gg.close();
        dm.dxMemZvdb_gg.close();
        sql::Query qrSelUZvdb(&dm.ADOConnection2, QStringLiteral("qrSelUZvdb"));
        qrSelUZvdb.setSql(QStringLiteral(" SELECT row_number() OVER () AS RecId, *  from\n\"UZvdb_gg.dbf\""));
        // The quoted name stands on a line of its own in the statement, so that this call can put
        // the refined table of the kind and year in its place.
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
        // The user is told first and then the same exception goes on, so a caller must be ready
        // for it and need not show a second message.
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        throw;
    }
}

// The estimate needs both of its forms, since printRefined calls them one after the other; a plan
// needs just one, which serves either fund.
bool refinedPrintGiven(const common::Tdm &dm, const RefinedPrints &prints, RefinedPrint item)
{
    const bool individual = dm.settings.Vrosp == QStringLiteral("інд.");
    if (item == RefinedPrint::Estimate)
        return individual ? prints.ShowR_ikoshtUzPr && prints.ShowR_ikoshtzsfUzPr
                          : prints.ShowR_koshtUzPr && prints.ShowR_koshtzsfUzPr;
    return individual ? bool(prints.ShowR_iplanUzPr) : bool(prints.ShowR_planUzPr);
}

// Calling a form that was not given throws std::bad_function_call, which is caught below and shown
// as a failure, so refinedPrintGiven should be asked first.
void printRefined(common::Tdm &dm, int kind, const RefinedPrints &prints, RefinedPrint item)
{
    const bool individual = dm.settings.Vrosp == QStringLiteral("інд.");
    try {
        if (individual) {
            // Only the individual forms need this count: 3 units bring the error and no form, 0
            // ends silently, and 1 goes on to print. The consolidated forms run whatever the
            // number of units.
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
        ui::messages().message(item == RefinedPrint::Estimate ? QStringLiteral("Виникли помилки під час формування !!!")
                                                              : common::loadFailureText());
    }
}

} // namespace estimates
