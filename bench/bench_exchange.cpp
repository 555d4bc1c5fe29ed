// The export of marked payment instructions into an exchange file: 10 000
// marked rows of the working table dxMemR_ZP (the QZ.DBF layout) written into
// "fplat00.dbf" (65 fields, 2173-byte records, code page 1251) straight into
// its records in one change of the file, as the export window writes them
// (documents::ExchangeWriter), and the file copied into an export folder under its final name (BM_ExportMarked).
// The baseline appends the same records, already encoded, with the DBF layer
// in one change, and copies the file the same way (BM_ExportMarkedBaseline).
//
// The export of a distribution: 5 000 marked rows of dxMemR_DR written into
// its work file in the layout of other distributions (39 fields, 719-byte
// records) and copied (BM_ExportDistribution), against the same records
// appended with the DBF layer (BM_ExportDistributionBaseline).
//
// Each reports the DBF layer's system calls a record ("calls/record") and its
// lock calls an export ("locks/export", dbf::fileCalls()).
//
//     build/bench/bench_exchange --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder lives under the temporary folder (QDir::tempPath(),
// TMPDIR) and is removed at exit.

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "payment_documents/core/exchangefiles.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/posixfile.h"
#include "platform/dbf/record.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

// Also the divisor for "calls/record" and the factor for the items processed, so those figures
// hold only while the fixture fills exactly this many rows.
constexpr int kRows = 10000;

const QString kWorkingName = QStringLiteral("fplat00.dbf");

// Counts the DBF layer's system calls of the benchmark's loop.
class CallCounter {
public:
    // Takes the starting totals at construction, so the counter has to be created after the
    // fixture and any preparation; system calls made before it are left out of the figures.
    CallCounter(benchmark::State &state, int records)
        : m_state(state),
          m_records(records),
          m_before(dbf::fileCalls())
    {
    }
    // The counters are set when the benchmark function returns, after the loop has ended and
    // state.iterations() is final. The totals are read first, then their growth is averaged: 30
    // 000 calls over 3 iterations of 10 000 records would give 1 call a record.
    ~CallCounter()
    {
        const dbf::FileCalls after = dbf::fileCalls();
        // At least 1, so that a loop that never ran does not cause a division by zero.
        const auto runs = double(std::max<benchmark::IterationCount>(1, m_state.iterations()));
        m_state.counters["calls/record"] = double(after.all - m_before.all) / runs / m_records;
        m_state.counters["locks/export"] = double(after.locks - m_before.locks) / runs;
    }
    // A copy would write the same counters a second time from its own destructor.
    CallCounter(const CallCounter &) = delete;
    CallCounter &operator=(const CallCounter &) = delete;

private:
    benchmark::State &m_state;
    int m_records;
    dbf::FileCalls m_before;
};

