// The consolidated register of changes of one certificate against the same
// statements on native SQLite tables with plain sqlite3 calls.
//
//     build/bench/bench_change_forming --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Zminv_26.dbf" with 50 000 annual change rows of
// 25 certificates of 2 000 rows each, over four departments of five
// programmes and five economic codes, one row in 97 removed, with the
// templates the forming copies; classification "ДБ". The native table
// holds each value as the DBF module gives it.
//
// BM_FormPlanConsolidated forms the consolidated register of changes to the
// monthly plan of one certificate (acFormPlanZmZf) from a folder of the same
// rows as monthly general-fund changes (row code 11, the year sum spread over
// the months): the pick list read, the keys, a group total a key, the
// programme totals, the programme and code totals and the rows into
// "ZminmTmp.Dbf"; its baseline runs those statements on the native table.
//
// BM_FormConsolidated forms the whole-estimate register of one certificate
// (acFormKoshtZmFV2, kind 1, no credits table, the pick answered at once):
// the live rows gathered into "ZminrTm.Dbf", the pick list read, the keys,
// a group total a key, the programme totals, the programme and code totals
// and the rows into "ZminrTmp.Dbf". The baseline runs the same statements on
// native tables in one transaction.

#include "nativesqlite.h"
#include "recordbinding.h"
#include "silentservices.h"

#include "fixtures/dictionarylayouts.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/consolidatedregister.h"
#include "estimate_change_registers/forming/planchangeregister.h"

#include "common/gaugeservice.h"
#include "common/subtotals.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// With 2 000 rows to a certificate this makes 50000 / 2000 = 25 certificates, "Д-0" to "Д-24". A
// count that is not a multiple of kCertificateRows leaves the last certificate short.
constexpr int kRows = 50000;
constexpr int kCertificateRows = 2000;
// Rows 14000 to 15999 belong to this certificate. Twenty of them are multiples of 97 and so
// removed, which leaves 1 980 live rows. The baselines spell out its number 8 and its date by
// hand, so a change here must be carried over to their `line` vectors.
const QString kCertificate = QStringLiteral("Д-7");

// Row i: certificate i / 2000, department 350 + 10 * (i / 7 % 4), its
// programme by i / 11 % 5, the code by i % 5, one row in 97 removed; of row
// code 10 the annual sums, of 11 the year and its months.
void fillChangeRow(dbf::RecordBuffer &row, int i, int sk)
{
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
    row.setNumber(at(u"SRK"), qint64(2));
    row.setNumber(at(u"NR"), qint64(1 + i / kCertificateRows));
    row.setText(at(u"NOM"), QStringLiteral("Д-%1").arg(i / kCertificateRows));
    row.setDate(at(u"DAT"), QDate(2026, 1, 2).addDays(i / kCertificateRows));
    // Integer division first, then the remainder: departments change every seven rows and cycle
    // through 350, 360, 370 and 380. The steps 7, 11 and 5 used for department, programme and code
    // run out of phase, so one certificate meets all 4 * 5 * 5 = 100 combinations.
    const qint64 department = 350 + i / 7 % 4 * 10;
    // KVK 0 marks a removed row, and the native statements filter on Kvk <> 0. The department
    // proper still goes into KPOL and KPK, so a removed row keeps a plausible key.
    row.setNumber(at(u"KVK"), i % 97 == 0 ? qint64(0) : department);
    row.setNumber(at(u"KPOL"), department * 1000 + i % 40);
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(1 + i % 3));
    // Department 350 gives 3501010, 3502010 and so on up to 3505010. The first three digits are
    // the department and the fourth the programme, which is what the group totals of width 3 and 4
    // rely on.
    row.setNumber(at(u"KPK"), department * 10000 + 1010 + i / 11 % 5 * 1000);
    row.setNumber(at(u"KFK"), qint64(0));
    row.setNumber(at(u"KEKV"), qint64(2210 + i % 5 * 10));
    row.setNumber(at(u"SK"), qint64(sk));
    // Units of the second decimal, from 1000.00 to below 501000.00. The product depends only on
    // the row number, so each run sums the same figures.
    const qint64 amount = 100000 + (qint64(i) * 7919) % 50000000;
    if (sk == 11) {
        // Rounded down to a multiple of twelve so that the year equals the sum of its months. Row
        // 1 has amount 107919: each month gets 8993 units and the year 107916.
        row.setNumber(at(u"SUTVR"), dbf::Decimal{amount / 12 * 12, 2});
        for (int month = 1; month <= 12; ++month)
            row.setNumber(row.fieldIndex(QStringLiteral("SUTV%1").arg(month)), dbf::Decimal{amount / 12, 2});
        return;
    }
    row.setNumber(at(u"SUTVG"), dbf::Decimal{amount, 2});
    row.setNumber(at(u"SUTVSG"), dbf::Decimal{amount / 3, 2});
    row.setNumber(at(u"SUTVS"), dbf::Decimal{amount / 3, 2});
    row.setNumber(at(u"S101"), dbf::Decimal{amount / 3, 2});
}

