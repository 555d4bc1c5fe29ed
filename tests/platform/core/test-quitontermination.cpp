#include "platform/core/jobfolder.h"
#include "platform/core/quitontermination.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

using testsupport::Child;
using testsupport::exitedNormally;
using testsupport::namesUnder;
using testsupport::Pipe;
using testsupport::TempFolder;

namespace {

// Makes the child's application, then runs `body`, which ends in the
// application's exec() as the program's main does.
template <typename Body>
int withApplication(Body &&body)
{
    int argc = 1;
    char name[] = "program";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    return body();
}

} // namespace

// A program ended by SIGTERM or SIGHUP (the user logging out) ends as when
// its main window is closed: its event loop ends, and its job folder goes.
TEST(QuitOnTermination, ASignalEndsTheProgramThroughItsNormalEnd)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const TempFolder parent;
        Pipe running;
        Child program("program", [&] {
            return withApplication([&] {
                qz::JobFolder job(parent.path());
                job.path();
                const qz::QuitOnTermination quitOnTermination;
                running.send(1);
                return QCoreApplication::exec();
            });
        });
        running.closeWrite();
        ASSERT_EQ(running.receive(), std::optional<int>(1));
        ASSERT_FALSE(namesUnder(parent.path()).isEmpty());
        program.kill(signal);
        EXPECT_TRUE(exitedNormally(program.wait()));
        EXPECT_TRUE(namesUnder(parent.path()).isEmpty()) << namesUnder(parent.path()).join(u' ').toStdString();
    }
}

// A second signal while the program ends (the session's manager sending
// SIGTERM and SIGHUP, or sending one again) finds them still caught until the
// job folder is gone: the handler's owner is made before the job folder's and
// takes the signals just before the event loop, as the program's main does.
TEST(QuitOnTermination, SignalsWhileTheProgramEndsLeaveNoJobFolder)
{
    const TempFolder parent;
    Pipe running;
    Child program("program", [&] {
        return withApplication([&] {
            std::optional<qz::QuitOnTermination> quitOnTermination;
            qz::JobFolder job(parent.path());
            for (int i = 0; i < 200; ++i)
                testsupport::writeFile(job.path() + QStringLiteral("/ZvdbTmp%1.Dbf").arg(i), "rows");
            quitOnTermination.emplace();
            running.send(1);
            return QCoreApplication::exec();
        });
    });
    running.closeWrite();
    ASSERT_EQ(running.receive(), std::optional<int>(1));
    program.kill(SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        program.kill(i % 2 ? SIGTERM : SIGHUP);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A signal after the folder went may still end it with the signal's code.
    program.wait();
    EXPECT_TRUE(namesUnder(parent.path()).isEmpty()) << namesUnder(parent.path()).join(u' ').toStdString();
}

// A program started under nohup keeps running when its terminal goes: the
// SIGHUP it was started ignoring stays ignored, and SIGTERM still ends it.
TEST(QuitOnTermination, ASignalIgnoredAtTheStartStaysIgnored)
{
    constexpr int kHandled = 3;
    const TempFolder parent;
    Pipe running;
    Child program("program", [&] {
        ::signal(SIGHUP, SIG_IGN);
        return withApplication([&] {
            qz::JobFolder job(parent.path());
            job.path();
            const qz::QuitOnTermination quitOnTermination;
            ::raise(SIGHUP);
            struct sigaction now { };
            if (::sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_IGN)
                return kHandled;
            running.send(1);
            return QCoreApplication::exec();
        });
    });
    running.closeWrite();
    ASSERT_EQ(running.receive(), std::optional<int>(1));
    program.kill(SIGHUP);
    program.kill(SIGTERM);
    const int status = program.wait();
    EXPECT_TRUE(exitedNormally(status)) << status;
    EXPECT_TRUE(namesUnder(parent.path()).isEmpty()) << namesUnder(parent.path()).join(u' ').toStdString();
}
