#include "platform/core/jobfolder.h"
#include "platform/core/lockbytes.h"
#include "platform/core/partialname.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::Child;
using testsupport::describeStatus;
using testsupport::exitedNormally;
using testsupport::killedBySigkill;
using testsupport::Pipe;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

constexpr int kLockRefused = 110;
const bool kExitCodeNamed = [] {
    testsupport::nameExitCode(kLockRefused, "was refused the lock");
    return true;
}();

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The names removed from `folder` while `remove` runs, in their order.
template <typename Remove>
QStringList removalOrder(const QString &folder, Remove &&remove)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_DELETE), 0);
    remove();
    QStringList removed;
    alignas(inotify_event) char events[64 * 1024];
    const ssize_t length = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        if (event->mask & IN_DELETE)
            removed << QFile::decodeName(event->name);
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    return removed;
}

} // namespace

// Made at its first use, private to its program, gone with it together with
// what it holds.
TEST(JobFolder, MadeWhenFirstUsedAndGoneWithItsFiles)
{
    TempFolder parent;
    {
        qz::JobFolder job(parent.path());
        EXPECT_TRUE(namesIn(parent.path()).isEmpty());
        const QString path = job.path();
        EXPECT_EQ(job.path(), path) << "one folder for the whole run";
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u'.')) << "hidden from other DBF programs";
        writeFile(path + QStringLiteral("/ZminrTmp.Dbf"), "rows");
    }
    EXPECT_TRUE(namesIn(parent.path()).isEmpty());
}

// Two programs on one folder get a folder each; one that a killed program
// left is removed by the next program that makes its own, one that a running
// program holds is not, and nothing else of the folder is touched.
TEST(JobFolder, TwoProgramsApartAndAKilledOnesFolderRemoved)
{
    TempFolder parent;
    const QString abandoned = parent.file(QStringLiteral(".job.partial-Ab12Cd"));
    QDir().mkpath(abandoned);
    writeFile(qz::partialFolderHold(abandoned), "");
    writeFile(abandoned + QStringLiteral("/ZminTmp.Dbf"), "left");
    const QString other = parent.file(QStringLiteral(".other.partial-Ab12Cd"));
    QDir().mkpath(other);
    writeFile(parent.file(QStringLiteral("ORDER.DBF")), "table");

    qz::JobFolder first(parent.path());
    qz::JobFolder second(parent.path());
    const QString firstPath = first.path();
    const QString secondPath = second.path();

    EXPECT_NE(firstPath, secondPath);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(firstPath)) << "held by a running program";
    EXPECT_TRUE(QFileInfo::exists(parent.file(QStringLiteral("ORDER.DBF"))));
}

// A running program holds its job folder with a lock of bytes of the hold
// file in it, open for writing: the lock a network share carries to the other
// workstations. Another program's removal of leftovers leaves the folder
// while it runs and removes it once it is killed.
TEST(JobFolder, HeldByALockOfBytesUntilItsProgramIsKilled)
{
    const TempFolder parent;
    Pipe made;
    Pipe never; // the holder waits on it until it is killed
    Child holder("holder", [&] {
        qz::JobFolder job(parent.path());
        job.path();
        made.send(1);
        never.receive();
        return 0;
    });
    made.closeWrite();
    ASSERT_EQ(made.receive(), std::optional<int>(1));
    const QStringList names = namesIn(parent.path());
    ASSERT_EQ(names.size(), 1);
    const QString folder = parent.file(names[0]);
    const auto askForTheLock = [&] {
        Child asker("asker", [&] {
            const int fd = ::open(QFile::encodeName(qz::partialFolderHold(folder)).constData(), O_RDWR | O_CLOEXEC);
            struct flock lock { };
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = qz::kPartialByte;
            lock.l_len = 1;
            return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : kLockRefused;
        });
        return describeStatus(asker.wait());
    };
    const auto removeAbandoned = [&] {
        Child remover("remover", [&] {
            qz::JobFolder::removeAbandoned(parent.path());
            return 0;
        });
        EXPECT_TRUE(exitedNormally(remover.wait()));
    };

    removeAbandoned();
    EXPECT_TRUE(QFileInfo::exists(folder)) << "held by a running program";
    EXPECT_EQ(askForTheLock(), describeStatus(W_EXITCODE(kLockRefused, 0)));

    holder.kill();
    EXPECT_TRUE(killedBySigkill(holder.wait()));
    EXPECT_EQ(askForTheLock(), describeStatus(W_EXITCODE(0, 0))) << "the system dropped the killed holder's lock";
    removeAbandoned();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A removal of the folder cut off after any of its files (a kill, a power
// cut, a signal as the program ends) leaves a folder that the next program's
// removal of leftovers takes: its hold file goes last, then the folder.
TEST(JobFolder, ARemovalCutOffAfterAnyFileIsFinishedByTheNextProgram)
{
    const TempFolder parent;
    QStringList files;
    for (int i = 0; i < 12; ++i)
        files << QStringLiteral("ZvdbTmp%1.Dbf").arg(i);
    QString path;
    QStringList order;
    {
        std::optional<qz::JobFolder> job(std::in_place, parent.path());
        path = job->path();
        for (const QString &name : std::as_const(files))
            writeFile(path + u'/' + name, "rows");
        order = removalOrder(path, [&] { job.reset(); });
    }
    ASSERT_EQ(order.size(), files.size() + 1);
    EXPECT_EQ(order.last(), QFileInfo(qz::partialFolderHold(path)).fileName());

    // The folder as each cut leaves it: the first `cut` names of the order gone.
    for (qsizetype cut = 1; cut <= order.size(); ++cut) {
        SCOPED_TRACE(cut);
        QDir().mkpath(path);
        for (const QString &name : std::as_const(order).sliced(cut))
            writeFile(path + u'/' + name, "rows");
        qz::JobFolder::removeAbandoned(parent.path());
        EXPECT_TRUE(namesIn(parent.path()).isEmpty()) << namesIn(path).join(u' ').toStdString();
    }
}
