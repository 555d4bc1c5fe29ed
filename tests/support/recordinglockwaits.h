#pragma once

#include "platform/core/lockwait.h"

#include <functional>

namespace testsupport {

// Stands in for the windows' lock-wait indicator while it lives: counts the
// waits of this thread for another program's lock, and runs `onWaiting`
// (when set) between the tries.
//
//     RecordingLockWaits waits;
//     ClearDocumentTables(folders, {DocumentTable::Vdd});
//     EXPECT_EQ(waits.starts, 0); // refused without a wait
class RecordingLockWaits : public qz::LockWaitIndicator {
public:
    RecordingLockWaits()
        : m_saved(qz::lockWaitIndicator())
    {
        qz::setLockWaitIndicator(this);
    }
    ~RecordingLockWaits() override { qz::setLockWaitIndicator(m_saved); }
    RecordingLockWaits(const RecordingLockWaits &) = delete;
    RecordingLockWaits &operator=(const RecordingLockWaits &) = delete;

    void started() override { ++starts; }
    void waiting() override
    {
        ++polls;
        if (onWaiting)
            onWaiting();
    }
    void finished() override { ++ends; }

    int starts = 0;
    int polls = 0;
    int ends = 0;
    std::function<void()> onWaiting;

private:
    qz::LockWaitIndicator *m_saved;
};

} // namespace testsupport
