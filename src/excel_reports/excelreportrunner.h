#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace excel_reports {

// One sheet of a report: the template's sheet number (from 1) and its rows.
struct ExcelReportSheet {
    int number = 1;
    data::MemTable *table = nullptr;
};

// Fills the template `templateFile` of the program folder, as every register
// window does: the log captioned `caption`, the program folder's connection,
// the variable "Date" with today in words, each sheet from its table, and
// the workbook handed to the user as a new file of the folder "Звіти"; each
// table stays on its current row. An error while preparing is shown in the
// error box; nothing raises.
void RunExcelReport(common::Tdm &dm, QWidget *window, const QString &caption, const QString &templateFile,
                    const std::vector<ExcelReportSheet> &sheets);

} // namespace excel_reports
