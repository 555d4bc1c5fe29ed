#include "platform/core/shareduse.h"

#include "platform/core/lockbytes.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace qz {

SharedFileUse::SharedFileUse(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC))
{
    if (m_fd >= 0 && !lockBytes(m_fd, F_RDLCK, kSharedUseByte, 1, LockWait::Yes)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

SharedFileUse::~SharedFileUse()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SharedFileUse::isLastUser()
{
    return m_fd >= 0 && lockBytes(m_fd, F_WRLCK, kSharedUseByte, 1, LockWait::No);
}

} // namespace qz
