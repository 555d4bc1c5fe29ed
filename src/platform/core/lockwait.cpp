#include "platform/core/lockwait.h"

#include <QThread>

#include <algorithm>
#include <mutex>
#include <pthread.h>

namespace qz {

namespace {

thread_local LockWaitIndicator *indicatorOfThread = nullptr;

void forgetIndicatorInChild()
{
    indicatorOfThread = nullptr;
}

// Ends the indicator's wait however the wait ends.
class ShownWait {
public:
    ~ShownWait()
    {
        if (m_indicator)
            m_indicator->finished();
    }

    void poll()
    {
        if (!m_indicator && indicatorOfThread) {
            m_indicator = indicatorOfThread;
            m_indicator->started();
        }
        if (m_indicator)
            m_indicator->waiting();
    }

private:
    LockWaitIndicator *m_indicator = nullptr;
};

} // namespace

LockWaitIndicator *lockWaitIndicator()
{
    return indicatorOfThread;
}

void setLockWaitIndicator(LockWaitIndicator *indicator)
{
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, forgetIndicatorInChild); });
    indicatorOfThread = indicator;
}

bool retryUntil(const std::function<bool()> &attempt, QDeadlineTimer deadline)
{
    ShownWait shown;
    qint64 pause = 5; // milliseconds
    for (;;) {
        if (attempt())
            return true;
        if (deadline.hasExpired())
            return false;
        shown.poll();
        const qint64 sleep = deadline.isForever() ? pause : std::min(pause, deadline.remainingTime());
        QThread::msleep(static_cast<unsigned long>(sleep));
        pause = std::min(pause * 2, qint64(100));
    }
}

} // namespace qz
