#pragma once

#include <QString>

namespace qz {

// One program's use of a file that programs on one folder use at once and
// the last of them cleans up after (a dictionary copied beside the tables
// for a print): a shared lock of qz::kSharedUseByte (lockbytes.h) on `path`
// from construction to destruction, taken after any program that is
// cleaning up alone has done so.
//
//     qz::SharedFileUse use(ndiPath);
//     ...                                   // copy, print
//     if (use.isLastUser())
//         QFile::remove(copyPath);
class SharedFileUse {
public:
    // A file that cannot be opened for writing is used unheld: another
    // program's use of it cannot be seen, so this one is never its last user.
    explicit SharedFileUse(const QString &path);
    ~SharedFileUse();
    SharedFileUse(const SharedFileUse &) = delete;
    SharedFileUse &operator=(const SharedFileUse &) = delete;

    // Whether no other program uses the file now; if so, this one holds it
    // alone until it is destroyed. False for a file used unheld.
    bool isLastUser();

private:
    int m_fd = -1;
};

} // namespace qz
