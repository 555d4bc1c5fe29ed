// Full scan of a payment-documents table (the QZ.DBF layout, 63 fields,
// 2137-byte records) against reading the same bytes without decoding.
//
//     build-NAME/bench/bench_dbf --benchmark_format=json
//
// The table (50 000 records, about 107 MB) is generated once per run in a
// folder under the temporary folder (QDir::tempPath(), TMPDIR) that is removed
// at exit.

#include "paymentorders.h"
#include "platform/dbf/dbftable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 50000;
// Records read per pread, as DbfTable::Scanner reads them.
constexpr qint64 kChunkBytes = 256 * 1024;

// The generated table, removed with its folder at exit.
struct GeneratedTable {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-dbf-XXXXXX")};
    QString path;

    // Builds the whole file before either benchmark opens it: the writing DbfTable is local to
    // this constructor, so it is gone by the time generated() returns.
    GeneratedTable()
    {
        if (!folder.isValid()) {
            std::fprintf(stderr, "bench_dbf: cannot make a folder under %s\n", qPrintable(QDir::tempPath()));
            std::exit(1);
        }
        path = folder.filePath(QStringLiteral("QZ.DBF"));
        dbf::DbfTable::create(path, paymentOrderFields(), {0x65, dbf::HeaderYear::Since1900});
        dbf::DbfTable table(path);
        // Stops the run if the layout drifts from the one the figures are quoted for. A DBF header
        // takes 32 bytes, 32 more for each field and a terminator: 32 + 63 * 32 + 1 = 2049.
        if (table.header().headerLength != 2049 || table.header().recordLength != 2137) {
            std::fprintf(stderr, "bench_dbf: the layout gives header %d, record %d\n", table.header().headerLength,
                         table.header().recordLength);
            std::exit(1);
        }
        for (int i = 0; i < kRecords; ++i) {
            dbf::RecordBuffer row = table.blankRecord();
            fillPaymentOrder(row, i);
            table.append(row);
        }
    }
};

// Both benchmarks call this ahead of their timed loops, so the table is written once, at the first
// call, and its generation is not measured.
const GeneratedTable &generated()
{
    static const GeneratedTable table;
    return table;
}

void BM_Scan(benchmark::State &state)
{
    const dbf::DbfTable table(generated().path);
    // The names are resolved to indexes once, outside the timing; the loop then measures only
    // scanning and decoding.
    const int nd = table.fieldIndex(u"ND");
    const int da = table.fieldIndex(u"DA");
    const int kpk = table.fieldIndex(u"KPK");
    const int s = table.fieldIndex(u"S");
    const int polut = table.fieldIndex(u"POLUT");
    for (auto _ : state) {
        // Each iteration makes a new scanner, so every pass starts again from the first record.
        for (auto scan = table.scan(); scan.next();) {
            const dbf::RecordRef record = scan.record();
            QString ndText = record.text(nd);
            std::optional<QDate> daDate = record.date(da);
            std::optional<dbf::Decimal> kpkNumber = record.number(kpk);
            std::optional<dbf::Decimal> sNumber = record.number(s);
            QString polutText = record.text(polut);
            // Nothing else uses the decoded values; without these calls the compiler could drop
            // work whose result is unused.
            benchmark::DoNotOptimize(ndText);
            benchmark::DoNotOptimize(daDate);
            benchmark::DoNotOptimize(kpkNumber);
            benchmark::DoNotOptimize(sNumber);
            benchmark::DoNotOptimize(polutText);
        }
    }
    state.SetItemsProcessed(state.iterations() * table.recordCount());
    // Counts whole records although five fields are decoded, which keeps the byte rate comparable
    // with the baseline's.
    state.SetBytesProcessed(state.iterations() * qint64(table.recordCount()) * table.header().recordLength);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// The same record range read in the same chunks, nothing decoded.
void BM_ScanBaseline(benchmark::State &state)
{
    const dbf::DbfTable table(generated().path);
    const qint64 headerLength = table.header().headerLength;
    const qint64 recordLength = table.header().recordLength;
    const qint64 count = table.recordCount();
    // Whole records only: 262144 / 2137 gives 122 records, or 260714 bytes. The lower bound of 1
    // keeps the loop below advancing even if a record were longer than a chunk.
    const qint64 perChunk = std::max<qint64>(1, kChunkBytes / recordLength);
    const int fd = ::open(QFile::encodeName(generated().path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("cannot open the table");
        return;
    }
    std::vector<char> chunk(size_t(perChunk * recordLength));
    // Fills the buffer with the records from `first` on. The last chunk is shorter: 409 full
    // chunks cover 49898 records, leaving 102.
    auto readChunk = [&](qint64 first) {
        const qint64 length = std::min(perChunk, count - first) * recordLength;
        for (qint64 done = 0; done < length;) {
            // pread may return fewer bytes than asked, so the rest is requested from where it
            // stopped. The offset is explicit, so a new pass needs no seek; the second chunk
            // starts at 2049 + 122 * 2137 = 262763.
            const ssize_t n =
                ::pread(fd, chunk.data() + done, size_t(length - done), headerLength + first * recordLength + done);
            // Zero means the file ends before the length its header promises, a negative result a
            // read error; both fail the chunk.
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    };
    for (auto _ : state) {
        for (qint64 first = 0; first < count; first += perChunk) {
            if (!readChunk(first)) {
                state.SkipWithError("short read");
                break;
            }
            benchmark::DoNotOptimize(chunk.data());
            benchmark::ClobberMemory();
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * recordLength);
}
BENCHMARK(BM_ScanBaseline)->Unit(benchmark::kMillisecond);

} // namespace
