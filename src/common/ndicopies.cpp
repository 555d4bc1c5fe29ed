/*
 * Brings a dictionary file from the NDI folder into the program folder, either unconditionally or
 * after comparing file dates. The second function wraps the first and turns its qz::Error into
 * false.
 */
#include "common/ndicopies.h"

#include "common/programfolders.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"

#include <QFileInfo>

namespace common {

bool CopyFromNdi(const ProgramFolders &folders, const QString &name, NdiCopy when)
{
    const QFileInfo source(qz::resolvePath(folders.ndiDir, name));
    QFileInfo target(qz::resolvePath(folders.programDir, name));
    if (!target.exists())
        target = QFileInfo(qz::joinPath(folders.programDir, source.fileName()));
    // Equal dates count as up to date, so nothing is copied.
    if (when == NdiCopy::WhenMissingOrOlder && target.exists() && target.lastModified() >= source.lastModified())
        return false;
    qz::copyFileReplacing(source.filePath(), target.filePath());
    return true;
}

bool CopyFromNdiIfPossible(const ProgramFolders &folders, const QString &name, NdiCopy when)
{
    try {
        return CopyFromNdi(folders, name, when);
    } catch (const qz::Error &) {
        // The caller cannot tell this false from a copy that was not needed.
        return false;
    }
}

} // namespace common
