// Statements over a payment-documents table (the QZ.DBF layout, 63 fields,
// 2137-byte records) through the SQL layer, against the same statements on a
// native SQLite table holding the same rows.
//
//     build-NAME/bench/bench_sql --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The DBF table (50 000 records, about 107 MB) is generated once per run in a
// folder under the temporary folder (QDir::tempPath(), TMPDIR) that is removed
// at exit. The native table lives in an in-memory database, has no index, and
// holds each value as the DBF module gives it: C trimmed TEXT, N without
// decimals INTEGER, with decimals REAL, D 'YYYY-MM-DD' or NULL.
//
// Each SELECT is measured three ways: through sql::Query, which keeps every
// row as QVariants (BM_X); through ConnectionInternals::prepare() stepped
// with sqlite3 calls (BM_XStep), which leaves out the row storage; and on the
// native table (BM_XBaseline). The load into a MemTable picks a period by DA rather than
// the first records by rowid, because the DBF module plans only rowid equality
// and would scan the whole file where the native table stops early.
//
// BM_UnitLookups/<units> steps the shape of the estimate prints' statements
// that name each row's spending unit from the network: a correlated look-up
// of "fpo.dbf" by the unit's code and its office, the terms written with the
// outer table on the left, over "Zr.dbf" of ten rows a unit, for 250 and
// 2 000 units of a network of 21 recipients a unit (generated at the first
// use of each size in a folder of its own). A statement of N units should
// take time linear in N. Its baseline steps the same statement on
// native copies of both tables, the network's with an index on the two
// codes. BM_UnitLookupsInList looks up by the same codes beside an IN list
// of texts written first; BM_UnitLookupsTextCode by the unit's code kept as
// text in the network ("00350021" for 350021) and its office;
// BM_UnitLookupsNumberByText by the code kept as text in the rows (KPOLC)
// against the network's number, and the office.
//
// BM_InsertOneRow runs 1 000 single-row INSERT statements, each its own
// transaction, into an empty DBF table of the same layout; its baseline runs
// them on a native table in a database file in WAL mode with
// synchronous=NORMAL. Both tables are emptied between iterations, untimed.

#include "changetable.h"
#include "estimaterows.h"
#include "nativesqlite.h"

#include "common/dataaccess.h"
#include "paymentorders.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/record.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/query.h"
#include "recordbinding.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace common;

namespace {

constexpr int kRecords = 50000;
// KPK of one payment order in a hundred (the others use five common codes).
// S of about one record in ten, in hryvnias.
constexpr double kSumFrom = 100000.0;
constexpr double kSumTo = 298000.0;
// DA of the first 146 days of the year: about 20 000 records.
const char *const kPeriodFrom = "2026-01-01";
const char *const kPeriodTo = "2026-05-26";

const char *const kEqualitySql = R"(SELECT ND, DA, KPK, S, POLUT FROM "QZ.dbf" WHERE KPK = :k)";
const char *const kRangeSql = R"(SELECT ND, DA, KPK, S, POLUT FROM "QZ.dbf" WHERE S BETWEEN :a AND :b)";
const char *const kLoadSql = R"(SELECT ND, NPD, DA, NLSA, KPK, KEKV, S, NLSK, POLUT, NAZ FROM "QZ.dbf")"
                             "\nWHERE DA BETWEEN :d1 AND :d2";

// Creates the native table "qz" of the DBF fields' columns.
void createNative(sqlite3 *db, const std::vector<dbf::Field> &fields)
{
    QString create = QStringLiteral("CREATE TABLE qz(");
    for (size_t i = 0; i < fields.size(); ++i) {
        const dbf::Field &f = fields[i];
        const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
        create += QStringLiteral("%1%2 %3").arg(i ? QStringLiteral(", ") : QString(), f.name, QLatin1String(type));
    }
    check(sqlite3_exec(db, (create + QLatin1Char(')')).toUtf8().constData(), nullptr, nullptr, nullptr), db,
          "cannot create the native table");
}

// INSERT INTO `table` VALUES(?, ...), a parameter for each field.
QByteArray insertSql(const QString &table, const std::vector<dbf::Field> &fields)
{
    QString insert = QStringLiteral("INSERT INTO %1 VALUES(").arg(table);
    for (size_t i = 0; i < fields.size(); ++i)
        insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return (insert + QLatin1Char(')')).toUtf8();
}

// Copies the DBF records into a native table as the DBF module reads them.
void fillNative(sqlite3 *db, const dbf::DbfTable &table)
{
    const std::vector<dbf::Field> &fields = table.header().fields;
    createNative(db, fields);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, insertSql(QStringLiteral("qz"), fields).constData(), -1, &statement, nullptr), db,
          "cannot prepare the insert");
    for (auto scan = table.scan(); scan.next();) {
        bindRecord(statement, fields, scan.record());
        check(sqlite3_step(statement), db, "cannot insert a row");
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
}

