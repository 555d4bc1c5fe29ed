#include "platform/core/partialname.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace {

const QLatin1StringView kMark(".partial-");
constexpr int kRandomLength = 6;

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int openFolder(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes a folder that holds nothing but files; one holding anything else
// is left whole.
void removeFolderOfFiles(const QString &path)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || entry.isSymLink())
            return;
    }
    for (const QFileInfo &entry : entries)
        QFile::remove(entry.filePath());
    QDir().rmdir(path);
}

} // namespace

bool lockWholeFile(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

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

QString makeHeldPartialFolder(const QString &folder, const QString &finalName, const QString &failure,
                              const QString &what, int &fd)
{
    for (;;) {
        QByteArray name = partialTemplate(folder, finalName);
        if (!::mkdtemp(name.data()))
            throw systemError(failure, what);
        fd = openFolder(name);
        // Another program's removal of leftovers may have taken it between
        // its creation and the lock.
        if (fd >= 0 && (!holdPartial(fd) || namesOpenFile(name, fd)))
            return QFile::decodeName(name);
        if (fd >= 0)
            ::close(fd);
    }
}

void removeAbandonedPartialFolders(const QString &folder, QStringView finalName)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isPartialName(entry, finalName))
            continue;
        const QString path = folder + u'/' + entry;
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = openFolder(encoded);
        if (fd < 0)
            continue;
        if (isAbandonedPartial(fd) && namesOpenFile(encoded, fd))
            removeFolderOfFiles(path);
        ::close(fd);
    }
}

} // namespace qz
