/*
 * Runs a template report over a list of sheets with one TExcelReport object. The settings common
 * to all sheets are made first, then each sheet is selected, given its table and built in turn. A
 * standard exception on the way ends in the error box, and whatever report object exists is still
 * finished.
 */
#include "excel_reports/excelreportrunner.h"

#include "common/tdm.h"
#include "excel_reports/reportoutput.h"
#include "excel_reports/routines.h"
#include "excel_reports/texcelreport.h"
#include "excel_reports/warnmanager.h"
#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/ui/messageservice.h"

#include <QDate>

#include <memory>

namespace excel_reports {

void RunExcelReport(common::Tdm &dm, QWidget *window, const QString &caption, const QString &templateFile,
                    const std::vector<ExcelReportSheet> &sheets)
{
    // Keeps the connection, the workbook and the variables between sheets.
    constexpr int kKeepBetweenSheets = erkConnection | erkWorkbook | erkVariables;
    // Declared outside the try block so that it can be finished after a failure too.
    std::unique_ptr<TExcelReport> report;
    try {
        report = std::make_unique<TExcelReport>(window);
        report->Log().Notifier().setCaption(caption);
        report->OutputFolder = ReportsFolder(dm.folders.programDir);
        report->SetTemplate(qz::joinPath(dm.folders.programDir, templateFile));
        report->SetConnection(&dm.ADOConnection2);
        report->SetVar(ReservedNameText(ReservedName::Date), {DateInWords(qz::today())});
        report->Options = kKeepBetweenSheets;
        // The window's grid keeps its current row.
        report->Switches |= ersKeepPosition;
        // An exception in one sheet ends the loop, so the sheets after it are not built.
        for (const ExcelReportSheet &sheet : sheets) {
            report->SetSheet(sheet.number);
            report->SetDataSet(sheet.table);
            report->Build();
        }
    } catch (const std::exception &e) {
        ui::messages().error(QString::fromUtf8(e.what()));
    }
    // Null only when the constructor itself threw; there is nothing to finish then.
    if (report) {
        // The keep flags are meant for the steps between sheets, so they are cleared before the
        // final step.
        report->Options = 0;
        report->Finish(false);
    }
}

} // namespace excel_reports
