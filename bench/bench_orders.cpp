// The order register's load of one order from "Order.dbf", against reading
// the same rows by the same condition from a native SQLite table (no index)
// into a MemTable with a plain sqlite3_step loop.
//
//     build/bench/bench_orders --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Order.dbf" with 50 000 records: 500 orders of 100
// rows, each order's rows one after the other. The native table holds each
// value as the DBF module gives it (see bench_sql.cpp).
//
// BM_LoadOrder runs the register's load of the order in the middle
// (loadOrder: LTRIM(NRGL) = the number, into dm.dxMemR_OR with RecId and
// RecNo). The baseline runs "SELECT *, rowid AS RecNo ... where LTRIM(NRGL) =
// ?" on the native table and fills a MemTable of the fields of
// dm.dxMemR_OR, each value of its field's kind.

#include "nativesqlite.h"
#include "recordbinding.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "distributions/orders/ordertables.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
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
#include <memory>
#include <vector>

namespace {

constexpr int kOrders = 500;
constexpr int kRowsEach = 100;
// Orders are numbered 1 to kOrders, so this must stay in that range. Order 250 takes the row
// indices 24900 to 24999, records 24901 to 25000.
constexpr int kLoaded = 250;

// Fills one row from the order's number and the row's index in the whole table. The values depend
// on these two alone, so each run generates the same data.
void fillOrderRow(dbf::RecordBuffer &row, int number, int i)
{
    const auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    row.setNumber(at(u"KVKD"), qint64(0));
    row.setNumber(at(u"KVK"), qint64(350));
    // The date depends on the order only, so its rows share it. Order 364 gets 31 December 2026
    // and order 365 is back at 1 January.
    row.setDate(at(u"DAGL"), QDate(2026, 1, 1).addDays(number % 365));
    row.setText(at(u"NRGL"), QString::number(number));
    row.setNumber(at(u"UTRV"), qint64(26));
    row.setNumber(at(u"VTRV"), qint64(i % 20));
    row.setText(at(u"NOB"), u"ГУ в Iвано-Франкiвськiй обл.");
    row.setText(at(u"NLSA"), u"UA628201720324110001000012345");
    // Padded with zeros to eight characters: row 7 gives "02000007".
    row.setText(at(u"KOKPO"), QStringLiteral("%1").arg(2000000 + i % 5000, 8, 10, QLatin1Char('0')));
    row.setNumber(at(u"KPOL"), qint64(100000 + i % 900));
    row.setText(at(u"POLUT"), u"Загальноосвiтня школа I-III ступенiв");
    row.setNumber(at(u"MFO"), qint64(820172));
    row.setText(at(u"NLSK"), u"UA218201720343110002000012345");
    row.setNumber(at(u"KEKV"), qint64(2111 + i % 7));
    row.setText(at(u"TPKVKMB"), u"0160");
    row.setNumber(at(u"KPK"), qint64(3500160));
    // An amount with two decimals: row 1 gives 1000 + 7919 = 8919, that is 89.19.
    row.setNumber(at(u"S0"), dbf::Decimal{1000 + (qint64(i) * 7919) % 5000000, 2});
    row.setText(at(u"NAZ"), u"Видатки на утримання закладу");
    row.setText(at(u"FN"), u"Петренко П.П.");
    row.setNumber(at(u"RIV"), qint64(2));
    row.setNumber(at(u"SK"), qint64(1));
    row.setText(at(u"BUDGET"), u"9900000000");
    row.setNumber(at(u"MFOP"), qint64(820172));
    row.setNumber(at(u"KOKPOR"), qint64(350021));
}

// The data both benchmarks share. dir is declared first and so destroyed last, after what uses the
// folder.
struct Folder {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/qz-bench-orders-XXXXXX")};
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;

    Folder()
    {
        if (!dir.isValid())
            die("cannot make a folder under the temporary folder");
        if (sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot open an in-memory database", native);
        const QString path = dir.filePath(QLatin1String(distributions::kOrderFile));
        dbf::DbfTable::create(path, common::OrderFieldList().fields, {});
        dbf::DbfTable table(path);
        table.begin();
        for (int n = 0; n < kOrders; ++n) {
            for (int r = 0; r < kRowsEach; ++r) {
                dbf::RecordBuffer row = table.blankRecord();
                // The index runs on across orders: order 1 has rows 0 to 99, order 2 has 100 to
                // 199.
                fillOrderRow(row, n + 1, n * kRowsEach + r);
                table.append(row);
            }
        }
        table.commit();
        // Copied from the committed table rather than generated again, so that both sides hold the
        // values the DBF module reads back.
        makeNative(table);
        QDir(dir.path()).mkdir(QStringLiteral("NDI"));
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{dir.path(), dir.filePath(QStringLiteral("NDI"))});
        // Opened here so that the first timed load does not include opening the connection.
        dm->ADOConnection2.open();
    }

