#include "platform/dbf/filelock.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/lockbytes.h"
#include "platform/core/partialname.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/posixfile.h"
#include "platform/dbf/rollbackjournal.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbf {

namespace {

// A whole-file change locks from the change byte to the editing byte.
constexpr off_t kWholeFileBytes = qz::kEditingByte - qz::kChangeByte + 1;

DbfError lockError(const QString &path)
{
    const int code = errno;
    return DbfError(
        QStringLiteral("Не вдалося заблокувати файл %1: %2").arg(qz::nativeName(path), qz::systemReason(code, path)));
}

int duplicate(int fd, const QString &path)
{
    countFileCall();
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        throw lockError(path);
    return copy;
}

// Takes the write lock of `length` bytes from `start` on a duplicate of
// `fd`, waiting for them or not: the duplicate, or -1 when another lock has
// some of them and `wait` is No.
int lockCopy(int fd, const QString &path, off_t start, off_t length, qz::LockWait wait)
{
    const int copy = duplicate(fd, path);
    countFileCall(FileCall::Lock);
    if (qz::lockBytes(copy, F_WRLCK, start, length, wait))
        return copy;
    const int error = errno;
    countFileCall();
    ::close(copy);
    if (wait == qz::LockWait::No && (error == EAGAIN || error == EACCES))
        return -1;
    errno = error;
    throw lockError(path);
}

} // namespace

FileLock FileLock::exclusive(int fd, const QString &path)
{
    const int copy = lockCopy(fd, path, qz::kChangeByte, 1, qz::LockWait::Yes);
    FileLock taken(copy);
    RollbackJournal::recover(copy, path);
    return taken;
}

FileLock FileLock::tryExclusive(int fd, const QString &path)
{
    const int copy = lockCopy(fd, path, qz::kChangeByte, kWholeFileBytes, qz::LockWait::No);
    if (copy < 0)
        return FileLock();
    FileLock taken(copy);
    RollbackJournal::recover(copy, path);
    return taken;
}

FileLock FileLock::tryEditingHold(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        countFileCall();
        const FileDescriptor fd(::open(name.constData(), O_RDWR | O_CLOEXEC));
        if (fd.get() < 0) {
            if (errno == ENOENT)
                throw DbfError(QStringLiteral("Файл %1 не знайдено").arg(qz::nativeName(path)));
            throw ioError(QStringLiteral("Не вдалося відкрити файл"), path);
        }
        const int copy = lockCopy(fd.get(), path, qz::kEditingByte, 1, qz::LockWait::No);
        if (copy < 0)
            return FileLock();
        FileLock held(copy);
        // A file copied over the path before the lock was taken is the one
        // to hold.
        if (qz::namesOpenFile(name, copy))
            return held;
    }
}

bool FileLock::isHeldForEditing(int fd)
{
    // A whole-file change holds the editing byte from the change byte on. A
    // file server that does not tell whose lock is in the way (SMB gives the
    // bytes asked about) is asked about the change byte as well.
    countFileCall(FileCall::Lock);
    if (qz::blockingLockStart(fd, F_WRLCK, qz::kEditingByte, 1) != qz::kEditingByte)
        return false;
    countFileCall(FileCall::Lock);
    return !qz::blockingLockStart(fd, F_WRLCK, qz::kChangeByte, 1);
}

bool FileLock::covers(int fd) const
{
    struct stat mine { };
    struct stat theirs { };
    countFileCall();
    countFileCall();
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
    countFileCall(FileCall::Lock);
    qz::lockBytes(m_fd, F_UNLCK, 0, 0, qz::LockWait::No);
    countFileCall();
    ::close(m_fd);
    m_fd = -1;
}

} // namespace dbf
