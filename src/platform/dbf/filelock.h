#pragma once

class QString;

namespace dbf {

// An exclusive advisory lock on a whole file, held on the open file
// description (OFD lock): closing another descriptor of the same file in the
// same process never drops it, and two descriptors of one process exclude
// each other like two programs do. The lock keeps its own duplicate of the
// descriptor, so it outlives the descriptor it was taken on.
//
// The first thing done under a new lock is putting back a change of the file
// that a killed program left (RollbackJournal::recover): whoever takes the
// lock, to write, replace or only read the file, finds it whole. The
// descriptor must be open for writing.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;

    // Waits for the lock. Throws DbfError naming the file on failure, and
    // when a change left to put back cannot be.
    static FileLock exclusive(int fd, const QString &path);
    // Takes the lock only if nobody holds it; an unlocked FileLock otherwise.
    static FileLock tryExclusive(int fd, const QString &path);

    bool isLocked() const { return m_fd >= 0; }
    // Whether this lock is held on the file that `fd` is open on.
    bool covers(int fd) const;
    void reset();

private:
    explicit FileLock(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};

} // namespace dbf
