// The loads of the plan-of-use and the change register of one KEKVB, and the
// check of the yearly against the monthly plan, against the same work on
// native SQLite tables with plain sqlite3 calls.
//
//     build/bench/bench_plans --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Pvdb_26.dbf" with 50 000 plan rows: yearly and
// monthly rows of 1 000 units under ten KEKVB, 5 000 of them under 2281, and
// NDI "KLstt.dbf" with that code, and "Zmpv_26.dbf" with the same rows as
// changes under twenty certificates "1" to "20", and the check's template
// "ZZpvCh.dbf"; the native tables hold each value as the DBF module gives it
// (see bench_sql.cpp).
//
// BM_LoadPlanRows runs the register's load (loadPlanRows, KEKVB 2281): the
// check of the code among the choices, then one statement, each row with its
// running and record number into dm.dxMemPvdb_gg. The baseline runs
// "SELECT row_number() OVER (), *, rowid ... WHERE KEKVB = 2281" on the
// native table and fills a MemTable, each value of its field's kind.
//
// BM_OpenYearlyEditor runs what the yearly row editor reads when it opens on
// a row and saves it: the six running totals (EditorTotals over
// annualTotals(): the general and special fund by KVK, by KPK, by KPOL) and
// the test of another row holding the key (rowsWithKey). The baseline runs
// the same seven statements on the native table, which has no index.
//
// BM_LoadChangeRows runs the change register's load (loadChangeRows, KEKVB
// 2281) under all certificates (argument 0: 5 000 rows) and under the number
// "1" (argument 1: 250 rows, none of "10" to "19"); its baseline runs the
// same conditions on the native table.
//
// BM_CheckPlan fills "ZpvChTmp.Dbf" (fillPlanOfUseCheck: a statement a group
// of economic codes, then the monthly rows) and reads the protocol's rows
// through qrSelChKekv. The baseline runs the same statements on a native
// work table in one transaction and steps through the protocol's rows.
//
// BM_ExportPlan writes the plan-of-use exchange file of the whole table
// (planOfUseExchangeFile: the template "ZzPvdb.Dbf" copied over the work
// file, one INSERT ... SELECT of every row) and copies it out of the program
// folder. The baseline appends the same records, read and encoded once
// beforehand, to a copy of the template with the DBF layer and copies that.
//
// BM_ExportChanges writes the plan-change exchange file of the twenty
// certificates, each of its dates marked in the certificate list
// (markedCertificates by number, planChangeExchangeFile: the template
// "Zzmpv.Dbf" copied over the work file, one INSERT ... SELECT of the live
// rows of the marked numbers, every row of the table) and copies it out of
// the program folder. Its baseline appends the same records, read and
// encoded once beforehand, to a copy of the template with the DBF layer.
//
// The consolidated yearly plan reads a folder of its own (generated on its
// first use): "Pvdb_26.dbf" with 50 000 plan rows of 300 spending units in
// 20 offices under ten KEKVB, yearly and monthly rows by turns, 2 500 of
// them yearly rows of 2281; "fpo.dbf", "utrv.dbf" and "klstt.dbf" with the
// units, offices and economic codes the print joins, as the print's copies
// leave them while it lays out; the forming's templates; classifier "ДБ".
// BM_ConsolidatedYearly forms "ZpvdrTmp.Dbf" for 2281 (acFormPlanVr) and
// lays out TfrmR_PlanVrPr (layOutR_PlanVrPr). Its baseline runs the same
// statements on native tables in one transaction (the rows gathered, the
// level keys, the department total and a subtotal a lower key by their
// prefixes, the programme totals, the programme and code totals, the rows),
// reads the print's ordered rows with the unit, office and code names into
// memory and lays them out through layOutPlanVrRows: both sides lay out the
// same rows with the same form.

#include "changetable.h"
#include "nativerows.h"
#include "nativesqlite.h"
#include "recordbinding.h"
#include "silentservices.h"

#include "period_plans/check/planchecktable.h"
#include "period_plans/core/changeloads.h"
#include "period_plans/core/planloads.h"
#include "period_plans/core/planwriter.h"
#include "period_plans/exchange/planchangeexport.h"
#include "period_plans/exchange/planexport.h"
#include "period_plans/forming/yearlyforming.h"
#include "period_plans/prints/yearlyplanprint.h"

#include "fixtures/dictionarylayouts.h"

