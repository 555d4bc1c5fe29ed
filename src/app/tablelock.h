#pragma once

#include <chrono>
#include <memory>

class QString;

namespace dbf {
class FileLock;
}

namespace app {

// The lock a whole-file change (packing, clearing, copying over a table,
// rebuilding it in a new layout, marking its code page) holds from its first
// read of the table to the rename that replaces it. Programs started together
// check the same tables at once, so another program's change of the table is
// waited for, a while (testhooks::tableLockWait), the windows painting and
// showing the wait meanwhile (qz::retryUntil): a table still changed then is
// that table's failure, not a hang. A table another program holds for
// editing (dbf::FileLock::tryEditingHold) stays held until its user is done
// with it, so it is refused at once, saying so. The lock is of the file at
// the path when it is taken: one another program renamed over the path
// meanwhile is opened and locked in its turn, so what is read under the lock
// is the table as it now is. Pass lock() to dbf::DbfTable::pack or create.
//
//     const TableLock held(path);   // throws when the table stays busy
//     dbf::DbfTable(path).pack(&held.lock());
class TableLock {
public:
    // Opens the existing file and takes its lock. Throws qz::Error naming the
    // file when it cannot be opened, another program holds it for editing or
    // still changes it.
    explicit TableLock(const QString &path);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    const dbf::FileLock &lock() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

namespace testhooks {
// How long a TableLock waits for another program's hold: 20 seconds.
extern std::chrono::milliseconds tableLockWait;
} // namespace testhooks

} // namespace app
