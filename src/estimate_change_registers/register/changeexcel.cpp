/*
 * Passes the loaded change rows to the shared Excel report runner, which gets them paired with
 * sheet 1 of the template.
 */
#include "estimate_change_registers/register/changeexcel.h"

#include "common/tdm.h"
#include "excel_reports/excelreportrunner.h"

namespace estimate_change_registers {

void Excel_Export_1(common::Tdm &dm, QWidget *window)
{
    excel_reports::RunExcelReport(dm, window, QStringLiteral("Звіт на одному листі"), QStringLiteral("Zmin.xlt"),
                                  {{1, &dm.dxMemZminv_gg}});
}

} // namespace estimate_change_registers
