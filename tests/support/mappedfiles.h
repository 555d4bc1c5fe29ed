#pragma once

#include <QString>

namespace testsupport {

// Whether the process has the file at `path` mapped into its memory, as the
// system lists its mappings (/proc/self/maps).
//
//     EXPECT_FALSE(isMapped(folder.file("Zvdb_26.dbf"))); // let go of
bool isMapped(const QString &path);

} // namespace testsupport
