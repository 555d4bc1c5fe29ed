#include "app/archivecopy.h"

#include "common/commonroutines.h"
#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"

#include <QDateTime>
#include <QFileInfo>

namespace app {

QString ArchiveFileCopy(const QString &programDir, const QString &file)
{
    const QString stamp = qz::now().toString(QStringLiteral("yyyyMMdd_hhmmsszzz"));
    const QString folder = qz::joinPath(qz::resolvePath(programDir, QStringLiteral("ARCHIVE")), stamp);
    common::EnsureDir(folder, true);
    const QString copy = qz::joinPath(folder, QFileInfo(file).fileName());
    qz::copyFileReplacing(file, copy);
    return copy;
}

} // namespace app