#include "common/documents/recordstatus.h"
#include "common/documents/workfile.h"
#include "common/gaugeservice.h"
#include "common/subtotals.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/yearrowkey.h"
#include "documentwindows/editortotals.h"
#include "platform/core/filereplace.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "platform/report/pages.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 50000;
constexpr int kCertificates = 20;
constexpr qint64 kLoadedKekvb = 2281;
const qint64 kKekvbCodes[] = {kLoadedKekvb, 2282, 3210, 2610, 4112, 4113, 2240, 2250, 2260, 2271};

// Row i: units by 50, KEKVB by ten, yearly rows (SK 10) with their funds,
// monthly rows (SK 11) with their months.
void fillPlanRow(dbf::RecordBuffer &row, int i)
{
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    const bool monthly = i / 10 % 2 == 1;
    row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
    row.setNumber(at(u"SRK"), qint64(2));
    row.setNumber(at(u"KVK"), qint64(350));
    row.setNumber(at(u"KPOL"), qint64(350000 + i / 50));
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(1 + i % 3));
    row.setNumber(at(u"KPK"), qint64(3501010 + (i / 20) % 5 * 10));
    row.setNumber(at(u"KFK"), qint64(0));
    row.setNumber(at(u"KEKVB"), kKekvbCodes[i % 10]);
    row.setNumber(at(u"KEKV"), qint64(2210 + (i / 100) % 5 * 10));
    row.setNumber(at(u"SK"), monthly ? qint64(11) : qint64(10));
    const qint64 amount = 100000 + (qint64(i) * 7919) % 50000000;
    if (monthly) {
        row.setNumber(at(u"SUTVR"), dbf::Decimal{amount * 12, 2});
        for (int month = 1; month <= 12; ++month)
            row.setNumber(row.fieldIndex(QStringLiteral("SUTV%1").arg(month)), dbf::Decimal{amount, 2});
    } else {
        row.setNumber(at(u"SUTVG"), dbf::Decimal{amount, 2});
        row.setNumber(at(u"SUTVSG"), dbf::Decimal{amount / 3, 2});
    }
}

