/*
 * Forks a child that locks a file, with two pipes keeping both processes in step: the child
 * reports the lock, then waits for the word to let go.
 */
#include "support/heldlock.h"

#include "platform/dbf/filelock.h"

#include <QFile>

#include <fcntl.h>

namespace testsupport {

namespace {
constexpr int kNotLocked = 110;
}

HeldByAnotherProgram::HeldByAnotherProgram(const QString &path, Hold hold)
{
    nameExitCode(kNotLocked, "the child could not lock the file");
    m_child = std::make_unique<Child>("lock holder", [&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        const dbf::FileLock lock =
            hold == Hold::Editing ? dbf::FileLock::tryEditingHold(path) : dbf::FileLock::tryExclusive(fd, path);
        if (!lock.isLocked())
            return kNotLocked;
        if (!m_locked.send(1))
            return kChildPipeFailed;
        m_release.receive();
        return 0;
    });
    // With this end closed, a child that exits without sending ends the wait below instead of
    // leaving it blocked.
    m_locked.closeWrite();
    EXPECT_EQ(m_locked.receive(), std::optional<int>(1)) << "the child holds the lock";
}

HeldByAnotherProgram::~HeldByAnotherProgram()
{
    release();
}

void HeldByAnotherProgram::release()
{
    // The destructor after an explicit release finds no child.
    if (!m_child)
        return;
    m_release.send(1);
    EXPECT_TRUE(exitedNormally(m_child->wait()));
    m_child.reset();
}

} // namespace testsupport
