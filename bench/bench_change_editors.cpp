// What the annual change-line editor reads over its change table when a new
// line is added, against the same statements on a native SQLite table of the
// same rows with plain sqlite3 calls.
//
//     build/bench/bench_change_editors --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Zminv_26.dbf" with 50 000 change rows
// (changetable.h).
//
// BM_OpenForAdd reads the certificate of the last record (qrSelNr), the two
// totals of a certificate (qrZvZS_kvk, qrZvSS_kvk) and runs the duplicate
// query of a line (qrSelExc), as opening, leaving the number and saving do.
// The baseline runs the same four statements on the native table.

#include "changetable.h"

#include "documentwindows/certificatefields.h"
#include "documentwindows/editortotals.h"

#include "common/tdm.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 50000;
const QString kTable = QStringLiteral("Zminv_26.dbf");
// A certificate of the middle of the table and a line of it.
const QString kNumber = QStringLiteral("Д-250");
const documentwindows::CertificateRowKey kLine{
    .NOM = kNumber, .KPOL = 350500, .KPK = 3501010, .KFK = 0, .KEKV = 2210, .SK = 10};

[[noreturn]] void die(const char *what, sqlite3 *db)
{
    std::fprintf(stderr, "bench_change_editors: %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
}

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-change-editors-XXXXXX")};
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;

    Fixture()
    {
        if (!folder.isValid() || sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot make the folder or the in-memory database", native);
        const QString path = folder.filePath(kTable);
        writeChangeTable(path, kRows);
        copyChangeTable(native, path);
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->ADOConnection2.open();
    }

    ~Fixture()
    {
        dm.reset();
        sqlite3_close(native);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void BM_OpenForAdd(benchmark::State &state)
{
    Fixture &f = fixture();
    documentwindows::EditorTotals totals(*f.dm, kTable, documentwindows::certificateTotals());
    bool found = false;
    for (auto _ : state) {
        const auto last = documentwindows::lastCertificate(*f.dm, kTable);
        for (int i = 0; i < totals.count(); ++i)
            totals.run(i, {.KVK = 350, .SK = 10, .NOM = kNumber});
        found = last && documentwindows::certificateRowHeld(*f.dm, kTable, kLine);
    }
    if (!found || totals.shown(0, {}, std::nullopt) == data::Money())
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenForAdd)->Unit(benchmark::kMillisecond);

// Runs `text` with its text and integer parameters; true when it gave a row.
bool run(sqlite3 *db, const char *text, const QByteArray &number, std::initializer_list<qint64> numbers)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK)
        die("prepare", db);
    int parameter = 1;
    if (!number.isEmpty())
        sqlite3_bind_text(statement, parameter++, number.constData(), int(number.size()), SQLITE_STATIC);
    for (const qint64 value : numbers)
        sqlite3_bind_int64(statement, parameter++, value);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        die("step", db);
    const bool row = rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL;
    sqlite3_finalize(statement);
    return row;
}

void BM_OpenForAddBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray number = kNumber.toUtf8();
    bool found = false;
    for (auto _ : state) {
        found = run(f.native, "SELECT NR, NOM, DAT FROM zminv ORDER BY rowid DESC LIMIT 1", {}, {});
        for (const char *total : {"SELECT SUM(SUTVG) FROM zminv WHERE Nom = ?1 AND Kvk = ?2 AND Sk = ?3",
                                  "SELECT SUM(SUTVSG) FROM zminv WHERE Nom = ?1 AND Kvk = ?2 AND Sk = ?3"})
            found = run(f.native, total, number, {350, 10}) && found;
        found = run(f.native,
                    "SELECT Nom, Kpol, Kpk, Kfk, Kekv, Sk FROM zminv WHERE Nom = ?1 AND Kpol = ?2 AND Kpk = ?3"
                    " AND Kfk = ?4 AND Kekv = ?5 AND Sk = ?6",
                    number, {kLine.KPOL, kLine.KPK, kLine.KFK, kLine.KEKV, kLine.SK})
            && found;
    }
    if (!found)
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenForAddBaseline)->Unit(benchmark::kMillisecond);

} // namespace