// Row i of the changes: the plan row under certificate 1 + i / 10 % 20.
void fillChangeRow(dbf::RecordBuffer &row, int i)
{
    fillPlanRow(row, i);
    row.setText(row.fieldIndex(u"NOM"), QString::number(1 + i / 10 % kCertificates));
    row.setDate(row.fieldIndex(u"DAT"), QDate(2026, 1 + i % 12, 15));
}

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-plans-XXXXXX")};
    sqlite3 *native = nullptr;
    NoGauge gauge;
    std::unique_ptr<common::Tdm> dm;

    Fixture()
    {
        if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("NDI")))
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        makeEconomicCodes();
        dbf::DbfTable::create(folder.filePath(QStringLiteral("ZZpvCh.dbf")), fixtures::PlanOfUseCheckFieldList().fields,
                              {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        makeYearTable(QStringLiteral("Pvdb_26.dbf"), common::PlanOfUseFieldList(), fillPlanRow, "pvdb");
        makeYearTable(QStringLiteral("Zmpv_26.dbf"), common::PlanChangeFieldList(), fillChangeRow, "zmpv");
        dbf::DbfTable::create(folder.filePath(QStringLiteral("ZzPvdb.Dbf")), common::PlanOfUseFieldList().fields,
                              {dbf::kLanguageByte1251, dbf::HeaderYear::Since1900});
        dbf::DbfTable::create(folder.filePath(QStringLiteral("Zzmpv.Dbf")), common::PlanChangeFieldList().fields,
                              {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->ADOConnection1.open();
        dm->ADOConnection2.open();
    }

    // NDI "KLstt.dbf" with the code loaded, among the choices.
    void makeEconomicCodes()
    {
        const QString path = folder.filePath(QStringLiteral("NDI/KLstt.dbf"));
        dbf::DbfTable::create(path, fixtures::KlsttFieldList().fields,
                              {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        dbf::DbfTable table(path);
        table.begin();
        dbf::RecordBuffer row = table.blankRecord();
        row.setNumber(row.fieldIndex(u"KEKV"), kLoadedKekvb);
        row.setText(row.fieldIndex(u"NAMEK"), QStringLiteral("Дослідження і розробки"));
        table.append(row);
        table.commit();
    }

    void makeYearTable(const QString &name, const dbf::FieldList &layout, void (*fill)(dbf::RecordBuffer &, int),
                       const char *nativeName)
    {
        const QString path = folder.filePath(name);
        dbf::DbfTable::create(path, layout.fields, {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        dbf::DbfTable table(path);
        table.begin();
        for (int i = 0; i < kRows; ++i) {
            dbf::RecordBuffer row = table.blankRecord();
            fill(row, i);
            table.append(row);
        }
        table.commit();
        makeNative(table, QLatin1String(nativeName));
    }

    // The native table `name`, each column of the kind the DBF module gives.
    void makeNative(const dbf::DbfTable &table, const QString &name)
    {
        const std::vector<dbf::Field> &fields = table.header().fields;
        QStringList columns;
        QStringList marks;
        for (const dbf::Field &f : fields) {
            const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
            columns << QStringLiteral("%1 %2").arg(f.name, QLatin1String(type));
            marks << QStringLiteral("?");
        }
        exec(native, QStringLiteral("CREATE TABLE %1(%2)").arg(name, columns.join(u", ")));
        exec(native, QStringLiteral("BEGIN"));
        sqlite3_stmt *statement = nullptr;
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(name, marks.join(u", "));
        check(sqlite3_prepare_v2(native, insert.toUtf8().constData(), -1, &statement, nullptr), native, "prepare");
        for (auto scan = table.scan(); scan.next();) {
            bindRecord(statement, fields, scan.record());
            check(sqlite3_step(statement), native, "insert");
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        exec(native, QStringLiteral("COMMIT"));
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

void BM_LoadPlanRows(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (!period_plans::loadPlanRows(*f.dm, QStringLiteral("2281"), f.gauge))
            state.SkipWithError("the code was refused");
    }
    if (f.dm->dxMemPvdb_gg.rowCount() != kRows / 10)
        state.SkipWithError("the load failed");
    state.counters["rows"] = double(f.dm->dxMemPvdb_gg.rowCount());
}
BENCHMARK(BM_LoadPlanRows)->Unit(benchmark::kMillisecond);

// Runs `select` on the native table and fills `table` with its rows, each
// value of the kind of its field in `layout` (RecId and RecNo integers).
void loadNative(sqlite3 *native, const char *select, const dbf::FieldList &layout, data::MemTable &table)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(native, select, -1, &statement, nullptr), native, "prepare");
    const int columns = sqlite3_column_count(statement);
    std::vector<data::MemField> fields;
    fields.push_back({QStringLiteral("RecId"), data::MemFieldKind::Integer});
    for (const dbf::FieldDef &field : layout.fields) {
        if (field.type == 'N')
            fields.push_back({field.name, field.decimals ? data::MemFieldKind::Money : data::MemFieldKind::Integer});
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
    check(rc, native, "step");
    sqlite3_finalize(statement);
    table.replaceContent(std::move(fields), std::move(rows));
}

void BM_LoadPlanRowsBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    data::MemTable table(QStringLiteral("pvdb"));
    for (auto _ : state) {
        loadNative(f.native, "SELECT row_number() OVER () AS RecId, *, rowid AS RecNo FROM pvdb WHERE KEKVB = 2281",
                   common::PlanOfUseFieldList(), table);
    }
    state.counters["rows"] = double(table.rowCount());
}
BENCHMARK(BM_LoadPlanRowsBaseline)->Unit(benchmark::kMillisecond);

// Argument 0: every certificate; 1: the number "1".
QString certificateOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? period_plans::kAllCertificates : QStringLiteral("1");
}

int changeRowsOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? kRows / 10 : kRows / 10 / kCertificates;
}

void BM_LoadChangeRows(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString certificate = certificateOf(state);
    for (auto _ : state) {
        if (!period_plans::loadChangeRows(*f.dm, QStringLiteral("2281"), certificate, f.gauge))
            state.SkipWithError("the code was refused");
    }
    if (f.dm->dxMemZmPv_gg.rowCount() != changeRowsOf(state))
        state.SkipWithError("the load failed");
    state.counters["rows"] = double(f.dm->dxMemZmPv_gg.rowCount());
}
BENCHMARK(BM_LoadChangeRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadChangeRowsBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    data::MemTable table(QStringLiteral("zmpv"));
    const char *select = state.range(0) == 0
        ? "SELECT row_number() OVER () AS RecId, *, rowid AS RecNo FROM zmpv WHERE KEKVB = 2281"
        : "SELECT row_number() OVER () AS RecId, *, rowid AS RecNo FROM zmpv WHERE KEKVB = 2281 "
          "AND trim(NOM) LIKE '1'";
    for (auto _ : state)
        loadNative(f.native, select, common::PlanChangeFieldList(), table);
    if (table.rowCount() != changeRowsOf(state))
        state.SkipWithError("the load failed");
    state.counters["rows"] = double(table.rowCount());
}
BENCHMARK(BM_LoadChangeRowsBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A stored yearly row of the table: row 0 of fillPlanRow.
const common::YearRowKey kYearlyKey(period_plans::planKeyFields(),
                                    QVariantHash{{QStringLiteral("KPOL"), 350000},
                                                 {QStringLiteral("KPK"), 3501010},
                                                 {QStringLiteral("KFK"), 0},
                                                 {QStringLiteral("KEKVB"), kLoadedKekvb},
                                                 {QStringLiteral("KEKV"), 2210},
                                                 {QStringLiteral("SK"), 10}});

void BM_OpenYearlyEditor(benchmark::State &state)
{
    Fixture &f = fixture();
    documentwindows::EditorTotals totals(*f.dm, QStringLiteral("Pvdb_26.dbf"), documentwindows::annualTotals());
    int held = 0;
    for (auto _ : state) {
        for (int i = 0; i < totals.count(); ++i)
            totals.run(i,
                       {.KVK = 350, .programme = kYearlyKey.code(u"KPK"), .KPOL = kYearlyKey.code(u"KPOL"), .SK = 10});
        held = period_plans::rowsWithKey(*f.dm, QStringLiteral("Pvdb_26.dbf"), kYearlyKey);
    }
    if (held != 1 || totals.shown(4, {}, std::nullopt) == data::Money())
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenYearlyEditor)->Unit(benchmark::kMillisecond);

// Runs `text` with its integer parameters; true when it gave a value.
bool runNative(sqlite3 *db, const char *text, std::initializer_list<qint64> numbers)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, text, -1, &statement, nullptr), db, "prepare");
    int parameter = 1;
    for (const qint64 value : numbers)
        sqlite3_bind_int64(statement, parameter++, value);
    const int rc = sqlite3_step(statement);
    check(rc, db, "step");
    const bool value = rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL;
    sqlite3_finalize(statement);
    return value;
}

void BM_OpenYearlyEditorBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto k = [](QStringView field) { return kYearlyKey.code(field); };
    bool found = false;
    for (auto _ : state) {
        found = true;
        for (const char *field : {"SUTVG", "SUTVSG"}) {
            const QByteArray kvk = QStringLiteral("SELECT SUM(%1) FROM pvdb WHERE Kvk = ?1 AND Sk = ?2")
                                       .arg(QLatin1String(field))
                                       .toUtf8();
            const QByteArray kpk = QStringLiteral("SELECT SUM(%1) FROM pvdb WHERE Kpk = ?1 AND Kfk = ?2 AND Sk = ?3")
                                       .arg(QLatin1String(field))
                                       .toUtf8();
            const QByteArray kpol = QStringLiteral("SELECT SUM(%1) FROM pvdb WHERE Kvk = ?1 AND Kpol = ?2 AND Sk = ?3")
                                        .arg(QLatin1String(field))
                                        .toUtf8();
            found = runNative(f.native, kvk.constData(), {350, 10}) && found;
            found = runNative(f.native, kpk.constData(), {k(u"KPK"), k(u"KFK"), 10}) && found;
            found = runNative(f.native, kpol.constData(), {350, k(u"KPOL"), 10}) && found;
        }
        found = runNative(f.native,
                          "SELECT count(*) FROM pvdb WHERE Kpol = ?1 AND Kpk = ?2 AND Kfk = ?3 AND Kekvb = ?4"
                          " AND Kekv = ?5 AND Sk = ?6",
                          {k(u"KPOL"), k(u"KPK"), k(u"KFK"), k(u"KEKVB"), k(u"KEKV"), 10})
            && found;
    }
    if (!found)
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenYearlyEditorBaseline)->Unit(benchmark::kMillisecond);

void BM_CheckPlan(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    for (auto _ : state) {
        period_plans::fillPlanOfUseCheck(*f.dm);
        sql::Query query(&f.dm->ADOConnection2, QStringLiteral("qrSelChKekv"));
        query.setSql(period_plans::planCheckRowsSql());
        query.open();
        rows = query.rowCount();
        query.close();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CheckPlan)->Unit(benchmark::kMillisecond);

// A statement on the native tables, the named parameters bound, its rows
// stepped through; how many it gave.
int stepNative(sqlite3 *db, const QString &text, const std::vector<std::pair<QString, int>> &parameters)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &statement, nullptr), db, "prepare");
    for (const auto &[name, value] : parameters)
        sqlite3_bind_int64(statement, sqlite3_bind_parameter_index(statement, (u':' + name).toUtf8().constData()),
                           value);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        ++rows;
    check(rc, db, "step");
    sqlite3_finalize(statement);
    return rows;
}

