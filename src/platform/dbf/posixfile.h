#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

struct stat;

namespace dbf {

class DbfError;

// The file calls of the layer: whole reads and writes at an offset. Each
// failure is a DbfError naming the file (`path`). A new file that replaces an
// old one whole is a qz::ReplacementFile.
//
//     FileDescriptor fd(::open(name, O_RDWR | O_CLOEXEC));
//     readExactly(fd.get(), buffer, 32, 0, path);

// "<what> <file>: <the system's text for errno>".
DbfError ioError(const QString &what, const QString &path);

// Reads `length` bytes at `offset`, again where a signal cut the call short.
// Throws when the file ends before them.
void readExactly(int fd, char *buffer, qint64 length, qint64 offset, const QString &path);
// Reads up to `length` bytes at `offset`: fewer where the file ends before
// them. Returns how many it read.
qint64 readUpTo(int fd, char *buffer, qint64 length, qint64 offset, const QString &path);
// Writes `length` bytes at `offset`, again where a signal cut the call short.
void writeExactly(int fd, const char *buffer, qint64 length, qint64 offset, const QString &path);
// The fstat() of an open file.
struct stat statOf(int fd, const QString &path);

// The system calls the layer has made on files (opening, reading, writing,
// stat, locking, mapping, removing) since the program began, and the lock
// calls among them (those taking or dropping a lock): for benchmarks and
// tests that weigh a step by its calls. Every call of the layer counts itself.
struct FileCalls {
    quint64 all = 0;
    quint64 locks = 0;
};
FileCalls fileCalls();
enum class FileCall { Other, Lock };
void countFileCall(FileCall kind = FileCall::Other);

// Owns a file descriptor and closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1);

private:
    int m_fd;
};

} // namespace dbf
