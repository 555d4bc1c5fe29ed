#include "platform/core/jobfolder.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/partialname.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace qz {

namespace {

const QString kJob = QStringLiteral("job");

int openFolder(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

JobFolder::JobFolder(QString parent)
    : m_parent(std::move(parent))
{
}

JobFolder::~JobFolder()
{
    if (m_path.isEmpty())
        return;
    QDir(m_path).removeRecursively();
    ::close(m_fd);
}

const QString &JobFolder::path()
{
    if (!m_path.isEmpty())
        return m_path;
    removeAbandoned(m_parent);
    for (;;) {
        QByteArray name = partialTemplate(m_parent, kJob);
        if (!::mkdtemp(name.data()))
            throw systemError(QStringLiteral("Неможливо створити робочу папку в папці"), m_parent);
        const int fd = openFolder(name);
        // Another program's removal of abandoned folders may have taken it
        // between its creation and the lock.
        if (fd >= 0 && (!holdPartial(fd) || namesOpenFile(name, fd))) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
            return m_path;
        }
        if (fd >= 0)
            ::close(fd);
    }
}

void JobFolder::removeAbandoned(const QString &parent)
{
    const QStringList entries = QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isPartialName(entry, kJob))
            continue;
        const QString path = joinPath(parent, entry);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = openFolder(encoded);
        if (fd < 0)
            continue;
        if (isAbandonedPartial(fd) && namesOpenFile(encoded, fd))
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

} // namespace qz
