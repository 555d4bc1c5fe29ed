/*
 * Hands the three working tables, paired with sheets 1, 2 and 3 of the template, to the shared
 * report runner.
 */
#include "payment_documents/register/registerexcel.h"

#include "common/tdm.h"
#include "excel_reports/excelreportrunner.h"

namespace payment_documents {

void Excel_Export_3(common::Tdm &dm, QWidget *window)
{
    excel_reports::RunExcelReport(dm, window, QStringLiteral("Звіт на двох листах"), QStringLiteral("Urzb.xlt"),
                                  {{1, &dm.dxMemR_ZU}, {2, &dm.dxMemR_ZF}, {3, &dm.dxMemR_ZP}});
}

} // namespace payment_documents