// One program folder and one in-memory database with the same change rows, all of a single row
// code. The register object is made from the data module and the gauge, so both are declared ahead
// of it and the destructor lets go of the register first.
struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-change-forming-XXXXXX")};
    sqlite3 *native = nullptr;
    NoGauge gauge;
    std::unique_ptr<common::Tdm> dm;
    std::unique_ptr<estimate_change_registers::ChangeRegister> reg;

    explicit Fixture(int sk)
    {
        // The subfolder has to exist before the templates are made, as one of them is written into
        // it.
        if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("NDI")))
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        const std::pair<const char *, std::vector<dbf::FieldDef>> templates[] = {
            {"Zmin.Dbf", common::ChangeRowFieldList().fields},
            {"Zzminr.Dbf", fixtures::ChangeRegisterFieldList().fields},
            {"Zzminm.Dbf", fixtures::ChangePlanRegisterFieldList().fields},
            {"NDI/ZKpk.Dbf", fixtures::ProgrammeKeyFieldList().fields},
        };
        // The templates are created without rows; the rows go only into the year table and its
        // native copy.
        for (const auto &[name, fields] : templates)
            dbf::DbfTable::create(folder.filePath(QLatin1String(name)), fields,
                                  {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        const QString path = folder.filePath(QStringLiteral("Zminv_26.dbf"));
        dbf::DbfTable::create(path, common::ChangeRowFieldList().fields,
                              {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        dbf::DbfTable table(path);
        // All rows are appended between one begin and one commit, and the native copy is read back
        // only after that commit.
        table.begin();
        for (int i = 0; i < kRows; ++i) {
            dbf::RecordBuffer row = table.blankRecord();
            fillChangeRow(row, i, sk);
            table.append(row);
        }
        table.commit();
        makeNative(table);
        // The data module is made once the tables are on disk, and gets its year and budget kind
        // before the connection opens. The register comes last because it needs the finished
        // module.
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->settings.BudgetVidB = QStringLiteral("ДБ");
        dm->ADOConnection2.open();
        reg = std::make_unique<estimate_change_registers::ChangeRegister>(*dm, gauge,
                                                                          estimate_change_registers::ministryProfile());
    }

    // Fills "zminv" from the DBF table itself and not from fillChangeRow, so both sides of the
    // comparison start from the values as the DBF stores them.
    void makeNative(const dbf::DbfTable &table)
    {
        const std::vector<dbf::Field> &fields = table.header().fields;
        // One unnamed parameter per field, in field order, the same order in which createTable
        // gets the fields. The closing bracket is added when the statement is prepared.
        QString insert = QStringLiteral("INSERT INTO zminv VALUES(");
        for (size_t i = 0; i < fields.size(); ++i)
            insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
        exec(native, createTable("zminv", fields));
        exec(native, QStringLiteral("BEGIN"));
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(native, (insert + u')').toUtf8().constData(), -1, &statement, nullptr), native,
              "prepare");
        for (auto scan = table.scan(); scan.next();) {
            bindRecord(statement, fields, scan.record());
            check(sqlite3_step(statement), native, "insert");
            // A statement that has been stepped must be reset before new values can be bound to it
            // for the next record.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        exec(native, QStringLiteral("COMMIT"));
    }

    ~Fixture()
    {
        // The reverse of the order of construction. The temporary folder is a member, so it is
        // removed only after this body, when the data module no longer exists.
        reg.reset();
        dm.reset();
        sqlite3_close(native);
    }
};

// Built at the first call and kept until exit, so the benchmark and its baseline share it across
// repetitions. Callers fetch it ahead of their loop, which keeps the generation of the rows out of
// the timing.
Fixture &fixture()
{
    static Fixture instance(10);
    return instance;
}

// A second fixture of its own, since each one stores a single row code: 11 here against 10 in
// fixture(). It is built only when a plan benchmark runs.
Fixture &planFixture()
{
    static Fixture instance(11);
    return instance;
}

// Answers the pick in place of a user: it looks for kCertificate in the list offered, marks the
// pick as confirmed and returns the name. When the list lacks the certificate it returns an empty
// string and leaves PickConfirmed as it was.
QString pickCertificate(common::Tdm &dm, data::MemTable &list)
{
    if (!list.locate({QStringLiteral("NOM")}, {kCertificate}))
        return QString();
    dm.PickConfirmed = 1;
    return kCertificate;
}

void BM_FormConsolidated(benchmark::State &state)
{
    Fixture &f = fixture();
    NoMessages quiet;
    // The service is a local object, so the pointer has to be taken back after the loop, before
    // the object goes out of scope.
    ui::setMessageService(&quiet);
    for (auto _ : state) {
        estimate_change_registers::FormedCertificate chosen;
        if (!estimate_change_registers::acFormKoshtZmFV2(*f.reg, chosen, pickCertificate))
            state.SkipWithError("the forming failed");
    }
    ui::setMessageService(nullptr);
    // Read from the table the last iteration left behind; the baseline reports the same counter,
    // so the two row counts can be compared.
    state.counters["rows"] = double(dbf::DbfTable(f.dm->workPath(QStringLiteral("ZminrTmp.Dbf"))).recordCount());
}
BENCHMARK(BM_FormConsolidated)->Unit(benchmark::kMillisecond);

void BM_FormConsolidatedBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::vector<dbf::FieldDef> layout = fixtures::ChangeRegisterFieldList().fields;
    QStringList columns;
    QStringList sums;
    // Each column with decimals is summed from the source column whose name is one letter shorter:
    // SUTVGR gives SUM(SUTVG). Every such name must therefore end in one extra letter.
    for (const dbf::FieldDef &field : layout) {
        columns << field.name;
        if (field.decimals > 0)
            sums << QStringLiteral("SUM(%1)").arg(field.name.chopped(1));
    }
    // Only %1 is filled here. Each later call with three arguments fills the rest in number order:
    // %2 the three key values, %3 the sums, %4 the end of the statement. The values go in by
    // position, nine fixed ones, three keys, MAX(Sk) and then the sums, so the layout must keep
    // its columns in that order.
    const QString total =
        QStringLiteral("INSERT INTO zminrtmp (%1) SELECT MAX(Budget), 1, ?1, ?2, ?3, MAX(Kvk), 0, -2, 0, %2, MAX(Sk), "
                       "%3 FROM zminrtm WHERE Nom = ?2 %4")
            .arg(columns.join(u", "));
    const QString sumsText = sums.join(u", ");
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        // The tables of the previous iteration are still there, and without the drop the rows
        // would pile up or the creation would fail.
        for (const char *table : {"zminrtm", "zminrtmp", "kpktmp"})
            exec(f.native, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        exec(f.native, createTable("zminrtmp", layout));
        exec(f.native, createTable("kpktmp", fixtures::ProgrammeKeyFieldList().fields));
        // The copy holds only live rows of code 10, so the statements below need no condition on
        // Sk or Kvk.
        exec(f.native, QStringLiteral("CREATE TABLE zminrtm AS SELECT * FROM zminv WHERE Sk = 10 AND Kvk <> 0"));
        // The pick list is read for its cost alone; the certificate is fixed in the next lines.
        runStatement(f.native,
                     QStringLiteral("SELECT DISTINCT Nr, Nom, Dat, Sk FROM zminrtm ORDER BY Nr, Nom, Dat, Sk"));
        // Bound as ?1 to ?3. Certificate 7 has number 1 + 7 = 8 and a date seven days after 2
        // January.
        const std::vector<QVariant> line = {qint64(8), kCertificate, QStringLiteral("2026-01-09")};
        std::vector<std::pair<std::pair<qint64, qint64>, int>> keys;
        // Programme code 3501010 becomes 3500000 at step 10000, matched by three digits, and
        // 3501000 at step 1000, matched by four. The first pass gives 4 keys, one a department,
        // the second 4 * 5 = 20.
        for (const auto &[step, width] : {std::pair{10000, 3}, std::pair{1000, 4}}) {
            runStatement(f.native,
                         QStringLiteral(
                             "INSERT INTO kpktmp SELECT DISTINCT Kpk / %1 * %1 AS kpkr, Kfk AS kfkr FROM zminrtm "
                             "WHERE Nom = ?1 ORDER BY kpkr, kfkr")
                             .arg(step),
                         {kCertificate});
            sqlite3_stmt *read = nullptr;
            check(sqlite3_prepare_v2(f.native, "SELECT kpkr, kfkr FROM kpktmp", -1, &read, nullptr), f.native,
                  "prepare");
            for (size_t row = 0; sqlite3_step(read) == SQLITE_ROW; ++row) {
                // The second pass adds to the same key table, so its read meets the first pass's
                // keys again. Rows 0 to 3 are skipped as already held, and rows 4 to 23 are added
                // with the new width.
                if (row >= keys.size())
                    keys.push_back({{sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1)}, width});
            }
            sqlite3_finalize(read);
        }
        for (const auto &[key, width] : keys) {
            std::vector<QVariant> parameters = line;
            // These become ?4 to ?6, after the three values of `line`. The prefix is the LIKE
            // pattern against the code padded to seven digits.
            parameters.insert(parameters.end(), {key.first, key.second, common::subtotalPrefix(key.first, width)});
            // A sum without GROUP BY gives one row even when nothing matches; the HAVING clause
            // drops that row, so no empty total is stored.
            runStatement(f.native,
                         total.arg(QStringLiteral("?4, ?5, 0"), sumsText,
                                   QStringLiteral("AND printf('%07d', Kpk) LIKE ?6 AND Kfk / 10000 * 10000 = ?5 "
                                                  "HAVING COUNT(*) > 0")),
                         parameters);
        }
        // One row a programme, with 0 as its code: 20 rows for this certificate. GROUP BY gives
        // nothing for an empty set, so HAVING is not needed here.
        runStatement(f.native, total.arg(QStringLiteral("Kpk, Kfk, 0"), sumsText, QStringLiteral("GROUP BY Kpk, Kfk")),
                     line);
        // One row for each programme and code, 20 * 5 = 100 here.
        runStatement(f.native,
                     total.arg(QStringLiteral("Kpk, Kfk, Kekv"), sumsText, QStringLiteral("GROUP BY Kpk, Kfk, Kekv")),
                     line);
        QStringList fields;
        // Maps a register column back to its source by dropping a final R. NR is exempt because it
        // has the same name in both tables and would otherwise turn into N.
        for (const QString &column : columns)
            fields << (column == u"NR" ? column : column.chopped(column.endsWith(u'R') ? 1 : 0));
        runStatement(f.native,
                     QStringLiteral("INSERT INTO zminrtmp (%1) SELECT %2 FROM zminrtm WHERE Nom = ?1")
                         .arg(columns.join(u", "), fields.join(u", ")),
                     {kCertificate});
        exec(f.native, QStringLiteral("COMMIT"));
    }
    // Counts outside the timed loop what the last iteration committed. The value is read before
    // the statement is finalized, as it is gone afterwards.
    sqlite3_stmt *count = nullptr;
    check(sqlite3_prepare_v2(f.native, "SELECT count(*) FROM zminrtmp", -1, &count, nullptr), f.native, "prepare");
    check(sqlite3_step(count), f.native, "count");
    state.counters["rows"] = double(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
}
BENCHMARK(BM_FormConsolidatedBaseline)->Unit(benchmark::kMillisecond);

// Works as BM_FormConsolidated does, but on the rows of code 11, and the forming called here hands
// back no chosen certificate.
void BM_FormPlanConsolidated(benchmark::State &state)
{
    Fixture &f = planFixture();
    NoMessages quiet;
    ui::setMessageService(&quiet);
    for (auto _ : state) {
        if (!estimate_change_registers::acFormPlanZmZf(*f.reg, pickCertificate))
            state.SkipWithError("the forming failed");
    }
    ui::setMessageService(nullptr);
    state.counters["rows"] = double(dbf::DbfTable(f.dm->workPath(QStringLiteral("ZminmTmp.Dbf"))).recordCount());
}
BENCHMARK(BM_FormPlanConsolidated)->Unit(benchmark::kMillisecond);

void BM_FormPlanConsolidatedBaseline(benchmark::State &state)
{
    Fixture &f = planFixture();
    const std::vector<dbf::FieldDef> layout = fixtures::ChangePlanRegisterFieldList().fields;
    QStringList columns;
    QStringList sums;
    for (const dbf::FieldDef &field : layout) {
        columns << field.name;
        if (field.decimals > 0)
            sums << QStringLiteral("SUM(%1)").arg(field.name.chopped(1));
    }
    // There is no gathered copy in this baseline, so every statement must itself pick the live
    // rows of the certificate. The name is ?2 because `line` binds the number first; the
    // statements that bind only the name write the condition out with ?1.
    const QString certificate = QStringLiteral("Sk = 11 AND Nom = ?2 AND Kvk <> 0");
    // The condition is marker %5 though it stands before %4 in the text, so callers pass it as the
    // fourth argument, after the end of the statement.
    const QString total =
        QStringLiteral("INSERT INTO zminmtmp (%1) SELECT MAX(Budget), 1, ?1, ?2, ?3, MAX(Kvk), 0, -2, 0, %2, MAX(Sk), "
                       "%3 FROM zminv WHERE %5 %4")
            .arg(columns.join(u", "));
    const QString sumsText = sums.join(u", ");
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        for (const char *table : {"zminmtmp", "kpktmp"})
            exec(f.native, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        exec(f.native, createTable("zminmtmp", layout));
        exec(f.native, createTable("kpktmp", fixtures::ProgrammeKeyFieldList().fields));
        // No condition on Kvk, so removed rows count too. The fixture stores only code 11, and the
        // result is one line for each of the 25 certificates.
        runStatement(f.native,
                     QStringLiteral("SELECT DISTINCT Nr, Nom, Dat, Sk FROM zminv WHERE Sk = 11 OR Sk = 12 "
                                    "ORDER BY Nr, Nom, Dat, Sk"));
        const std::vector<QVariant> line = {qint64(8), kCertificate, QStringLiteral("2026-01-09")};
        std::vector<std::pair<std::pair<qint64, qint64>, int>> keys;
        for (const auto &[step, width] : {std::pair{10000, 3}, std::pair{1000, 4}}) {
            runStatement(f.native,
                         QStringLiteral(
                             "INSERT INTO kpktmp SELECT DISTINCT Kpk / %1 * %1 AS kpkr, Kfk AS kfkr FROM zminv "
                             "WHERE Sk = 11 AND Nom = ?1 AND Kvk <> 0 ORDER BY kpkr, kfkr")
                             .arg(step),
                         {kCertificate});
            sqlite3_stmt *read = nullptr;
            check(sqlite3_prepare_v2(f.native, "SELECT kpkr, kfkr FROM kpktmp", -1, &read, nullptr), f.native,
                  "prepare");
            // The row number against the size of `keys` separates old from new: the key table
            // still holds the first pass's rows when the second pass reads it.
            for (size_t row = 0; sqlite3_step(read) == SQLITE_ROW; ++row) {
                if (row >= keys.size())
                    keys.push_back({{sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1)}, width});
            }
            sqlite3_finalize(read);
        }
        for (const auto &[key, width] : keys) {
            std::vector<QVariant> parameters = line;
            parameters.insert(parameters.end(), {key.first, key.second, common::subtotalPrefix(key.first, width)});
            runStatement(f.native,
                         total.arg(QStringLiteral("?4, ?5, 0"), sumsText,
                                   QStringLiteral("AND printf('%07d', Kpk) LIKE ?6 AND Kfk / 10000 * 10000 = ?5 "
                                                  "HAVING COUNT(*) > 0"),
                                   certificate),
                         parameters);
        }
        runStatement(f.native,
                     total.arg(QStringLiteral("Kpk, Kfk, 0"), sumsText, QStringLiteral("GROUP BY Kpk, Kfk"),
                               certificate),
                     line);
        runStatement(f.native,
                     total.arg(QStringLiteral("Kpk, Kfk, Kekv"), sumsText, QStringLiteral("GROUP BY Kpk, Kfk, Kekv"),
                               certificate),
                     line);
        QStringList fields;
        for (const QString &column : columns)
            fields << (column == u"NR" ? column : column.chopped(column.endsWith(u'R') ? 1 : 0));
        // The detail rows come last, 1 980 for this certificate, one for each live change row.
        runStatement(f.native,
                     QStringLiteral(
                         "INSERT INTO zminmtmp (%1) SELECT %2 FROM zminv WHERE Sk = 11 AND Nom = ?1 AND Kvk <> 0")
                         .arg(columns.join(u", "), fields.join(u", ")),
                     {kCertificate});
        exec(f.native, QStringLiteral("COMMIT"));
    }
    sqlite3_stmt *count = nullptr;
    check(sqlite3_prepare_v2(f.native, "SELECT count(*) FROM zminmtmp", -1, &count, nullptr), f.native, "prepare");
    check(sqlite3_step(count), f.native, "count");
    state.counters["rows"] = double(sqlite3_column_int64(count, 0));
    // An unfinalized statement would keep sqlite3_close in the fixture's destructor from closing
    // the database.
    sqlite3_finalize(count);
}
BENCHMARK(BM_FormPlanConsolidatedBaseline)->Unit(benchmark::kMillisecond);

} // namespace
