#include "app/startup.h"

#include "common/commonroutines.h"
#include "common/currentbudget.h"
#include "common/dataaccess.h"
#include "common/gaugeservice.h"
#include "common/settings.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/jobfolder.h"
#include "platform/ui/messageservice.h"

#include <QFileInfo>

#include <exception>

namespace app {

using namespace common;

namespace {

// Runs one step: announces it, and shows a failure once, with what the step
// was doing, instead of letting it end the sequence. True when it succeeded.
template <typename Step>
bool runStep(const StartupOptions &options, const QString &name, const QString &doing, Step &&step)
{
    if (options.onStep)
        options.onStep(name);
    QString error;
    try {
        step();
        return true;
    } catch (const qz::Error &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    ui::messages().error(QStringLiteral("%1:\r%2").arg(doing, error));
    return false;
}

void refresh(const StartupOptions &options, sql::Query &query, data::MemTable &table)
{
    // RefreshMem shows its own message and never throws.
    if (options.onStep)
        options.onStep(QStringLiteral("RefreshMem ") + table.name());
    RefreshMem(query, table);
}

// The tables the loading upgrades, in their order; only those that exist.
std::vector<StructureUpgrade> structureUpgrades(const Tdm &dm)
{
    constexpr int kCp866 = 101;
    const QString &program = dm.folders.programDir;
    std::vector<StructureUpgrade> candidates = {
        {qz::resolvePath(program, QStringLiteral("fpo.dbf")), QStringLiteral("fpo.dbf"), FpoFieldList(), 0},
        {qz::resolvePath(program, QStringLiteral("URZB.DBF")), QStringLiteral("URZB.DBF"), UrzbFieldList(), 0},
        {qz::resolvePath(program, QStringLiteral("FINZB.DBF")), QStringLiteral("FINZB.DBF"), FinzbFieldList(), kCp866},
        {qz::resolvePath(program, QStringLiteral("QZ.DBF")), QStringLiteral("QZ.DBF"), QzFieldList(), kCp866},
        {qz::resolvePath(program, QStringLiteral("ORDER.DBF")), QStringLiteral("ORDER.DBF"), OrderFieldList(), kCp866},
        {qz::resolvePath(dm.folders.ndiDir, QStringLiteral("BNP.DBF")), QStringLiteral("BNP.DBF"), BnpFieldList(),
         kCp866},
    };
    const QString &year = dm.settings.OnYear;
    for (const char *prefix : kEstimatePrefixes) {
        const QString name = YearTableName(QLatin1String(prefix), year);
        candidates.push_back({qz::resolvePath(program, name), name, EstimateRowFieldList(), kCp866});
    }
    for (const auto &prefixes : {kChangePrefixes, kChangeTotalPrefixes}) {
        for (const char *prefix : prefixes) {
            const QString name = YearTableName(QLatin1String(prefix), year);
            candidates.push_back({qz::resolvePath(program, name), name, ChangeRowFieldList(), kCp866});
        }
    }
    std::vector<StructureUpgrade> existing;
    for (StructureUpgrade &upgrade : candidates)
        if (QFileInfo(upgrade.path).isFile())
            existing.push_back(std::move(upgrade));
    return existing;
}

void upgradeStructures(Tdm &dm, const StartupOptions &options)
{
    for (const StructureUpgrade &upgrade : structureUpgrades(dm)) {
        bool upgraded = false;
        QString reason; // what the hook said went wrong, on a line of its own
        try {
            upgraded = options.loading.upgradeStructure(dm, upgrade);
        } catch (const qz::Error &e) {
            reason = QLatin1Char('\r') + e.message();
        } catch (const std::exception &e) {
            reason = QLatin1Char('\r') + QString::fromLocal8Bit(e.what());
        }
        if (!upgraded)
            ui::messages().message(QStringLiteral("помилка оновлення структури файлу ") + upgrade.name + reason,
                                   QStringLiteral("ПОМИЛКА!!!"));
    }
}

} // namespace

ProgramFolders programFoldersOf(const QString &exeDir)
{
    return ProgramFolders{exeDir, qz::resolvePath(exeDir, QStringLiteral("NDI"))};
}

void RunStartup(Tdm &dm, const StartupOptions &options)
{
    if (options.onStep)
        options.onStep(QStringLiteral("ReadSettings"));
    try {
        dm.settings = ReadSettings(dm.IniFileName);
    } catch (const std::exception &) {
        // Read again by the loading, which reports it.
    }
    // Before the maintenance, which walks the program folder.
    runStep(options, QStringLiteral("RemoveAbandonedJobFolders"), QStringLiteral("Видалення робочих папок"),
            [&] { qz::JobFolder::removeAbandoned(dm.folders.programDir); });
    const std::pair<const char *, const std::function<void(Tdm &)> *> tasks[] = {
        {"PackDocumentsAtStart", &options.maintenance.packDocuments},
        {"PackUserDictionariesAtStart", &options.maintenance.packUserDictionaries},
        {"CopyUserDictionariesAtStart", &options.maintenance.copyUserDictionaries},
    };
    for (const auto &[name, task] : tasks) {
        if (*task)
            runStep(options, QLatin1String(name), QStringLiteral("Обслуговування бази перед завантаженням"),
                    [&dm, task = task] { (*task)(dm); });
    }
    LoadDictionariesAtStart(dm, options);
}

void LoadDictionariesAtStart(Tdm &dm, const StartupOptions &options)
{
    GaugeService *gauge = options.gauge;
    if (gauge)
        runStep(options, QStringLiteral("ShowGauge"), QStringLiteral("Вікно завантаження"),
                [&] { gauge->ShowGauge(0, 100, 33, QStringLiteral("Завантаження довідників програми ...")); });

    runStep(options, QStringLiteral("ReadSettings"), QStringLiteral("Читання налаштувань"),
            [&] { dm.settings = ReadSettings(dm.IniFileName); });

    bool ndiOpen = false;
    runStep(options, QStringLiteral("Open ADOConnection1"), QStringLiteral("Підключення до папки довідників"), [&] {
        dm.ADOConnection1.setFolder(dm.folders.ndiDir);
        dm.ADOConnection1.open();
        ndiOpen = true;
    });
    // The program folder is the executable's own: opened even without NDI.
    runStep(options, QStringLiteral("Open ADOConnection2"), QStringLiteral("Підключення до папки програми"), [&] {
        dm.ADOConnection2.setFolder(dm.folders.programDir);
        dm.ADOConnection2.open();
        dm.datasetConnection.setFolder(dm.folders.programDir);
        dm.datasetConnection.open();
    });

    if (options.loading.fixCodePages)
        runStep(options, QStringLiteral("FixCodePages"), QStringLiteral("Встановлення кодових сторінок таблиць"),
                [&] { options.loading.fixCodePages(dm); });
    if (options.loading.upgradeStructure)
        runStep(options, QStringLiteral("UpgradeDbfStructure"), QStringLiteral("Оновлення структури таблиць"),
                [&] { upgradeStructures(dm, options); });

    // Every other step reads NDI; its missing folder was said once above.
    if (ndiOpen) {
        refresh(options, dm.qrSelUtrv, dm.dxMemR_Utrv);
        refresh(options, dm.qrSelBNK, dm.dxMemR_ZPB);
        refresh(options, dm.qrSelBudg, dm.dxMemR_ZPBudg);

        runStep(options, QStringLiteral("ChooseBudgetFromSettings"), QStringLiteral("Вибір поточного бюджету"),
                [&] { ChooseBudgetFromSettings(dm); });

        refresh(options, dm.qrBudgets, dm.tbBudgets);
        refresh(options, dm.qrKpkAll, dm.tbKpkAll);
        refresh(options, dm.qrKfk, dm.tbKFK);
        refresh(options, dm.qrKpkMb, dm.tbKpkMb);
        refresh(options, dm.qrTKpkMB, dm.tbTKpkMB);
        refresh(options, dm.qrKvkMbAll, dm.tbKvkMb);
        refresh(options, dm.qrSelKFB, dm.dxMemR_KFB);
        refresh(options, dm.qrKKDAll, dm.tbKKDAll);
        refresh(options, dm.qrBudMF, dm.tbBudMF);
        refresh(options, dm.qrSelKFK, dm.dxMemR_ZPF);
        refresh(options, dm.qrSelKpkMb, dm.dxMemR_ZppMb);

        runStep(options, QStringLiteral("ReopenLocalClassifiers"),
                QStringLiteral("Відкриття класифікаторів місцевого бюджету"), [&] { ReopenLocalClassifiers(dm); });

        refresh(options, dm.qrSelKEKV, dm.dxMemR_ZPK);
        refresh(options, dm.qrSelRSK, dm.dxMemR_SK);
    }

    if (options.loading.bindPlacement)
        runStep(options, QStringLiteral("BindPlacement"), QStringLiteral("Розміщення головного вікна"),
                [&] { options.loading.bindPlacement(dm); });
    if (gauge)
        runStep(options, QStringLiteral("HideGauge"), QStringLiteral("Вікно завантаження"),
                [&] { gauge->HideGauge(); });
}

} // namespace app
