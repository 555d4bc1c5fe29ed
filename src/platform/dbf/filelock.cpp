#include "platform/dbf/filelock.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/partialname.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/posixfile.h"
#include "platform/dbf/rollbackjournal.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbf {

namespace {

// The byte the hold for editing locks: far past the data of any table, so
// that a change of the table never reaches it.
constexpr off_t kEditingByte = off_t(1) << 62;

struct flock bytes(short type, off_t start, off_t length)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

// The lock of a change: the table's bytes, short of the editing byte.
struct flock tableBytes()
{
    return bytes(F_WRLCK, 0, kEditingByte);
}

// Every byte of a file of any length (a length of 0 runs to the end).
struct flock wholeFile(short type)
{
    return bytes(type, 0, 0);
}

DbfError lockError(const QString &path)
{
    const int code = errno;
    return DbfError(QStringLiteral("Не вдалося заблокувати файл %1: %2")
                        .arg(QDir::toNativeSeparators(path), qz::systemReason(code, path)));
}

int duplicate(int fd, const QString &path)
{
    countFileCall();
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        throw lockError(path);
    return copy;
}

// Takes `wanted` on a duplicate of `fd` without waiting: the duplicate, or
// -1 when another lock has some of its bytes.
int tryLockCopy(int fd, const QString &path, struct flock wanted)
{
    const int copy = duplicate(fd, path);
    countFileCall(FileCall::Lock);
    if (::fcntl(copy, F_OFD_SETLK, &wanted) == 0)
        return copy;
    const int error = errno;
    countFileCall();
    ::close(copy);
    if (error == EAGAIN || error == EACCES)
        return -1;
    errno = error;
    throw lockError(path);
}

} // namespace

FileLock FileLock::exclusive(int fd, const QString &path)
{
    const int copy = duplicate(fd, path);
    struct flock lock = tableBytes();
    int result;
    do {
        countFileCall(FileCall::Lock);
        result = ::fcntl(copy, F_OFD_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        countFileCall();
        ::close(copy);
        throw lockError(path);
    }
    FileLock taken(copy);
    RollbackJournal::recover(copy, path);
    return taken;
}

FileLock FileLock::tryExclusive(int fd, const QString &path)
{
    const int copy = tryLockCopy(fd, path, wholeFile(F_WRLCK));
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
        const int copy = tryLockCopy(fd.get(), path, bytes(F_WRLCK, kEditingByte, 1));
        if (copy < 0)
            return FileLock();
        FileLock held(copy);
        // A file copied over the path before the lock was taken is the one
        // to hold.
        if (qz::namesOpenFile(name, copy))
            return held;
    }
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
    struct flock unlock = wholeFile(F_UNLCK);
    countFileCall(FileCall::Lock);
    ::fcntl(m_fd, F_OFD_SETLK, &unlock);
    countFileCall();
    ::close(m_fd);
    m_fd = -1;
}

} // namespace dbf
