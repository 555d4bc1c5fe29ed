#pragma once

class QString;

namespace app {

// Keeps a copy of one file before the program replaces it: a new archive
// folder <program folder>/ARCHIVE/yyyyMMdd_hhmmsszzz (the moment from
// qz::now(), ARCHIVE in any letter case), made with its parents, receives
// the file under its own name. Returns the copy's path. Throws qz::Error
// "Помилка утворення каталогу: " + folder when the folder cannot be made, or
// naming the file when it cannot be copied; the file itself is never touched.
QString ArchiveFileCopy(const QString &programDir, const QString &file);

} // namespace app
