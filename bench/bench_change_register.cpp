// The change register's load of a year table against the same rows read
// from a native SQLite table with plain sqlite3 calls.
//
//     build/bench/bench_change_register --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Zminv_26.dbf" with 50 000 change rows: annual and
// plan rows of 1 000 units over programmes and economic codes, a certificate
// a hundred rows; the native table holds each value as the DBF module gives
// it (see bench_sql.cpp).
//
// BM_LoadChanges runs the load of the change sheet (loadChanges, kind 1, all
// certificates): one statement, each row with its running and record number
// into dm.dxMemZminv_gg. The baseline runs "SELECT row_number() OVER (), *,
// rowid" on the native table and fills a MemTable, each value of its field's
// kind.

#include "changetable.h"
#include "nativesqlite.h"
#include "silentservices.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/gaugeservice.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/fielddef.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 50000;

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-changes-XXXXXX")};
    sqlite3 *native = nullptr;
    NoGauge gauge;
    std::unique_ptr<common::Tdm> dm;
    std::unique_ptr<estimate_change_registers::ChangeRegister> reg;

    Fixture()
    {
        if (!folder.isValid())
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        const QString path = folder.filePath(QStringLiteral("Zminv_26.dbf"));
        writeChangeTable(path, kRows);
        copyChangeTable(native, path);
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->ADOConnection2.open();
        reg = std::make_unique<estimate_change_registers::ChangeRegister>(*dm, gauge,
                                                                          estimate_change_registers::ministryProfile());
    }

    ~Fixture()
    {
        reg.reset();
        dm.reset();
        sqlite3_close(native);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void BM_LoadChanges(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        estimate_change_registers::loadChanges(*f.reg, estimate_change_registers::kAllCertificates);
    if (f.dm->dxMemZminv_gg.rowCount() != kRows)
        state.SkipWithError("the load failed");
    state.counters["rows"] = double(f.dm->dxMemZminv_gg.rowCount());
}
BENCHMARK(BM_LoadChanges)->Unit(benchmark::kMillisecond);

void BM_LoadChangesBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    data::MemTable table(QStringLiteral("zminv"));
    const std::vector<dbf::FieldDef> layout = common::ChangeRowFieldList().fields;
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(f.native, "SELECT row_number() OVER () AS RecId, *, rowid AS RecNo FROM zminv", -1,
                                 &statement, nullptr),
              f.native, "prepare");
        const int columns = sqlite3_column_count(statement);
        std::vector<data::MemField> fields;
        fields.push_back({QStringLiteral("RecId"), data::MemFieldKind::Integer});
        for (const dbf::FieldDef &field : layout) {
            if (field.type == 'N')
                fields.push_back(
                    {field.name, field.decimals ? data::MemFieldKind::Money : data::MemFieldKind::Integer});
            else if (field.type == 'D')
                fields.push_back({field.name, data::MemFieldKind::Date});
            else
                fields.push_back({field.name, data::MemFieldKind::Text, field.width});
        }
        fields.push_back({QStringLiteral("RecNo"), data::MemFieldKind::Integer});
        std::vector<std::vector<QVariant>> rows;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<QVariant> row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                    continue;
                const auto text = [statement, c] {
                    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                             sqlite3_column_bytes(statement, c));
                };
                switch (fields[size_t(c)].kind) {
                case data::MemFieldKind::Integer:
                    row[size_t(c)] = qint64(sqlite3_column_int64(statement, c));
                    break;
                case data::MemFieldKind::Money:
                    row[size_t(c)] = QVariant::fromValue(data::Money::fromDouble(sqlite3_column_double(statement, c)));
                    break;
                case data::MemFieldKind::Date:
                    row[size_t(c)] = QDate::fromString(text(), Qt::ISODate);
                    break;
                default:
                    row[size_t(c)] = text();
                    break;
                }
            }
            rows.push_back(std::move(row));
        }
        check(rc, f.native, "step");
        sqlite3_finalize(statement);
        table.replaceContent(std::move(fields), std::move(rows));
    }
    state.counters["rows"] = double(table.rowCount());
}
BENCHMARK(BM_LoadChangesBaseline)->Unit(benchmark::kMillisecond);

} // namespace
