#pragma once

#include <QByteArray>
#include <QStringView>

class QString;

namespace qz {

// What a file or a folder is called, and what it holds, while the program
// writes it beside its final place (ReplacementFile, StagingFolder): the name
// ".<final name>.partial-XXXXXX" (six letters or digits, as mkstemp and
// mkdtemp give them) and an exclusive flock() on it for as long as it is
// written. One that nobody holds is what a killed program left: the next
// writer of the same place removes it. A name of any other form, and one a
// running program holds, is never touched.

// The mkstemp()/mkdtemp() template of a partial name for `finalName` in
// `folder`, in the file system's encoding.
QByteArray partialTemplate(const QString &folder, const QString &finalName);

// Whether `entry` is a partial name of `finalName`, or of any name when
// `finalName` is empty.
bool isPartialName(QStringView entry, QStringView finalName = {});

// flock() on `fd` with `operation` (LOCK_SH, LOCK_EX, | LOCK_NB), going on
// after EINTR; true when the lock is taken.
bool lockWholeFile(int fd, int operation);

// Takes the lock of a partial file or folder open on `fd`, waiting for it.
// False where the file system has no such locks: the file is then written
// unheld, and no other program can take it for a leftover either.
bool holdPartial(int fd);

// Takes the lock only when nobody holds it: true for a leftover.
bool isAbandonedPartial(int fd);

// Whether the name `path` still names the file open on `fd` (a writer that
// has just taken its lock checks that nobody removed the file before).
bool namesOpenFile(const QByteArray &path, int fd);

// Makes a partial folder for `finalName` in `folder` and holds it: its path,
// and `fd` the folder open with its lock. Throws qz::Error saying `failure`
// with `what` when it cannot be made.
QString makeHeldPartialFolder(const QString &folder, const QString &finalName, const QString &failure,
                              const QString &what, int &fd);

// Removes the partial folders of `finalName` (of any name when empty) in
// `folder` that nobody holds and that hold nothing but files.
void removeAbandonedPartialFolders(const QString &folder, QStringView finalName = {});

} // namespace qz
