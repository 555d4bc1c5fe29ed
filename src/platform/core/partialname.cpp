#include "platform/core/partialname.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

namespace qz {

namespace {

const QLatin1StringView kMark(".partial-");
constexpr int kRandomLength = 6;

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool lockWholeFile(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

QByteArray partialTemplate(const QString &folder, const QString &finalName)
{
    return QFile::encodeName(folder + QStringLiteral("/.") + finalName + kMark + QStringLiteral("XXXXXX"));
}

bool isPartialName(QStringView entry, QStringView finalName)
{
    const qsizetype fixed = 1 + kMark.size() + kRandomLength;
    if (entry.size() <= fixed || !entry.startsWith(u'.'))
        return false;
    const QStringView name = entry.mid(1, entry.size() - fixed);
    const QStringView random = entry.last(kRandomLength);
    return (finalName.isEmpty() || name == finalName) && entry.sliced(1 + name.size()).startsWith(kMark)
        && std::all_of(random.begin(), random.end(), isLetterOrDigit);
}

bool holdPartial(int fd)
{
    return lockWholeFile(fd, LOCK_EX);
}

bool isAbandonedPartial(int fd)
{
    return lockWholeFile(fd, LOCK_EX | LOCK_NB);
}

bool namesOpenFile(const QByteArray &path, int fd)
{
    struct stat named { };
    struct stat open { };
    return ::stat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

} // namespace qz
