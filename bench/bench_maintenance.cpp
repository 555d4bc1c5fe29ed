// The structure upgrade of a payment-instructions table in its old layout
// (NAZ C160) against copying the same rows between two native SQLite tables.
//
//     build-NAME/bench/bench_maintenance --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The old QZ.DBF (50 000 records, about 107 MB; nine purposes in ten longer
// than 140 characters) is generated once per run in a folder under the
// temporary folder (QDir::tempPath(), TMPDIR) that is removed at exit.
//
// BM_UpgradeDbf puts a copy of it in place and removes bak, untimed, then
// runs UpgradeDbfStructureCp: every record read and checked, QZ.qz written
// and flushed, the old file copied into bak (flushed) and QZ.qz renamed over
// it. The baseline holds the same rows in table old_qz of a database file in
// that folder (default journal and synchronous mode), each value as the DBF
// module reads it; each iteration creates new_qz in the new layout and fills
// it in one transaction by INSERT ... SELECT, splitting NAZ at character 140
// as the upgrade does; the table is dropped untimed.

#include "app/structureupgrade.h"
#include "common/tablelayouts.h"
#include "paymentorders.h"
#include "platform/core/filereplace.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "recordbinding.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRecords = 50000;

[[noreturn]] void die(const QString &what, sqlite3 *db = nullptr)
{
    std::fprintf(stderr, "bench_maintenance: %s%s%s\n", what.toLocal8Bit().constData(), db ? ": " : "",
                 db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

void exec(sqlite3 *db, const QString &sql)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        die(sql.left(60), db);
}

// The payment orders' layout with the old, wider purpose.
std::vector<dbf::FieldDef> oldFields()
{
    std::vector<dbf::FieldDef> fields = paymentOrderFields();
    for (dbf::FieldDef &field : fields) {
        if (field.name == QLatin1String("NAZ"))
            field.width = 160;
    }
    return fields;
}

void writeOldTable(const QString &path)
{
    dbf::DbfTable::create(path, oldFields(), {0x65, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    const int naz = table.fieldIndex(u"NAZ");
    const int naz1 = table.fieldIndex(u"NAZ1");
    table.begin();
    for (int i = 0; i < kRecords; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        fillPaymentOrder(row, i);
        if (row.isBlank(naz1)) {
            const QString purpose =
                row.text(naz) + QStringLiteral("; рахунок-фактура №%1, акт приймання-передачі").arg(i + 1);
            row.setText(naz, purpose.left(155));
        }
        table.append(row);
    }
    table.commit();
}

// Column list of a layout, and its CREATE TABLE.
QString createSql(const QString &table, const std::vector<dbf::FieldDef> &fields)
{
    QStringList columns;
    for (const dbf::FieldDef &f : fields) {
        const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
        columns << f.name + QLatin1Char(' ') + QLatin1String(type);
    }
    return QStringLiteral("CREATE TABLE %1(%2)").arg(table, columns.join(QStringLiteral(", ")));
}

// The old table's rows, each value as the DBF module reads it.
void fillOld(sqlite3 *db, const QString &path)
{
    const dbf::DbfTable table(path);
    const std::vector<dbf::Field> &fields = table.header().fields;
    exec(db, createSql(QStringLiteral("old_qz"), {fields.begin(), fields.end()}));
    exec(db, QStringLiteral("BEGIN"));
    QStringList marks;
    for (size_t i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(
            db, QStringLiteral("INSERT INTO old_qz VALUES(%1)").arg(marks.join(QLatin1Char(','))).toUtf8().constData(),
            -1, &statement, nullptr)
        != SQLITE_OK)
        die(QStringLiteral("cannot prepare the insert"), db);
    for (auto scan = table.scan(); scan.next();) {
        bindRecord(statement, fields, scan.record());
        if (sqlite3_step(statement) != SQLITE_DONE)
            die(QStringLiteral("cannot insert a row"), db);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    exec(db, QStringLiteral("COMMIT"));
}

// The old table and its native copy; the folder is removed at exit.
struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-maintenance-XXXXXX")};
    QString original;
    sqlite3 *db = nullptr;

    Fixture()
    {
        if (!folder.isValid())
            die(QStringLiteral("cannot make a folder under the temporary folder"));
        original = folder.filePath(QStringLiteral("old-QZ.DBF"));
        writeOldTable(original);
        if (sqlite3_open(folder.filePath(QStringLiteral("native.db")).toUtf8().constData(), &db) != SQLITE_OK)
            die(QStringLiteral("cannot open the database"), db);
        fillOld(db, original);
    }
    ~Fixture() { sqlite3_close(db); }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void BM_UpgradeDbf(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString work = f.folder.filePath(QStringLiteral("upgrade"));
    const QString path = work + QStringLiteral("/QZ.DBF");
    const dbf::FieldList layout = common::QzFieldList();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        qz::copyFileReplacing(f.original, path);
        state.ResumeTiming();
        if (!app::UpgradeDbfStructureCp(path, layout, 101))
            die(QStringLiteral("the table was not rebuilt"));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_UpgradeDbf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradeDbfBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::vector<dbf::FieldDef> fields = common::QzFieldList().fields;
    QStringList columns;
    QStringList values;
    for (const dbf::FieldDef &field : fields) {
        columns << field.name;
        if (field.name == QLatin1String("NAZ"))
            values << QStringLiteral("substr(NAZ, 1, 140)");
        else if (field.name == QLatin1String("NAZ1"))
            values << QStringLiteral("CASE WHEN length(NAZ) > 140 THEN substr(NAZ, 141, 20) ELSE NAZ1 END");
        else
            values << field.name;
    }
    const QString copy = QStringLiteral("INSERT INTO new_qz(%1) SELECT %2 FROM old_qz")
                             .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    for (auto _ : state) {
        exec(f.db, QStringLiteral("BEGIN"));
        exec(f.db, createSql(QStringLiteral("new_qz"), fields));
        exec(f.db, copy);
        exec(f.db, QStringLiteral("COMMIT"));
        state.PauseTiming();
        exec(f.db, QStringLiteral("DROP TABLE new_qz"));
        exec(f.db, QStringLiteral("VACUUM"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_UpgradeDbfBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