// The generated DBF table, the connection to its folder and the native copy;
// the folder is removed at exit.
struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-sql-XXXXXX")};
    sql::Connection connection;
    sqlite3 *native = nullptr;

    Fixture()
    {
        if (!folder.isValid())
            die("cannot make a folder under the temporary folder");
        const QString path = folder.filePath(QStringLiteral("QZ.DBF"));
        dbf::DbfTable::create(path, paymentOrderFields(), {0x65, dbf::HeaderYear::Since1900});
        dbf::DbfTable table(path);
        if (table.header().headerLength != 2049 || table.header().recordLength != 2137)
            die("the layout gives another header or record length");
        table.begin();
        for (int i = 0; i < kRecords; ++i) {
            dbf::RecordBuffer row = table.blankRecord();
            fillPaymentOrder(row, i);
            table.append(row);
        }
        table.commit();
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        fillNative(native, table);
        connection.setFolder(folder.path());
        connection.open();
    }

    ~Fixture()
    {
        connection.close();
        sqlite3_close(native);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// A statement's parameters, bound the same way to the DBF statement and the
// native one.
struct Binding {
    const char *name;
    QVariant value;
};

void bindAll(sqlite3_stmt *statement, const std::vector<Binding> &bindings)
{
    for (const Binding &b : bindings) {
        const int index = sqlite3_bind_parameter_index(statement, b.name);
        if (b.value.metaType().id() == QMetaType::LongLong)
            sqlite3_bind_int64(statement, index, b.value.toLongLong());
        else if (b.value.metaType().id() == QMetaType::Double)
            sqlite3_bind_double(statement, index, b.value.toDouble());
        else
            sqlite3_bind_text(statement, index, b.value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
}

// Steps a statement to its end reading every column with the call that fits
// the value; returns the number of rows.
qint64 stepAll(sqlite3_stmt *statement)
{
    const int columns = sqlite3_column_count(statement);
    qint64 rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, c));
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE)
        return -1;
    return rows;
}

// The statement through sql::Query, every row and column read from it.
void runQuery(benchmark::State &state, const char *sqlText, const std::vector<Binding> &bindings)
{
    Fixture &f = fixture();
    sql::Query query(&f.connection);
    query.setSql(QString::fromUtf8(sqlText));
    for (const Binding &b : bindings)
        query.setParameter(QString::fromLatin1(b.name + 1), b.value);
    qint64 rows = 0;
    for (auto _ : state) {
        query.open();
        const int columns = query.columnCount();
        rows = 0;
        for (query.first(); !query.isEof(); query.next(), ++rows) {
            for (int c = 0; c < columns; ++c) {
                QVariant value = query.value(c);
                benchmark::DoNotOptimize(value);
            }
        }
        query.close();
    }
    state.counters["rows"] = double(rows);
}

// `text` prepared by `connection` and stepped with sqlite3 calls, each time.
void stepOn(benchmark::State &state, sql::Connection &connection, const QString &text,
            const std::vector<Binding> &bindings = {})
{
    qint64 rows = 0;
    for (auto _ : state) {
        sql::Statement statement = sql::ConnectionInternals::prepare(connection, text);
        bindAll(statement.get(), bindings);
        rows = stepAll(statement.get());
        if (rows < 0) {
            state.SkipWithError(sqlite3_errmsg(sql::ConnectionInternals::handle(connection)));
            return;
        }
    }
    state.counters["rows"] = double(rows);
}

