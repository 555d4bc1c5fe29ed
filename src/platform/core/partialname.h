#pragma once

#include <QByteArray>
#include <QStringView>

class QString;

namespace qz {

// What a file or a folder is called, and what it holds, while the program
// writes it beside its final place (ReplacementFile, StagingFolder): the name
// ".<final name>.partial-XXXXXX" (six letters or digits, as mkstemp and
// mkdtemp give them) and a lock of qz::kPartialByte (lockbytes.h) for as long
// as it is written, on the file itself or on the hold file a folder holds
// (partialFolderHold). One that nobody holds is what a killed program left:
// the next writer of the same place removes it. A name of any other form, one
// a running program holds, and a folder holding files without its hold file
// are never touched.

// The mkstemp()/mkdtemp() template of a partial name for `finalName` in
// `folder`, in the file system's encoding.
QByteArray partialTemplate(const QString &folder, const QString &finalName);

// Whether `entry` is a partial name of `finalName`, or of any name when
// `finalName` is empty.
bool isPartialName(QStringView entry, QStringView finalName = {});

// The file in the partial folder `folder` whose lock holds the folder.
QString partialFolderHold(const QString &folder);

// The folder in the partial folder `folder` whose files reach their target
// together (StagingFolder): it becomes the target by its rename, leaving the
// hold file behind.
QString partialFolderFiles(const QString &folder);

// Takes the lock of a partial file, or of a partial folder's hold file, open
// for writing on `fd`, waiting for it. False where the file system has no
// such locks: the file is then written unheld, and no other program can take
// it for a leftover either.
bool holdPartial(int fd);

// Takes the lock only when nobody holds it: true for a leftover.
bool isAbandonedPartial(int fd);

// Whether the name `path` still names the file open on `fd` (a writer that
// has just taken its lock checks that nobody removed the file before).
bool namesOpenFile(const QByteArray &path, int fd);

// Makes a partial folder for `finalName` in `folder` with its hold file and
// holds it: its path, and `fd` the hold file open with its lock. Throws
// qz::Error saying `failure` with `what` when it cannot be made.
QString makeHeldPartialFolder(const QString &folder, const QString &finalName, const QString &failure,
                              const QString &what, int &fd);

// Removes a partial folder: everything in it but its hold file, then the
// hold file, then the folder. A removal cut off anywhere (a kill, a power
// cut) thus leaves a folder that removeAbandonedPartialFolders() removes: one
// with its hold file, or an empty one.
void removePartialFolder(const QString &path);

// Removes the partial folders of `finalName` (of any name when empty) in
// `folder` whose hold file nobody holds and that hold nothing but files (and
// their files folder, holding nothing but files), and the empty ones without
// a hold file. A folder holding files without its hold file is left: an
// earlier version's.
void removeAbandonedPartialFolders(const QString &folder, QStringView finalName = {});

namespace testhooks {
// Called after each step that moves or removes what a partial folder holds:
// each rename of StagingFolder::commit() and each entry removePartialFolder()
// removes. Lets crash tests stop a program between them.
extern void (*afterPartialFolderStep)();
} // namespace testhooks

// Calls testhooks::afterPartialFolderStep when set.
void partialFolderStepDone();

} // namespace qz
