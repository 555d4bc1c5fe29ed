#pragma once

#include <QtContainerFwd>

class QString;

namespace common {
struct ProgramFolders;
} // namespace common

namespace app {

// Time-stamped copies of tables in the program folder's ARCHIVE folder, one
// folder a moment: ARCHIVE/yyyymmdd_hhnnsszzz (qz::now()). An archive never
// goes into a folder an earlier one made: a moment already taken becomes the
// next millisecond.

// Copies each existing file of `paths` into a new archive folder under its
// own name; a missing one is skipped. Returns the folder. Throws qz::Error
// naming the folder that could not be made or the file that could not be
// copied.
QString ArchiveFiles(const common::ProgramFolders &folders, const QStringList &paths);

// Archives URZB.dbf, FINZB.dbf, QZ.dbf, VDD.dbf, VDDARH.dbf, ORDER.dbf, the
// year tables of the working year that packing at start packs (Zvdb_, Zkdb_,
// Zpdb_, Zminv_, Zmink_, Zminp_, Zmglv_, Zmglk_, Zmglp_, Zvdbf_, Pvdb_, ZmPv_)
// and the settings file. Returns the folder; on failure shows the error's
// text in a plain message and returns "". With `showMessage` it says where
// the copies went.
QString ArchiveDocuments(const common::ProgramFolders &folders, bool showMessage);

// The same for the user dictionaries: fpo.dbf of the program folder and
// AccDisKr.dbf, AccDistr.dbf, Accounts.dbf, BNP.DBF, Budget.dbf, Otrim.dbf,
// Pklvidmb.dbf and Rsk.dbf of NDI.
QString ArchiveUserDictionaries(const common::ProgramFolders &folders, bool showMessage);

namespace testhooks {
// Called before each step of the maintenance that writes a file: "archive"
// (a copy into the archive), "pack", "backup" (a cleared table's .Bak),
// "clear", "copy" (a dictionary from last year's folder), with the file the
// step reads. An error it throws fails that step as the disk would.
extern void (*beforeStep)(const char *step, const QString &path);
} // namespace testhooks

// Calls testhooks::beforeStep when set.
void maintenanceStep(const char *step, const QString &path);

} // namespace app
