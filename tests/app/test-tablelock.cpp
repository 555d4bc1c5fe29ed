#include "app/tablelock.h"

#include "platform/dbf/filelock.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using testsupport::Child;
using testsupport::Pipe;
using testsupport::TempFolder;

TEST(TableLock, WaitsForAnotherProgramsChangeAndLocksTheFileItLeftAtThePath)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("QZ.DBF"));
    testsupport::writeFile(path, "old");
    Pipe locked;
    Child other("rebuilding program", [&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        const dbf::FileLock lock = dbf::FileLock::tryExclusive(fd, path);
        if (!lock.isLocked() || !locked.send(1))
            return 1;
        ::usleep(300'000);
        testsupport::writeFile(path + QStringLiteral(".new"), "new");
        return ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                        QFile::encodeName(path).constData());
    });
    locked.closeWrite();
    ASSERT_EQ(locked.receive(), std::optional<int>(1));

    const app::TableLock held(path);
    EXPECT_TRUE(testsupport::exitedNormally(other.wait()));
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), QByteArray("new"));
    EXPECT_TRUE(held.lock().covers(now.handle()));
}
