// The import's merge of a change file into the change table against the same
// merge on native SQLite tables with plain sqlite3 calls.
//
//     build/bench/bench_change_exchange --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Zminv_26.dbf" with 50 000 change rows, as
// bench_change_register.cpp makes them, and the 5 000 rows of an exchange
// file: every other one the key of a live stored row with new amounts, the
// others keys of their own.
//
// BM_ImportMerge runs mergeChangeRows (the ministry's register) over the rows
// as the import reads them into a MemTable; the change table is put back
// between iterations, untimed. The baseline holds the same rows in native
// tables, the change table with an index on the key, and in one transaction
// looks for each file row's key among the live rows, inserts the row or
// updates the amounts of the rows found; the table is put back untimed.

#include "estimaterows.h"
#include "nativesqlite.h"
#include "recordbinding.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/exchange/changemerge.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/record.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 50000;
constexpr int kFileRows = 5000;
const QString kYearTable = QStringLiteral("Zminv_26.dbf");

// Row i: units by 50 with fifty keys each, one row in 97 removed (KVK 0), a
// certificate a hundred rows; `kekvBase` moves the economic codes away from
// the stored ones, `amount` its sums.
void fillChangeRow(dbf::RecordBuffer &row, int i, int kekvBase, qint64 amount)
{
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
    row.setNumber(at(u"SRK"), qint64(2));
    row.setNumber(at(u"NR"), qint64(1 + i / 100 % 999));
    row.setText(at(u"NOM"), QStringLiteral("Д-%1").arg(i / 100));
    row.setDate(at(u"DAT"), QDate(2026, 1, 2).addDays(i / 100 % 300));
    row.setNumber(at(u"KVK"), i % 97 == 0 ? qint64(0) : qint64(350));
    row.setNumber(at(u"KPOL"), qint64(350000 + i / 50));
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(1 + i % 3));
    row.setNumber(at(u"KPK"), qint64(3501010 + (i / 10) % 5 * 10));
    row.setNumber(at(u"KFK"), qint64(0));
    row.setNumber(at(u"KEKV"), qint64(kekvBase + (i / 2) % 5 * 10));
    row.setNumber(at(u"SK"), i % 2 == 1 ? qint64(11) : qint64(10));
    row.setNumber(at(u"SUTVG"), dbf::Decimal{amount, 2});
    row.setNumber(at(u"SUTVR"), dbf::Decimal{amount * 12, 2});
    for (int month = 1; month <= 12; ++month)
        row.setNumber(row.fieldIndex(QStringLiteral("SUTV%1").arg(month)), dbf::Decimal{amount, 2});
}

// The stored row a file row takes its key from: live, every tenth or so.
int storedRowOf(int fileRow)
{
    const int row = fileRow * 10 + 1;
    return row % 97 == 0 ? row + 2 : row;
}

void writeTable(const QString &path, int rows, const std::function<void(dbf::RecordBuffer &, int)> &fill)
{
    writeGeneratedTable(path, common::ChangeRowFieldList().fields, rows, fill);
}

