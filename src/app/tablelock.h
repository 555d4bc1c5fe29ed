#pragma once

#include <memory>

class QString;

namespace dbf {
class FileLock;
}

namespace app {

// The lock a whole-file change (packing, clearing, copying over a table)
// holds from its first read of the table to the rename that replaces it;
// taken without waiting, so a table another program holds is that table's
// failure, not a hang. Pass lock() to dbf::DbfTable::pack or create.
//
//     const TableLock held(path);   // throws when the table is busy
//     dbf::DbfTable(path).pack(&held.lock());
class TableLock {
public:
    // Opens the existing file and takes its lock. Throws qz::Error naming the
    // file when it cannot be opened or another program holds it.
    explicit TableLock(const QString &path);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    const dbf::FileLock &lock() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace app
