#pragma once

#include <QDeadlineTimer>

#include <functional>

namespace qz {

// What a thread shows while it waits for another program's lock. The thread
// of the windows has one (ui::Application installs it) that keeps them
// painting and shows the wait cursor; any other thread shows nothing.
class LockWaitIndicator {
public:
    virtual ~LockWaitIndicator() = default;
    virtual void started() = 0;
    // Between two tries, every 5 to 100 milliseconds.
    virtual void waiting() = 0;
    virtual void finished() = 0;
};

// The indicator of the calling thread, or none (nullptr); a forked child
// starts with none, having no windows of its own.
LockWaitIndicator *lockWaitIndicator();
void setLockWaitIndicator(LockWaitIndicator *indicator);

// Runs `attempt` until it gives true or `deadline` passes, pausing 5 ms,
// doubled up to 100 ms, between tries; the thread's indicator shows the wait
// from the first failed try. False when the deadline passed first. An error
// `attempt` throws ends the wait.
//
//     if (!retryUntil([&] { return tryTake(); }, QDeadlineTimer(20000)))
//         throw busy();
bool retryUntil(const std::function<bool()> &attempt,
                QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

} // namespace qz
