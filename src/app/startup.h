#pragma once

#include "common/programfolders.h"
#include "platform/dbf/fielddef.h"

#include <QString>

#include <functional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace app {

// How the program opens its data, in a fixed order:
//
//     Tdm dm(programFoldersOf(QCoreApplication::applicationDirPath()));
//     StartupOptions options;
//     options.gauge = &gaugeWindows;
//     options.loading.bindPlacement = [&](Tdm &dm) { mainForm.FormStorage1.bind(dm.IniFileName); };
//     RunStartup(dm, options);
//
// RunStartup reads the settings, removes the job folders of the program
// folder that killed programs left (qz::JobFolder::removeAbandoned; those of
// the programs running there stay), runs the maintenance the settings window
// scheduled in section TasksBefore (before any connection is open), then
// LoadDictionariesAtStart. Nothing is thrown: every failure is shown once,
// naming its step and the file or folder, and loading goes on with the next
// step. Without the NDI folder nothing is read from it (one message).

// The folders of the program whose executable lies in `exeDir`: the program
// folder itself and its NDI, found without regard to case.
common::ProgramFolders programFoldersOf(const QString &exeDir);

// The maintenance of section TasksBefore; each does nothing unless its key
// asks for it and reports its own result. Empty hooks are skipped.
struct MaintenanceHooks {
    std::function<void(common::Tdm &)> packDocuments;        // key PackingDBs
    std::function<void(common::Tdm &)> packUserDictionaries; // key PackingUserDictionaries
    std::function<void(common::Tdm &)> copyUserDictionaries; // key CopyUserDictionariesFromAppFolder
};

// One table whose structure the loading brings to its layout.
struct StructureUpgrade {
    QString path;             // existing file, resolved without regard to case
    QString name;             // as the failure message names it: "QZ.DBF", "Zvdb_25.dbf"
    dbf::FieldList fieldList; // the layout (common/tablelayouts.h)
    int codePage = 0;         // 101 to mark the table with; 0 when the list carries it
};

// The parts of the loading that other parts of the program provide. Empty
// hooks are skipped.
struct LoadingHooks {
    // Sets the code-page byte of the tables of NDI and of the program folder.
    std::function<void(common::Tdm &)> fixCodePages;
    // Brings one existing table to its layout; false (or an error) when it
    // could not, which the loading reports in a box captioned "ПОМИЛКА!!!",
    // an error's message on a line after the table's name.
    std::function<bool(common::Tdm &, const StructureUpgrade &)> upgradeStructure;
    // Binds the main window's placement to the settings file; runs also after
    // a failed step.
    std::function<void(common::Tdm &)> bindPlacement;
};

struct StartupOptions {
    common::GaugeService *gauge = nullptr; // none: no progress window
    MaintenanceHooks maintenance;
    LoadingHooks loading;
    // Called with each step's name as it begins ("ReadSettings",
    // "Open ADOConnection1", "RefreshMem tbKFK", ...).
    std::function<void(const QString &step)> onStep;
};

// ReadSettings (a settings file that cannot be read leaves the defaults
// quietly; the loading reads it again and says so), the abandoned job
// folders removed, the three maintenance hooks, then LoadDictionariesAtStart.
void RunStartup(common::Tdm &dm, const StartupOptions &options);

// The loading sequence: progress window; settings again; the connections on
// NDI and the program folder; code pages; structure upgrades of the files that
// exist (fpo.dbf, URZB.DBF, FINZB.DBF, QZ.DBF, ORDER.DBF, NDI's BNP.DBF and the
// year tables of OnYear); the caches of budgets, banks and offices; the current
// budget (ChooseBudgetFromSettings); the other dictionary caches; the
// classifiers of a local budget; economic codes and funds; then, always, the
// placement binding and hiding the progress window.
void LoadDictionariesAtStart(common::Tdm &dm, const StartupOptions &options);

} // namespace app