void BM_CheckPlanBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    QStringList columns;
    for (const dbf::FieldDef &field : fixtures::PlanOfUseCheckFieldList().fields) {
        const char *type = field.type == 'N' ? (field.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
        columns << QStringLiteral("%1 %2").arg(field.name, QLatin1String(type));
    }
    int rows = 0;
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        exec(f.native, QStringLiteral("DROP TABLE IF EXISTS pvch"));
        exec(f.native, QStringLiteral("CREATE TABLE pvch(%1)").arg(columns.join(u", ")));
        for (const common::KekvGroup &group : period_plans::planOfUseCheckGroups()) {
            const common::KekvSelection selection = common::kekvSelection(group);
            std::vector<std::pair<QString, int>> parameters = selection.bounds;
            parameters.insert(parameters.end(), {{QStringLiteral("Kekv"), group.code}, {QStringLiteral("paSk"), 10}});
            stepNative(f.native,
                       QStringLiteral("INSERT INTO pvch SELECT Budget, MAX(Kvk), Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb, "
                                      ":Kekv, MAX(Sk), SUM(Sutvg), SUM(Sutvsg), 0 FROM pvdb "
                                      "WHERE %1 AND Sk = :paSk AND (KVK <> 0) "
                                      "GROUP BY Budget, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb")
                           .arg(selection.condition),
                       parameters);
        }
        stepNative(f.native,
                   QStringLiteral("INSERT INTO pvch SELECT Budget, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb, Kekv, Sk, "
                                  "Sutvg, Sutvsg, Sutvr FROM pvdb WHERE Sk = :paSk AND (KVK <> 0)"),
                   {{QStringLiteral("paSk"), 11}});
        exec(f.native, QStringLiteral("COMMIT"));
        rows = stepNative(f.native,
                          QStringLiteral("SELECT Budget, MAX(Kvkr), Kpol, Utrv, MAX(Vtrv), Kpk, Kfk, Kekvb, Kekvr, "
                                         "MIN(Skr), SUM(Sutvgr), SUM(Sutvsgr), SUM(Sutvrr) FROM pvch "
                                         "GROUP BY Budget, Utrv, Kpol, Kpk, Kfk, Kekvb, Kekvr "
                                         "ORDER BY Budget, Utrv, Kpol, Kpk, Kfk, Kekvb, Kekvr"),
                          {});
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CheckPlanBaseline)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void BM_ExportPlan(benchmark::State &state)
{
    Fixture &f = fixture();
    const documents::WorkFileExport work = period_plans::planOfUseExchangeFile(QStringLiteral("Pvdb_26.dbf"), 350000);
    const QString target = f.folder.filePath(QStringLiteral("out/Pvdb__350000.dbf"));
    QDir(f.folder.path()).mkdir(QStringLiteral("out"));
    for (auto _ : state) {
        const documents::WorkFile made = work.write(*f.dm);
        documents::copyWorkFile(*f.dm, work.workFile, target);
    }
    if (dbf::DbfTable(target).header().recordCount != kRows)
        state.SkipWithError("the file lacks rows");
}
BENCHMARK(BM_ExportPlan)->Unit(benchmark::kMillisecond);

