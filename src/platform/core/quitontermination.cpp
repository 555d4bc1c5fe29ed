#include "platform/core/quitontermination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace qz {

namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGHUP};
std::array<struct sigaction, kSignals.size()> g_earlier{};
std::array<bool, kSignals.size()> g_taken{}; // the handler replaced the earlier handling
int g_write = -1;                            // the pipe's end the handler writes into

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_write, &byte, 1);
    errno = saved;
}

} // namespace

QuitOnTermination::QuitOnTermination()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_read = ends[0];
    g_write = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(m_read, bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the program was started with ignored (nohup, a shell's
    // trap '') stays ignored: whoever started it asked it to outlive that.
    for (size_t i = 0; i < kSignals.size(); ++i) {
        g_taken[i] = ::sigaction(kSignals[i], nullptr, &g_earlier[i]) == 0 && g_earlier[i].sa_handler != SIG_IGN
            && ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

QuitOnTermination::~QuitOnTermination()
{
    if (m_read < 0)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (std::exchange(g_taken[i], false))
            ::sigaction(kSignals[i], &g_earlier[i], nullptr);
    }
    m_notifier.reset();
    ::close(g_write);
    ::close(m_read);
    g_write = -1;
}

} // namespace qz