    // Builds both statements in one pass over the fields, which keeps columns, parameter marks and
    // bound values in the same order. The rows go in by scan order into an empty table, so rowid
    // counts from 1 like the record number, and the baseline can select it as RecNo.
    void makeNative(const dbf::DbfTable &table)
    {
        const std::vector<dbf::Field> &fields = table.header().fields;
        QString create = QStringLiteral("CREATE TABLE orders(");
        QString insert = QStringLiteral("INSERT INTO orders VALUES(");
        for (size_t i = 0; i < fields.size(); ++i) {
            const dbf::Field &f = fields[i];
            // Dates become TEXT too; valueOf parses them back.
            const char *type = f.type == 'N' ? (f.decimals == 0 ? "INTEGER" : "REAL") : "TEXT";
            create += QStringLiteral("%1%2 %3").arg(i ? QStringLiteral(", ") : QString(), f.name, QLatin1String(type));
            insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
        }
        check(sqlite3_exec(native, (create + u')').toUtf8().constData(), nullptr, nullptr, nullptr), native, "create");
        check(sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr), native, "BEGIN");
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(native, (insert + u')').toUtf8().constData(), -1, &statement, nullptr), native,
              "prepare");
        for (auto scan = table.scan(); scan.next();) {
            bindRecord(statement, fields, scan.record());
            check(sqlite3_step(statement), native, "insert");
            // A statement that has been stepped must be reset before SQLite accepts new bindings
            // for the next row.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        check(sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr), native, "COMMIT");
    }

    // The body runs before the members are destroyed, so dm is gone and the database closed when
    // dir removes the folder.
    ~Folder()
    {
        dm.reset();
        sqlite3_close(native);
    }
};

Folder &folder()
{
    // Built by whichever benchmark runs first, before its timed loop, and reused by the other.
    static Folder instance;
    return instance;
}

void BM_LoadOrder(benchmark::State &state)
{
    Folder &f = folder();
    const QString number = QString::number(kLoaded);
    for (auto _ : state)
        distributions::loadOrder(*f.dm, number);
    // Checks the state after the last load. With several iterations it would also catch loads that
    // add to the earlier rows instead of replacing them.
    if (f.dm->dxMemR_OR.rowCount() != kRowsEach)
        state.SkipWithError("the load lost rows");
    state.counters["rows"] = double(f.dm->dxMemR_OR.rowCount());
}
BENCHMARK(BM_LoadOrder)->Unit(benchmark::kMillisecond);

// Converts by the kind of the target field, not by the column's type in SQLite. NULL becomes an
// invalid QVariant, whatever the kind.
QVariant valueOf(sqlite3_stmt *statement, int column, data::MemFieldKind kind)
{
    // Tested before the value is read, since SQLite leaves the type undefined once a read has
    // converted the value.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return {};
    const auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    };
    switch (kind) {
    case data::MemFieldKind::Integer:
        return qint64(sqlite3_column_int64(statement, column));
    case data::MemFieldKind::Money:
        return QVariant::fromValue(data::Money::fromDouble(sqlite3_column_double(statement, column)));
    case data::MemFieldKind::Date:
        // Text that is not an ISO date gives an invalid QDate.
        return QDate::fromString(text(), Qt::ISODate);
    default:
        return text();
    }
}

void BM_LoadOrderBaseline(benchmark::State &state)
{
    Folder &f = folder();
    const std::string number = std::to_string(kLoaded);
    const data::MemTable &design = f.dm->dxMemR_OR;
    data::MemTable table(QStringLiteral("order"));
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        // Preparing is inside the loop and therefore timed. The alias lets the field search below
        // find rowid under the name RecNo.
        check(sqlite3_prepare_v2(f.native, "SELECT *, rowid AS RecNo FROM orders WHERE LTRIM(NRGL) = ?", -1, &statement,
                                 nullptr),
              f.native, "prepare");
        // Bound as text because LTRIM returns text, which never equals an integer in SQLite.
        // SQLITE_STATIC makes no copy, so number must outlive the statement; it is declared
        // outside the loop.
        sqlite3_bind_text(statement, 1, number.c_str(), int(number.size()), SQLITE_STATIC);
        std::vector<data::MemField> fields;
        std::vector<int> sources; // the column of each field; -1 for RecId
        for (int i = 0; i < design.fieldCount(); ++i) {
            fields.push_back(design.field(i));
            int source = -1;
            // The search does not stop at a match, so the last column of a name wins. A field with
            // no column keeps -1.
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (fields.back().name.compare(QLatin1String(sqlite3_column_name(statement, c)), Qt::CaseInsensitive)
                    == 0)
                    source = c;
            }
            sources.push_back(source);
        }
        std::vector<std::vector<QVariant>> rows;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<QVariant> row;
            // A source of -1 takes the running number: rows holds only the finished rows, so the
            // first gets 1 and the hundredth 100.
            for (size_t i = 0; i < fields.size(); ++i)
                row.push_back(sources[i] < 0 ? QVariant(qint64(rows.size() + 1))
                                             : valueOf(statement, sources[i], fields[i].kind));
            rows.push_back(std::move(row));
        }
        // The loop ends on an error as well as on the last row; rc tells them apart.
        check(rc, f.native, "step");
        sqlite3_finalize(statement);
        // Both vectors are moved from here and built afresh in the next iteration.
        table.replaceContent(std::move(fields), std::move(rows));
    }
    if (table.rowCount() != kRowsEach)
        state.SkipWithError("the select lost rows");
    state.counters["rows"] = double(table.rowCount());
}
BENCHMARK(BM_LoadOrderBaseline)->Unit(benchmark::kMillisecond);

} // namespace
