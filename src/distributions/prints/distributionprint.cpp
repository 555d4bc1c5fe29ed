/*
 * Turns a distribution DBF file picked by the user into a print preview in one of three forms. The
 * budget kind in the settings, plus a flag for transfers, selects the form. The file is then read
 * into a memory table, laid out through the band declarations for that form, and passed to the
 * preview. Reading and layout can also be run on a known path without any dialog, in which case
 * errors go to the caller as exceptions.
 */
#include "distributions/prints/distributionprint.h"

#include "common/documents/printtexts.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "distributions/prints/distributionforms_p.h"
#include "distributions/prints/kpkkekvsummary.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "platform/report/report.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"

#include <QFileInfo>

namespace distributions {

namespace {

QString distributionFileFilter(DistributionForm form)
{
    QString patterns = QStringLiteral("Vdd???.dbf fvdd*.dbf vdd.dbf vdd_*.dbf vdd.*.dbf");
    // The leading space matters: it separates this pattern from the last one in the list.
    if (form == DistributionForm::Transfers)
        patterns += QStringLiteral(" vdt*.dbf");
    return QStringLiteral("Файл бази даних (*.dbf) (%1)").arg(patterns);
}

QString documentTitle(DistributionForm form)
{
    return form == DistributionForm::Transfers ? QStringLiteral("Реєстр міжбюджетних трансфертів")
                                               : QStringLiteral("Розподіл");
}

void showDistribution(common::Tdm &dm, DistributionForm form, QWidget *parent)
{
    const QString path = ui::chooseFileToOpen(parent, QStringLiteral("Документи в файлі DBF"),
                                              distributionFileFilter(form), ui::exportFolder());
    // An empty path means no file was chosen, so the function ends without a message.
    if (path.isEmpty())
        return;
    try {
        data::MemTable rows(QStringLiteral("qrSelR_Vdd"));
        try {
            readDistributionFile(path, rows);
        } catch (const qz::Error &error) {
            // Only the local budget form reports a read failure with the file's path. For the
            // other two, the rethrow leaves this inner handler and lands in the outer catch below,
            // which shows the general load failure text.
            if (form != DistributionForm::LocalBudget)
                throw;
            const QFileInfo file(path);
            ui::messages().error(QStringLiteral("неможливо выдкрити файл ") + file.absolutePath() + QLatin1Char('/')
                                 + file.fileName() + QLatin1Char('\r') + error.message());
            return;
        }
        // Checked before layout because layOutDistribution answers zero rows with an empty
        // document, which would otherwise go to the preview.
        if (rows.rowCount() == 0) {
            ui::messages().message(QStringLiteral("Інформація відсутня !"));
            return;
        }
        ui::showReportPreview(layOutDistribution(dm, rows, form), parent);
    } catch (const qz::Error &error) {
        ui::messages().error(common::loadFailureText() + QLatin1Char('\r') + error.message());
    }
}

} // namespace

DistributionForm distributionFormOf(const QString &budgetVidB, bool transfers)
{
    // The flag counts only for this budget kind: " ДБ " with transfers set gives Transfers, while
    // any other value gives LocalBudget whatever the flag says.
    if (budgetVidB.trimmed() != u"ДБ")
        return DistributionForm::LocalBudget;
    return transfers ? DistributionForm::Transfers : DistributionForm::OpenAllocations;
}

void readDistributionFile(const QString &path, data::MemTable &rows)
{
    sql::Connection connection(QString(), sql::Connection::Access::ReadOnly);
    sql::Query qrSelR_Vdd(&connection, QStringLiteral("qrSelR_Vdd"));
    documents::openFileQuery(connection, qrSelR_Vdd, path, QStringLiteral("select * from"),
                             QStringLiteral("order by utrv, vtrv, kpol, kekv"));
    // Runs before the load, so a value check that throws leaves the caller's table unfilled by
    // this call.
    dbf::checkValuesReadable(dbf::DbfTable(path));
    // The connection and query are local and end with this function, so the rows have to be in the
    // caller's table before it returns.
    sql::loadMemTable(qrSelR_Vdd, rows);
}

report::LaidOutDocument layOutDistribution(common::Tdm &dm, data::MemTable &rows, DistributionForm form)
{
    if (rows.rowCount() == 0)
        return {};
    data::MemTable dxMemR_RdS(QStringLiteral("dxMemR_RdS"));
    BuildKpkKekvSummary(rows, dxMemR_RdS);
    report::Report main;
    main.title = documentTitle(form);
    main.setRows(sql::rowSourceOf(rows));
    if (form == DistributionForm::Transfers) {
        // KKD is demanded for this form alone, and before its bands are declared.
        documents::requireFields(rows, {QStringLiteral("KKD")});
        printing::declareTransfers(main, dm);
        // Transfers is a single report, so it returns before the summary report is set up.
        return report::layOut(main);
    }
    report::Report summary;
    summary.setRows(sql::rowSourceOf(dxMemR_RdS));
    if (form == DistributionForm::LocalBudget)
        printing::declareLocalBudget(main, summary, dm);
    else
        printing::declareOpenAllocations(main, summary, dm);
    // Layout has to happen here, while both reports and the local summary table still exist. The
    // main report comes first in the list, the summary second.
    return report::layOut({&main, &summary});
}

report::LaidOutDocument layOutDistributionFile(common::Tdm &dm, const QString &path, DistributionForm form)
{
    data::MemTable rows(QStringLiteral("qrSelR_Vdd"));
    readDistributionFile(path, rows);
    return layOutDistribution(dm, rows, form);
}

void ShowR_DistrPr(common::Tdm &dm, QWidget *parent)
{
    showDistribution(dm, DistributionForm::LocalBudget, parent);
}

void ShowR_DistrPrDbSF(common::Tdm &dm, QWidget *parent)
{
    showDistribution(dm, DistributionForm::OpenAllocations, parent);
}

void ShowR_DistrPrDbMF(common::Tdm &dm, QWidget *parent)
{
    showDistribution(dm, DistributionForm::Transfers, parent);
}

void printDistribution(common::Tdm &dm, bool transfers, QWidget *parent)
{
    switch (distributionFormOf(dm.settings.BudgetVidB, transfers)) {
    case DistributionForm::LocalBudget:
        ShowR_DistrPr(dm, parent);
        break;
    case DistributionForm::OpenAllocations:
        ShowR_DistrPrDbSF(dm, parent);
        break;
    case DistributionForm::Transfers:
        ShowR_DistrPrDbMF(dm, parent);
        break;
    }
}

} // namespace distributions
