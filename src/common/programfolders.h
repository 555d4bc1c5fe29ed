#pragma once

#include <QString>

namespace common {

// The program folder (document and year tables, templates, settings) and its
// `NDI` folder of reference dictionaries.
struct ProgramFolders {
    QString programDir;
    QString ndiDir;
};

} // namespace common
