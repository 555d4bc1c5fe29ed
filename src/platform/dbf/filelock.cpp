#include "platform/dbf/filelock.h"

#include "platform/dbf/dbferror.h"
#include "platform/dbf/rollbackjournal.h"

#include <QDir>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbf {

namespace {

struct flock wholeFile(short type)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

DbfError lockError(const QString &path)
{
    return DbfError(QStringLiteral("Не вдалося заблокувати файл %1: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(errno))));
}

int duplicate(int fd, const QString &path)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        throw lockError(path);
    return copy;
}

} // namespace

FileLock FileLock::exclusive(int fd, const QString &path)
{
    const int copy = duplicate(fd, path);
    struct flock lock = wholeFile(F_WRLCK);
    int result;
    do {
        result = ::fcntl(copy, F_OFD_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(copy);
        throw lockError(path);
    }
    FileLock taken(copy);
    RollbackJournal::recover(copy, path);
    return taken;
}

FileLock FileLock::tryExclusive(int fd, const QString &path)
{
    const int copy = duplicate(fd, path);
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(copy, F_OFD_SETLK, &lock) == 0) {
        FileLock taken(copy);
        RollbackJournal::recover(copy, path);
        return taken;
    }
    const int error = errno;
    ::close(copy);
    if (error == EAGAIN || error == EACCES)
        return FileLock();
    errno = error;
    throw lockError(path);
}

bool FileLock::covers(int fd) const
{
    struct stat mine { };
    struct stat theirs { };
    return m_fd >= 0 && ::fstat(m_fd, &mine) == 0 && ::fstat(fd, &theirs) == 0 && mine.st_dev == theirs.st_dev
        && mine.st_ino == theirs.st_ino;
}

FileLock::~FileLock()
{
    reset();
}

FileLock::FileLock(FileLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void FileLock::reset()
{
    if (m_fd < 0)
        return;
    struct flock unlock = wholeFile(F_UNLCK);
    ::fcntl(m_fd, F_OFD_SETLK, &unlock);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace dbf
