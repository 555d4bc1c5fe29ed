#pragma once

#include "common/documents/exchangewriter.h"
#include "common/documents/workfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace documents {

// One exchange file of an export of marked rows: made anew as a work file of
// the job folder, copied under `name`.
struct ExportFile {
    QString workFile;
    ExchangeLayout layout;
    int codeMode = 2; // of common::createTable: 2 code page 1251, 1 code page 866
    QString name;
    QString done;            // the report line of the copy, %1 its path
    std::vector<int> rows{}; // the marked rows it received
};

// The files of an export as written, and their work files, which are
// removed when this goes (once the export ends, however it ends).
struct WrittenExport {
    std::vector<ExportFile> files;
    std::vector<WorkFile> workFiles;
};

// The widget-free half of an export of the marked rows of a working table
// (documentwindows::exportMarkedRows is the whole of it): its texts and its
// files.
struct MarkedExport {
    QString statusField; // the rows' status (documents::op)
    QString notLoaded;   // told when the table has no rows
    QString notMarked;   // told when no row is marked
    // The files of the marked rows (in screen order, at least one). Throws
    // qz::Error with the message that refuses the export.
    std::function<std::vector<ExportFile>(const data::MemTable &table, const std::vector<int> &marked)> files;
    // Which of the files a row goes into; the first when unset.
    std::function<std::size_t(const data::MemTable &table, int row)> fileOf{};
};

// The marked rows to export; none, `notLoaded` or `notMarked` told
// (ui::messages()), when the table has none.
std::vector<int> rowsToExport(const data::MemTable &table, const MarkedExport &how);

// Makes every file's work file (common::createTable) and appends each marked
// row to its file (documents::ExchangeWriter on dm.ADOConnection2); the files
// with their rows. Throws qz::Error (a refusal, a file not made, a row not
// written), the work files made so far removed.
WrittenExport writeExportFiles(common::Tdm &dm, const data::MemTable &table, const MarkedExport &how,
                               const std::vector<int> &marked);

// Copies the files that received rows into `folder` through a staging folder
// beside it (qz::StagingFolder), so that a new folder appears with every file
// or not at all, the first failed copy stopping the copying. `report` gets
// the report lines of the files placed, then the failure's text. False when
// one was not placed.
bool copyExportFiles(common::Tdm &dm, const std::vector<ExportFile> &files, const QString &folder, QStringList &report);

// Gives the exported rows their stored status back; the first of them
// becomes the current row.
void unmarkExported(data::MemTable &table, const QString &statusField, const std::vector<ExportFile> &files);

} // namespace documents
