#include "platform/core/stagingfolder.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/partialname.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

StagingFolder::StagingFolder(const QString &target)
    : m_target(target)
{
    const QFileInfo info(target);
    removeAbandonedPartialFolders(info.absolutePath());
    m_path = makeHeldPartialFolder(info.absolutePath(), info.fileName(), QStringLiteral("Неможливо створити папку"),
                                   target, m_fd);
    // A folder of their own for the files: renamed to the target, it leaves
    // the hold file behind. Private as mkdtemp() makes the staging folder.
    if (::mkdir(QFile::encodeName(partialFolderFiles(m_path)).constData(), 0700) != 0) {
        const int code = errno;
        removePartialFolder(m_path);
        release();
        errno = code;
        throw systemError(QStringLiteral("Неможливо створити папку"), target);
    }
}

StagingFolder::~StagingFolder()
{
    if (!m_path.isEmpty())
        removePartialFolder(m_path);
    release();
}

QString StagingFolder::filePath(const QString &name)
{
    if (!m_names.contains(name))
        m_names << name;
    return joinPath(partialFolderFiles(m_path), name);
}

void StagingFolder::commit(const std::function<void(const QString &path)> &placed)
{
    // The hold file goes only once every file is placed: a commit cut off
    // anywhere leaves a staging folder with it, or an empty one.
    const QString files = partialFolderFiles(m_path);
    if (::rename(QFile::encodeName(files).constData(), QFile::encodeName(m_target).constData()) == 0) {
        partialFolderStepDone();
        for (const QString &name : std::as_const(m_names))
            placed(joinPath(m_target, name));
    } else {
        if (errno != ENOTEMPTY && errno != EEXIST)
            throw systemError(QStringLiteral("Неможливо створити папку"), m_target);
        for (const QString &name : std::as_const(m_names)) {
            const QString to = resolvePath(m_target, name);
            if (::rename(QFile::encodeName(joinPath(files, name)).constData(), QFile::encodeName(to).constData()) != 0)
                throw systemError(QStringLiteral("Не вдалося замінити файл"), to);
            partialFolderStepDone();
            placed(to);
        }
    }
    removePartialFolder(m_path);
    m_path.clear();
    release();
}

void StagingFolder::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace qz
