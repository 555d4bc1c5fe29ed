#include "platform/dbf/posixfile.h"

#include "platform/dbf/dbferror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

DbfError ioError(const QString &what, const QString &path)
{
    return DbfError(QStringLiteral("%1 %2: %3").arg(what, nativeName(path), QString::fromLocal8Bit(strerror(errno))));
}

void readExactly(int fd, char *buffer, qint64 length, qint64 offset, const QString &path)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, buffer, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ioError(QStringLiteral("Не вдалося прочитати файл"), path);
        if (n == 0)
            throw DbfError(
                QStringLiteral("Файл %1 закінчився раніше, ніж записи, які в ньому вказано").arg(nativeName(path)));
        buffer += n;
        length -= n;
        offset += n;
    }
}

void writeExactly(int fd, const char *buffer, qint64 length, qint64 offset, const QString &path)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, buffer, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ioError(QStringLiteral("Не вдалося записати у файл"), path);
        buffer += n;
        length -= n;
        offset += n;
    }
}

struct stat statOf(int fd, const QString &path)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        throw ioError(QStringLiteral("Не вдалося прочитати файл"), path);
    return st;
}

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

ReplacementFile::ReplacementFile(const QString &path)
    : m_target(path)
{
    QByteArray pattern = QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/.")
                                           + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw ioError(QStringLiteral("Не вдалося створити тимчасовий файл для"), path);
    m_fd.reset(fd);
    m_name = pattern;
}

ReplacementFile::~ReplacementFile()
{
    if (!m_name.isEmpty())
        ::unlink(m_name.constData());
}

void ReplacementFile::commitOver(const struct stat *existing)
{
    const mode_t mode = existing ? (existing->st_mode & 07777) : mode_t(0666 & ~currentUmask());
    if (::fchmod(fd(), mode) != 0 || ::fsync(fd()) != 0)
        throw ioError(QStringLiteral("Не вдалося записати файл"), m_target);
    if (::rename(m_name.constData(), QFile::encodeName(m_target).constData()) != 0)
        throw ioError(QStringLiteral("Не вдалося замінити файл"), m_target);
    m_name.clear();
    const FileDescriptor dir(
        ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace dbf