// Stands in for the user's selection by listing the row indexes 0 to rowCount() - 1 in table
// order. An empty table gives an empty list.
std::vector<int> allRows(const data::MemTable &table)
{
    std::vector<int> rows(size_t(table.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

const QString kFinalName = QStringLiteral("Fp00123405032024.dbf");

// Maps a DBF column to the in-memory kind: 'N' with 2 decimals becomes Money, 'N' with 0 decimals
// Integer, 'D' Date. Every other type letter ends up as Text.
data::MemFieldKind kindOf(const dbf::FieldDef &def)
{
    if (def.type == 'N')
        return def.decimals > 0 ? data::MemFieldKind::Money : data::MemFieldKind::Integer;
    return def.type == 'D' ? data::MemFieldKind::Date : data::MemFieldKind::Text;
}

// The i-th generated instruction, marked, by field name.
QVariant generated(const QString &field, int i)
{
    static const QDate day(2024, 3, 5);
    if (field == u"OP")
        return qint64(4);
    // Right-aligned in 10 characters: row 0 gives nine spaces and "1".
    if (field == u"ND")
        return QStringLiteral("%1").arg(i + 1, 10);
    if (field == u"DA" || field == u"DATERZ" || field == u"DATEDOC" || field == u"DATEDOCU")
        return day;
    if (field == u"NLSA")
        return QStringLiteral("UA213223130000034317233566001");
    // The row number is zero-padded to 7 digits, so row 42 ends in "0000042" and the text is
    // always 29 characters long. With kRows at 10 000 the modulo never wraps, and each row has its
    // own value.
    if (field == u"NLSK")
        return QStringLiteral("UA90305299299000414912%1").arg(i % 10000000, 7, 10, QLatin1Char('0'));
    // Amounts differ from row to row: 10000 units for row 0, 22345 for row 1, 34690 for row 2.
    if (field == u"S")
        return QVariant::fromValue(data::Money::fromUnits(qint64(i) * 12345 + 10000));
    if (field == u"VZK")
        return qint64(6);
    if (field == u"SK" || field == u"KV")
        return qint64(2);
    if (field == u"KPK")
        return qint64(1014030 + i % 5);
    // Cycles through 2210, 2240, 2270 and 2300.
    if (field == u"KEKV")
        return qint64(2210 + 30 * (i % 4));
    if (field == u"KPOL" || field == u"KVK")
        return qint64(123);
    if (field == u"POLUT")
        return QStringLiteral("ТОВ «Постачальник %1» і партнери").arg(i % 300);
    if (field == u"NAZ")
        return QStringLiteral("Оплата за товари згідно з рахунком № %1 від 01.03.2024, у т.ч. ПДВ").arg(i);
    if (field == u"NAMER")
        return QStringLiteral("Ліцей № 1 міської ради");
    if (field == u"NAZB")
        return QStringLiteral("АТ Ощадбанк");
    // Always 8 digits; the values start again after 5000 rows, so each occurs twice among 10 000.
    if (field == u"KOKPO" || field == u"KOKPOR")
        return QStringLiteral("%1").arg(10000000 + i % 5000);
    if (field == u"NDOC" || field == u"NDOCU")
        return QStringLiteral("Д-%1").arg(i % 700);
    // A field with no rule above gets a null value. A name misspelled in the chain lands here too,
    // without any error.
    return QVariant();
}

// Holds what both instruction benchmarks share: a temporary program folder, the data module opened
// on it and the filled working table. The rows are generated here once, outside the timed loops.
struct ExportFixture {
    ExportFixture()
        : dm(common::ProgramFolders{folder.path(), folder.path() + QStringLiteral("/NDI")})
    {
        QDir(folder.path()).mkpath(QStringLiteral("NDI"));
        QDir(folder.path()).mkpath(QStringLiteral("export"));
        dm.ADOConnection2.open();
        std::vector<data::MemField> fields;
        for (const dbf::FieldDef &def : common::QzFieldList().fields)
            fields.push_back({def.name, kindOf(def), def.width});
        // Values are stored by position: each row is filled in the order of fields, which is how
        // replaceContent() can match them to columns without names.
        std::vector<std::vector<QVariant>> rows(kRows);
        for (int i = 0; i < kRows; ++i) {
            for (const data::MemField &field : fields)
                rows[size_t(i)].push_back(generated(field.name, i));
        }
        // Both vectors are moved from and must not be used after this call.
        dm.dxMemR_ZP.replaceContent(std::move(fields), std::move(rows));
    }

    QString workingPath() { return dm.workPath(kWorkingName); }
    QString finalPath() const { return folder.path() + QStringLiteral("/export/") + kFinalName; }

    // Must stay declared before dm: members are initialised in this order and dm's constructor
    // argument uses folder.path(). Destruction runs in reverse, so dm is gone before the folder is
    // removed.
    QTemporaryDir folder;
    common::Tdm dm;
};

// Built on the first call, by whichever benchmark runs first, then reused across repetitions and
// destroyed at normal program exit.
ExportFixture &fixture()
{
    static ExportFixture instance;
    return instance;
}

// One export up to the copy. Creating the file, building the writer and listing the rows all
// happen on each call, so they count towards the measured time.
void writeMarked(ExportFixture &f)
{
    common::createTable(f.workingPath(),
                        payment_documents::ExchangeFieldList(payment_documents::ExchangeKind::Instructions).fields, 2);
    // The layout must be of the same kind as the field list the file was just created with. The
    // writer is given the bare file name, while createTable() takes the full path; both have to
    // lead to the same file.
    documents::ExchangeWriter writer(f.dm.ADOConnection2,
                                     payment_documents::exchangeLayout(payment_documents::ExchangeKind::Instructions,
                                                                       QStringLiteral("ДБ")));
    writer.write(kWorkingName, f.dm.dxMemR_ZP, allRows(f.dm.dxMemR_ZP));
}

void BM_ExportMarked(benchmark::State &state)
{
    // Fetched before the counter and the loop, so that a first call, which generates the rows,
    // affects neither the timing nor the call counts.
    ExportFixture &f = fixture();
    const CallCounter calls(state, kRows);
    for (auto _ : state) {
        writeMarked(f);
        qz::copyFileReplacing(f.workingPath(), f.finalPath());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportMarked)->Unit(benchmark::kMillisecond);

// Replays finished records, so the gap to BM_ExportMarked shows what the writer adds or saves on
// top of the plain DBF layer.
void BM_ExportMarkedBaseline(benchmark::State &state)
{
    ExportFixture &f = fixture();
    // Produces the reference file itself, so this benchmark also works when a filter runs it
    // alone.
    writeMarked(f);
    const std::vector<dbf::FieldDef> fields =
        payment_documents::ExchangeFieldList(payment_documents::ExchangeKind::Instructions).fields;
    std::vector<dbf::RecordBuffer> records;
    {
        // The inner scope closes this table before the loop creates the file again under the same
        // path.
        const dbf::DbfTable written(f.workingPath());
        for (int i = 0; i < written.recordCount(); ++i)
            records.push_back(written.readRecord(i));
    }
    // Placed after the reference export and the reading back, which would otherwise be counted.
    const CallCounter calls(state, kRows);
    for (auto _ : state) {
        // The records are raw bytes already encoded in code page 1251, so the header has to
        // declare that same code page.
        dbf::DbfTable::create(f.workingPath(), fields, {dbf::kLanguageByte1251, dbf::HeaderYear::TwoDigits});
        dbf::DbfTable table(f.workingPath());
        // One begin/commit pair spans all the appends, which makes the whole file a single change,
        // comparable with the writer's.
        table.begin();
        for (const dbf::RecordBuffer &record : records)
            table.append(record);
        table.commit();
        // Has to come after commit(), so that the copy holds the complete set of records; the
        // table itself is still open here and closes at the end of the iteration.
        qz::copyFileReplacing(f.workingPath(), f.finalPath());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportMarkedBaseline)->Unit(benchmark::kMillisecond);

// Used for filling the table and for the per-record figures alike, so the two stay in step.
constexpr int kDistributionRows = 5000;

const QString kDistributionWorkFile = QStringLiteral("fvdd456.dbf");

// The counterpart of ExportFixture with its own folder and data module, so the two pairs of
// benchmarks share no files or tables.
struct DistributionFixture {
    DistributionFixture()
        : dm(common::ProgramFolders{folder.path(), folder.path() + QStringLiteral("/NDI")})
    {
        QDir(folder.path()).mkpath(QStringLiteral("NDI"));
        QDir(folder.path()).mkpath(QStringLiteral("export"));
        dm.ADOConnection2.open();
        data::MemTable &rows = dm.dxMemR_DR;
        rows.open();
        for (int i = 0; i < kDistributionRows; ++i) {
            // Rows go in one at a time: append() starts a row, the setFieldValue() calls fill it,
            // and post() completes it before the next one.
            rows.append();
            rows.setFieldValue(u"Kvk", 350);
            rows.setFieldValue(u"Kvkd", 4);
            rows.setFieldValue(u"Dagl", QDate(2025, 3, 1));
            rows.setFieldValue(u"Nrgl", 12);
            rows.setFieldValue(u"Utrv", 26);
            rows.setFieldValue(u"Nob", QStringLiteral("ГУ ДКСУ в Івано-Франківській області"));
            rows.setFieldValue(u"Nlsa", QStringLiteral("UA628201720324110001000012345"));
            // Unlike the instructions, no value repeats here: 5000 rows give 10000000 to 10004999.
            rows.setFieldValue(u"Kokpo", QStringLiteral("%1").arg(10000000 + i % 5000));
            // Stays within three digits, 100 to 999, and repeats after 900 rows.
            rows.setFieldValue(u"Kpol", 100 + i % 900);
            rows.setFieldValue(u"Polut", QStringLiteral("Ліцей № %1 міської ради").arg(i % 300));
            rows.setFieldValue(u"Nazb", QStringLiteral("АТ Ощадбанк"));
            rows.setFieldValue(u"Nlsk", QStringLiteral("UA90305299299000414912%1").arg(i, 7, 10, QLatin1Char('0')));
            rows.setFieldValue(u"Kekv", 2210 + 30 * (i % 4));
            rows.setFieldValue(u"Kpk", 3501010 + i % 5);
            rows.setFieldValue(u"S1", QVariant::fromValue(data::Money::fromUnits(qint64(i) * 12345 + 10000)));
            rows.setFieldValue(u"Naz", QStringLiteral("Розподіл на оплату послуг № %1 від 01.03.2025").arg(i));
            rows.setFieldValue(u"Fn", QStringLiteral("Іваненко І.І."));
            rows.setFieldValue(u"Pon", QStringLiteral("Начальник"));
            rows.setFieldValue(u"Sk", 1);
            rows.setFieldValue(u"Budget", QStringLiteral("9900000000"));
            // Numbered from 1, so each row has a distinct identifier from 1 to 5000.
            rows.setFieldValue(u"RecId", i + 1);
            rows.post();
        }
    }

    QString workPath() { return dm.workPath(kDistributionWorkFile); }
    QString copyPath() const { return folder.path() + QStringLiteral("/export/vdd_123456.dbf"); }

    // Declared before dm for the same reason as in ExportFixture: dm is built from its path and
    // must be destroyed first.
    QTemporaryDir folder;
    common::Tdm dm;
};

DistributionFixture &distributionFixture()
{
    static DistributionFixture instance;
    return instance;
}

// The same steps as writeMarked(), with the Others layout given both to the file's field list and
// to the writer; changing one means changing the other.
void writeDistribution(DistributionFixture &f)
{
    using distributions::DistributionLayout;
    common::createTable(f.workPath(), distributions::distributionFieldDefs(DistributionLayout::Others), 2);
    documents::ExchangeWriter writer(f.dm.ADOConnection2,
                                     distributions::distributionExchangeLayout(DistributionLayout::Others));
    writer.write(kDistributionWorkFile, f.dm.dxMemR_DR, allRows(f.dm.dxMemR_DR));
}

void BM_ExportDistribution(benchmark::State &state)
{
    DistributionFixture &f = distributionFixture();
    const CallCounter calls(state, kDistributionRows);
    for (auto _ : state) {
        writeDistribution(f);
        qz::copyFileReplacing(f.workPath(), f.copyPath());
    }
    state.SetItemsProcessed(state.iterations() * kDistributionRows);
}
BENCHMARK(BM_ExportDistribution)->Unit(benchmark::kMillisecond);

// The same method as BM_ExportMarkedBaseline: export once, read the records back, then time only
// creating, appending and copying.
void BM_ExportDistributionBaseline(benchmark::State &state)
{
    DistributionFixture &f = distributionFixture();
    writeDistribution(f);
    const std::vector<dbf::FieldDef> fields =
        distributions::distributionFieldDefs(distributions::DistributionLayout::Others);
    std::vector<dbf::RecordBuffer> records;
    {
        const dbf::DbfTable written(f.workPath());
        for (int i = 0; i < written.recordCount(); ++i)
            records.push_back(written.readRecord(i));
    }
    // Divides by kDistributionRows, which matches the number of records replayed in each
    // iteration.
    const CallCounter calls(state, kDistributionRows);
    for (auto _ : state) {
        dbf::DbfTable::create(f.workPath(), fields, {dbf::kLanguageByte1251, dbf::HeaderYear::TwoDigits});
        dbf::DbfTable table(f.workPath());
        table.begin();
        for (const dbf::RecordBuffer &record : records)
            table.append(record);
        table.commit();
        qz::copyFileReplacing(f.workPath(), f.copyPath());
    }
    state.SetItemsProcessed(state.iterations() * kDistributionRows);
}
BENCHMARK(BM_ExportDistributionBaseline)->Unit(benchmark::kMillisecond);

} // namespace