// What an export's baseline times: the records of `source` appended with
// the DBF layer to a copy of `templateFile`, and that copied out as `name`.
void appendRecordsBaseline(benchmark::State &state, const QString &source, const QString &templateFile,
                           const QString &name)
{
    Fixture &f = fixture();
    std::vector<QByteArray> records;
    {
        const dbf::DbfTable table(f.folder.filePath(source));
        for (auto scan = table.scan(); scan.next();)
            records.emplace_back(scan.record().raw().toByteArray());
    }
    const QString work = f.folder.filePath(QLatin1Char('f') + name);
    const QString target = f.folder.filePath(QStringLiteral("out/") + name);
    QDir(f.folder.path()).mkdir(QStringLiteral("out"));
    for (auto _ : state) {
        qz::copyFileReplacing(f.folder.filePath(templateFile), work);
        dbf::DbfTable table(work);
        table.begin();
        for (const QByteArray &bytes : records)
            table.append(dbf::RecordBuffer(table.sharedHeader(), table.codePage(), bytes));
        table.commit();
        qz::copyFileReplacing(work, target);
    }
    if (dbf::DbfTable(target).header().recordCount != kRows)
        state.SkipWithError("the file lacks rows");
}

void BM_ExportPlanBaseline(benchmark::State &state)
{
    appendRecordsBaseline(state, QStringLiteral("Pvdb_26.dbf"), QStringLiteral("ZzPvdb.Dbf"),
                          QStringLiteral("Baseline.dbf"));
}
BENCHMARK(BM_ExportPlanBaseline)->Unit(benchmark::kMillisecond);

