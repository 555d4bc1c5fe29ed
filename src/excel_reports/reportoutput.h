#pragma once

#include <QString>

namespace xlsx {
class Workbook;
}

namespace excel_reports {

// Where filled reports go: the folder "Звіти" of the folder the report's data
// and template come from (the program folder), found in any letter case.
QString ReportsFolder(const QString &dataFolder);

// A path in `folder` no file holds yet: base + " " + qz::now() as
// "yyyy-MM-dd HH-mm-ss" + ".xlsx", with " (2)", " (3)" … before ".xlsx" when
// that name is taken.
QString NewReportFilePath(const QString &folder, const QString &baseName);

// Opens a saved report through ui::openUrl; when nothing opens it, a
// message names the file.
void OpenReportFile(const QString &path);

// Hands a filled workbook to the user: saves it as a new file of `folder`
// (made when missing) and opens it through ui::openUrl; when nothing opens
// it, a message names the file. The path saved to. Throws qz::Error when the
// folder cannot be made or the file cannot be saved.
QString HandOverWorkbook(const xlsx::Workbook &book, const QString &folder, const QString &baseName);

} // namespace excel_reports
