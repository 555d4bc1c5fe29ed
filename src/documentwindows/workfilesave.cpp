/*
 * Lets the user choose a target and copies a finished work file to it.
 */
#include "documentwindows/workfilesave.h"

#include "common/documents/workfileexport.h"
#include "platform/ui/desktop.h"

namespace documentwindows {

QString saveWorkFileAs(common::Tdm &dm, const documents::WorkFileExport &work, QWidget *parent, const QString &caption,
                       const QString &defaultPath)
{
    const QString target =
        ui::chooseFileToSave(parent, caption, QStringLiteral("Файл бази даних (*.dbf)"), defaultPath);
    // A cancelled choice gives an empty path, which is returned as it is for the caller to test.
    if (!target.isEmpty())
        documents::copyWorkFile(dm, work.workFile, target);
    return target;
}

} // namespace documentwindows
