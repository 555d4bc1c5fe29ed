#pragma once

// Tests that fork: a process running a function, pipes to report through,
// and readable wait statuses. A child never runs assertions; it reports
// through its exit code and pipes.
//
//     testsupport::Child writer("writer", [&] { append(path); return 0; });
//     EXPECT_TRUE(testsupport::exitedNormally(writer.wait()));

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

// Exit codes of a child besides 0 that the harness gives itself; a test
// names its own codes with nameExitCode.
constexpr int kChildThrew = 101;      // the child threw; the message went to stderr
constexpr int kChildPipeFailed = 102; // a report could not be written to its pipe

// How describeStatus names an exit code of the test's own.
void nameExitCode(int code, const std::string &meaning);
// A wait status as a sentence: "killed by signal 9 (Killed)", "exited normally", ...
std::string describeStatus(int status);

// write() and read() that go on after EINTR; readUpTo reads fewer bytes only
// at the end of the pipe.
bool writeAll(int fd, const void *data, size_t length);
size_t readUpTo(int fd, void *data, size_t length);

// A pipe between a test and the processes it forks, carrying ints.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    void closeRead();
    void closeWrite();

    bool send(int value) const;
    std::optional<int> receive() const;
    // Every value until all write ends are closed.
    std::vector<int> receiveAll() const;
    // A value is waiting to be read.
    bool ready() const;

private:
    int m_read = -1;
    int m_write = -1;
};

// A forked process running `body`, whose result becomes the exit code; the
// message of an error it throws goes to stderr after its name. A child still
// running when its Child is destroyed (a failed assertion returned early) is
// killed, so no test leaves a process behind.
class Child {
public:
    template <typename Body>
    Child(const char *name, Body &&body)
    {
        forkFromOneThread();
        m_pid = ::fork();
        if (m_pid == 0) {
            int code = kChildThrew;
            try {
                code = body();
            } catch (const std::exception &e) {
                const std::string message = std::string(name) + ": " + e.what() + "\n";
                writeAll(STDERR_FILENO, message.data(), message.size());
            } catch (...) {
            }
            ::_exit(code);
        }
        if (m_pid < 0)
            ADD_FAILURE() << "fork: " << strerror(errno);
    }
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // Sends the child `signal`.
    void kill(int signal = SIGKILL) const;

    // The wait status. A child that hangs for a minute (a lock never given
    // back) is killed, which shows as SIGKILL where an exit was expected.
    int wait();

private:
    // Ends the threads of Qt's pool (which draws and converts images with
    // them) and waits until they are gone from the process: the child gets
    // only the thread that forks, and one of theirs holding a lock as the
    // process forks (the allocator's, as an idle thread ends) would leave the
    // child waiting on it for ever.
    static void forkFromOneThread();

    pid_t m_pid = -1;
    std::optional<int> m_status;
    bool m_killedAtDeadline = false;
};

// A child killed at a step of the code it runs: it calls armKill(n), and a
// step hook calls countDownToKill() each time the step is reached; the n-th
// call kills the process with SIGKILL, as `kill -9` or a power cut would.
void armKill(int calls);
void countDownToKill();

::testing::AssertionResult exitedNormally(int status);
::testing::AssertionResult killedBySigkill(int status);

} // namespace testsupport
