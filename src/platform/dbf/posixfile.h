#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

struct stat;

namespace dbf {

class DbfError;

// The file calls of the layer: whole reads and writes at an offset, and a new
// file that replaces an old one whole. Each failure is a DbfError naming the
// file (`path`).
//
//     FileDescriptor fd(::open(name, O_RDWR | O_CLOEXEC));
//     readExactly(fd.get(), buffer, 32, 0, path);
//
//     ReplacementFile file(path);
//     file.write(bytes.constData(), bytes.size(), 0);
//     file.commitOver(nullptr); // or the old file's stat, to keep its permissions

// "<what> <file>: <the system's text for errno>".
DbfError ioError(const QString &what, const QString &path);

// Reads `length` bytes at `offset`, again where a signal cut the call short.
// Throws when the file ends before them.
void readExactly(int fd, char *buffer, qint64 length, qint64 offset, const QString &path);
// Writes `length` bytes at `offset`, again where a signal cut the call short.
void writeExactly(int fd, const char *buffer, qint64 length, qint64 offset, const QString &path);
// The fstat() of an open file.
struct stat statOf(int fd, const QString &path);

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

// A new file beside `path`, removed unless commitOver() renamed it into place.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString &path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    int fd() const { return m_fd.get(); }
    void write(const char *bytes, qint64 length, qint64 offset) { writeExactly(fd(), bytes, length, offset, m_target); }

    // Syncs the new file and renames it over the target, keeping the target's
    // permissions when it exists (`existing`, else the umask's).
    void commitOver(const struct stat *existing);

private:
    QString m_target;
    QByteArray m_name;
    FileDescriptor m_fd;
};

} // namespace dbf
