#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace qz {

// Files that reach a folder together: they are written into a partial folder
// (partialname.h) beside the target and given to it only when every one is
// written, so that nobody takes a folder holding part of them for a whole
// one.
//
//     qz::StagingFolder staging(exportFolder);          // throws qz::Error
//     qz::copyFileReplacing(working, staging.filePath(QStringLiteral("Fp00123405032024.dbf")));
//     staging.commit([&](const QString &path) { report << path; });
//
// A target that does not exist yet becomes the folder of the files in the
// staging folder (partialFolderFiles) renamed, with all its files at once.
// Into a target that exists the files are moved one by one, each whole, in
// the order filePath() named them. The staging folder keeps its hold file
// until the files are placed, so that a commit cut off anywhere leaves it for
// the next export to remove. On construction the partial folders beside the
// target that a killed program left (of any name) are removed. Every failure
// is a qz::Error naming the folder or the file.
class StagingFolder {
public:
    // The folder the target goes into must exist.
    explicit StagingFolder(const QString &target);
    // Removes the staging folder with the files not given to the target.
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Where the file `name` of the target is to be written.
    QString filePath(const QString &name);

    // Gives the files to the target; `placed` hears the final path of each
    // one as it gets there. A failure leaves the files not yet placed out of
    // the target.
    void commit(const std::function<void(const QString &path)> &placed);

private:
    void release();

    QString m_target;
    QString m_path; // the staging folder; empty once it is gone
    QStringList m_names;
    int m_fd = -1; // the staging folder's hold file open, for its lock
};

} // namespace qz
