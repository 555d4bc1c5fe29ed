// The hold of a table for editing beside the other locks of the file. Two
// descriptors of one process exclude each other as two programs do (OFD
// locks), so the exclusions are tried in this process; a change that would
// wait for ever if it were excluded, and a holder that is killed, run in
// children.

#include "platform/core/filereplace.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/filelock.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using dbf::DbfTable;
using dbf::FileLock;
using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::killedBySigkill;
using testsupport::Pipe;

namespace {

QString createIdTable(const testsupport::TempFolder &folder, const QString &name)
{
    const QString path = folder.file(name);
    DbfTable::create(path, {{QStringLiteral("ID"), 'N', 9, 0}}, {});
    return path;
}

// A lock on the file at `path`, taken on the descriptor `fd` where it needs one.
using Taking = FileLock (*)(int fd, const QString &path);

FileLock holdLock(int, const QString &path)
{
    return FileLock::tryEditingHold(path);
}

FileLock wholeFileChangeLock(int fd, const QString &path)
{
    return FileLock::tryExclusive(fd, path);
}

FileLock changeLock(int fd, const QString &path)
{
    return FileLock::exclusive(fd, path);
}

TEST(EditingHold, KeepsOutAnotherHoldAndWholeFileChangesOnly)
{
    struct Case {
        const char *name;
        Taking first;
        Taking second; // never one that waits
        bool secondTaken;
        bool heldForEditing; // as the second sees the first
    };
    const Case cases[] = {
        {"a second hold is refused", holdLock, holdLock, false, true},
        {"a pack or a copy over a held table is refused", holdLock, wholeFileChangeLock, false, true},
        {"a table being packed cannot be held", wholeFileChangeLock, holdLock, false, false},
        {"a table in the middle of a change can be held", changeLock, holdLock, true, false},
    };
    const testsupport::TempFolder folder;
    const QString path = createIdTable(folder, QStringLiteral("Vdd.dbf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int firstFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        const int secondFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(firstFd, 0);
        ASSERT_GE(secondFd, 0);
        const FileLock first = c.first(firstFd, path);
        ASSERT_TRUE(first.isLocked());
        EXPECT_EQ(FileLock::isHeldForEditing(secondFd), c.heldForEditing);
        EXPECT_EQ(c.second(secondFd, path).isLocked(), c.secondTaken);
        ::close(firstFd);
        ::close(secondFd);
    }

    // A held table that its holder is changing is being changed: a whole-file
    // change waits for that rather than refusing.
    const int holderFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    const int otherFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    const FileLock hold = holdLock(holderFd, path);
    FileLock change = changeLock(holderFd, path);
    EXPECT_FALSE(FileLock::isHeldForEditing(otherFd));
    change.reset();
    EXPECT_TRUE(FileLock::isHeldForEditing(otherFd));
    ::close(holderFd);
    ::close(otherFd);
}

// The lock of a change covers no byte that anyone reads, so that a server
// that enforces byte-range locks lets the other workstations read the table
// meanwhile; a second change still waits for the first.
TEST(ChangeLock, CoversNoByteOfTheTableAndASecondChangeWaits)
{
    const testsupport::TempFolder folder;
    const QString path = createIdTable(folder, QStringLiteral("Vdd.dbf"));
    DbfTable(path).append(DbfTable(path).blankRecord());
    const int firstFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    const int secondFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(firstFd, 0);
    ASSERT_GE(secondFd, 0);
    FileLock first = FileLock::exclusive(firstFd, path);

    struct flock probe { };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_len = QFileInfo(path).size();
    ASSERT_EQ(::fcntl(secondFd, F_OFD_GETLK, &probe), 0);
    EXPECT_EQ(probe.l_type, F_UNLCK) << "a lock from byte " << probe.l_start;

    Pipe taken;
    Child second("second change", [&] {
        const FileLock lock = FileLock::exclusive(secondFd, path);
        return taken.send(1) ? 0 : testsupport::kChildPipeFailed;
    });
    taken.closeWrite();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken.ready()) << "the second change did not wait";
    first.reset();
    EXPECT_EQ(taken.receive(), std::optional<int>(1));
    EXPECT_TRUE(exitedNormally(second.wait()));
    ::close(firstFd);
    ::close(secondFd);
}

TEST(EditingHold, TheHeldTableTakesChangesAndIsFreeOnceItsHolderIsKilled)
{
    const testsupport::TempFolder folder;
    const QString path = createIdTable(folder, QStringLiteral("Vdd.dbf"));
    Pipe held;
    Pipe never; // the holder waits on it until it is killed
    Child holder("holder", [&] {
        const FileLock lock = FileLock::tryEditingHold(path);
        held.send(lock.isLocked() ? 1 : 0);
        never.receive();
        return 0;
    });
    held.closeWrite();
    ASSERT_EQ(held.receive(), std::optional<int>(1));
    EXPECT_FALSE(FileLock::tryEditingHold(path).isLocked());

    // Another program's append to the held table does not wait for the hold
    // (a child, which the harness kills at its deadline if it did).
    Child appender("appender", [&] {
        DbfTable table(path);
        table.append(table.blankRecord());
        return 0;
    });
    EXPECT_TRUE(exitedNormally(appender.wait()));
    EXPECT_EQ(DbfTable(path).recordCount(), 1);

    holder.kill();
    EXPECT_TRUE(killedBySigkill(holder.wait()));
    EXPECT_TRUE(FileLock::tryEditingHold(path).isLocked()) << "the system dropped the killed holder's hold";
}

TEST(EditingHold, HoldsTheFileNotItsName)
{
    const testsupport::TempFolder folder;
    const QString path = createIdTable(folder, QStringLiteral("Vdd.dbf"));
    const QString blank = createIdTable(folder, QStringLiteral("Zvdd.dbf"));
    const FileLock before = FileLock::tryEditingHold(path);
    ASSERT_TRUE(before.isLocked());
    qz::copyFileReplacing(blank, path);
    EXPECT_TRUE(FileLock::tryEditingHold(path).isLocked()) << "the copy over the held file is not held";
    EXPECT_THROW(FileLock::tryEditingHold(folder.file(QStringLiteral("missing.dbf"))), dbf::DbfError);
}

} // namespace