void BM_ExportChanges(benchmark::State &state)
{
    Fixture &f = fixture();
    sql::Query certificates(&f.dm->ADOConnection2);
    certificates.setSql(QStringLiteral("SELECT DISTINCT 0 as OP, NOM, DAT from \"Zmpv_26.dbf\" ORDER BY NOM, DAT"));
    data::MemTable list(QStringLiteral("dxMemNDov"));
    sql::loadMemTable(certificates, list);
    // Closed as the export closes its list: the copy's reconnect would run it again.
    certificates.close();
    const QString target = f.folder.filePath(QStringLiteral("out/Zmpv_350000.dbf"));
    QDir(f.folder.path()).mkdir(QStringLiteral("out"));
    for (auto _ : state) {
        for (int row = 0; row < list.rowCount(); ++row)
            documents::setStatus(list, row, u"OP", documents::op::Marked);
        const documents::WorkFileExport work =
            period_plans::planChangeExchangeFile(QStringLiteral("Zmpv_26.dbf"), QStringLiteral("350000"),
                                                 documents::markedCertificates(list,
                                                                               documents::CertificateKey::Number));
        const documents::WorkFile made = work.write(*f.dm);
        documents::copyWorkFile(*f.dm, work.workFile, target);
    }
    if (dbf::DbfTable(target).header().recordCount != kRows)
        state.SkipWithError("the file lacks rows");
}
BENCHMARK(BM_ExportChanges)->Unit(benchmark::kMillisecond);

void BM_ExportChangesBaseline(benchmark::State &state)
{
    appendRecordsBaseline(state, QStringLiteral("Zmpv_26.dbf"), QStringLiteral("Zzmpv.Dbf"),
                          QStringLiteral("ChangesBaseline.dbf"));
}
BENCHMARK(BM_ExportChangesBaseline)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

constexpr int kUnits = 300;
constexpr int kOffices = 20;

// Spending unit u in office u % 20: UTRV 10 to 19, VTRV 1 or 2.
qint64 officeUtrv(int unit)
{
    return 10 + unit % kOffices / 2;
}

qint64 officeVtrv(int unit)
{
    return 1 + unit % 2;
}

// Row i of the consolidated plan: KEKVB by ten, yearly and monthly rows by
// turns of ten, the unit by i / 20 % 300, its programme by its number, the
// economic code by i / 6 000.
void fillConsolidatedRow(dbf::RecordBuffer &row, int i)
{
    fillPlanRow(row, i);
    const int unit = i / 20 % kUnits;
    row.setNumber(row.fieldIndex(u"KPOL"), qint64(350000 + unit));
    row.setNumber(row.fieldIndex(u"UTRV"), officeUtrv(unit));
    row.setNumber(row.fieldIndex(u"VTRV"), officeVtrv(unit));
    row.setNumber(row.fieldIndex(u"KPK"), qint64(3500000 + (1 + unit % 5) * 1000 + (1 + unit / 5 % 3) * 10));
    row.setNumber(row.fieldIndex(u"KEKV"), qint64(2210 + i / 6000 % 5 * 10));
}

