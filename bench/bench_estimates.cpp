// The estimate register's load of a year table, the annual editor's running
// totals and the forming of the refined estimate, each against the same work
// done on native SQLite tables with plain sqlite3 calls.
//
//     build/bench/bench_estimates --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Zvdb_26.dbf" with 20 000 estimate rows: annual and
// plan rows of 400 units over programmes and economic codes; "Zminv_26.dbf"
// with 20 000 change rows of the same keys; "Zvdb_25.dbf" with 50 000 rows
// of the same kind for the totals; and the templates of the refined tables.
// Each native table holds each value as the DBF module gives it (see
// bench_sql.cpp).
//
// BM_LoadEstimate runs the register's load (loadEstimateTables, kind 1, no
// schedule): one statement, each row with its running and record number into
// dm.dxMemZvdb_gg. The baseline runs "SELECT row_number() OVER (), *, rowid"
// on the native table and fills a MemTable, each value of its field's kind.
//
// BM_EditorTotals runs the annual editor's six totals (SUTVG and SUTVSG by
// KVK, by KPK and by KPOL, of SK 10) over "Zvdb_25.dbf"; the baseline the six
// SUMs with the same conditions on its native table.
//
// BM_FormRefined forms "UZvdb_26.dbf" from the estimate and change tables
// (formRefinedEstimate, kind 1: two INSERT ... SELECT into the work table,
// the GROUP BY into the new table, the rows of a negative sum apart, the new
// table put in place). The baseline runs the same INSERT ... SELECT, GROUP
// BY and check of negative sums on the native tables in one transaction.
//
// The consolidated formings read a year 2027 of their own: "Zvdb_27.dbf"
// with 30 000 rows of the same kind over eight departments of four units'
// programmes each, with the network "fpo.dbf" and the offices "Utrv.Dbf"
// the print joins, classifier "ДБ". BM_FormConsolidated forms "ZdbrTmp.Dbf"
// (acFormKoshtV2, kind 1, no credits table); BM_FormPlan forms the general
// fund's "ZdbmTmp.Dbf" (acFormPlan) and lays out TfrmR_planPr. Their
// baselines run the same statements on native tables in one transaction:
// the rows gathered, the keys, a subtotal a key by its prefix, the totals
// and the rows. The plan's baseline also reads the print's ordered rows
// with the unit and office names from the native tables into memory and
// lays them out through layOutPlanRows, the entry layOutR_planPr lays out
// its own rows through: both sides lay out the same rows with the same form.

#include "estimaterows.h"
#include "nativerows.h"
#include "nativesqlite.h"
#include "recordbinding.h"
#include "silentservices.h"

#include "fixtures/dictionarylayouts.h"

#include "common/gaugeservice.h"
#include "common/subtotals.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "documentwindows/editortotals.h"
#include "estimates/core/estimatekinds.h"
#include "estimates/forming/consolidatedestimate.h"
#include "estimates/forming/individualestimate.h"
#include "estimates/forming/planforming.h"
#include "estimates/prints/planprint.h"
#include "estimates/refined/refinedestimate.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "platform/report/pages.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 20000;
constexpr int kTotalsRows = 50000;
constexpr int kFormingRows = 30000;
const QString kTotalsTable = QStringLiteral("Zvdb_25.dbf");

// Row i of the formings' year: programmes of eight departments, four units
// each (the first unit's key that of its department), three a unit.
void fillFormingRow(dbf::RecordBuffer &row, int i)
{
    fillEstimateRow(row, i);
    row.setNumber(row.fieldIndex(u"KPK"), qint64(3500000 + (i / 7) % 8 * 10000 + (i / 3) % 4 * 1000 + 10 + i % 3 * 10));
}

// The network's unit of row i of a year table, office 26.
void fillNetworkRow(dbf::RecordBuffer &row, int i)
{
    row.setNumber(row.fieldIndex(u"KPOL"), qint64(350000 + i));
    row.setNumber(row.fieldIndex(u"UTRV"), qint64(26));
    row.setNumber(row.fieldIndex(u"VTRV"), qint64(1 + i % 3));
    row.setText(row.fieldIndex(u"NPOP"), QStringLiteral("Установа %1").arg(i));
}

// Office 26 and its three districts.
void fillOfficeRow(dbf::RecordBuffer &row, int i)
{
    row.setNumber(row.fieldIndex(u"UTRV"), qint64(26));
    row.setNumber(row.fieldIndex(u"VTRV"), qint64(i));
    row.setText(row.fieldIndex(u"NAMEK"), QStringLiteral("Відділення %1").arg(i));
}

// The economic codes of a full dictionary, groups and their codes, in the
// dictionary's order.
const int kEconomicCodes[] = {2000, 2100, 2110, 2111, 2112, 2120, 2200, 2210, 2220, 2230, 2240, 2250, 2260, 2270,
                              2271, 2272, 2273, 2274, 2275, 2276, 2280, 2281, 2282, 2400, 2410, 2420, 2600, 2610,
                              2620, 2630, 2700, 2710, 2720, 2730, 2800, 3000, 3100, 3110, 3120, 3121, 3122, 3130,
                              3131, 3132, 3140, 3141, 3142, 3143, 3150, 3160, 3200, 3210, 3220, 3230, 3240, 4000,
                              4100, 4110, 4111, 4112, 4113, 4120, 4121, 4122, 4123, 4200, 4210, 4220, 9000};
const qint64 kIncomeCodes[] = {25010000, 25010100, 25010200, 25010300, 25010400, 25020000,
                               25020100, 25020200, 25020300, 25020400, 25020500};

