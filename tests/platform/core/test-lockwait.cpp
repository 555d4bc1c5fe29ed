// Waits for another program's lock on a thread that shows them. Two
// descriptors of one process exclude each other as two programs do (OFD
// locks), so the other program's lock is held here and let go between two
// tries of the wait.

#include "platform/core/lockbytes.h"
#include "platform/core/lockwait.h"
#include "support/childprocess.h"
#include "support/recordinglockwaits.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

using testsupport::RecordingLockWaits;

namespace {

int openForWriting(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
}

} // namespace

TEST(LockWait, AWaitedLockIsTriedAgainWhileTheIndicatorShowsTheWait)
{
    const testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("QZ.DBF"));
    testsupport::writeFile(path, "table");
    const int other = openForWriting(path);
    const int mine = openForWriting(path);
    ASSERT_GE(other, 0);
    ASSERT_GE(mine, 0);
    ASSERT_TRUE(qz::lockBytes(other, F_WRLCK, qz::kChangeByte, 1, qz::LockWait::No));

    RecordingLockWaits waits;
    waits.onWaiting = [&] {
        if (waits.polls == 3)
            qz::lockBytes(other, F_UNLCK, qz::kChangeByte, 1, qz::LockWait::No);
    };
    EXPECT_TRUE(qz::lockBytes(mine, F_WRLCK, qz::kChangeByte, 1, qz::LockWait::Yes));
    EXPECT_EQ(waits.starts, 1);
    EXPECT_EQ(waits.polls, 3);
    EXPECT_EQ(waits.ends, 1);
    EXPECT_FALSE(qz::lockBytes(other, F_WRLCK, qz::kChangeByte, 1, qz::LockWait::No)) << "the wait took the lock";

    // A free lock is taken without a sign of waiting; a forked child has no
    // windows to show its waits in.
    ASSERT_TRUE(qz::lockBytes(mine, F_UNLCK, qz::kChangeByte, 1, qz::LockWait::No));
    EXPECT_TRUE(qz::lockBytes(mine, F_WRLCK, qz::kChangeByte, 1, qz::LockWait::Yes));
    EXPECT_EQ(waits.starts, 1);
    testsupport::Child child("child", [] { return qz::lockWaitIndicator() ? 1 : 0; });
    EXPECT_TRUE(testsupport::exitedNormally(child.wait()));
    ::close(other);
    ::close(mine);
}

TEST(LockWait, AWaitEndsAtItsDeadlineOrItsErrorAndEndsTheIndicatorsWait)
{
    RecordingLockWaits waits;
    EXPECT_FALSE(qz::retryUntil([] { return false; }, QDeadlineTimer(0)));
    EXPECT_EQ(waits.starts, 0) << "no pause after the deadline";

    EXPECT_FALSE(qz::retryUntil([] { return false; }, QDeadlineTimer(30)));
    EXPECT_EQ(waits.starts, 1);
    EXPECT_EQ(waits.ends, 1);

    int tries = 0;
    EXPECT_THROW(qz::retryUntil([&]() -> bool {
                     if (++tries == 2)
                         throw std::runtime_error("gone");
                     return false;
                 }),
                 std::runtime_error);
    EXPECT_EQ(waits.starts, 2);
    EXPECT_EQ(waits.ends, 2);
}
