// The register's load of a year of one payer account into the working tables
// of the data module, against reading the same rows from native SQLite
// tables into MemTables with a plain sqlite3_step loop.
//
//     build/bench/bench_register --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "QZ.DBF" with 50 000 payment orders of
// bench/paymentorders, one in ten on the account of the register (fund 1),
// and "URZB.DBF" and "FINZB.DBF" with 10 000 obligations each, one in ten on
// that account. Dates spread over 2026. The native tables hold each value as
// the DBF module gives it (see bench_sql.cpp).
//
// BM_LoadRegister runs loadRegister(): three statements, each row into the
// MemTable's values, NAZ_12 joined, the sheets sorted. The baseline runs the
// same three SELECTs on the native tables, turns each value into the kind of
// its field (an amount into Money, a date into QDate), fills the three
// MemTables and sorts them the same way.

#include "nativesqlite.h"
#include "paymentorders.h"
#include "recordbinding.h"
#include "silentservices.h"

#include "common/gaugeservice.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "platform/data/dates.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/record.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace payment_documents;

namespace {

// Rows whose index divides by ten go to the register's account, so these counts give 5000 matching
// payment orders and 1000 matching obligations per table. Changing a count changes both benchmarks
// alike, because the DBF files and their native copies are filled by the same functions.
constexpr int kInstructions = 50000;
constexpr int kObligations = 10000;
// The fill functions, the register's filter and the bound parameter in loadNative() share this
// value. If one of them used another account, the two benchmarks would no longer select the same
// rows.
const QString kAccount = QStringLiteral("UA628201720343180001000012345");

// Record i of an obligation table: one in ten on the register's account and
// fund, the others on other accounts and funds.
void fillObligation(dbf::RecordBuffer &row, int i, bool financial)
{
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    // The offset runs from 0 to 364, so i = 364 gives 31 December and i = 365 starts again at 1
    // January. Every row therefore lies inside the year the register loads, and only account and
    // fund filter rows out.
    const QDate day = QDate(2026, 1, 1).addDays(i % 365);
    const bool ours = i % 10 == 0;
    row.setNumber(at(u"OP"), qint64(0));
    // NREE cycles through 1 to 40 while NP rises once per cycle, so the pair is unique: i = 85
    // gives NREE 6, NP 3. The register's own rows have i divisible by ten and so only NREE 1, 11,
    // 21 and 31, which leaves many equal keys when the sheet is sorted by NREE.
    row.setNumber(at(u"NREE"), qint64(1 + i % 40));
    row.setNumber(at(u"NP"), qint64(1 + i / 40));
    row.setDate(at(u"DATER"), day);
    // The other accounts start with UA41 and end in i padded to 13 digits, so none can equal
    // kAccount. Some of those rows still get fund 1 from i % 3, which means the fund alone does
    // not single out the register's rows.
    row.setText(at(u"RRAX"), ours ? kAccount : QStringLiteral("UA41820172034311%1").arg(i, 13, 10, QLatin1Char('0')));
    row.setNumber(at(u"SK"), ours ? qint64(1) : qint64(i % 3));
    row.setText(at(u"EDRPOUR"), QStringLiteral("43918271"));
    row.setText(at(u"NAMER"), QStringLiteral("ДУ \"Центр бюджетного обліку\""));
    row.setNumber(at(u"KVK"), qint64(350));
    row.setNumber(at(u"KPK"), qint64(3501010));
    row.setNumber(at(u"KPOL"), qint64(350021));
    row.setNumber(at(u"KEKV"), qint64(2210 + (i % 4) * 10));
    row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
    row.setText(at(u"NDOC"), QStringLiteral("Д-%1").arg(i + 1));
    row.setDate(at(u"DATEDOC"), day.addDays(-5));
    // The amount is a whole number with scale 2: i = 1 gives 107919, that is 1079.19. The modulo
    // keeps it below 501000.00, and widening i first keeps the product from overflowing int if the
    // record count is raised far enough.
    row.setNumber(at(u"S"), dbf::Decimal{100000 + (qint64(i) * 7919) % 50000000, 2});
    row.setNumber(at(u"SO"), dbf::Decimal{0, 2});
    row.setText(at(u"EDRPOUK"), QString::number(30000000 + i % 9000000));
    row.setText(at(u"POLUT"), QStringLiteral("ТОВ \"Канцелярський світ\""));
    if (financial) {
        row.setText(at(u"NDOCF"), QStringLiteral("Рах-%1").arg(i + 1));
        row.setDate(at(u"DATEDOCF"), day);
        row.setText(at(u"NAZB"), QStringLiteral("Тарвель м. Київ"));
        row.setNumber(at(u"MFOK"), qint64(820172));
        row.setText(at(u"NLSK"), QStringLiteral("UA418201720343110002000067890"));
        row.setDate(at(u"DATERZ"), day);
        // NOTE is a date in this layout but text in the other one, so the two branches must set it
        // with different calls.
        row.setDate(at(u"NOTE"), day.addDays(30));
        row.setText(at(u"FLAGS"), u"00");
    } else {
        row.setDate(at(u"DATEPOCH"), day.addDays(-5));
        row.setDate(at(u"DATETERM"), QDate(2026, 12, 31));
        row.setText(at(u"NOTE"), QStringLiteral("Поставка товарів згідно зі специфікацією"));
    }
}

void fillInstruction(dbf::RecordBuffer &row, int i)
{
    // Must run first, because the lines below overwrite some of the values it sets.
    fillPaymentOrder(row, i);
    // Padding on the left makes text order agree with numeric order: "9" with nine spaces before
    // it sorts ahead of "10" with eight. Sorting by ND relies on this.
    row.setText(row.fieldIndex(u"ND"), QString::number(i + 1).rightJustified(10, u' '));
    if (i % 10 == 0) {
        row.setText(row.fieldIndex(u"NLSA"), kAccount);
        row.setNumber(row.fieldIndex(u"SK"), qint64(1));
    } else if (i % 10 == 1) {
        row.setNumber(row.fieldIndex(u"SK"), qint64(2));
    }
}

// Makes `file` in the folder and its native copy `native` in db.
void makeTable(const QString &folder, const char *file, const dbf::FieldList &layout, const char *native, sqlite3 *db,
               int records, void (*fill)(dbf::RecordBuffer &, int))
{
    const QString path = folder + u'/' + QLatin1String(file);
    dbf::DbfTable::create(path, layout.fields, {0x65, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < records; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        fill(row, i);
        table.append(row);
    }
    table.commit();

    const std::vector<dbf::Field> &fields = table.header().fields;
    QString create = QStringLiteral("CREATE TABLE %1(").arg(QLatin1String(native));
    QString insert = QStringLiteral("INSERT INTO %1 VALUES(").arg(QLatin1String(native));
    for (size_t i = 0; i < fields.size(); ++i) {
        const dbf::Field &f = fields[i];
        // Whole numbers become INTEGER and numbers with decimals REAL. Everything else, dates
        // included, becomes TEXT, which is why loadNative() compares dates as strings.
        const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
        create += QStringLiteral("%1%2 %3").arg(i ? QStringLiteral(", ") : QString(), f.name, QLatin1String(type));
        insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    check(sqlite3_exec(db, (create + u')').toUtf8().constData(), nullptr, nullptr, nullptr), db, "create");
    // One transaction spans all the inserts; otherwise each would be committed separately.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, (insert + u')').toUtf8().constData(), -1, &statement, nullptr), db, "prepare");
    for (auto scan = table.scan(); scan.next();) {
        bindRecord(statement, fields, scan.record());
        check(sqlite3_step(statement), db, "insert");
        // A stepped statement must be reset before it can take the next record's values; binding
        // without this fails.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
}

// Holds the data shared by both benchmarks. Construction order matters: the tables and the NDI
// folder exist before the data module is given their paths, and the connection is opened before
// the register is built on the module. The folder is the first member, so it is destroyed last,
// after everything that works in it.
struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-register-XXXXXX")};
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;
    std::unique_ptr<DocumentRegister> reg;

    Fixture()
    {
        if (!folder.isValid())
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        makeTable(folder.path(), "QZ.DBF", common::QzFieldList(), "qz", native, kInstructions, fillInstruction);
        makeTable(folder.path(), "URZB.DBF", common::UrzbFieldList(), "urzb", native, kObligations,
                  [](dbf::RecordBuffer &row, int i) { fillObligation(row, i, false); });
        makeTable(folder.path(), "FINZB.DBF", common::FinzbFieldList(), "finzb", native, kObligations,
                  [](dbf::RecordBuffer &row, int i) { fillObligation(row, i, true); });
        QDir(folder.path()).mkdir(QStringLiteral("NDI"));
        dm = std::make_unique<common::Tdm>(
            common::ProgramFolders{folder.path(), folder.filePath(QStringLiteral("NDI"))});
        dm->ADOConnection2.open();
        reg = std::make_unique<DocumentRegister>(*dm);
        reg->account = kAccount;
        reg->fundCode = QStringLiteral("1");
        // The period covers every date fillObligation() produces, and loadNative() binds the same
        // two limits. Change them together.
        reg->periodKind = PeriodKind::Year;
        reg->stDa = QDate(2026, 1, 1);
        reg->FinDA = QDate(2026, 12, 31);
    }

    ~Fixture()
    {
        // The register is built on the data module, so it goes first. Both are gone before the
        // folder member removes the files.
        reg.reset();
        dm.reset();
        sqlite3_close(native);
    }
};

Fixture &fixture()
{
    // Built on the first call and kept until exit. The benchmark library may call a benchmark
    // function several times to settle the iteration count and for repetitions, and the static
    // spares rebuilding the tables each time.
    static Fixture instance;
    return instance;
}

void BM_LoadRegister(benchmark::State &state)
{
    // Fetched before the loop, so building the tables is not part of the measured time.
    Fixture &f = fixture();
    NoGauge gauge;
    for (auto _ : state) {
        if (!loadRegister(*f.reg, gauge)) {
            state.SkipWithError("the load failed");
            // SkipWithError() does not leave the function by itself, so the return is needed to
            // stop the loop.
            return;
        }
    }
    // Taken from the tables after the last load, not summed over iterations. The baseline reports
    // a counter of the same name, so a difference in the selected rows shows up in the results.
    state.counters["rows"] =
        double(f.dm->dxMemR_ZU.rowCount() + f.dm->dxMemR_ZF.rowCount() + f.dm->dxMemR_ZP.rowCount());
}
BENCHMARK(BM_LoadRegister)->Unit(benchmark::kMillisecond);

// The kind of a native column by the DBF field it copies.
data::MemField fieldOf(sqlite3_stmt *statement, int column, const std::vector<dbf::FieldDef> &layout)
{
    const QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
    for (const dbf::FieldDef &f : layout) {
        if (f.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (f.type == 'N')
            return {name, f.decimals == 0 ? data::MemFieldKind::Integer : data::MemFieldKind::Money};
        if (f.type == 'D')
            return {name, data::MemFieldKind::Date};
        return {name, data::MemFieldKind::Text, f.width};
    }
    // Reached by a computed column, here NAZ_12. It joins two parts padded to 140 characters with
    // a third, and 420 is three times 140.
    return {name, data::MemFieldKind::Text, 420};
}

// Steps the statement into the table, each value made of its field's kind.
void loadNative(sqlite3 *db, const char *sqlText, const dbf::FieldList &layout, data::MemTable &table,
                const QString &sort)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, sqlText, -1, &statement, nullptr), db, "prepare");
    // ISO dates compare as text in calendar order, so the string limits select the right days,
    // both ends included.
    sqlite3_bind_text(statement, 1, "2026-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, "2026-12-31", -1, SQLITE_STATIC);
    // SQLITE_STATIC tells SQLite not to copy the bytes, so this array has to live until the
    // statement is finalized. A temporary passed directly would leave a dangling pointer.
    const QByteArray account = kAccount.toUtf8();
    sqlite3_bind_text(statement, 3, account.constData(), int(account.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 4, 1);
    const std::vector<dbf::FieldDef> fields = layout.fields;
    // Counted from the statement and not from the layout, because the payment order query returns
    // one column more than its table has.
    const int columns = sqlite3_column_count(statement);
    std::vector<data::MemField> memFields;
    for (int c = 0; c < columns; ++c)
        memFields.push_back(fieldOf(statement, c, fields));
    std::vector<std::vector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // A NULL leaves the default, invalid QVariant in place, so it stays distinct from zero
            // or an empty text.
            if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                continue;
            // Copies the text into a QString, since SQLite's buffer is valid only until the next
            // step or conversion.
            const auto text = [&] {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                         sqlite3_column_bytes(statement, c));
            };
            switch (memFields[size_t(c)].kind) {
            case data::MemFieldKind::Integer:
                row[size_t(c)] = qint64(sqlite3_column_int64(statement, c));
                break;
            case data::MemFieldKind::Money:
                row[size_t(c)] = QVariant::fromValue(data::Money::fromDouble(sqlite3_column_double(statement, c)));
                break;
            case data::MemFieldKind::Date:
                row[size_t(c)] = data::dateFromIso(text());
                break;
            default:
                row[size_t(c)] = text();
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    // The loop ends on any code but SQLITE_ROW, so this tells a normal end from a read that broke
    // off with only some of the rows.
    check(rc, db, "step");
    sqlite3_finalize(statement);
    // The values no longer depend on the statement, so it can be finalized before this. The field
    // list is moved only now because the loop above still needed its kinds.
    table.replaceContent(std::move(memFields), std::move(rows));
    table.sortBy({sort});
}

void BM_LoadRegisterBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    // Created once and refilled on each iteration, as the register's own tables are kept between
    // loads.
    data::MemTable zu(QStringLiteral("zu")), zf(QStringLiteral("zf")), zp(QStringLiteral("zp"));
    for (auto _ : state) {
        loadNative(f.native, "SELECT * FROM urzb WHERE DATER >= ?1 AND DATER <= ?2 AND RRAX = ?3 AND SK = ?4",
                   common::UrzbFieldList(), zu, QStringLiteral("NREE"));
        loadNative(f.native, "SELECT * FROM finzb WHERE DATER >= ?1 AND DATER <= ?2 AND RRAX = ?3 AND SK = ?4",
                   common::FinzbFieldList(), zf, QStringLiteral("NREE"));
        loadNative(f.native,
                   "SELECT *, rtrim(printf('%!-140s%!-140s%s', NAZ, NAZ1, NAZ2)) AS NAZ_12 FROM qz "
                   "WHERE DA >= ?1 AND DA <= ?2 AND NLSA = ?3 AND SK = ?4",
                   common::QzFieldList(), zp, QStringLiteral("ND"));
    }
    state.counters["rows"] = double(zu.rowCount() + zf.rowCount() + zp.rowCount());
}
BENCHMARK(BM_LoadRegisterBaseline)->Unit(benchmark::kMillisecond);

} // namespace