void fillEconomicCodeRow(dbf::RecordBuffer &row, int i)
{
    row.setNumber(row.fieldIndex(u"KEKV"), qint64(kEconomicCodes[i]));
    row.setText(row.fieldIndex(u"NAMEK"), QStringLiteral("Код %1").arg(kEconomicCodes[i]));
    row.setText(row.fieldIndex(u"NA"), QStringLiteral("Видатки за кодом %1").arg(kEconomicCodes[i]));
}

void fillIncomeCodeRow(dbf::RecordBuffer &row, int i)
{
    row.setNumber(row.fieldIndex(u"KFK"), kIncomeCodes[i]);
    row.setText(row.fieldIndex(u"NAMEP"), QStringLiteral("Доходи за кодом %1").arg(kIncomeCodes[i]));
}

// A change of row i's key, dated over the year.
void fillChangeRow(dbf::RecordBuffer &row, int i)
{
    fillEstimateRow(row, i);
    row.setNumber(row.fieldIndex(u"NR"), qint64(1 + i % 100));
    row.setText(row.fieldIndex(u"NOM"), QString::number(i));
    row.setDate(row.fieldIndex(u"DAT"), QDate(2026, 1, 2).addDays(i % 300));
}

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-estimates-XXXXXX")};
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;
    std::unique_ptr<common::Tdm> forming; // the year 2027 of the consolidated formings

    Fixture()
    {
        if (!folder.isValid())
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        writeTable(QStringLiteral("Zvdb_26.dbf"), "zvdb", common::EstimateRowFieldList().fields, kRows,
                   fillEstimateRow);
        writeTable(QStringLiteral("Zminv_26.dbf"), "zminv", common::ChangeRowFieldList().fields, kRows, fillChangeRow);
        writeTable(kTotalsTable, "zvdb_totals", common::EstimateRowFieldList().fields, kTotalsRows, fillEstimateRow);
        for (const auto &[name, fields] : {std::pair{"Zzdbu.Dbf", fixtures::RefinedRowFieldList().fields},
                                           std::pair{"Zzdbu1.Dbf", fixtures::RefinedWorkFieldList().fields}})
            dbf::DbfTable::create(folder.filePath(QLatin1String(name)), fields, {dbf::kLanguageByte1251});
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        dm = std::make_unique<common::Tdm>(
            common::ProgramFolders{folder.path(), folder.filePath(QStringLiteral("NDI"))});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->ADOConnection2.open();
        addFormingYear();
    }

    void addFormingYear()
    {
        writeTable(QStringLiteral("Zvdb_27.dbf"), "zvdb_forming", common::EstimateRowFieldList().fields, kFormingRows,
                   fillFormingRow);
        writeTable(QStringLiteral("fpo.dbf"), "fpo", common::FpoFieldList().fields, kFormingRows / 50 + 1,
                   fillNetworkRow);
        writeTable(QStringLiteral("Utrv.Dbf"), "utrv", fixtures::UtrvFieldList().fields, 4, fillOfficeRow);
        for (const auto &[name, fields] : {std::pair{"Zzdb.Dbf", common::EstimateRowFieldList().fields},
                                           std::pair{"Zzdbr.Dbf", fixtures::ConsolidatedRowFieldList().fields},
                                           std::pair{"Zzdbm.Dbf", fixtures::PlanPrintFieldList().fields},
                                           std::pair{"NDI/ZKpk.Dbf", fixtures::ProgrammeKeyFieldList().fields}})
            dbf::DbfTable::create(folder.filePath(QLatin1String(name)), fields, {dbf::kLanguageByte866});
        for (const auto &[name, fields] : {std::pair{"Zzdbri.Dbf", fixtures::IndividualFormFieldList().fields},
                                           std::pair{"Zzdbri1.Dbf", fixtures::IndividualSourceFieldList().fields}})
            dbf::DbfTable::create(folder.filePath(QLatin1String(name)), fields, {dbf::kLanguageByte866});
        writeTable(QStringLiteral("NDI/KLstt.dbf"), "klstt", fixtures::KlsttFieldList().fields,
                   int(std::size(kEconomicCodes)), fillEconomicCodeRow);
        writeTable(QStringLiteral("NDI/kldoh.dbf"), "kldoh", fixtures::KldohFieldList().fields,
                   int(std::size(kIncomeCodes)), fillIncomeCodeRow);
        forming = std::make_unique<common::Tdm>(
            common::ProgramFolders{folder.path(), folder.filePath(QStringLiteral("NDI"))});
        forming->settings.OnYear = QStringLiteral("2027");
        forming->settings.BudgetVidB = QStringLiteral("ДБ");
        forming->settings.SumK = QStringLiteral("грн.");
        forming->ADOConnection2.open();
    }

    // Writes the table of `rows` rows into the program folder and copies it
    // into the native table `nativeName`.
    void writeTable(const QString &name, const char *nativeName, const std::vector<dbf::FieldDef> &layout, int rows,
                    void (*fill)(dbf::RecordBuffer &, int))
    {
        const QString path = folder.filePath(name);
        writeGeneratedTable(path, layout, rows, fill);
        makeNative(dbf::DbfTable(path), nativeName);
    }

    void makeNative(const dbf::DbfTable &table, const char *name)
    {
        const std::vector<dbf::Field> &fields = table.header().fields;
        QString insert = QStringLiteral("INSERT INTO %1 VALUES(").arg(QLatin1String(name));
        for (size_t i = 0; i < fields.size(); ++i)
            insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
        exec(native, createTable(name, fields));
        exec(native, QStringLiteral("BEGIN"));
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(native, (insert + u')').toUtf8().constData(), -1, &statement, nullptr), native,
              "prepare");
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
        forming.reset();
        dm.reset();
        sqlite3_close(native);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void BM_LoadEstimate(benchmark::State &state)
{
    Fixture &f = fixture();
    NoGauge gauge;
    for (auto _ : state)
        estimates::loadEstimateTables(*f.dm, 1, gauge);
    if (f.dm->dxMemZvdb_gg.rowCount() != kRows)
        state.SkipWithError("the load failed");
    state.counters["rows"] = double(f.dm->dxMemZvdb_gg.rowCount());
}
BENCHMARK(BM_LoadEstimate)->Unit(benchmark::kMillisecond);

