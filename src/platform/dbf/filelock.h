#pragma once

class QString;

namespace dbf {

// An exclusive advisory lock on a file, held on the open file
// description (OFD lock): closing another descriptor of the same file in the
// same process never drops it, and two descriptors of one process exclude
// each other like two programs do. The lock keeps its own duplicate of the
// descriptor, so it outlives the descriptor it was taken on.
//
// The first thing done under a new lock is putting back a change of the file
// that a killed program left (RollbackJournal::recover): whoever takes the
// lock, to write, replace or only read the file, finds it whole. The
// descriptor must be open for writing.
//
// A table one program edits for a while (a working table from the start of
// a document to its save) is held by it for editing (tryEditingHold), a lock
// the system drops when the program ends, however it ends. Every lock is of
// bytes far past the table's data (qz::kChangeByte, qz::kEditingByte), so
// that none keeps out a reader, who reads without a lock, even where the
// file server enforces byte-range locks. The lock of a change (exclusive())
// is of the change byte alone, so a held table still takes changes; the lock
// of a whole-file change (tryExclusive(): a pack, a copy over the table, an
// exclusive open) covers the editing byte too, so no program replaces a
// table another one edits.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;

    // Waits for the lock of a change. Throws DbfError naming the file on
    // failure, and when a change left to put back cannot be.
    static FileLock exclusive(int fd, const QString &path);
    // Takes the lock of a whole-file change only if nobody holds the file,
    // for a change or for editing; an unlocked FileLock otherwise.
    static FileLock tryExclusive(int fd, const QString &path);
    // Holds the file now at `path` for editing unless another holder or a
    // whole-file change has it; an unlocked FileLock then. The hold is of
    // that file: one copied over it later is not held. Throws DbfError naming
    // the file when it is missing or cannot be opened for writing.
    static FileLock tryEditingHold(const QString &path);
    // Whether another holder keeps the file open on `fd` for editing, and
    // is not changing it as a whole (which takes the editing byte too).
    // Unlike a change, such a hold lasts until its holder is done.
    static bool isHeldForEditing(int fd);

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
