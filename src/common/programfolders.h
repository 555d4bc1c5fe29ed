#pragma once

#include <QString>

// The program folder (document and year tables, templates, settings) and its
// `NDI` folder of reference dictionaries.
struct ProgramFolders {
    QString programDir;
    QString ndiDir;
};
