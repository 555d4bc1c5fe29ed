// The distribution register's list and save over a large archive, against a
// native SQLite table and a plain copy of the archive's bytes.
//
//     build/bench/bench_distrib --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "VddArh.dbf" with 50 000 rows: 1 000 distributions of
// 50 rows, dated over 2026; "Zvdd.Dbf" empty and "Vdd.dbf" with the 200 rows
// of a distribution being saved. The native table holds the archive's NRGL,
// DAGL (ISO text) and S0.
//
// BM_ListDistributions runs the register's list (GROUP BY over the archive
// into a MemTable); its baseline the same GROUP BY over the native table
// into a MemTable. BM_SaveDistribution stores the 200 working rows in place
// of an archived distribution (one change of the archive: remove, insert,
// commit); the archive is put back between iterations outside the timing.
// Its baseline copies the archive's bytes into a new file.
//
// BM_ResaveDistribution stores again a distribution of 40 rows in a second
// folder whose archive holds 50 000 rows of 1 250 such distributions (its
// working table holds the same 40 rows): the change removes the 40 rows in
// place and appends them again, so that its commit keeps the journal.
// Its baseline runs the same statements with the DBF layer's journal
// switched off (dbf::testhooks::withoutJournal). Both put the archive back
// between iterations outside the timing.

#include "nativesqlite.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "distributions/core/distributiontables.h"
#include "platform/core/filereplace.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/record.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDistributions = 1000;
constexpr int kRowsEach = 50;
constexpr int kSavedRows = 200;
constexpr int kSavedNumber = 500;
constexpr int kResavedRows = 40;

QDate dateOf(int number)
{
    return QDate(2026, 1, 1).addDays(number % 365);
}

qint64 kopecksOf(int i)
{
    return 1000 + (qint64(i) * 7919) % 5000000;
}

void fillRow(dbf::RecordBuffer &row, int number, int i)
{
    const auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    row.setNumber(at(u"KVK"), qint64(350));
    row.setDate(at(u"DAGL"), dateOf(number));
    row.setNumber(at(u"NRGL"), qint64(number));
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(i % 20));
    row.setText(at(u"NOB"), u"ГУ в Iвано-Франкiвськiй обл.");
    row.setText(at(u"NLSA"), u"UA628201720324110001000012345");
    row.setText(at(u"KOKPO"), QStringLiteral("%1").arg(2000000 + i, 8, 10, QLatin1Char('0')));
    row.setNumber(at(u"KPOL"), qint64(100000 + i % 900));
    row.setText(at(u"POLUT"), u"Загальноосвiтня школа I-III ступенiв");
    row.setNumber(at(u"MFO"), qint64(820172));
    row.setText(at(u"NLSK"), u"UA218201720343110002000012345");
    row.setNumber(at(u"KEKV"), qint64(2111 + i % 7));
    row.setNumber(at(u"KPK"), qint64(3501010));
    row.setNumber(at(u"S0"), dbf::Decimal{kopecksOf(i), 2});
    row.setNumber(at(u"S1"), dbf::Decimal{kopecksOf(i), 2});
    row.setText(at(u"FN"), u"Петренко П.П.");
    row.setNumber(at(u"RIV"), qint64(2));
    row.setNumber(at(u"SK"), qint64(1));
    row.setText(at(u"BUDGET"), u"9900000000");
    row.setNumber(at(u"KVKD"), qint64(0));
}

void writeTable(const QString &path, int firstNumber, int numbers, int rowsEach)
{
    dbf::DbfTable::create(path, common::DistributionRowFieldList().fields, {});
    dbf::DbfTable table(path);
    table.begin();
    for (int n = 0; n < numbers; ++n) {
        for (int r = 0; r < rowsEach; ++r) {
            dbf::RecordBuffer row = table.blankRecord();
            fillRow(row, firstNumber + n, n * rowsEach + r);
            table.append(row);
        }
    }
    table.commit();
}

// A program folder whose archive holds `distributions` of `rowsEach` rows,
// numbered from 1, and whose working table holds `savedRows` rows of number
// `saved`.
struct ProgramFolder {
    QTemporaryDir dir;
    QString archive;  // VddArh.dbf
    QString pristine; // its bytes as generated, put back between saves
    std::unique_ptr<common::Tdm> dm;

    ProgramFolder(int distributions, int rowsEach, int saved, int savedRows)
    {
        if (!dir.isValid())
            die("no temporary folder");
        archive = dir.filePath(QStringLiteral("VddArh.dbf"));
        pristine = dir.filePath(QStringLiteral("pristine.bin"));
        writeTable(archive, 1, distributions, rowsEach);
        writeTable(dir.filePath(QStringLiteral("Vdd.dbf")), saved, 1, savedRows);
        dbf::DbfTable::create(dir.filePath(QStringLiteral("Zvdd.Dbf")), common::DistributionRowFieldList().fields, {});
        qz::copyFileReplacing(archive, pristine);
        QDir(dir.path()).mkdir(QStringLiteral("NDI"));
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{dir.path(), dir.filePath(QStringLiteral("NDI"))});
        dm->ADOConnection2.open();
    }
    ~ProgramFolder() { dm.reset(); }
};