void BM_LoadEstimateBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    data::MemTable table(QStringLiteral("zvdb"));
    const std::vector<dbf::FieldDef> layout = common::EstimateRowFieldList().fields;
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(f.native, "SELECT row_number() OVER () AS RecId, *, rowid AS RecNo FROM zvdb", -1,
                                 &statement, nullptr),
              f.native, "prepare");
        const int columns = sqlite3_column_count(statement);
        std::vector<data::MemField> fields;
        fields.push_back({QStringLiteral("RecId"), data::MemFieldKind::Integer});
        for (const dbf::FieldDef &field : layout) {
            if (field.type == 'N')
                fields.push_back(
                    {field.name, field.decimals ? data::MemFieldKind::Money : data::MemFieldKind::Integer});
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
                switch (fields[size_t(c)].kind) {
                case data::MemFieldKind::Integer:
                    row[size_t(c)] = qint64(sqlite3_column_int64(statement, c));
                    break;
                case data::MemFieldKind::Money:
                    row[size_t(c)] = QVariant::fromValue(data::Money::fromDouble(sqlite3_column_double(statement, c)));
                    break;
                default:
                    row[size_t(c)] =
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                          sqlite3_column_bytes(statement, c));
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
BENCHMARK(BM_LoadEstimateBaseline)->Unit(benchmark::kMillisecond);

// The keys of the totals: the departmental code most rows have, the first
// programme, a recipient in the middle of the table; annual rows.
const documentwindows::EditorTotals::Key kTotalsKey{.KVK = 350, .programme = 3501010, .KPOL = 350500, .SK = 10};

void BM_EditorTotals(benchmark::State &state)
{
    Fixture &f = fixture();
    documentwindows::EditorTotals totals(*f.dm, kTotalsTable, documentwindows::annualTotals());
    for (auto _ : state) {
        for (int i = 0; i < totals.count(); ++i)
            totals.run(i, kTotalsKey);
    }
    if (totals.shown(0, data::Money(), std::nullopt) == data::Money())
        state.SkipWithError("the totals found no rows");
}
BENCHMARK(BM_EditorTotals)->Unit(benchmark::kMillisecond);

void BM_EditorTotalsBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const char *const where[] = {
        "Kvk = ?1 and Sk = ?4",
        "Kpk = ?2 and Kfk = 0 and Sk = ?4",
        "Kvk = ?1 and Kpol = ?3 and Sk = ?4",
    };
    std::vector<std::string> sums;
    for (const char *condition : where) {
        for (const char *field : {"SUTVG", "SUTVSG"})
            sums.push_back(std::string("SELECT SUM(") + field + ") FROM zvdb_totals WHERE " + condition);
    }
    std::vector<data::Money> held(sums.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sums.size(); ++i) {
            sqlite3_stmt *statement = nullptr;
            check(sqlite3_prepare_v2(f.native, sums[i].c_str(), -1, &statement, nullptr), f.native, "prepare");
            sqlite3_bind_int64(statement, 1, kTotalsKey.KVK);
            sqlite3_bind_int64(statement, 2, kTotalsKey.programme);
            sqlite3_bind_int64(statement, 3, kTotalsKey.KPOL);
            sqlite3_bind_int64(statement, 4, kTotalsKey.SK);
            check(sqlite3_step(statement), f.native, "step");
            held[i] = data::Money::fromDouble(sqlite3_column_double(statement, 0));
            sqlite3_finalize(statement);
        }
    }
    if (held[0] == data::Money())
        state.SkipWithError("the totals found no rows");
}
BENCHMARK(BM_EditorTotalsBaseline)->Unit(benchmark::kMillisecond);

void BM_FormRefined(benchmark::State &state)
{
    Fixture &f = fixture();
    NoMessages quiet;
    ui::setMessageService(&quiet);
    for (auto _ : state) {
        if (!estimates::formRefinedEstimate(*f.dm, 1))
            state.SkipWithError("the forming failed");
    }
    ui::setMessageService(nullptr);
    state.counters["rows"] = double(dbf::DbfTable(f.folder.filePath(QStringLiteral("UZvdb_26.dbf"))).recordCount());
}
BENCHMARK(BM_FormRefined)->Unit(benchmark::kMillisecond);

