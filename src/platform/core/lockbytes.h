#pragma once

#include <optional>

#include <sys/types.h>

namespace qz {

// Every lock the program takes is a lock of bytes (fcntl, F_OFD_SETLK) on a
// file open for writing: the kind of lock that a network share (NFS with its
// lock service, SMB) carries to the other workstations. Its bytes lie far
// past the data of any file, so that no lock covers a byte that anyone reads
// or writes and a file server that enforces such locks keeps no read or
// write out. The bytes:
constexpr off_t kEditingByte = off_t(1) << 62;     // a table held for editing (dbf::FileLock)
constexpr off_t kChangeByte = kEditingByte - 1;    // a change of a table; a whole-file change takes both
constexpr off_t kPartialByte = kEditingByte + 1;   // a partial file or folder being written (partialname.h)
constexpr off_t kSharedUseByte = kEditingByte + 2; // a file several programs use at once (SharedFileUse)

enum class LockWait { No, Yes };

// Locks (F_RDLCK, F_WRLCK) or unlocks (F_UNLCK) `length` bytes from `start`
// of the file open on `fd`, as a lock of its open file description: two
// descriptors opened apart exclude each other even in one process, and
// closing another descriptor of the file does not drop it. With
// LockWait::Yes waits for the bytes another lock holds, going on after EINTR;
// on a thread with a lock-wait indicator (lockwait.h) it tries again and
// again meanwhile, so that the indicator keeps the windows painting. False
// with errno saying why: EAGAIN or EACCES when another lock holds some of the
// bytes (not waiting); another code where the file system has no such locks
// or the descriptor is not open for that kind of lock.
bool lockBytes(int fd, short type, off_t start, off_t length, LockWait wait);

// The first byte of a lock of another open file description that keeps out
// a lock of `type` on `length` bytes from `start` (the first such lock the
// system finds), or none: none too where the file system cannot tell.
std::optional<off_t> blockingLockStart(int fd, short type, off_t start, off_t length);

} // namespace qz