// `text` on the native tables of `native`, prepared and stepped each time.
void stepOnNative(benchmark::State &state, sqlite3 *native, const QByteArray &text,
                  const std::vector<Binding> &bindings = {})
{
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(native, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(native));
            return;
        }
        bindAll(statement, bindings);
        rows = stepAll(statement);
        sqlite3_finalize(statement);
        if (rows < 0) {
            state.SkipWithError(sqlite3_errmsg(native));
            return;
        }
    }
    state.counters["rows"] = double(rows);
}

// The statement prepared by the connection and stepped with sqlite3 calls.
void runStep(benchmark::State &state, const char *sqlText, const std::vector<Binding> &bindings)
{
    stepOn(state, fixture().connection, QString::fromUtf8(sqlText), bindings);
}

// The statement on the native table, prepared and stepped each time.
void runNative(benchmark::State &state, const char *sqlText, const std::vector<Binding> &bindings)
{
    stepOnNative(state, fixture().native, QByteArray(sqlText).replace("\"QZ.dbf\"", "qz"), bindings);
}

const std::vector<Binding> &equalityBindings()
{
    static const std::vector<Binding> bindings = {{":k", QVariant(kRarePaymentKpk)}};
    return bindings;
}

const std::vector<Binding> &rangeBindings()
{
    static const std::vector<Binding> bindings = {{":a", QVariant(kSumFrom)}, {":b", QVariant(kSumTo)}};
    return bindings;
}

const std::vector<Binding> &loadBindings()
{
    static const std::vector<Binding> bindings = {{":d1", QVariant(QString::fromLatin1(kPeriodFrom))},
                                                  {":d2", QVariant(QString::fromLatin1(kPeriodTo))}};
    return bindings;
}

void BM_SelectEquality(benchmark::State &state)
{
    runQuery(state, kEqualitySql, equalityBindings());
}
BENCHMARK(BM_SelectEquality)->Unit(benchmark::kMillisecond);

void BM_SelectEqualityStep(benchmark::State &state)
{
    runStep(state, kEqualitySql, equalityBindings());
}
BENCHMARK(BM_SelectEqualityStep)->Unit(benchmark::kMillisecond);

void BM_SelectEqualityBaseline(benchmark::State &state)
{
    runNative(state, kEqualitySql, equalityBindings());
}
BENCHMARK(BM_SelectEqualityBaseline)->Unit(benchmark::kMillisecond);

void BM_SelectRange(benchmark::State &state)
{
    runQuery(state, kRangeSql, rangeBindings());
}
BENCHMARK(BM_SelectRange)->Unit(benchmark::kMillisecond);

void BM_SelectRangeStep(benchmark::State &state)
{
    runStep(state, kRangeSql, rangeBindings());
}
BENCHMARK(BM_SelectRangeStep)->Unit(benchmark::kMillisecond);

void BM_SelectRangeBaseline(benchmark::State &state)
{
    runNative(state, kRangeSql, rangeBindings());
}
BENCHMARK(BM_SelectRangeBaseline)->Unit(benchmark::kMillisecond);

// A period's payment orders, ten columns, into a MemTable.
void BM_LoadQueryToMem(benchmark::State &state)
{
    Fixture &f = fixture();
    sql::Query query(&f.connection);
    query.setSql(QString::fromUtf8(kLoadSql));
    data::MemTable table(QStringLiteral("dxMemQz"));
    const QVariantList values = {QString::fromLatin1(kPeriodFrom), QString::fromLatin1(kPeriodTo)};
    for (auto _ : state) {
        if (!LoadQueryToMem(query, table, QStringLiteral("d1;d2"), values)) {
            state.SkipWithError("LoadQueryToMem failed");
            return;
        }
    }
    state.counters["rows"] = double(table.rowCount());
}
BENCHMARK(BM_LoadQueryToMem)->Unit(benchmark::kMillisecond);

void BM_LoadQueryToMemBaseline(benchmark::State &state)
{
    runNative(state, kLoadSql, loadBindings());
}
BENCHMARK(BM_LoadQueryToMemBaseline)->Unit(benchmark::kMillisecond);

constexpr int kRowsPerUnit = 10;
constexpr int kRecipientsPerUnit = 21;