// The statements of the forming on the native tables, built from the same
// layouts as the program's.
QStringList refinedStatements()
{
    QStringList estimateColumns;
    QStringList sums;
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
        estimateColumns << (field.name == QLatin1String("VTRV") ? QStringLiteral("IFNULL(VTRV, 0)") : field.name);
        if (field.decimals > 0)
            sums << field.name;
    }
    QStringList sumColumns;
    QStringList negative;
    for (const QString &field : sums) {
        sumColumns << QStringLiteral("SUM(%1R)").arg(field);
        if (field != QLatin1String("S100") && field != QLatin1String("S200"))
            negative << field + QStringLiteral(" < 0");
    }
    const QString gather = QStringLiteral("INSERT INTO work SELECT %1, %2 FROM %3 WHERE kvk <> 0");
    const QString codes = QStringLiteral("Budget, kvk, kpol, utrv, %1, kpk, kfk, kekv, sk");
    return {
        QStringLiteral("DROP TABLE IF EXISTS refined"),
        createTable("work", fixtures::RefinedWorkFieldList().fields),
        gather.arg(estimateColumns.join(u", "), QStringLiteral("'2026-01-01'"), QStringLiteral("zvdb")),
        gather.arg(estimateColumns.join(u", "), QStringLiteral("DAT"), QStringLiteral("zminv")),
        createTable("refined", fixtures::RefinedRowFieldList().fields),
        QStringLiteral("INSERT INTO refined (Srk, %1, %2, DAGL) SELECT MAX(Srkr), %3, %4, MAX(DaglR) FROM work "
                       "GROUP BY %5")
            .arg(codes.arg(QStringLiteral("vtrv")), sums.join(u", "), codes.arg(QStringLiteral("Vtrvr")),
                 sumColumns.join(u", "), codes.arg(QStringLiteral("Vtrvr"))),
        createTable("negative", fixtures::RefinedRowFieldList().fields),
        QStringLiteral("INSERT INTO negative SELECT * FROM refined WHERE %1").arg(negative.join(u" or ")),
        QStringLiteral("DROP TABLE work"),
    };
}

void BM_FormRefinedBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const QStringList statements = refinedStatements();
    qint64 negatives = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        for (const QString &statement : statements)
            exec(f.native, statement);
        sqlite3_stmt *count = nullptr;
        check(sqlite3_prepare_v2(f.native, "SELECT count(*) FROM negative", -1, &count, nullptr), f.native, "prepare");
        check(sqlite3_step(count), f.native, "count");
        negatives = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        check(sqlite3_prepare_v2(f.native, "SELECT count(*) FROM refined", -1, &count, nullptr), f.native, "prepare");
        check(sqlite3_step(count), f.native, "count");
        rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        exec(f.native, QStringLiteral("DROP TABLE negative"));
        exec(f.native, QStringLiteral("COMMIT"));
    }
    benchmark::DoNotOptimize(negatives);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FormRefinedBaseline)->Unit(benchmark::kMillisecond);

// The statements of both consolidated formings on the native tables. The
// row code of the year rows is bound as ?1; the amounts are those of the
// print table `print` without their "R".
class NativeForming {
public:
    NativeForming(sqlite3 *db, const char *print, const dbf::FieldList &printLayout)
        : m_db(db),
          m_print(QLatin1String(print)),
          m_layout(printLayout.fields)
    {
        QStringList sums;
        for (const dbf::FieldDef &field : m_layout) {
            m_columns << field.name;
            if (field.decimals > 0)
                sums << QStringLiteral("SUM(%1) AS %2").arg(field.name.chopped(1), field.name);
        }
        m_sums = sums.join(u", ");
    }

    // The print table, emptied.
    void start() const
    {
        exec(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_print));
        exec(m_db, createTable(m_print.toLatin1().constData(), m_layout));
    }

    // A summary row of the codes given over the rows of `from` that `where`
    // picks, each parameter bound in turn after the row code.
    void sum(const QString &from, const QString &kpk, const QString &kfk, const QString &kekv, const QString &where,
             int rowCode, const std::vector<QVariant> &parameters = {}) const
    {
        const QString text = QStringLiteral("INSERT INTO %1 (%2) SELECT MAX(Budget), 1, MAX(kvk), 0, -2, 0, %3, %4, "
                                            "%5, MAX(Sk), %6 FROM %7 WHERE Sk = ?1 AND kvk <> 0 %8")
                                 .arg(m_print, m_columns.join(u", "), kpk, kfk, kekv, m_sums, from, where);
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(m_db, text.toUtf8().constData(), -1, &statement, nullptr), m_db, "prepare");
        sqlite3_bind_int(statement, 1, rowCode);
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].typeId() == QMetaType::QString)
                sqlite3_bind_text(statement, int(i) + 2, parameters[i].toString().toUtf8().constData(), -1,
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(statement, int(i) + 2, parameters[i].toLongLong());
        }
        check(sqlite3_step(statement), m_db, "sum");
        sqlite3_finalize(statement);
    }

    // The subtotal of a key by the prefix of its programme code.
    void subtotal(const QString &from, const std::pair<qint64, qint64> &key, int positions, int rowCode) const
    {
        sum(from, QStringLiteral("?2"), QStringLiteral("?3"), QStringLiteral("0"),
            QStringLiteral("AND CAST(Kpk AS TEXT) LIKE ?4 AND kfk / 10000 * 10000 = ?3"), rowCode,
            {key.first, key.second, common::subtotalPrefix(key.first, positions)});
    }

    // The programme totals, the programme and economic-code totals and the
    // rows themselves.
    void totalsAndRows(const QString &from, int rowCode) const
    {
        sum(from, QStringLiteral("Kpk"), QStringLiteral("Kfk"), QStringLiteral("0"),
            QStringLiteral("GROUP BY Kpk, Kfk ORDER BY Kpk, Kfk"), rowCode);
        sum(from, QStringLiteral("Kpk"), QStringLiteral("Kfk"), QStringLiteral("Kekv"),
            QStringLiteral("GROUP BY Kpk, Kfk, Kekv ORDER BY Kpk, Kfk, Kekv"), rowCode);
        QStringList fields;
        for (const QString &column : m_columns)
            fields << column.chopped(1);
        exec(m_db,
             QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3 WHERE Sk = %4 AND kvk <> 0")
                 .arg(m_print, fields.join(u", "), from)
                 .arg(rowCode));
    }

    // The department and unit keys of the rows, ordered, into "kpktmp".
    std::vector<std::pair<qint64, qint64>> keys(const QString &from, int rowCode) const
    {
        exec(m_db, QStringLiteral("DROP TABLE IF EXISTS kpktmp"));
        exec(m_db, createTable("kpktmp", fixtures::ProgrammeKeyFieldList().fields));
        for (int unit : {10000, 1000})
            exec(m_db,
                 QStringLiteral("INSERT INTO kpktmp SELECT DISTINCT Kpk / %1 * %1 AS kpkr, Kfk AS kfkr FROM %2 "
                                "WHERE Sk = %3 AND kvk <> 0 ORDER BY kpkr, kfkr")
                     .arg(unit)
                     .arg(from)
                     .arg(rowCode));
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(m_db, "SELECT kpkr, kfkr FROM kpktmp", -1, &statement, nullptr), m_db, "prepare");
        std::vector<std::pair<qint64, qint64>> keys;
        while (sqlite3_step(statement) == SQLITE_ROW)
            keys.emplace_back(sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1));
        sqlite3_finalize(statement);
        return keys;
    }

    qint64 rows() const
    {
        sqlite3_stmt *count = nullptr;
        check(sqlite3_prepare_v2(m_db, ("SELECT count(*) FROM " + m_print.toStdString()).c_str(), -1, &count, nullptr),
              m_db, "prepare");
        check(sqlite3_step(count), m_db, "count");
        const qint64 rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        return rows;
    }

