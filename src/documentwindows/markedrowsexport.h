#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace documents {
struct MarkedExport;
}

namespace documentwindows {

// Where an export of marked rows puts its copies.
struct ExportDestination {
    enum class Choice {
        // The save dialog (ui::chooseFileToSave) offers the one file's name
        // in the run's export folder (ui::exportFolder), which then becomes
        // the chosen folder; the copy goes to `place` of the chosen path, its
        // folder made with its parents.
        File,
        // The folder dialog (ui::chooseFolder), the chosen folder becoming the
        // run's export folder; the files go into `place` of the chosen folder
        // through a staging folder (documents::copyExportFiles), the folder
        // above it made first.
        Folder,
    };
    Choice choice = Choice::File;
    QString caption{};
    std::function<QString(const QString &chosen)> place{};
};

// The register's export of its marked rows: the rows to export
// (documents::rowsToExport), their work files written
// (documents::writeExportFiles), the dialog, the copies, and the marks given
// back. Every message goes through ui::messages(): the report lines of the
// copies, or in an error box the failure with the lines of what was placed. A
// refusal or a failed write offers no dialog; the work files are removed when
// the export ends, however it ends. Only a whole copy gives the rows their
// stored status back (documents::unmarkExported); a cancelled dialog and a
// failure keep every mark. True when every file was copied.
bool exportMarkedRows(common::Tdm &dm, data::MemTable &table, const documents::MarkedExport &how,
                      const ExportDestination &where, QWidget *parent = nullptr);

} // namespace documentwindows