struct Folder : ProgramFolder {
    sqlite3 *native = nullptr;

    Folder()
        : ProgramFolder(kDistributions, kRowsEach, kSavedNumber, kSavedRows)
    {

        check(sqlite3_open(":memory:", &native), native, "open");
        check(sqlite3_exec(native, "CREATE TABLE vdd (NRGL INTEGER, DAGL TEXT, S0 REAL)", nullptr, nullptr, nullptr),
              native, "create");
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(native, "INSERT INTO vdd VALUES (?, ?, ?)", -1, &insert, nullptr), native, "prepare");
        check(sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr), native, "begin");
        for (int n = 0; n < kDistributions; ++n) {
            const QByteArray date = dateOf(n + 1).toString(Qt::ISODate).toLatin1();
            for (int r = 0; r < kRowsEach; ++r) {
                sqlite3_bind_int64(insert, 1, n + 1);
                sqlite3_bind_text(insert, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 3, double(kopecksOf(n * kRowsEach + r)) / 100);
                check(sqlite3_step(insert), native, "insert");
                sqlite3_reset(insert);
            }
        }
        check(sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr), native, "commit");
        sqlite3_finalize(insert);
    }
    ~Folder() { sqlite3_close(native); }
};

Folder &folder()
{
    static Folder instance;
    return instance;
}

void BM_ListDistributions(benchmark::State &state)
{
    Folder &f = folder();
    data::MemTable list(QStringLiteral("list"));
    for (auto _ : state) {
        distributions::loadDistributionList(*f.dm, list);
        benchmark::DoNotOptimize(list.rowCount());
    }
    if (list.rowCount() != kDistributions)
        state.SkipWithError("the list lost distributions");
}
BENCHMARK(BM_ListDistributions)->Unit(benchmark::kMillisecond);

void BM_ListDistributionsBaseline(benchmark::State &state)
{
    Folder &f = folder();
    data::MemTable list(QStringLiteral("list"));
    const std::vector<data::MemField> fields = {{QStringLiteral("Nrgl"), data::MemFieldKind::Integer},
                                                {QStringLiteral("Dagl"), data::MemFieldKind::Date},
                                                {QStringLiteral("S0"), data::MemFieldKind::Money}};
    sqlite3_stmt *select = nullptr;
    check(sqlite3_prepare_v2(f.native,
                             "SELECT Nrgl, Dagl, Sum(S0) as S0 from vdd group by Nrgl, Dagl order by DAGL desc", -1,
                             &select, nullptr),
          f.native, "prepare");
    for (auto _ : state) {
        std::vector<std::vector<QVariant>> rows;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto *date = reinterpret_cast<const char *>(sqlite3_column_text(select, 1));
            rows.push_back({qint64(sqlite3_column_int64(select, 0)),
                            QDate::fromString(QLatin1String(date), Qt::ISODate),
                            QVariant::fromValue(data::Money::fromDouble(sqlite3_column_double(select, 2)))});
        }
        sqlite3_reset(select);
        list.replaceContent(fields, std::move(rows));
        benchmark::DoNotOptimize(list.rowCount());
    }
    sqlite3_finalize(select);
}
BENCHMARK(BM_ListDistributionsBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveDistribution(benchmark::State &state)
{
    Folder &f = folder();
    for (auto _ : state) {
        distributions::archiveWorkingRows(*f.dm, kSavedNumber, kSavedNumber);
        state.PauseTiming();
        qz::copyFileReplacing(f.pristine, f.archive);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDistribution)->Unit(benchmark::kMillisecond);

void BM_SaveDistributionBaseline(benchmark::State &state)
{
    Folder &f = folder();
    const QString copy = f.dir.filePath(QStringLiteral("copy.dbf"));
    for (auto _ : state) {
        QFile::remove(copy);
        if (!QFile::copy(f.archive, copy))
            state.SkipWithError("the copy failed");
    }
}
BENCHMARK(BM_SaveDistributionBaseline)->Unit(benchmark::kMillisecond);

// The folder of the re-save: a distribution of kResavedRows rows in the
// middle of a 50 000-row archive.
constexpr int kResavedNumber = 600;

ProgramFolder &resaveFolder()
{
    static ProgramFolder instance(50000 / kResavedRows, kResavedRows, kResavedNumber, kResavedRows);
    return instance;
}

void resave(benchmark::State &state)
{
    ProgramFolder &f = resaveFolder();
    for (auto _ : state) {
        distributions::archiveWorkingRows(*f.dm, kResavedNumber, kResavedNumber);
        state.PauseTiming();
        qz::copyFileReplacing(f.pristine, f.archive);
        state.ResumeTiming();
    }
}

void BM_ResaveDistribution(benchmark::State &state)
{
    resave(state);
}
BENCHMARK(BM_ResaveDistribution)->Unit(benchmark::kMillisecond);

void BM_ResaveDistributionBaseline(benchmark::State &state)
{
    dbf::testhooks::withoutJournal = true;
    resave(state);
    dbf::testhooks::withoutJournal = false;
}
BENCHMARK(BM_ResaveDistributionBaseline)->Unit(benchmark::kMillisecond);

} // namespace