const char *const kUnitLookupsSql =
    "SELECT zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, zr.KEKVR, zr.SUTVGR,\n"
    "(select fp.Npo from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kpol\n"
    "FROM \"Zr.dbf\" zr ORDER BY zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.Kekvr";

// Row i of "Zr.dbf": unit i / 10, every 21st recipient of the network, on
// the recipient's own office; the unit's code as a number and as text.
void fillUnitRow(dbf::RecordBuffer &row, int i)
{
    const qint64 recipient = qint64(i / kRowsPerUnit) * kRecipientsPerUnit;
    row.setNumber(row.fieldIndex(u"KPOLR"), 350000 + recipient);
    row.setText(row.fieldIndex(u"KPOLC"), QStringLiteral("%1").arg(350000 + recipient, 8, 10, QLatin1Char('0')));
    row.setNumber(row.fieldIndex(u"UTRVR"), 26 + recipient % 2);
    row.setNumber(row.fieldIndex(u"VTRVR"), 1 + recipient % 3);
    row.setNumber(row.fieldIndex(u"KPKR"), qint64(3501010 + i % kRowsPerUnit * 10));
    row.setNumber(row.fieldIndex(u"KEKVR"), qint64(2210 + i % kRowsPerUnit * 10));
    row.setNumber(row.fieldIndex(u"SUTVGR"), dbf::Decimal{123456 + i, 2});
}

// The rows of `units` units and the network in a folder and in native
// tables; the folder is removed at exit.
struct UnitsFixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-lookups-XXXXXX")};
    sql::Connection connection;
    sqlite3 *native = nullptr;

    explicit UnitsFixture(int units)
    {
        if (!folder.isValid() || sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot make the folder or the in-memory database", native);
        const QString rows = folder.filePath(QStringLiteral("Zr.dbf"));
        writeGeneratedTable(rows,
                            {{QStringLiteral("KPOLR"), 'N', 6, 0},
                             {QStringLiteral("UTRVR"), 'N', 2, 0},
                             {QStringLiteral("VTRVR"), 'N', 2, 0},
                             {QStringLiteral("KPKR"), 'N', 7, 0},
                             {QStringLiteral("KEKVR"), 'N', 4, 0},
                             {QStringLiteral("SUTVGR"), 'N', 15, 2},
                             {QStringLiteral("KPOLC"), 'C', 8, 0}},
                            units * kRowsPerUnit, fillUnitRow);
        copyDbfTable(native, rows, QStringLiteral("zr"));
        const QString network = folder.filePath(QStringLiteral("fpo.dbf"));
        writeNetworkTable(network, units * kRecipientsPerUnit);
        copyDbfTable(native, network, QStringLiteral("fpo"));
        exec(native, QStringLiteral("CREATE INDEX fpo_codes ON fpo(kpol, utrv)"));
        connection.setFolder(folder.path());
        connection.open();
    }

    ~UnitsFixture()
    {
        connection.close();
        sqlite3_close(native);
    }
};

UnitsFixture &unitsFixture(const benchmark::State &state)
{
    static std::map<int, std::unique_ptr<UnitsFixture>> fixtures;
    std::unique_ptr<UnitsFixture> &f = fixtures[int(state.range(0))];
    if (!f)
        f = std::make_unique<UnitsFixture>(int(state.range(0)));
    return *f;
}

void BM_UnitLookups(benchmark::State &state)
{
    stepOn(state, unitsFixture(state).connection, QString::fromUtf8(kUnitLookupsSql));
}
BENCHMARK(BM_UnitLookups)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

// The look-up of kUnitLookupsSql with `terms` for its condition.
QString unitLookups(const char *terms)
{
    return QString::fromUtf8(kUnitLookupsSql)
        .replace(QStringLiteral("Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv"), QString::fromUtf8(terms));
}

