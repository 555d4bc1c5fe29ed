#pragma once

#include <QString>

#include <functional>

namespace documents {

// How a subsystem gives the main window its commands: each by the name of
// its procedure ("ShowRSK") with the procedure that opens its window. Only
// src/main wires them to the main window.
using SetCommand = std::function<void(const QString &name, std::function<void()> procedure)>;

} // namespace documents
