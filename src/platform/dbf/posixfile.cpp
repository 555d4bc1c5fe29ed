#include "platform/dbf/posixfile.h"

#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/dbf/dbferror.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {
std::atomic<quint64> g_calls{0};
std::atomic<quint64> g_lockCalls{0};
} // namespace

FileCalls fileCalls()
{
    return {g_calls.load(std::memory_order_relaxed), g_lockCalls.load(std::memory_order_relaxed)};
}

void countFileCall(FileCall kind)
{
    g_calls.fetch_add(1, std::memory_order_relaxed);
    if (kind == FileCall::Lock)
        g_lockCalls.fetch_add(1, std::memory_order_relaxed);
}

DbfError ioError(const QString &what, const QString &path)
{
    const int code = errno;
    return DbfError(QStringLiteral("%1 %2: %3").arg(what, qz::nativeName(path), qz::systemReason(code, path)));
}

void readExactly(int fd, char *buffer, qint64 length, qint64 offset, const QString &path)
{
    while (length > 0) {
        countFileCall();
        const ssize_t n = ::pread(fd, buffer, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ioError(QStringLiteral("Не вдалося прочитати файл"), path);
        if (n == 0)
            throw DbfError(
                QStringLiteral("Файл %1 закінчився раніше, ніж записи, які в ньому вказано").arg(qz::nativeName(path)));
        buffer += n;
        length -= n;
        offset += n;
    }
}

qint64 readUpTo(int fd, char *buffer, qint64 length, qint64 offset, const QString &path)
{
    qint64 done = 0;
    while (done < length) {
        countFileCall();
        const ssize_t n = ::pread(fd, buffer + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ioError(QStringLiteral("Не вдалося прочитати файл"), path);
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void writeExactly(int fd, const char *buffer, qint64 length, qint64 offset, const QString &path)
{
    while (length > 0) {
        countFileCall();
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
    countFileCall();
    if (::fstat(fd, &st) != 0)
        throw ioError(QStringLiteral("Не вдалося прочитати файл"), path);
    return st;
}

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0) {
        countFileCall();
        ::close(m_fd);
    }
    m_fd = fd;
}

} // namespace dbf