// The table at `path` of `layout` with `count` rows filled by `fill`.
template <typename Fill>
void writeRows(const QString &path, const dbf::FieldList &layout, quint8 language, int count, Fill fill)
{
    dbf::DbfTable::create(path, layout.fields, {language, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < count; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        fill(row, i);
        table.append(row);
    }
    table.commit();
}

struct ConsolidatedFolder {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-plans-consolidated-XXXXXX")};
    sqlite3 *native = nullptr;
    NoGauge gauge;
    std::unique_ptr<common::Tdm> dm;

    ConsolidatedFolder()
    {
        if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("NDI")))
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        const std::pair<const char *, dbf::FieldList> templates[] = {
            {"Zzpvdb.Dbf", common::PlanOfUseFieldList()},
            {"Zzpvdbr.Dbf", fixtures::PlanOfUseReportFieldList()},
            {"NDI/ZKpk.Dbf", fixtures::ProgrammeKeyFieldList()},
        };
        for (const auto &[name, layout] : templates)
            writeRows(folder.filePath(QLatin1String(name)), layout, dbf::kLanguageByte866, 0, [](auto &, int) {});
        write("Pvdb_26.dbf", "pvdb", common::PlanOfUseFieldList(), dbf::kLanguageByte866, kRows, fillConsolidatedRow);
        write("fpo.dbf", "fpo", common::FpoFieldList(), dbf::kLanguageByte1251, kUnits,
              [](dbf::RecordBuffer &row, int unit) {
                  row.setNumber(row.fieldIndex(u"KVK"), qint64(350));
                  row.setNumber(row.fieldIndex(u"KPOL"), qint64(350000 + unit));
                  row.setNumber(row.fieldIndex(u"UTRV"), officeUtrv(unit));
                  row.setText(row.fieldIndex(u"NPOP"), QStringLiteral("Установа № %1").arg(unit));
              });
        write("utrv.dbf", "utrv", fixtures::UtrvFieldList(), dbf::kLanguageByte866, kOffices,
              [](dbf::RecordBuffer &row, int unit) {
                  row.setNumber(row.fieldIndex(u"UTRV"), officeUtrv(unit));
                  row.setNumber(row.fieldIndex(u"VTRV"), officeVtrv(unit));
                  row.setText(row.fieldIndex(u"NAMEK"), QStringLiteral("Управління № %1").arg(unit));
              });
        write("klstt.dbf", "klstt", fixtures::KlsttFieldList(), dbf::kLanguageByte866, 5,
              [](dbf::RecordBuffer &row, int i) {
                  row.setNumber(row.fieldIndex(u"KEKV"), qint64(2210 + i * 10));
                  row.setText(row.fieldIndex(u"NAMEK"), QStringLiteral("Предмети і матеріали %1").arg(i));
              });
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->settings.BudgetKind = QStringLiteral("ДБ");
        dm->settings.BudgetVidB = QStringLiteral("ДБ");
        dm->settings.NameR = QStringLiteral("Міністерство випробувань");
        dm->ADOConnection1.open();
        dm->ADOConnection2.open();
    }

    // The table `name` of the program folder and its native copy `nativeName`.
    template <typename Fill>
    void write(const char *name, const char *nativeName, const dbf::FieldList &layout, quint8 language, int count,
               Fill fill)
    {
        const QString path = folder.filePath(QLatin1String(name));
        writeRows(path, layout, language, count, fill);
        copyDbfTable(native, path, QLatin1String(nativeName));
    }

    ~ConsolidatedFolder()
    {
        dm.reset();
        sqlite3_close(native);
    }
};

ConsolidatedFolder &consolidatedFolder()
{
    static ConsolidatedFolder instance;
    return instance;
}

void BM_ConsolidatedYearly(benchmark::State &state)
{
    ConsolidatedFolder &f = consolidatedFolder();
    size_t pages = 0;
    for (auto _ : state) {
        period_plans::acFormPlanVr(*f.dm, f.gauge, int(kLoadedKekvb));
        const std::optional<report::LaidOutDocument> document = period_plans::layOutR_PlanVrPr(*f.dm);
        pages = document ? document->pages.size() : 0;
    }
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["rows"] = double(dbf::DbfTable(f.dm->workPath(QStringLiteral("ZpvdrTmp.Dbf"))).recordCount());
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ConsolidatedYearly)->Unit(benchmark::kMillisecond);

// The level keys of kpktmp in stored order.
std::vector<std::pair<qint64, qint64>> nativeKeys(sqlite3 *db)
{
    std::vector<std::pair<qint64, qint64>> keys;
    sqlite3_stmt *read = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT kpkr, kfkr FROM kpktmp", -1, &read, nullptr), db, "prepare");
    while (sqlite3_step(read) == SQLITE_ROW)
        keys.emplace_back(sqlite3_column_int64(read, 0), sqlite3_column_int64(read, 1));
    sqlite3_finalize(read);
    return keys;
}

