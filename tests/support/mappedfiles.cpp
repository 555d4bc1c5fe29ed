#include "support/mappedfiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <stdexcept>

namespace testsupport {

bool isMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read /proc/self/maps");
    // The system names a mapped file by its path with every link resolved,
    // last on its line.
    const QByteArray name = QFileInfo(path).canonicalFilePath().toUtf8();
    if (name.isEmpty())
        return false;
    // Read whole: the system gives the file no size, so atEnd() holds at once.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    return std::any_of(lines.begin(), lines.end(),
                       [&name](const QByteArray &line) { return line.trimmed().endsWith(" " + name); });
}

} // namespace testsupport
