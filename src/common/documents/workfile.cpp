#include "common/documents/workfile.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/core/error.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace documents {

WorkFile::WorkFile(common::Tdm &dm, const QString &name)
    : m_dm(&dm),
      m_name(name),
      m_path(dm.workPath(name))
{
}

WorkFile::WorkFile(WorkFile &&other) noexcept
    : m_dm(other.m_dm),
      m_name(other.m_name),
      m_path(std::exchange(other.m_path, QString()))
{
}

WorkFile::~WorkFile()
{
    if (m_path.isEmpty())
        return;
    const QString &path = m_path;
    if (QFile::remove(path) || !QFileInfo::exists(path))
        return;
    try {
        // Where an open file cannot be removed, the connection's table of it
        // holds it until the connection lets go.
        common::ReconnectKeepQueries(m_dm->ADOConnection2, m_name);
        QFile::remove(path);
    } catch (const qz::Error &) {
        // The connection says its failure at its next use.
    }
}

} // namespace documents