const char *const kKey = "Kpol, Kpk, Kfk, Kekv, Utrv, Sk, Nom, Nr";

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-change-exchange-XXXXXX")};
    QString year = folder.filePath(kYearTable);
    QString pristine = folder.filePath(QStringLiteral("pristine.dbf"));
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;
    data::MemTable rows{QStringLiteral("qrSelZdbMd")};

    Fixture()
    {
        if (!folder.isValid())
            die("cannot make a folder under the temporary folder");
        writeTable(pristine, kRows, [](dbf::RecordBuffer &row, int i) { fillChangeRow(row, i, 2210, 100000 + i); });
        const QString file = folder.filePath(QStringLiteral("incoming.dbf"));
        writeTable(file, kFileRows, [](dbf::RecordBuffer &row, int i) {
            fillChangeRow(row, storedRowOf(i), i % 2 == 0 ? 2210 : 5210, 700 + i);
            row.setNumber(row.fieldIndex(u"KVK"), qint64(350));
        });
        QFile::copy(pristine, year);
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->ADOConnection2.open();
        sql::Query read(&dm->ADOConnection2);
        read.setSql(QStringLiteral("SELECT * FROM \"incoming.dbf\""));
        sql::loadMemTable(read, rows);
        read.close();
        makeNative(file);
    }

    // The native tables "zminv" (with its pristine copy) and "incoming".
    void makeNative(const QString &file)
    {
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        for (const auto &[name, path] : {std::pair{"pristine", pristine}, std::pair{"incoming", file}}) {
            const dbf::DbfTable table(path);
            const std::vector<dbf::Field> &fields = table.header().fields;
            QStringList columns;
            QStringList marks;
            for (const dbf::Field &f : fields) {
                const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
                columns << QStringLiteral("%1 %2").arg(f.name, QLatin1String(type));
                marks << QStringLiteral("?");
            }
            exec(native, QStringLiteral("CREATE TABLE %1(%2)").arg(QLatin1String(name), columns.join(u", ")));
            exec(native, QStringLiteral("BEGIN"));
            sqlite3_stmt *statement = nullptr;
            const QString insert =
                QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(QLatin1String(name), marks.join(u", "));
            check(sqlite3_prepare_v2(native, insert.toUtf8().constData(), -1, &statement, nullptr), native, "prepare");
            for (auto scan = table.scan(); scan.next();) {
                bindRecord(statement, fields, scan.record());
                check(sqlite3_step(statement), native, "insert");
                sqlite3_reset(statement);
            }
            sqlite3_finalize(statement);
            exec(native, QStringLiteral("COMMIT"));
        }
        exec(native, QStringLiteral("CREATE TABLE zminv AS SELECT * FROM pristine"));
        exec(native, QStringLiteral("CREATE INDEX zminv_key ON zminv(%1)").arg(QLatin1String(kKey)));
    }

    // The change table as generated, its connection let go of it meanwhile.
    void restore()
    {
        dm->ADOConnection2.close();
        QFile::remove(year);
        if (!QFile::copy(pristine, year))
            die("cannot put the change table back");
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

void BM_ImportMerge(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        estimate_change_registers::mergeChangeRows(*f.dm, kYearTable, f.rows,
                                                   estimate_change_registers::ministryProfile());
        state.PauseTiming();
        if (dbf::DbfTable(f.year).recordCount() != kRows + kFileRows / 2)
            state.SkipWithError("the merge added another number of rows");
        f.restore();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(f.rows.rowCount());
}
BENCHMARK(BM_ImportMerge)->Unit(benchmark::kMillisecond);

void BM_ImportMergeBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString where = QStringLiteral("Kpol = ?1 AND Kpk = ?2 AND Kfk = ?3 AND Kekv = ?4 AND Utrv = ?5 AND Sk = ?6 "
                                         "AND Nom = ?7 AND Nr = ?8 AND Kvk <> 0");
    QStringList amounts;
    QStringList all;
    QStringList marks;
    int column = 0;
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields) {
        ++column;
        all << field.name;
        marks << QStringLiteral("?%1").arg(column + 8);
        if (field.decimals > 0)
            amounts << QStringLiteral("%1 = ?%2").arg(field.name).arg(column + 8);
    }
    const QString find = QStringLiteral("SELECT count(*) FROM zminv WHERE ") + where;
    const QString insert = QStringLiteral("INSERT INTO zminv(%1) VALUES(%2)").arg(all.join(u", "), marks.join(u", "));
    const QString update = QStringLiteral("UPDATE zminv SET %1 WHERE %2").arg(amounts.join(u", "), where);
    const QString read =
        QStringLiteral("SELECT %1, %2 FROM incoming ORDER BY rowid").arg(QLatin1String(kKey), all.join(u", "));
    for (auto _ : state) {
        sqlite3_stmt *rows = nullptr;
        sqlite3_stmt *statements[3] = {};
        int i = 0;
        for (const QString &text : {find, insert, update})
            check(sqlite3_prepare_v2(f.native, text.toUtf8().constData(), -1, &statements[i++], nullptr), f.native,
                  "prepare");
        check(sqlite3_prepare_v2(f.native, read.toUtf8().constData(), -1, &rows, nullptr), f.native, "prepare");
        exec(f.native, QStringLiteral("BEGIN"));
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (sqlite3_stmt *statement : statements) {
                for (int c = 0; c < sqlite3_bind_parameter_count(statement); ++c)
                    sqlite3_bind_value(statement, c + 1, sqlite3_column_value(rows, c));
            }
            check(sqlite3_step(statements[0]), f.native, "find");
            const bool stored = sqlite3_column_int64(statements[0], 0) > 0;
            sqlite3_reset(statements[0]);
            sqlite3_stmt *write = stored ? statements[2] : statements[1];
            check(sqlite3_step(write), f.native, "write");
            sqlite3_reset(write);
        }
        exec(f.native, QStringLiteral("COMMIT"));
        for (sqlite3_stmt *statement : statements)
            sqlite3_finalize(statement);
        sqlite3_finalize(rows);
        state.PauseTiming();
        exec(f.native, QStringLiteral("DELETE FROM zminv; INSERT INTO zminv SELECT * FROM pristine"));
        state.ResumeTiming();
    }
    state.counters["rows"] = double(kFileRows);
}
BENCHMARK(BM_ImportMergeBaseline)->Unit(benchmark::kMillisecond);

} // namespace