private:
    sqlite3 *m_db;
    QString m_print;
    std::vector<dbf::FieldDef> m_layout;
    QStringList m_columns;
    QString m_sums;
};

void BM_FormConsolidated(benchmark::State &state)
{
    Fixture &f = fixture();
    NoMessages quiet;
    ui::setMessageService(&quiet);
    for (auto _ : state) {
        if (!estimates::acFormKoshtV2(*f.forming, 1))
            state.SkipWithError("the forming failed");
    }
    ui::setMessageService(nullptr);
    state.counters["rows"] = double(dbf::DbfTable(f.forming->workPath(QStringLiteral("ZdbrTmp.Dbf"))).recordCount());
}
BENCHMARK(BM_FormConsolidated)->Unit(benchmark::kMillisecond);

void BM_FormConsolidatedBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const NativeForming forming(f.native, "zdbrtmp", fixtures::ConsolidatedRowFieldList());
    const QString rows = QStringLiteral("zdbrtm");
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        forming.start();
        exec(f.native, QStringLiteral("DROP TABLE IF EXISTS zdbrtm"));
        exec(f.native, QStringLiteral("CREATE TABLE zdbrtm AS SELECT * FROM zvdb_forming WHERE Sk = 10 AND kvk <> 0"));
        const std::vector<std::pair<qint64, qint64>> keys = forming.keys(rows, 10);
        // The first key by three positions, then a key by four, a department
        // key with no functional code passed over for the key after it.
        forming.subtotal(rows, keys.front(), 3, 10);
        for (size_t i = 1; i < keys.size(); ++i) {
            if (keys[i].first % 10000 == 0 && keys[i].second == 0 && i + 1 < keys.size())
                ++i;
            forming.subtotal(rows, keys[i], 4, 10);
        }
        forming.totalsAndRows(rows, 10);
        exec(f.native, QStringLiteral("COMMIT"));
    }
    state.counters["rows"] = double(forming.rows());
}
BENCHMARK(BM_FormConsolidatedBaseline)->Unit(benchmark::kMillisecond);

void BM_FormPlan(benchmark::State &state)
{
    Fixture &f = fixture();
    NoMessages quiet;
    ui::setMessageService(&quiet);
    NoGauge gauge;
    size_t pages = 0;
    for (auto _ : state) {
        if (!estimates::acFormPlan(*f.forming, gauge, 1, QStringLiteral("ZF")))
            state.SkipWithError("the forming failed");
        pages = estimates::layOutR_planPr(*f.forming).pages.size();
    }
    ui::setMessageService(nullptr);
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["rows"] = double(dbf::DbfTable(f.forming->workPath(QStringLiteral("ZdbmTmp.Dbf"))).recordCount());
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_FormPlan)->Unit(benchmark::kMillisecond);

