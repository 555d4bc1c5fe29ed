#pragma once

#include <functional>

class QString;

namespace common {
struct ProgramFolders;
} // namespace common

namespace app {

// The maintenance that must not run while the tables are open. The service
// menu only records a request in section TasksBefore of the settings file;
// the next start runs it before any connection is opened and resets its key,
// also when the task fails.
//
//     SchedulePackDocuments(folders);              // the menu: PackingDBs=1
//     ...
//     PackDocumentsAtStart(folders);               // the next start
//
// Every task first archives every table it will change (archives.h); when
// the archive fails, it changes nothing and says so. Each table is changed
// under its lock (TableLock), written beside itself and renamed into place:
// a failure leaves it as it was and is listed, one table a line with why
// (held for editing by another program, malformed, not written).

// Packs one table of `folder` (the name found without regard to case) under
// its lock. Throws an error saying why when it could not, the table then as
// it was (held by another program, malformed, not written).
void PackDbf(const QString &folder, const QString &fileName);

// Write PackingDBs (PackingUserDictionaries) = "1" and ask for a restart.
// Throw qz::Error when the settings file cannot be written.
bool SchedulePackDocuments(const common::ProgramFolders &folders);
bool SchedulePackUserDictionaries(const common::ProgramFolders &folders);

// Asks for last year's program folder through `chooseFolder` (given the
// dialog's caption; "" when cancelled), checks it holds the eight user
// dictionaries and records it in CopyUserDictionariesFromAppFolder. True
// when the request was written.
bool ScheduleCopyUserDictionariesFromAppFolder(const common::ProgramFolders &folders,
                                               const std::function<QString(const QString &caption)> &chooseFolder);

// The three tasks of the start, each doing nothing unless its key asks.
void PackDocumentsAtStart(const common::ProgramFolders &folders);
void PackUserDictionariesAtStart(const common::ProgramFolders &folders);
void CopyUserDictionariesAtStart(const common::ProgramFolders &folders);

} // namespace app
