#include "platform/core/stagingfolder.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/partialname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qz {

namespace {

int openFolder(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes a folder that holds nothing but files; one holding anything else
// is left whole.
void removeFolderOfFiles(const QString &path)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || entry.isSymLink())
            return;
    }
    for (const QFileInfo &entry : entries)
        QFile::remove(entry.filePath());
    QDir().rmdir(path);
}

// Removes the partial folders in `folder` that nobody holds.
void removeLeftovers(const QString &folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isPartialName(entry))
            continue;
        const QString path = folder + u'/' + entry;
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = openFolder(encoded);
        if (fd < 0)
            continue;
        if (isAbandonedPartial(fd) && namesOpenFile(encoded, fd))
            removeFolderOfFiles(path);
        ::close(fd);
    }
}

} // namespace

StagingFolder::StagingFolder(const QString &target)
    : m_target(target)
{
    const QFileInfo info(target);
    removeLeftovers(info.absolutePath());
    for (;;) {
        QByteArray name = partialTemplate(info.absolutePath(), info.fileName());
        if (!::mkdtemp(name.data()))
            throw systemError(QStringLiteral("Неможливо створити папку"), target);
        const int fd = openFolder(name);
        // Another program's removal of leftovers may have taken it between
        // its creation and the lock.
        if (fd >= 0 && (!holdPartial(fd) || namesOpenFile(name, fd))) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
            return;
        }
        if (fd >= 0)
            ::close(fd);
    }
}

StagingFolder::~StagingFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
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
