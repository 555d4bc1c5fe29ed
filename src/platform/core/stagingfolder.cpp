#include "platform/core/stagingfolder.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/partialname.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace qz {

StagingFolder::StagingFolder(const QString &target)
    : m_target(target)
{
    const QFileInfo info(target);
    removeAbandonedPartialFolders(info.absolutePath());
    m_path = makeHeldPartialFolder(info.absolutePath(), info.fileName(), QStringLiteral("Неможливо створити папку"),
                                   target, m_fd);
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
    return joinPath(m_path, name);
}

void StagingFolder::commit(const std::function<void(const QString &path)> &placed)
{
    const QByteArray target = QFile::encodeName(m_target);
    // The target gets no hold file; a folder without one is never taken for
    // a leftover.
    ::unlink(QFile::encodeName(partialFolderHold(m_path)).constData());
    if (::rename(QFile::encodeName(m_path).constData(), target.constData()) == 0) {
        m_path.clear();
        release();
        for (const QString &name : std::as_const(m_names))
            placed(joinPath(m_target, name));
        return;
    }
    if (errno != ENOTEMPTY && errno != EEXIST)
        throw systemError(QStringLiteral("Неможливо створити папку"), m_target);
    for (const QString &name : std::as_const(m_names)) {
        const QString to = resolvePath(m_target, name);
        if (::rename(QFile::encodeName(joinPath(m_path, name)).constData(), QFile::encodeName(to).constData()) != 0)
            throw systemError(QStringLiteral("Не вдалося замінити файл"), to);
        placed(to);
    }
}

void StagingFolder::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace qz
