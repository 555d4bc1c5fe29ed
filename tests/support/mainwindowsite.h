#pragma once

#include "app/tfrmmainform.h"
#include "common/documents/commands.h"

#include <functional>
#include <utility>

namespace testsupport {

// The site src/main gives the subsystems: the commands they register become
// the procedures of `mainForm`'s items, and their windows open over it.
inline documents::CommandSite mainWindowSite(common::Tdm &dm, common::GaugeService &gauge, app::TfrmMainForm &mainForm)
{
    return {dm, gauge, &mainForm, [&mainForm](const QString &name, std::function<void()> procedure) {
                mainForm.setCommand(name, std::move(procedure));
            }};
}

} // namespace testsupport
