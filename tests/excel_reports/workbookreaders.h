#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>

namespace testsupport {

// What openpyxl, a reader independent of the workbook layer, sees in each
// file: {path: {"names": [[name, localSheetId or -1, refersTo]…],
// "sheets": {title: {"cells": {"B2": [type, value, numberFormat]},
// "header": centre, "footer": centre, "page": [orientation, fitToPage,
// fitToWidth, fitToHeight]}}}}. Types are openpyxl's: s text, n number, f
// formula, d date (value "yyyy-mm-dd"); empty cells are left out.
QJsonObject readWithOpenpyxl(const QStringList &paths);

// The cells of each sheet of each file as LibreOffice shows them after
// recalculating: by file path, then "<base name>-<sheet name>", rows of
// values. All files are converted in one run of LibreOffice.
using CsvSheets = std::map<QString, std::map<QString, QList<QStringList>>>;
CsvSheets convertWithLibreOffice(const QStringList &paths, const QString &outFolder);

// The workbook as LibreOffice prints it, every sheet by its page setup: the
// path of the PDF written into `outFolder`.
QString printWithLibreOffice(const QString &path, const QString &outFolder);

} // namespace testsupport
