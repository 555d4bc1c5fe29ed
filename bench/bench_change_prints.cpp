// The consolidated registers of changes laid out from their work tables
// against the same layouts fed from native SQLite tables with plain sqlite3
// calls.
//
//     build/bench/bench_change_prints --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// A program folder (generated once per size under the temporary folder and
// removed at exit) holds "ZminrTmp.dbf" and "ZminmTmp.dbf" (in its job folder)
// of one certificate: 100 consolidated rows, then the units of ten change rows
// each over the offices of their network; the network "fpo.dbf" and NDI's
// offices "Utrv.Dbf"; classification "ДБ". The native tables hold each value
// as the DBF module gives it, with the indexes SQLite would be given for the
// look-ups by key (the network's code, the office's two codes).
//
// BM_ConsolidatedRegister/<units> lays out TfrmR_koshtZmPr (layOutR_koshtZmPr:
// the office dictionary copied in, the rows read with the unit's and the
// office's names looked up, the pages laid out, the copy gone) for 250 and
// 2 000 units, a network of 21 recipients a unit: a form of N units should
// take time linear in N. BM_ConsolidatedPlanRegister lays out TfrmR_PlanZmPr
// (layOutR_PlanZmPr) the same way for 990 units over 20 000 recipients. Each
// baseline reads the same statement from the native tables into memory and
// lays the rows out through layOutKoshtZmRows or layOutPlanZmRows, the same
// form.

#include "changetable.h"
#include "nativerows.h"
#include "nativesqlite.h"
#include "silentservices.h"

#include "fixtures/dictionarylayouts.h"

#include "estimate_change_editors/registerprints/consolidatedplanregister.h"
#include "estimate_change_editors/registerprints/consolidatedregisters.h"

#include "common/tdm.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "platform/report/pages.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

constexpr int kConsolidatedRows = 100;
constexpr int kRowsPerUnit = 10;
constexpr int kRecipientsPerUnit = 21;
// The plan register's folder.
constexpr int kPlanUnits = 990;
constexpr int kPlanRecipients = 20000;

// The amounts of row i.
using RowAmounts = std::function<void(dbf::RecordBuffer &row, int i)>;

// Row i: the consolidated rows first, programme by programme, then unit
// (i - 100) / 10 of the network, every 21st recipient, on its own office.
void writeRegister(const QString &path, int units, const dbf::FieldList &layout, const RowAmounts &amounts)
{
    const int rows = kConsolidatedRows + units * kRowsPerUnit;
    dbf::DbfTable::create(path, layout.fields, {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < rows; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
        const bool consolidated = i < kConsolidatedRows;
        const qint64 recipient = consolidated ? 0 : (i - kConsolidatedRows) / kRowsPerUnit * kRecipientsPerUnit;
        row.setText(at(u"BUDGETR"), u"9900000000"_s);
        row.setNumber(at(u"SRKR"), qint64(consolidated ? 1 : 2));
        row.setNumber(at(u"NR"), qint64(4));
        row.setText(at(u"NOM"), u"Д-1"_s);
        row.setDate(at(u"DAT"), QDate(2026, 3, 2));
        row.setNumber(at(u"KVKR"), qint64(350));
        row.setNumber(at(u"KPOLR"), consolidated ? qint64(0) : 350000 + recipient);
        row.setNumber(at(u"UTRVR"), consolidated ? qint64(-2) : 26 + recipient % 2);
        row.setNumber(at(u"VTRVR"), consolidated ? qint64(0) : 1 + recipient % 3);
        row.setNumber(at(u"KPKR"), qint64(3501010 + (i % kConsolidatedRows) / 10 * 10));
        row.setNumber(at(u"KFKR"), qint64(0));
        row.setNumber(at(u"KEKVR"), qint64(consolidated && i % 10 == 0 ? 0 : 2210 + i % 10 * 10));
        row.setNumber(at(u"SKR"), qint64(10));
        amounts(row, i);
        table.append(row);
    }
    table.commit();
}

void estimateAmounts(dbf::RecordBuffer &row, int i)
{
    row.setNumber(row.fieldIndex(u"SUTVGR"), dbf::Decimal{123456 + i, 2});
    row.setNumber(row.fieldIndex(u"SUTVSGR"), dbf::Decimal{-(i % 7) * 10000, 2});
}

// The year as the sum of its months, a month of each sign.
void planAmounts(dbf::RecordBuffer &row, int i)
{
    qint64 year = 0;
    for (int month = 1; month <= 12; ++month) {
        const qint64 cents = (month % 2 == 0 ? -1 : 1) * (10000 + i * month);
        row.setNumber(row.fieldIndex(QStringLiteral("SUTV%1R").arg(month)), dbf::Decimal{cents, 2});
        year += cents;
    }
    row.setNumber(row.fieldIndex(u"SUTVRR"), dbf::Decimal{year, 2});
}

void writeOffices(const QString &path)
{
    dbf::DbfTable::create(path, fixtures::UtrvFieldList().fields, {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int utrv = 26; utrv <= 27; ++utrv) {
        for (int vtrv = 0; vtrv <= 3; ++vtrv) {
            dbf::RecordBuffer row = table.blankRecord();
            row.setNumber(row.fieldIndex(u"UTRV"), qint64(utrv));
            row.setNumber(row.fieldIndex(u"VTRV"), qint64(vtrv));
            row.setText(row.fieldIndex(u"NAMEK"), QStringLiteral("Office %1 %2").arg(utrv).arg(vtrv));
            table.append(row);
        }
    }
    table.commit();
}

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-change-prints-XXXXXX")};
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;

    Fixture(int units, int recipients)
    {
        if (!folder.isValid() || !QDir(folder.path()).mkdir(u"NDI"_s) || sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot make the folder or the in-memory database", native);
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_s)});
        // The registers as their formings leave them in the job folder.
        writeRegister(dm->workPath(u"ZminrTmp.dbf"_s), units, fixtures::ChangeRegisterFieldList(), estimateAmounts);
        copyDbfTable(native, dm->workPath(u"ZminrTmp.dbf"_s), u"zminrtmp"_s);
        writeRegister(dm->workPath(u"ZminmTmp.dbf"_s), units, fixtures::ChangePlanRegisterFieldList(), planAmounts);
        copyDbfTable(native, dm->workPath(u"ZminmTmp.dbf"_s), u"zminmtmp"_s);
        writeNetworkTable(folder.filePath(u"fpo.dbf"_s), recipients);
        copyDbfTable(native, folder.filePath(u"fpo.dbf"_s), u"fpo"_s);
        writeOffices(folder.filePath(u"NDI/Utrv.Dbf"_s));
        copyDbfTable(native, folder.filePath(u"NDI/Utrv.Dbf"_s), u"utrv"_s);
        exec(native, u"CREATE INDEX fpo_kpol ON fpo(kpol)"_s);
        exec(native, u"CREATE INDEX utrv_codes ON utrv(utrv, vtrv)"_s);
        dm->settings.OnYear = u"2026"_s;
        dm->settings.BudgetVidB = u"ДБ"_s;
        dm->settings.cxRiv = u"1"_s;
        dm->ADOConnection2.open();
    }

    ~Fixture()
    {
        dm.reset();
        sqlite3_close(native);
    }
};

