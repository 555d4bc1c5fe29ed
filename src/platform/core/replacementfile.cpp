#include "platform/core/replacementfile.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/partialname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace testhooks {
void (*beforeReplacing)(const QString &target) = nullptr;
} // namespace testhooks

namespace {

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Removes the partial files of `name` in `folder` that nobody holds.
void removeLeftovers(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (!isPartialName(entry, name))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + entry);
        // Read-write: the lock is taken only on a file open for writing.
        const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st { };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && isAbandonedPartial(fd) && namesOpenFile(path, fd))
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

ReplacementFile::ReplacementFile(const QString &target)
    : m_target(target)
{
    const QFileInfo info(target);
    removeLeftovers(info.absolutePath(), info.fileName());
    for (;;) {
        QByteArray name = partialTemplate(info.absolutePath(), info.fileName());
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            throw systemError(QStringLiteral("Не вдалося записати файл"), target);
        // Another program's removal of leftovers may have taken it between
        // its creation and the lock.
        if (!holdPartial(fd) || namesOpenFile(name, fd)) {
            m_fd = fd;
            m_name = name;
            return;
        }
        ::close(fd);
    }
}

ReplacementFile::~ReplacementFile()
{
    if (!m_name.isEmpty())
        ::unlink(m_name.constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

void ReplacementFile::commitOver(const struct stat *existing)
{
    const mode_t mode = existing ? (existing->st_mode & 07777) : mode_t(0666 & ~currentUmask());
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        throw systemError(QStringLiteral("Не вдалося записати файл"), m_target);
    if (testhooks::beforeReplacing)
        testhooks::beforeReplacing(m_target);
    if (::rename(m_name.constData(), QFile::encodeName(m_target).constData()) != 0)
        throw systemError(QStringLiteral("Не вдалося замінити файл"), m_target);
    m_name.clear();
    // The lock marked the file as being written; it is the target now.
    ::close(m_fd);
    m_fd = -1;
    const int dir =
        ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace qz
