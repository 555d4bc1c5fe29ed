#include "platform/core/shareduse.h"

#include "platform/core/partialname.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qz {

SharedFileUse::SharedFileUse(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
{
    if (m_fd >= 0 && !lockWholeFile(m_fd, LOCK_SH)) {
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
    return m_fd < 0 || lockWholeFile(m_fd, LOCK_EX | LOCK_NB);
}

} // namespace qz
