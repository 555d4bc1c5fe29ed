// The memory the estimate register takes as its tables grow: the load of the
// schedule and the estimate into the working tables of the data module, and
// the register's workbook of both ("Звіт на двох листах").
//
//     build/bench/bench_register_memory
//
// For N rows (the argument: 10 000 and 50 000) the program folder (made once
// per size under the temporary folder, removed at exit) holds "Rvdb_26.dbf"
// and "Zvdb_26.dbf" of N estimate rows each (bench/estimaterows) and the
// template "Zvdb.xltx" of the fixtures. Each figure is measured once, in a
// child process (peakmemory.h), and given in bytes a row of the two grids
// (2N rows):
//
// BM_LoadMemory runs loadEstimateTables(): `held_B_per_row` is what the
// loaded tables keep, `peak_B_per_row` the high-water mark of the load.
// BM_ExcelMemory loads the tables first, then runs Excel_Export_2():
// `peak_B_per_row` is the high-water mark of the report beyond the loaded
// tables, the saved workbook handed to an opener that opens nothing.
// BM_CloseMemory opens the register's window (TfrmR_Kosht, offscreen), loads
// both tabs (acExec) and closes it: `before_MB` is the resident set (the
// pages of mapped files included) before the window opened, `after_close_MB`
// the same after it closed, `held_MB` the difference. A window opened and
// closed without a load first gives the windows' own code and fonts their
// pages, so that they do not count.

#include "estimaterows.h"
#include "offscreenapplication.h"
#include "peakmemory.h"
#include "silentservices.h"

#include "templates/reporttemplates.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "estimates/core/estimatekinds.h"
#include "estimates/register/estimateexcel.h"
#include "estimates/register/tfrmr_kosht.h"
#include "platform/dbf/fielddef.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// A program folder with a schedule and an estimate of `rows` rows each.
struct RegisterFolder {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-register-memory-XXXXXX")};
    std::unique_ptr<common::Tdm> dm;

    explicit RegisterFolder(int rows)
    {
        if (!folder.isValid()) {
            std::fprintf(stderr, "bench_register_memory: cannot make a folder under %s\n",
                         qPrintable(QDir::tempPath()));
            std::exit(1);
        }
        for (const char *name : {"Rvdb_26.dbf", "Zvdb_26.dbf"})
            writeGeneratedTable(folder.filePath(QLatin1String(name)), common::EstimateRowFieldList().fields, rows,
                                fillEstimateRow);
        fixtures::writeTemplate(fixtures::zvdbTemplate(), folder.filePath(QStringLiteral("Zvdb.xltx")));
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        dm = std::make_unique<common::Tdm>(
            common::ProgramFolders{folder.path(), folder.filePath(QStringLiteral("NDI"))});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->ADOConnection2.open();
    }
};

RegisterFolder &folderOf(int rows)
{
    static std::map<int, std::unique_ptr<RegisterFolder>> folders;
    std::unique_ptr<RegisterFolder> &folder = folders[rows];
    if (!folder)
        folder = std::make_unique<RegisterFolder>(rows);
    return *folder;
}

void load(common::Tdm &dm, int rows)
{
    NoGauge gauge;
    estimates::loadEstimateTables(dm, 1, gauge);
    if (dm.dxMemZvdb_gg.rowCount() != rows || dm.dxMemRvdb_gg.rowCount() != rows)
        throw std::runtime_error("the register did not load every row");
}

void BM_LoadMemory(benchmark::State &state)
{
    ensureOffscreenApplication();
    const int rows = int(state.range(0));
    common::Tdm &dm = *folderOf(rows).dm;
    MemoryUse use;
    for (auto _ : state)
        use = measureMemory([] {}, [&] { load(dm, rows); });
    state.counters["held_B_per_row"] = use.heldBytes / (2.0 * rows);
    state.counters["peak_B_per_row"] = use.peakBytes / (2.0 * rows);
}
BENCHMARK(BM_LoadMemory)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExcelMemory(benchmark::State &state)
{
    ensureOffscreenApplication();
    const int rows = int(state.range(0));
    common::Tdm &dm = *folderOf(rows).dm;
    MemoryUse use;
    for (auto _ : state) {
        use = measureMemory([&] { load(dm, rows); },
                            [&] {
                                NoMessages quiet;
                                ui::setMessageService(&quiet);
                                bool opened = false;
                                ui::setUrlOpener([&opened](const QUrl &) { return opened = true; });
                                estimates::Excel_Export_2(dm, nullptr);
                                ui::setUrlOpener({});
                                ui::setMessageService(nullptr);
                                if (!opened)
                                    throw std::runtime_error("the workbook was not saved");
                            });
    }
    state.counters["peak_B_per_row"] = use.peakBytes / (2.0 * rows);
}
BENCHMARK(BM_ExcelMemory)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Opens the register's window, with a load of both tabs or without, and
// closes it as its exit button does.
void openAndClose(common::Tdm &dm, bool withLoad)
{
    NoGauge gauge;
    NoMessages quiet;
    ui::setMessageService(&quiet);
    {
        estimates::TfrmR_Kosht window(dm, gauge);
        window.show();
        if (withLoad)
            window.findChild<QAction *>(QStringLiteral("acExec"))->trigger();
        window.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setMessageService(nullptr);
}

void BM_CloseMemory(benchmark::State &state)
{
    ensureOffscreenApplication();
    const int rows = int(state.range(0));
    common::Tdm &dm = *folderOf(rows).dm;
    MemoryUse use;
    for (auto _ : state) {
        use = measureMemory([&] { openAndClose(dm, false); },
                            [&] {
                                openAndClose(dm, true);
                                if (dm.dxMemZvdb_gg.isActive())
                                    throw std::runtime_error("the register did not close");
                            });
    }
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["before_MB"] = use.residentBefore / kMB;
    state.counters["after_close_MB"] = use.residentAfter / kMB;
    state.counters["held_MB"] = (use.residentAfter - use.residentBefore) / kMB;
}
BENCHMARK(BM_CloseMemory)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
