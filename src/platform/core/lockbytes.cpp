#include "platform/core/lockbytes.h"

#include <cerrno>
#include <fcntl.h>

namespace qz {

bool lockBytes(int fd, short type, off_t start, off_t length, LockWait wait)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    const int command = wait == LockWait::Yes ? F_OFD_SETLKW : F_OFD_SETLK;
    int result;
    do {
        result = ::fcntl(fd, command, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace qz