// The folder of `units` units over a network of `recipients`, made at its
// first use.
Fixture &fixture(int units, int recipients)
{
    static std::map<int, std::unique_ptr<Fixture>> folders;
    std::unique_ptr<Fixture> &folder = folders[units];
    if (!folder)
        folder = std::make_unique<Fixture>(units, recipients);
    return *folder;
}

Fixture &consolidatedFixture(const benchmark::State &state)
{
    const int units = int(state.range(0));
    return fixture(units, units * kRecipientsPerUnit);
}

void BM_ConsolidatedRegister(benchmark::State &state)
{
    Fixture &f = consolidatedFixture(state);
    size_t pages = 0;
    for (auto _ : state) {
        const auto document = estimate_change_editors::layOutR_koshtZmPr(*f.dm, 2);
        pages = document ? document->pages.size() : 0;
    }
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ConsolidatedRegister)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ConsolidatedRegisterBaseline(benchmark::State &state)
{
    Fixture &f = consolidatedFixture(state);
    const char *const printed =
        "SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, "
        "zr.KFKR, zr.KEKVR, zr.SKR, zr.SUTVGR, zr.SUTVSGR, "
        "(SELECT fp.Npop FROM fpo fp WHERE fp.kpol = zr.KPOLR) AS N_kpol, "
        "(SELECT ud.Namek FROM utrv ud WHERE zr.UTRVR = ud.utrv AND zr.VTRVR = ud.vtrv) AS N_utrv "
        "FROM zminrtmp zr ORDER BY zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr";
    size_t pages = 0;
    for (auto _ : state)
        pages = estimate_change_editors::layOutKoshtZmRows(*f.dm, std::make_shared<NativeRows>(f.native, printed), 2)
                    .pages.size();
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ConsolidatedRegisterBaseline)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ConsolidatedPlanRegister(benchmark::State &state)
{
    Fixture &f = fixture(kPlanUnits, kPlanRecipients);
    NoGauge gauge;
    size_t pages = 0;
    for (auto _ : state) {
        const auto document = estimate_change_editors::layOutR_PlanZmPr(*f.dm, gauge, 2);
        pages = document ? document->pages.size() : 0;
    }
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ConsolidatedPlanRegister)->Unit(benchmark::kMillisecond);

void BM_ConsolidatedPlanRegisterBaseline(benchmark::State &state)
{
    Fixture &f = fixture(kPlanUnits, kPlanRecipients);
    const char *const printed =
        "SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, "
        "zr.KFKR, zr.KEKVR, zr.SKR, zr.SUTVRR, zr.SUTV1R, zr.SUTV2R, zr.SUTV3R, zr.SUTV4R, zr.SUTV5R, zr.SUTV6R, "
        "zr.SUTV7R, zr.SUTV8R, zr.SUTV9R, zr.SUTV10R, zr.SUTV11R, zr.SUTV12R, "
        "(SELECT fp.Npop FROM fpo fp WHERE fp.kpol = zr.KPOLR) AS N_kpol, "
        "(SELECT ud.Namek FROM utrv ud WHERE zr.UTRVR = ud.utrv AND zr.VTRVR = ud.vtrv) AS N_utrv "
        "FROM zminmtmp zr ORDER BY zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr";
    size_t pages = 0;
    for (auto _ : state)
        pages = estimate_change_editors::layOutPlanZmRows(*f.dm, std::make_shared<NativeRows>(f.native, printed), 2)
                    .pages.size();
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ConsolidatedPlanRegisterBaseline)->Unit(benchmark::kMillisecond);

} // namespace
