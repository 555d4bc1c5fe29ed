#pragma once

#include "app/tablelock.h"

#include <chrono>
#include <utility>

// While it lives, app::TableLock gives up on a table another program holds
// after a moment instead of its whole wait.
//
//     const ShortTableLockWait quick;
//     const testsupport::HeldByAnotherProgram busy(path);
class ShortTableLockWait {
public:
    ShortTableLockWait()
        : m_saved(std::exchange(app::testhooks::tableLockWait, std::chrono::milliseconds(100)))
    {
    }
    ~ShortTableLockWait() { app::testhooks::tableLockWait = m_saved; }
    ShortTableLockWait(const ShortTableLockWait &) = delete;
    ShortTableLockWait &operator=(const ShortTableLockWait &) = delete;

private:
    std::chrono::milliseconds m_saved;
};
