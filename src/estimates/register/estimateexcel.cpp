/*
 * Exports the schedule and the estimate tables together into one workbook, pairing each table with
 * its sheet number.
 */
#include "estimates/register/estimateexcel.h"

#include "common/tdm.h"
#include "excel_reports/excelreportrunner.h"

namespace estimates {

void Excel_Export_2(common::Tdm &dm, QWidget *window)
{
    excel_reports::RunExcelReport(dm, window, QStringLiteral("Звіт на двох листах"), QStringLiteral("Zvdb.xlt"),
                                  {{1, &dm.dxMemRvdb_gg}, {2, &dm.dxMemZvdb_gg}});
}

} // namespace estimates