void BM_FormPlanBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const NativeForming forming(f.native, "zdbmtmp", fixtures::PlanPrintFieldList());
    const QString year = QStringLiteral("zvdb_forming");
    const char *const printed =
        "SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr, zr.Utrvr, zr.Vtrvr, zr.Kpkr, zr.Kfkr, zr.Kekvr, zr.Skr, "
        "zr.Sutvrr, zr.Sutv1r, zr.Sutv2r, zr.Sutv3r, zr.Sutv4r, zr.Sutv5r, zr.Sutv6r, zr.Sutv7r, zr.Sutv8r, "
        "zr.Sutv9r, zr.Sutv10r, zr.Sutv11r, zr.Sutv12r, "
        "(SELECT fp.Npop FROM fpo fp WHERE zr.kpolr = fp.kpol AND zr.utrvr = fp.utrv) AS N_kpol, "
        "(SELECT ud.Namek FROM utrv ud WHERE zr.utrvr = ud.utrv AND zr.vtrvr = ud.vtrv) AS N_utrv FROM zdbmtmp zr "
        "ORDER BY zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr";
    size_t pages = 0;
    int read = 0;
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        forming.start();
        const std::vector<std::pair<qint64, qint64>> keys = forming.keys(year, 11);
        // The first key by three positions, then each other key by four,
        // none written twice.
        std::set<std::tuple<qint64, qint64, QString>> written;
        for (size_t i = 0; i < keys.size(); ++i) {
            const int positions = i == 0 ? 3 : 4;
            if (written.emplace(keys[i].first, keys[i].second, common::subtotalPrefix(keys[i].first, positions)).second)
                forming.subtotal(year, keys[i], positions, 11);
        }
        forming.totalsAndRows(year, 11);
        exec(f.native, QStringLiteral("COMMIT"));
        auto rows = std::make_shared<NativeRows>(f.native, printed);
        read = rows->recordCount();
        pages = estimates::layOutPlanRows(*f.forming, std::move(rows)).pages.size();
    }
    if (pages == 0)
        state.SkipWithError("nothing laid out");
    state.counters["rows"] = double(read);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_FormPlanBaseline)->Unit(benchmark::kMillisecond);

// The unit's programme of the forming year with the most annual rows: KPK,
// KFK, KPOL.
std::array<qint64, 3> individualProgramme(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db,
                             "SELECT Kpk, Kfk, Kpol FROM zvdb_forming WHERE Sk = 10 AND kvk <> 0 "
                             "GROUP BY Kpk, Kfk, Kpol ORDER BY count(*) DESC, Kpol LIMIT 1",
                             -1, &statement, nullptr),
          db, "prepare");
    check(sqlite3_step(statement), db, "programme");
    const std::array<qint64, 3> programme = {sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                                             sqlite3_column_int64(statement, 2)};
    sqlite3_finalize(statement);
    return programme;
}

void BM_FormIndividual(benchmark::State &state)
{
    Fixture &f = fixture();
    NoMessages quiet;
    ui::setMessageService(&quiet);
    NoGauge gauge;
    const std::array<qint64, 3> programme = individualProgramme(f.native);
    for (auto _ : state) {
        if (!estimates::acFormKoshtI2(*f.forming, gauge, programme[0], programme[1], programme[2]))
            state.SkipWithError("the forming failed");
    }
    ui::setMessageService(nullptr);
    state.counters["rows"] = double(dbf::DbfTable(f.forming->workPath(QStringLiteral("ZdbriTmp.dbf"))).recordCount());
}
BENCHMARK(BM_FormIndividual)->Unit(benchmark::kMillisecond);

