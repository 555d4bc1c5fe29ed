#include "app/archives.h"
#include "app/codepages.h"
#include "app/maintenance.h"
#include "app/progresswindows.h"
#include "app/startup.h"
#include "app/structureupgrade.h"
#include "app/tfrmclear.h"
#include "app/tfrmmainform.h"
#include "app/tfrmndi.h"
#include "common/documents/commands.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "distributions/commands.h"
#include "estimate_change_editors/certificates/tfrmr_iplanpidstava.h"
#include "estimate_change_editors/changeeditorwindows.h"
#include "estimate_change_registers/commands.h"
#include "estimates/commands.h"
#include "payment_documents/commands.h"
#include "period_plans/commands.h"
#include "platform/core/quitontermination.h"
#include "platform/ui/desktop.h"
#include "platform/ui/errorhandler.h"

#include <clocale>
#include <exception>
#include <optional>

using namespace common;
using namespace app;

int main(int argc, char *argv[])
{
    ui::Application application(argc, argv);
    application.setApplicationName(QStringLiteral("Ларимена (QZ)"));
#ifdef QZ_VERSION
    application.setApplicationVersion(QStringLiteral(QZ_VERSION));
#endif
    // Ukrainian whatever the desktop's locale; numbers are read and written
    // with a decimal point by the program's own conversions and by the C
    // library's (QApplication has just set the latter from the environment).
    ui::useUkrainianLocale();
    std::setlocale(LC_NUMERIC, "C");

    try {
        // SIGTERM and SIGHUP stay caught until the data module has removed
        // the job folder as the program ends, so their handler's owner comes
        // before it; it takes them just before the event loop runs, as a quit
        // asked before then would be lost.
        std::optional<qz::QuitOnTermination> quitOnTermination;
        // The window works on the data module, which therefore comes first;
        // the window is the first one made and the progress windows follow.
        Tdm dm(programFoldersOf(QCoreApplication::applicationDirPath()));
        TfrmMainForm mainForm(dm);
        GaugeWindows gauge;

        mainForm.setCommand(QStringLiteral("ShowNDI"), [&dm, &gauge] { ShowNDI(dm.folders, &gauge); });
        const ProgramFolders &folders = dm.folders;
        mainForm.setCommand(QStringLiteral("SchedulePackDocuments"), [&folders] { SchedulePackDocuments(folders); });
        mainForm.setCommand(QStringLiteral("SchedulePackUserDictionaries"),
                            [&folders] { SchedulePackUserDictionaries(folders); });
        mainForm.setCommand(QStringLiteral("ArchiveDocuments"), [&folders] { ArchiveDocuments(folders, true); });
        mainForm.setCommand(QStringLiteral("ShowClear"), [&folders, &mainForm] { ShowClear(folders, &mainForm); });
        mainForm.setCommand(QStringLiteral("ArchiveUserDictionaries"),
                            [&folders] { ArchiveUserDictionaries(folders, true); });
        mainForm.setCommand(QStringLiteral("ScheduleCopyUserDictionariesFromAppFolder"), [&folders, &mainForm] {
            ScheduleCopyUserDictionariesFromAppFolder(folders, [&mainForm](const QString &caption) {
                return ui::chooseFolder(&mainForm, caption);
            });
        });

        const auto setCommand = [&mainForm](const QString &name, std::function<void()> procedure) {
            mainForm.setCommand(name, std::move(procedure));
        };
        const documents::CommandSite site{dm, gauge, &mainForm, setCommand};
        dictionaries::registerDictionaryCommands(site);
        payment_documents::registerPaymentDocumentCommands(site);
        distributions::registerDistributionCommands(site);
        estimates::registerEstimateCommands(site);
        // The change registers open the change editors' windows and prints,
        // which link the registers and so are given to them here.
        estimate_change_registers::registerChangeRegisterCommands(site,
                                                                  estimate_change_editors::changeRegisterWindows());
        period_plans::registerPeriodPlanCommands(site, estimate_change_editors::ShowR_iPlanPidstava);

        StartupOptions options;
        options.gauge = &gauge;
        options.maintenance.packDocuments = [](Tdm &data) { PackDocumentsAtStart(data.folders); };
        options.maintenance.packUserDictionaries = [](Tdm &data) { PackUserDictionariesAtStart(data.folders); };
        options.maintenance.copyUserDictionaries = [](Tdm &data) { CopyUserDictionariesAtStart(data.folders); };
        options.loading.fixCodePages = [&gauge](Tdm &data) { FixCodePages(data, &gauge); };
        options.loading.upgradeStructure = [](Tdm &, const StructureUpgrade &upgrade) {
            if (upgrade.codePage)
                UpgradeDbfStructureCp(upgrade.path, upgrade.fieldList, upgrade.codePage);
            else
                UpgradeDbfStructure(upgrade.path, upgrade.fieldList);
            return true; // a failure throws, naming what went wrong
        };
        options.loading.bindPlacement = [&mainForm](Tdm &data) { mainForm.FormStorage1.bind(data.IniFileName); };
        RunStartup(dm, options);

        mainForm.showCurrentBudget();
        mainForm.show();
        quitOnTermination.emplace();
        return application.exec();
    } catch (const std::exception &error) {
        ui::reportUnhandledError(error);
        return 1;
    }
}
