#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace documents {

// How a subsystem gives the main window its commands: each by the name of
// its procedure ("ShowRSK") with the procedure that opens its window. Only
// src/main wires them to the main window.
using SetCommand = std::function<void(const QString &name, std::function<void()> procedure)>;

// Where a subsystem's commands run: the data module and progress windows
// they work with, the window theirs open over, and the main window's door
// they are given through. Every subsystem registers its commands from one:
//
//     const CommandSite site{dm, gauge, &mainForm, setCommand};
//     estimates::registerEstimateCommands(site);
struct CommandSite {
    common::Tdm &dm;
    common::GaugeService &gauge;
    QWidget *parent = nullptr;
    SetCommand setCommand;
};

} // namespace documents