// The individual forming's statements on the native tables, for one
// programme (?1 KPK, ?2 KFK, ?3 KPOL) of "zvdb_forming": "zdbrit" the rows
// gathered, "zdbritm" their total T, "zdbritmv" the scratch rows and
// "zdbritmp" the form.
class NativeIndividual {
public:
    explicit NativeIndividual(sqlite3 *db)
        : m_db(db)
    {
        // The amounts of the annual rows, up to the plan's year total.
        for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
            if (field.name == QLatin1String("SUTVR"))
                break;
            if (field.decimals > 0)
                m_amounts << field.name;
        }
        for (const dbf::FieldDef &field : fixtures::IndividualFormFieldList().fields)
            m_formColumns << field.name;
        for (const char *name : {"zdbrit", "zdbritm", "zdbritmv", "zdbritmp"})
            exec(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(name)));
        exec(m_db, createTable("zdbrit", fixtures::IndividualSourceFieldList().fields));
        exec(m_db, createTable("zdbritm", fixtures::ConsolidatedRowFieldList().fields));
        exec(m_db, createTable("zdbritmv", fixtures::IndividualFormFieldList().fields));
        exec(m_db, createTable("zdbritmp", fixtures::IndividualFormFieldList().fields));
    }

    void run(const std::array<qint64, 3> &programme)
    {
        m_programme = programme;
        for (const char *name : {"zdbrit", "zdbritm", "zdbritmv", "zdbritmp"})
            exec(m_db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(name)));
        const QString rows = QStringLiteral("FROM zvdb_forming WHERE Sk = 10 AND Kvk <> 0 AND Kpk = ?1 AND Kfk = ?2 "
                                            "AND Kpol = ?3");
        statement(QStringLiteral("INSERT INTO zdbrit SELECT %1, 0, MAX(Sk), %2 %3 HAVING COUNT(*) > 0")
                      .arg(largest(), summed(QString()), rows));
        statement(QStringLiteral("INSERT INTO zdbritmv %1 FROM zdbrit A WHERE A.KVKRR <> 0")
                      .arg(formSelect(
                          QStringLiteral("A.%1RR"), QStringLiteral("11"), QStringLiteral("10"),
                          [](const QString &amount) {
                              return amount == u"SUTVSG" ? QStringLiteral("A.SUTVSGRR - A.SUTVIRR")
                                  : amount == u"SUTVI"   ? QStringLiteral("0")
                                                         : QStringLiteral("A.%1RR").arg(amount);
                          },
                          QStringLiteral("A.SUTVGRR + A.SUTVSGRR"), QStringLiteral("'receipts'"))));
        QStringList gathered;
        for (const QString &amount : m_amounts)
            gathered << QStringLiteral("SUM(%1RR)").arg(amount);
        statement(QStringLiteral("INSERT INTO zdbritm SELECT %1, 0, MIN(SKRR), %2 FROM zdbrit HAVING COUNT(*) > 0")
                      .arg(identifiers(QStringLiteral("MAX(%1RR)")), gathered.join(u", ")));
        if (!hasTotal())
            return;
        totals(10);
        statement(QStringLiteral("INSERT INTO zdbritmp SELECT %1 FROM zdbritmv v, zdbritm T WHERE v.KVKR <> 0 AND "
                                 "T.KVKR <> 0")
                      .arg(copiedColumns(true)));
        captioned(QStringLiteral("zdbritmp"), 12, QStringLiteral("T.SUTVGR"), QString());
        captioned(QStringLiteral("zdbritmp"), 13, QString(), QStringLiteral("T.SUTVSGR"));
        exec(m_db, QStringLiteral("DELETE FROM zdbritmv"));
        const char *const incomeAmounts[] = {"SUTVS", "S101", "S102", "S103", "S104",
                                             "SUTVD", "S201", "S202", "S203", "S205"};
        const qint64 incomeCodes[] = {25010000, 25010100, 25010200, 25010300, 25010400,
                                      25020000, 25020100, 25020200, 25020300, 25020500};
        for (size_t i = 0; i < std::size(incomeCodes); ++i)
            captioned(QStringLiteral("zdbritmv"), incomeCodes[i], QString(),
                      QStringLiteral("T.%1R").arg(QLatin1String(incomeAmounts[i])));
        copyScratch(QStringLiteral("kldoh"), QStringLiteral("KFK"), QStringLiteral("NAMEP"), false);
        captioned(QStringLiteral("zdbritmp"), 14, QString(), QStringLiteral("T.SUTVIR"));
        for (const qint64 code : {15, 16, 26, 17})
            captioned(QStringLiteral("zdbritmp"), code, QString(), QStringLiteral("0"));
        if (!hasTotal())
            return;
        totals(18);
        exec(m_db, QStringLiteral("DELETE FROM zdbritmv"));
        for (const qint64 code : economicCodes(false)) {
            const bool group = code % 10 == 0;
            const QString condition = group
                ? QStringLiteral(" AND CAST(Kekv AS TEXT) LIKE ?4 HAVING COALESCE(SUM(Sutvg) + SUM(Sutvsg), 0) <> 0")
                : QStringLiteral(" AND Kekv = ?4 HAVING COUNT(*) > 0");
            const QString text =
                QStringLiteral("INSERT INTO zdbritmv %1 %2%3")
                    .arg(formSelect(
                             QString(), QString::number(code), QStringLiteral("MAX(Sk)"),
                             [](const QString &amount) { return QStringLiteral("SUM(%1)").arg(amount); },
                             QStringLiteral("SUM(Sutvg) + SUM(Sutvsg)"), QStringLiteral("''")),
                         rows, condition);
            if (statement(text, group ? QVariant(groupPrefix(code)) : QVariant(code)) == 0)
                captioned(QStringLiteral("zdbritmv"), code, QString(), QString());
        }
        // No credits that year: a zero row of each credit code.
        for (const qint64 code : economicCodes(true))
            captioned(QStringLiteral("zdbritmv"), code, QString(), QString());
        copyScratch(QStringLiteral("klstt"), QStringLiteral("KEKV"), QStringLiteral("NA"), true);
    }

    qint64 rows() const
    {
        sqlite3_stmt *count = nullptr;
        check(sqlite3_prepare_v2(m_db, "SELECT count(*) FROM zdbritmp", -1, &count, nullptr), m_db, "prepare");
        check(sqlite3_step(count), m_db, "count");
        const qint64 rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        return rows;
    }

