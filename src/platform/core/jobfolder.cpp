#include "platform/core/jobfolder.h"

#include "platform/core/partialname.h"

#include <QFileInfo>

#include <unistd.h>
#include <utility>

namespace qz {

namespace {

const QString kJob = QStringLiteral("job");

} // namespace

JobFolder::JobFolder(QString parent)
    : m_parent(std::move(parent))
{
}

JobFolder::~JobFolder()
{
    if (m_path.isEmpty())
        return;
    removePartialFolder(m_path);
    ::close(m_fd);
}

const QString &JobFolder::path()
{
    if (m_path.isEmpty()) {
        removeAbandoned(m_parent);
        m_path = makeHeldPartialFolder(m_parent, kJob, QStringLiteral("Неможливо створити робочу папку в папці"),
                                       m_parent, m_fd);
    }
    return m_path;
}

void JobFolder::removeAbandoned(const QString &parent)
{
    removeAbandonedPartialFolders(parent, kJob);
}

bool JobFolder::isJobFolder(const QString &path)
{
    return isPartialName(QFileInfo(path).fileName(), kJob);
}

} // namespace qz
