#pragma once

#include <QByteArray>
#include <QString>

struct stat;

namespace qz {

// A new file written beside `target` and renamed over it, so that the target
// is at every moment the old file whole or the new one whole. It is a partial
// file of the target (partialname.h): on construction it first removes the
// partial files of the same target that a killed program left, so the next
// replacement of a table, a dictionary or a template clears what an
// interrupted one left behind.
//
//     qz::ReplacementFile file(path);              // throws qz::Error
//     writeAll(file.fd(), bytes);
//     file.commitOver(&statOfOld);                 // nullptr for a new target
//
// Every failure is a qz::Error naming the target.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString &target);
    // Removes the file unless commitOver() renamed it.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    int fd() const { return m_fd; }
    const QString &target() const { return m_target; }

    // Syncs the file and renames it over the target with the permissions of
    // `existing` (the old file's stat), else those the umask gives.
    void commitOver(const struct stat *existing);

private:
    QString m_target;
    QByteArray m_name;
    int m_fd = -1;
};

namespace testhooks {
// Called when a replacement of `target` is written and synced, before it
// is renamed over the target. Lets crash tests stop a writer there.
extern void (*beforeReplacing)(const QString &target);
} // namespace testhooks

} // namespace qz
