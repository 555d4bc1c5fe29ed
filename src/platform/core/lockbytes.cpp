#include "platform/core/lockbytes.h"

#include "platform/core/lockwait.h"

#include <cerrno>
#include <fcntl.h>

namespace qz {

namespace {

struct flock bytes(short type, off_t start, off_t length)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

int lockCall(int fd, int command, struct flock &lock)
{
    int result;
    do {
        result = ::fcntl(fd, command, &lock);
    } while (result != 0 && errno == EINTR);
    return result;
}

bool isHeldElsewhere(int error)
{
    return error == EAGAIN || error == EACCES;
}

} // namespace

bool lockBytes(int fd, short type, off_t start, off_t length, LockWait wait)
{
    struct flock lock = bytes(type, start, length);
    if (wait == LockWait::No || !lockWaitIndicator())
        return lockCall(fd, wait == LockWait::Yes ? F_OFD_SETLKW : F_OFD_SETLK, lock) == 0;
    int error = 0;
    retryUntil([&] {
        error = lockCall(fd, F_OFD_SETLK, lock) == 0 ? 0 : errno;
        return !isHeldElsewhere(error);
    });
    errno = error;
    return error == 0;
}

std::optional<off_t> blockingLockStart(int fd, short type, off_t start, off_t length)
{
    struct flock lock = bytes(type, start, length);
    if (lockCall(fd, F_OFD_GETLK, lock) != 0 || lock.l_type == F_UNLCK)
        return std::nullopt;
    return lock.l_start;
}

} // namespace qz