void BM_ConsolidatedYearlyBaseline(benchmark::State &state)
{
    ConsolidatedFolder &f = consolidatedFolder();
    const QString columns = QStringLiteral("BUDGETR, SRKR, KVKR, KPOLR, UTRVR, VTRVR, KPKR, KFKR, KEKVBR, KEKVR, SKR, "
                                           "SUTVGR, SUTVSGR");
    const QString total =
        QStringLiteral("INSERT INTO zpvdrtmp (%1) SELECT %2, SUM(Sutvg), SUM(Sutvsg) FROM zpvdbtm %3").arg(columns);
    const QString group = QStringLiteral("WHERE printf('%07d', Kpk) LIKE ?3 AND Kfk / 10000 * 10000 = ?2");
    const QString identity = QStringLiteral("MAX(Budget), 1, MAX(Kvk), 0, -2, 0, %1, MAX(Sk)");
    const char *const printed =
        "SELECT zr.BUDGETR, zr.SRKR, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, zr.KFKR, zr.KEKVBR, zr.KEKVR, "
        "zr.SKR, zr.SUTVGR, zr.SUTVSGR, "
        "(SELECT fp.Npop FROM fpo fp WHERE zr.KPOLR = fp.kpol AND zr.UTRVR = fp.utrv) AS N_kpol, "
        "(SELECT ud.Namek FROM utrv ud WHERE zr.UTRVR = ud.utrv AND zr.VTRVR = ud.vtrv) AS N_utrv, "
        "(SELECT kl.Namek FROM klstt kl WHERE kl.kekv = zr.KEKVR) AS Nkekvr FROM zpvdrtmp zr WHERE zr.UTRVR <> 0 "
        "ORDER BY zr.UTRVR, zr.VTRVR, zr.KPOLR, zr.KPKR, zr.KFKR, zr.KEKVR";
    size_t pages = 0;
    int read = 0;
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        for (const char *table : {"zpvdbtm", "zpvdrtmp", "kpktmp"})
            exec(f.native, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        exec(f.native, createTable("zpvdbtm", common::PlanOfUseFieldList().fields));
        exec(f.native, createTable("zpvdrtmp", fixtures::PlanOfUseReportFieldList().fields));
        exec(f.native, createTable("kpktmp", fixtures::ProgrammeKeyFieldList().fields));
        runStatement(f.native,
                     QStringLiteral("INSERT INTO zpvdbtm SELECT * FROM pvdb WHERE Sk = 10 AND Kekvb = ?1 "
                                    "AND Kvk <> 0"),
                     {kLoadedKekvb});
        const int upper = runStatement(f.native,
                                       QStringLiteral("INSERT INTO kpktmp SELECT DISTINCT Kpk / 100000 * "
                                                      "100000 AS kpkr, Kfk AS kfkr FROM zpvdbtm "
                                                      "ORDER BY kpkr, kfkr"));
        runStatement(f.native,
                     QStringLiteral("INSERT INTO kpktmp SELECT DISTINCT Kpk / 10000 * 10000 AS kpkr, "
                                    "Kfk AS kfkr FROM zpvdbtm ORDER BY kpkr, kfkr"));
        const std::vector<std::pair<qint64, qint64>> keys = nativeKeys(f.native);
        if (!keys.empty()) {
            // The department total of the first key, then each lower key once.
            const auto &[kpk, kfk] = keys.front();
            runStatement(f.native,
                         total.arg(QStringLiteral("COALESCE(MAX(Budget), '0'), 1, COALESCE(MAX(Kvk), 0), 0, -2, 0, ?1, "
                                                  "?2, ?4, 0, COALESCE(MAX(Sk), 0)"),
                                   group),
                         {kpk, kfk, common::subtotalPrefix(kpk, 3), kLoadedKekvb});
            for (size_t i = size_t(upper); i < keys.size(); ++i)
                runStatement(f.native,
                             total.arg(identity.arg(QStringLiteral("?1, ?2, ?4, 0")),
                                       group + QStringLiteral(" HAVING COUNT(*) > 0")),
                             {keys[i].first, keys[i].second, common::subtotalPrefix(keys[i].first, 4), kLoadedKekvb});
            runStatement(f.native,
                         total.arg(identity.arg(QStringLiteral("Kpk, Kfk, ?1, 0")),
                                   QStringLiteral("GROUP BY Kpk, Kfk ORDER BY Kpk, Kfk")),
                         {kLoadedKekvb});
            runStatement(f.native,
                         total.arg(identity.arg(QStringLiteral("Kpk, Kfk, ?1, Kekv")),
                                   QStringLiteral("GROUP BY Kpk, Kfk, Kekv ORDER BY Kpk, Kfk, Kekv")),
                         {kLoadedKekvb});
            runStatement(f.native,
                         QStringLiteral(
                             "INSERT INTO zpvdrtmp (%1) SELECT Budget, Srk, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, "
                             "?1, Kekv, Sk, Sutvg, Sutvsg FROM zpvdbtm")
                             .arg(columns),
                         {kLoadedKekvb});
        }
        exec(f.native, QStringLiteral("COMMIT"));
        auto rows = std::make_shared<NativeRows>(f.native, printed);
        read = rows->recordCount();
        pages = read == 0 ? 0 : period_plans::layOutPlanVrRows(*f.dm, std::move(rows)).pages.size();
    }
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["rows"] = double(read);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ConsolidatedYearlyBaseline)->Unit(benchmark::kMillisecond);

} // namespace
