/*
 * Runs parts of a test in forked processes and brings their results back as wait statuses and as
 * ints sent through pipes. Child forks once the process is down to one thread or a time limit has
 * passed, and wait() collects the status, which describeStatus turns into words for the two
 * assertion helpers. The kill countdown and the exit code names are process-wide state, which a
 * forked child gets as its own copy.
 */
#include "support/childprocess.h"

#include <QDir>
#include <QThreadPool>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>

namespace testsupport {

namespace {

// A static inside the function is built on first use, so codes can be named even while other
// globals are still being initialised.
std::map<int, std::string> &exitCodeNames()
{
    static std::map<int, std::string> names;
    return names;
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // The -1 makes a second close do nothing, so an end closed early is not closed again by the
    // destructor, when its number might already belong to another file.
    fd = -1;
}

} // namespace

void nameExitCode(int code, const std::string &meaning)
{
    exitCodeNames()[code] = meaning;
}

std::string describeStatus(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status))
        return "stopped with status " + std::to_string(status);
    // Only the low 8 bits of an exit code survive: 300 would be reported as 44. The codes handled
    // here come before the map, so a name given to 0, kChildThrew or kChildPipeFailed is not used.
    switch (WEXITSTATUS(status)) {
    case 0:
        return "exited normally";
    case kChildThrew:
        return "failed with an error (its message is on stderr)";
    case kChildPipeFailed:
        return "could not write to its report pipe";
    default:
        if (const auto named = exitCodeNames().find(WEXITSTATUS(status)); named != exitCodeNames().end())
            return named->second;
        return "exited with code " + std::to_string(WEXITSTATUS(status));
    }
}

bool writeAll(int fd, const void *data, size_t length)
{
    const char *p = static_cast<const char *>(data);
    while (length > 0) {
        const ssize_t n = ::write(fd, p, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A write may take only part of the data, so the loop goes on from the first byte not yet
        // written.
        p += n;
        length -= size_t(n);
    }
    return true;
}

// Reads up to `length` bytes, fewer only at the end of the pipe.
size_t readUpTo(int fd, void *data, size_t length)
{
    char *p = static_cast<char *>(data);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, p + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

Pipe::Pipe()
{
    int fds[2];
    // A forked child inherits both ends; O_CLOEXEC closes them only in a program started with
    // exec. On failure both stay -1, and later sends and receives fail.
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        m_read = fds[0];
        m_write = fds[1];
    } else {
        ADD_FAILURE() << "pipe2: " << strerror(errno);
    }
}

Pipe::~Pipe()
{
    closeRead();
    closeWrite();
}

void Pipe::closeRead()
{
    closeFd(m_read);
}

void Pipe::closeWrite()
{
    closeFd(m_write);
}

bool Pipe::send(int value) const
{
    // An int is far below PIPE_BUF, so values sent by several processes at once do not mix their
    // bytes.
    return writeAll(m_write, &value, sizeof value);
}

std::optional<int> Pipe::receive() const
{
    int value = 0;
    // Blocks until a whole int has come. An end of the pipe in the middle of a value counts as no
    // value.
    if (readUpTo(m_read, &value, sizeof value) != sizeof value)
        return std::nullopt;
    return value;
}

std::vector<int> Pipe::receiveAll() const
{
    std::vector<int> values;
    // The reader must call closeWrite() on its own copy first: while any process holds a write
    // end, the pipe has no end and this loop waits.
    while (const auto value = receive())
        values.push_back(*value);
    return values;
}

bool Pipe::ready() const
{
    pollfd p{m_read, POLLIN, 0};
    // The zero timeout makes poll answer at once instead of waiting.
    return ::poll(&p, 1, 0) == 1;
}

Child::~Child()
{
    // The wait after the kill collects the dead child, which would otherwise remain as a zombie
    // while the test program runs.
    if (m_pid > 0 && !m_status) {
        kill();
        wait();
    }
}

void Child::kill(int signal) const
{
    // To the system call a pid of 0 means the caller's own process group and -1 every process it
    // may signal, so a failed fork must not get that far.
    if (m_pid > 0)
        ::kill(m_pid, signal);
}

void Child::forkFromOneThread()
{
    QThreadPool::globalInstance()->waitForDone();
    // A thread the pool has let go may still be ending in the system, giving
    // its allocator cache back under the allocator's lock: the process forks
    // once it is the only thread left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Linux keeps one directory per thread here, so a count of 1 means only the calling thread is
    // left. After ten seconds the fork goes ahead regardless.
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task"), QString(), QDir::NoSort, QDir::Dirs | QDir::NoDotAndDotDot)
            .count();
    };
    while (threads() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int Child::wait()
{
    // The system hands out a child's status only once, so it is kept and later calls return the
    // same value.
    if (m_status)
        return *m_status;
    // The constructor has already reported the failed fork; exit code 127 makes the caller's check
    // of the status fail as well.
    if (m_pid <= 0)
        return *(m_status = W_EXITCODE(127, 0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, which leaves the loop free to check the deadline
        // between naps of a millisecond.
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            return *(m_status = status);
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid: " << strerror(errno);
            return *(m_status = W_EXITCODE(127, 0));
        }
        if (!m_killedAtDeadline && std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "child process " << m_pid << " still running after a minute; killing it";
            kill();
            // The loop goes on after the kill until waitpid delivers the status; the flag keeps
            // the failure from being reported again on each turn.
            m_killedAtDeadline = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

namespace {
int g_callsBeforeKill = 0;
} // namespace

void armKill(int calls)
{
    g_callsBeforeKill = calls;
}

void countDownToKill()
{
    // After armKill(3) the counter goes 2, 1, 0 and the third call kills. Unarmed, it starts at 0
    // and goes negative, so calls pass without effect.
    if (--g_callsBeforeKill == 0)
        ::raise(SIGKILL);
}

::testing::AssertionResult exitedNormally(int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child " << describeStatus(status);
}

::testing::AssertionResult killedBySigkill(int status)
{
    // A child killed at the deadline of wait() satisfies this too, but wait() has by then recorded
    // a failure of its own.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child " << describeStatus(status) << " instead of being killed";
}

} // namespace testsupport
