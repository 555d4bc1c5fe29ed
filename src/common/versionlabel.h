#pragma once

#include <QString>

namespace common {

// "версія " followed by the program's version (the application's version,
// set by main from the build): the main window's version label and the
// product line of the certificates' page footer.
QString VersionLabelText();

} // namespace common
