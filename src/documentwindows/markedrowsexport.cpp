/*
 * Takes a register's marked rows to files in a place the user picks. The work files are written
 * first, then a file or folder dialog gives the destination, and the copying step collects its
 * report lines in one list, shown as a message or in the error box. The marks are touched last and
 * only after a complete copy.
 */
#include "documentwindows/markedrowsexport.h"

#include "common/commonroutines.h"
#include "common/documents/markedexport.h"
#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QDir>
#include <QFileInfo>

namespace documentwindows {

namespace {

// Offers the save dialog and copies the one file; false, with `report`
// holding the failure, when the copy failed. The chosen path is empty when
// the dialog was cancelled.
bool copyChosenFile(common::Tdm &dm, const documents::ExportFile &file, const ExportDestination &where, QWidget *parent,
                    QString &chosen, QStringList &report)
{
    chosen = ui::chooseFileToSave(parent, where.caption, QStringLiteral("Файл бази даних (*.dbf)"),
                                  qz::joinPath(ui::exportFolder(), file.name));
    if (chosen.isEmpty())
        return false;
    // What is remembered is the folder picked in the dialog, not the one place() leads to, and it
    // is kept even when the copy then fails.
    ui::rememberExportFolder(QFileInfo(chosen).path());
    const QString copy = where.place(chosen);
    try {
        // Inside the try, so a qz::Error from making the folder is reported like one from the copy
        // itself.
        common::EnsureDir(QFileInfo(copy).path(), true);
        documents::copyWorkFile(dm, file.workFile, copy);
    } catch (const qz::Error &error) {
        report << error.message();
        return false;
    }
    report << file.done.arg(qz::nativeName(copy));
    return true;
}

} // namespace

bool exportMarkedRows(common::Tdm &dm, data::MemTable &table, const documents::MarkedExport &how,
                      const ExportDestination &where, QWidget *parent)
{
    const std::vector<int> marked = documents::rowsToExport(table, how);
    if (marked.empty())
        return false;
    // Declared outside the try because the copies and the unmarking below still use its files; the
    // reference `files` points into it.
    documents::WrittenExport written;
    try {
        written = documents::writeExportFiles(dm, table, how, marked);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return false;
    }
    const std::vector<documents::ExportFile> &files = written.files;

    QStringList report;
    bool copied = false;
    if (where.choice == ExportDestination::Choice::File) {
        QString chosen;
        // Just the first file is copied under this choice, so it needs an export that has written
        // exactly one.
        copied = copyChosenFile(dm, files.front(), where, parent, chosen, report);
        // An empty path means the dialog was cancelled, which ends without a message; a failed
        // copy has a path and goes on to the error box.
        if (chosen.isEmpty())
            return false;
    } else {
        const QString chosen = ui::chooseFolder(parent, where.caption);
        if (chosen.isEmpty())
            return false;
        ui::rememberExportFolder(chosen);
        const QString folder = where.place(chosen);
        // Only the parent is made here: when place() gives "/x/out/05", "/x/out" is created and
        // "05" is left to copyExportFiles().
        if (!QDir().mkpath(QFileInfo(folder).absolutePath())) {
            ui::messages().error(QStringLiteral("Неможливо створити папку %1").arg(folder));
            return false;
        }
        copied = documents::copyExportFiles(dm, files, folder, report);
    }
    if (!copied) {
        ui::messages().error(report.join(QStringLiteral("\r\n")));
        return false;
    }
    ui::messages().message(report.join(QStringLiteral("\r\n")));
    documents::unmarkExported(table, how.statusField, files);
    return true;
}

} // namespace documentwindows
