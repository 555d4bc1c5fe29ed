#include "platform/core/partialname.h"

#include "platform/core/error.h"
#include "platform/core/lockbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace testhooks {
void (*afterPartialFolderStep)() = nullptr;
} // namespace testhooks

namespace {

const QLatin1StringView kMark(".partial-");
constexpr int kRandomLength = 6;
const QLatin1StringView kHoldName(".hold");
const QLatin1StringView kFilesName("files");

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Whether a folder holds nothing but files (its hold file among them) and,
// where `filesFolder`, its files folder holding nothing but files; one
// holding anything else is not a leftover of ours.
bool holdsOnlyFiles(const QString &path, bool filesFolder)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(entries.begin(), entries.end(), [filesFolder](const QFileInfo &entry) {
        if (entry.isSymLink())
            return false;
        if (filesFolder && entry.isDir() && entry.fileName() == kFilesName)
            return holdsOnlyFiles(entry.filePath(), false);
        return entry.isFile();
    });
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

QString partialFolderHold(const QString &folder)
{
    return folder + u'/' + kHoldName;
}

void partialFolderStepDone()
{
    if (testhooks::afterPartialFolderStep)
        testhooks::afterPartialFolderStep();
}

QString partialFolderFiles(const QString &folder)
{
    return folder + u'/' + kFilesName;
}

bool holdPartial(int fd)
{
    return lockBytes(fd, F_WRLCK, kPartialByte, 1, LockWait::Yes);
}

bool isAbandonedPartial(int fd)
{
    return lockBytes(fd, F_WRLCK, kPartialByte, 1, LockWait::No);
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
        const QString path = QFile::decodeName(name);
        const QByteArray hold = QFile::encodeName(partialFolderHold(path));
        fd = ::open(hold.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Another program's removal of leftovers takes an empty folder
        // without its hold file for one whose removal was cut off.
        if (fd < 0 && errno == ENOENT)
            continue;
        if (fd < 0) {
            const int code = errno;
            ::rmdir(name.constData());
            errno = code;
            throw systemError(failure, what);
        }
        // Another program's removal of leftovers may have taken it between
        // the hold file's creation and the lock.
        if (!holdPartial(fd) || namesOpenFile(hold, fd))
            return path;
        ::close(fd);
    }
}

void removePartialFolder(const QString &path)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == kHoldName)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
        partialFolderStepDone();
    }
    QFile::remove(partialFolderHold(path));
    partialFolderStepDone();
    QDir().rmdir(path);
}

void removeAbandonedPartialFolders(const QString &folder, QStringView finalName)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isPartialName(entry, finalName))
            continue;
        const QString path = folder + u'/' + entry;
        const QByteArray hold = QFile::encodeName(partialFolderHold(path));
        const int fd = ::open(hold.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // Only an empty folder goes (rmdir() refuses any other).
            if (errno == ENOENT)
                ::rmdir(QFile::encodeName(path).constData());
            continue;
        }
        struct stat st { };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && isAbandonedPartial(fd) && namesOpenFile(hold, fd)
            && holdsOnlyFiles(path, true))
            removePartialFolder(path);
        ::close(fd);
    }
}

} // namespace qz