void BM_UnitLookupsInList(benchmark::State &state)
{
    stepOn(state, unitsFixture(state).connection,
           unitLookups("fp.Rm in ('', '1') and Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv"));
}
BENCHMARK(BM_UnitLookupsInList)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_UnitLookupsTextCode(benchmark::State &state)
{
    stepOn(state, unitsFixture(state).connection, unitLookups("fp.Kokpo = Zr.kpolr and Zr.utrvr = fp.utrv"));
}
BENCHMARK(BM_UnitLookupsTextCode)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_UnitLookupsNumberByText(benchmark::State &state)
{
    stepOn(state, unitsFixture(state).connection, unitLookups("Zr.kpolc = fp.kpol and Zr.utrvr = fp.utrv"));
}
BENCHMARK(BM_UnitLookupsNumberByText)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_UnitLookupsBaseline(benchmark::State &state)
{
    stepOnNative(state, unitsFixture(state).native,
                 QByteArray(kUnitLookupsSql).replace("\"fpo.dbf\"", "fpo").replace("\"Zr.dbf\"", "zr"));
}
BENCHMARK(BM_UnitLookupsBaseline)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

// The empty tables and the rows of the INSERT benchmarks; the folder is
// removed at exit.
struct InsertFixture {
    static constexpr int kRows = 1000;
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-insert-XXXXXX")};
    QString path;
    std::vector<dbf::Field> fields;
    std::vector<dbf::RecordBuffer> rows;
    sql::Connection connection;
    sqlite3 *native = nullptr;

    InsertFixture()
    {
        if (!folder.isValid())
            die("cannot make a temporary folder");
        path = folder.filePath(QStringLiteral("INS.DBF"));
        dbf::DbfTable::create(path, paymentOrderFields(), {0x65, dbf::HeaderYear::Since1900});
        const dbf::DbfTable table(path);
        fields = table.header().fields;
        for (int i = 0; i < kRows; ++i) {
            rows.push_back(table.blankRecord());
            fillPaymentOrder(rows.back(), i);
        }
        const QByteArray nativePath = QFile::encodeName(folder.filePath(QStringLiteral("native.db")));
        if (sqlite3_open(nativePath.constData(), &native) != SQLITE_OK)
            die("cannot open the native database", native);
        check(sqlite3_exec(native, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr),
              native, "cannot set WAL mode");
        createNative(native, fields);
        connection.setFolder(folder.path());
        connection.open();
    }

    ~InsertFixture()
    {
        connection.close();
        sqlite3_close(native);
    }
};

InsertFixture &insertFixture()
{
    static InsertFixture instance;
    return instance;
}

// Runs the rows' INSERT statements, one by one, `empty` emptying the table
// before each iteration.
template <typename Empty>
void runInserts(benchmark::State &state, sqlite3 *db, sqlite3_stmt *statement, Empty empty)
{
    InsertFixture &f = insertFixture();
    for (auto _ : state) {
        state.PauseTiming();
        empty();
        state.ResumeTiming();
        for (const dbf::RecordBuffer &row : f.rows) {
            bindRecord(statement, f.fields, row.view());
            if (sqlite3_step(statement) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                return;
            }
            sqlite3_reset(statement);
        }
    }
    state.SetItemsProcessed(state.iterations() * InsertFixture::kRows);
}

void BM_InsertOneRow(benchmark::State &state)
{
    InsertFixture &f = insertFixture();
    sql::Statement statement =
        sql::ConnectionInternals::prepare(f.connection,
                                          QString::fromUtf8(insertSql(QStringLiteral("\"INS.dbf\""), f.fields)));
    runInserts(state, sql::ConnectionInternals::handle(f.connection), statement.get(), [&f] {
        dbf::DbfTable::create(f.path, paymentOrderFields(), {0x65, dbf::HeaderYear::Since1900});
    });
}
BENCHMARK(BM_InsertOneRow)->Unit(benchmark::kMillisecond);

void BM_InsertOneRowBaseline(benchmark::State &state)
{
    InsertFixture &f = insertFixture();
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(f.native, insertSql(QStringLiteral("qz"), f.fields).constData(), -1, &statement, nullptr),
          f.native, "cannot prepare the insert");
    runInserts(state, f.native, statement, [&f] {
        check(sqlite3_exec(f.native, "DELETE FROM qz", nullptr, nullptr, nullptr), f.native, "cannot empty the table");
    });
    sqlite3_finalize(statement);
}
BENCHMARK(BM_InsertOneRowBaseline)->Unit(benchmark::kMillisecond);

} // namespace