private:
    // The identifying fields of the estimate row, each through `pattern`.
    static QString identifiers(const QString &pattern)
    {
        QStringList fields;
        for (const char *field : {"BUDGET", "SRK", "KVK", "KPOL", "UTRV", "VTRV", "KPK", "KFK"})
            fields << pattern.arg(QLatin1String(field));
        return fields.join(u", ");
    }
    static QString largest() { return identifiers(QStringLiteral("MAX(%1)")); }
    QString summed(const QString &suffix) const
    {
        QStringList sums;
        for (const QString &amount : m_amounts)
            sums << QStringLiteral("SUM(%1%2)").arg(amount, suffix);
        return sums.join(u", ");
    }

    // "SELECT" and a value of each column of the form: the identifiers by
    // `ids` (the largest of the rows when empty), the code, the row code, the
    // amounts, the total after the general fund, and the caption.
    QString formSelect(const QString &ids, const QString &code, const QString &sk,
                       const std::function<QString(const QString &)> &amount, const QString &total,
                       const QString &caption) const
    {
        QStringList columns = {ids.isEmpty() ? largest() : identifiers(ids), code, sk};
        for (const QString &name : m_amounts) {
            columns << amount(name);
            if (name == u"SUTVG")
                columns << total;
        }
        columns << caption;
        return QStringLiteral("SELECT ") + columns.join(u", ");
    }

    // A row of T's identifiers (blank without T) with the general and the
    // special fund given (0 when empty).
    void captioned(const QString &table, qint64 code, const QString &general, const QString &special)
    {
        const QString g = general.isEmpty() ? QStringLiteral("0") : general;
        const QString sp = special.isEmpty() ? QStringLiteral("0") : special;
        const QString select = formSelect(
            QStringLiteral("T.%1R"), QString::number(code), QStringLiteral("10"),
            [&](const QString &amount) {
                return amount == u"SUTVG" ? g : amount == u"SUTVSG" ? sp : QStringLiteral("0");
            },
            QStringLiteral("%1 + %2").arg(g, sp), QStringLiteral("'caption'"));
        statement(QStringLiteral("INSERT INTO %1 %2 FROM (SELECT 1 AS one) LEFT JOIN zdbritm T ON T.KVKR <> 0")
                      .arg(table, select));
    }

    void totals(qint64 code)
    {
        statement(QStringLiteral("INSERT INTO zdbritmp %1 FROM (SELECT 1 AS one) LEFT JOIN zdbritm T ON T.KVKR <> 0")
                      .arg(formSelect(
                          QStringLiteral("T.%1R"), QString::number(code), QStringLiteral("10"),
                          [](const QString &amount) { return QStringLiteral("T.%1R").arg(amount); },
                          QStringLiteral("T.SUTVGR + T.SUTVSGR"), QStringLiteral("'totals'"))));
    }

    // The form's columns from the scratch rows `v`, the identifiers from T
    // when asked; the caption last.
    QString copiedColumns(bool fromTotal) const
    {
        QStringList columns;
        for (qsizetype i = 0; i < m_formColumns.size(); ++i)
            columns << (fromTotal && i < 8 ? QStringLiteral("T.") : QStringLiteral("v.")) + m_formColumns[i];
        return columns.join(u", ");
    }

    void copyScratch(const QString &dictionary, const QString &codeField, const QString &nameField, bool ordered)
    {
        QStringList columns = copiedColumns(false).split(u", "_qs);
        columns.last() = QStringLiteral("COALESCE((SELECT d.%1 FROM %2 d WHERE d.%3 = v.KEKVR LIMIT 1), '')")
                             .arg(nameField, dictionary, codeField);
        statement(QStringLiteral("INSERT INTO zdbritmp SELECT %1 FROM zdbritmv v WHERE v.KVKR <> 0%2")
                      .arg(columns.join(u", "), ordered ? QStringLiteral(" ORDER BY v.KEKVR") : QString()));
    }

    bool hasTotal()
    {
        sqlite3_stmt *count = nullptr;
        check(sqlite3_prepare_v2(m_db, "SELECT count(*) FROM zdbritm WHERE KVKR <> 0", -1, &count, nullptr), m_db,
              "prepare");
        check(sqlite3_step(count), m_db, "count");
        const bool total = sqlite3_column_int64(count, 0) > 0;
        sqlite3_finalize(count);
        return total;
    }

    std::vector<qint64> economicCodes(bool credits)
    {
        static const std::set<qint64> skipped = {4000, 4100, 4120, 4121, 4122, 4123, 4200, 4220, 5000};
        sqlite3_stmt *query = nullptr;
        check(sqlite3_prepare_v2(m_db,
                                 credits ? "SELECT Kekv FROM klstt WHERE Kekv / 1000 = 4 AND Kekv <> 5000"
                                         : "SELECT Kekv FROM klstt WHERE Kekv / 1000 <> 4 AND Kekv <> 5000",
                                 -1, &query, nullptr),
              m_db, "prepare");
        std::vector<qint64> codes;
        while (sqlite3_step(query) == SQLITE_ROW) {
            const qint64 code = sqlite3_column_int64(query, 0);
            if (!credits || !skipped.count(code))
                codes.push_back(code);
        }
        sqlite3_finalize(query);
        return codes;
    }

    // 2000 gives "2%", 2200 "22%", 2210 "221%".
    static QString groupPrefix(qint64 code)
    {
        const qint64 divisor = code % 1000 == 0 ? 1000 : code % 100 == 0 ? 100 : 10;
        return QString::number(code / divisor) + u'%';
    }

    // Runs a statement with the programme bound as ?1 to ?3 and `fourth` as
    // ?4; the rows it changed.
    int statement(const QString &text, const QVariant &fourth = {})
    {
        sqlite3_stmt *prepared = nullptr;
        check(sqlite3_prepare_v2(m_db, text.toUtf8().constData(), -1, &prepared, nullptr), m_db, "prepare");
        const int parameters = sqlite3_bind_parameter_count(prepared);
        for (int i = 0; i < std::min(parameters, 3); ++i)
            sqlite3_bind_int64(prepared, i + 1, m_programme[size_t(i)]);
        if (parameters >= 4) {
            if (fourth.typeId() == QMetaType::QString)
                sqlite3_bind_text(prepared, 4, fourth.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(prepared, 4, fourth.toLongLong());
        }
        check(sqlite3_step(prepared), m_db, "statement");
        sqlite3_finalize(prepared);
        return sqlite3_changes(m_db);
    }

    sqlite3 *m_db;
    QStringList m_amounts;
    QStringList m_formColumns;
    std::array<qint64, 3> m_programme{};
};

void BM_FormIndividualBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::array<qint64, 3> programme = individualProgramme(f.native);
    NativeIndividual forming(f.native);
    for (auto _ : state) {
        exec(f.native, QStringLiteral("BEGIN"));
        forming.run(programme);
        exec(f.native, QStringLiteral("COMMIT"));
    }
    state.counters["rows"] = double(forming.rows());
}
BENCHMARK(BM_FormIndividualBaseline)->Unit(benchmark::kMillisecond);

} // namespace
