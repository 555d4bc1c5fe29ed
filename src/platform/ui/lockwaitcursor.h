#pragma once

#include "platform/core/lockwait.h"

namespace ui {

// How the windows wait for another program's lock (ui::Application installs
// it on their thread): the wait cursor over them, and their painting goes on
// while the user's input waits for the lock to be taken.
class LockWaitCursor : public qz::LockWaitIndicator {
public:
    void started() override;
    void waiting() override;
    void finished() override;
};

} // namespace ui
