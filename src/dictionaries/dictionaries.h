#pragma once

#include <QString>

#include <functional>

namespace common {
class Tdm;
}

namespace dictionaries {

// The list and pick procedures of the dictionaries. A pick returns the
// chosen row's code as text, or `current` when the window was closed
// otherwise.
void ShowRSK(common::Tdm &dm);
QString PickRsk(common::Tdm &dm, const QString &current);
void ShowKfk(common::Tdm &dm);
QString PickKfk(common::Tdm &dm, const QString &current);
void ShowKPK(common::Tdm &dm);
QString PickKpk(common::Tdm &dm, const QString &current);
void ShowKEKVn(common::Tdm &dm);
QString PickKekv(common::Tdm &dm, const QString &current);
void ShowBNK(common::Tdm &dm);
QString PickBank(common::Tdm &dm, const QString &current);

// Gives the main window the dictionaries' commands, by the names of their
// procedures ("ShowRSK"), through `setCommand`.
using SetCommand = std::function<void(const QString &name, std::function<void()> procedure)>;
void registerDictionaryCommands(common::Tdm &dm, const SetCommand &setCommand);

} // namespace dictionaries
