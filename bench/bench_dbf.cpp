// Full scan of a payment-documents table (the QZ.DBF layout, 63 fields,
// 2137-byte records) against reading the same bytes without decoding.
//
//     build-NAME/bench/bench_dbf --benchmark_format=json
//
// The table (50 000 records, about 107 MB) is generated once per run in a
// folder under /tmp that is removed at exit.

#include "platform/dbf/dbftable.h"

#include <QDate>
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

std::vector<dbf::FieldDef> qzFields()
{
    struct F {
        const char *name;
        char type;
        int width;
        int decimals;
    };
    static const F layout[] = {
        {"OP", 'N', 1, 0},        {"ND", 'C', 10, 0},       {"NPD", 'C', 10, 0},      {"DA", 'D', 8, 0},
        {"NREE", 'N', 4, 0},      {"DATERZ", 'D', 8, 0},    {"MFOP", 'N', 9, 0},      {"NLSA", 'C', 30, 0},
        {"KOKPOR", 'C', 35, 0},   {"RRAX", 'C', 12, 0},     {"KVK", 'N', 3, 0},       {"KPK", 'N', 7, 0},
        {"KPOL", 'N', 6, 0},      {"KFK", 'N', 6, 0},       {"S", 'N', 17, 2},        {"KV", 'N', 1, 0},
        {"KOBL", 'N', 2, 0},      {"KRAJ", 'N', 2, 0},      {"KSEL", 'N', 2, 0},      {"NPRZ", 'N', 9, 0},
        {"KEKV", 'N', 4, 0},      {"S1", 'N', 17, 2},       {"NPRZ1", 'N', 9, 0},     {"KEKV1", 'N', 4, 0},
        {"S2", 'N', 17, 2},       {"NPRZ2", 'N', 9, 0},     {"KEKV2", 'N', 4, 0},     {"S3", 'N', 17, 2},
        {"NPRZ3", 'N', 9, 0},     {"KEKV3", 'N', 4, 0},     {"S4", 'N', 17, 2},       {"PRM", 'C', 1, 0},
        {"NAZB", 'C', 38, 0},     {"MFO", 'N', 9, 0},       {"NLSK", 'C', 30, 0},     {"KOKPO", 'C', 35, 0},
        {"POLUT", 'C', 140, 0},   {"NAZ", 'C', 140, 0},     {"VZK", 'N', 2, 0},       {"SK", 'N', 1, 0},
        {"SKD", 'N', 2, 0},       {"PRM1", 'C', 15, 0},     {"PRM2", 'C', 1, 0},      {"KEKD", 'N', 8, 0},
        {"NAMER", 'C', 140, 0},   {"NDOC", 'C', 32, 0},     {"DATEDOC", 'D', 8, 0},   {"NDOCU", 'C', 32, 0},
        {"DATEDOCU", 'D', 8, 0},  {"NAZ1", 'C', 140, 0},    {"NAZ2", 'C', 140, 0},    {"ADMZNE", 'C', 35, 0},
        {"REFNB", 'C', 140, 0},   {"TP", 'C', 35, 0},       {"CTGY", 'C', 140, 0},    {"CTGYDTLS", 'C', 29, 0},
        {"CERTID", 'C', 35, 0},   {"TAXAMT", 'N', 17, 2},   {"ADDTLINF", 'C', 140, 0}, {"UID_A", 'C', 35, 0},
        {"UNAM_A", 'C', 140, 0},  {"UID_B", 'C', 35, 0},    {"UNAM_B", 'C', 140, 0},
    };
    std::vector<dbf::FieldDef> fields;
    for (const F &f : layout)
        fields.push_back({QString::fromLatin1(f.name), f.type, f.width, f.decimals});
    return fields;
}

// An IBAN-shaped account of 29 characters, different for each seed.
QString account(int seed)
{
    return QStringLiteral("UA") + QString::number(10 + seed % 89) + QStringLiteral("820172")
        + QStringLiteral("%1").arg(3431000000000000LL + seed * 7919LL, 19, 10, QLatin1Char('0'));
}

// Fills record `i` with values a budget institution's payment orders hold.
void fillRecord(dbf::RecordBuffer &row, int i)
{
    static const QStringList recipients = {
        QStringLiteral("Товариство з обмеженою відповідальністю \"Будівельна компанія Дніпро-Сервіс\""),
        QStringLiteral("ФОП Коваленко Олена Петрівна"),
        QStringLiteral("Комунальне підприємство \"Теплоенерго\" Житомирської міської ради"),
        QStringLiteral("Приватне акціонерне товариство \"Укрпостачзбут\""),
        QStringLiteral("Головне управління ДПС у Київській області"),
        QStringLiteral("Державна установа \"Центр обслуговування підрозділів\""),
    };
    static const QStringList purposes = {
        QStringLiteral("Оплата за канцелярські товари згідно рахунку №%1 від 05.03.2026, у т.ч. ПДВ 20%"),
        QStringLiteral("Оплата за теплову енергію за лютий 2026 р. згідно договору №%1, без ПДВ"),
        QStringLiteral("Поточний ремонт приміщень (акт виконаних робіт №%1), у т.ч. ПДВ"),
        QStringLiteral("Заробітна плата за березень 2026 р., відомість №%1"),
        QStringLiteral("Оплата послуг зв'язку за договором №%1 від 02.01.2026"),
    };
    static const int kpks[] = {611010, 611021, 1014060, 2010, 3719110};
    static const int kekvs[] = {2111, 2120, 2210, 2240, 2271, 2800};
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    auto money = [](qint64 kopecks) { return dbf::Decimal{kopecks, 2}; };
    const QDate day = QDate(2026, 1, 1).addDays(i % 365);
    const qint64 sum = 10000 + (qint64(i) * 7919) % 250000000;

    row.setNumber(at(u"OP"), qint64(i % 2));
    row.setText(at(u"ND"), QString::number(i + 1));
    row.setText(at(u"NPD"), QString::number(100000 + i));
    row.setDate(at(u"DA"), day);
    row.setNumber(at(u"NREE"), qint64(i % 9999 + 1));
    row.setDate(at(u"DATERZ"), day.addDays(1));
    row.setNumber(at(u"MFOP"), qint64(820172));
    row.setText(at(u"NLSA"), account(i));
    row.setText(at(u"KOKPOR"), QString::number(20000000 + i % 9000000));
    row.setText(at(u"RRAX"), QStringLiteral("3541%1").arg(i % 100000000, 8, 10, QLatin1Char('0')));
    row.setNumber(at(u"KVK"), qint64(61));
    row.setNumber(at(u"KPK"), qint64(kpks[i % 5]));
    row.setNumber(at(u"KPOL"), qint64(i % 500));
    row.setNumber(at(u"KFK"), qint64(91010 + i % 7));
    row.setNumber(at(u"S"), money(sum));
    row.setNumber(at(u"KV"), qint64(1));
    row.setNumber(at(u"KOBL"), qint64(6));
    row.setNumber(at(u"KRAJ"), qint64(i % 30));
    row.setNumber(at(u"KSEL"), qint64(0));
    row.setNumber(at(u"NPRZ"), qint64(i + 1));
    row.setNumber(at(u"KEKV"), qint64(kekvs[i % 6]));
    row.setNumber(at(u"S1"), money(sum));
    if (i % 4 == 0) {
        row.setNumber(at(u"NPRZ1"), qint64(i + 2));
        row.setNumber(at(u"KEKV1"), qint64(kekvs[(i + 1) % 6]));
        row.setNumber(at(u"S2"), money(sum / 3));
    }
    row.setText(at(u"PRM"), u"1");
    row.setText(at(u"NAZB"), QStringLiteral("Тарвель м. Київ"));
    row.setNumber(at(u"MFO"), qint64(820172));
    row.setText(at(u"NLSK"), account(i * 31 + 7));
    row.setText(at(u"KOKPO"), QString::number(30000000 + i % 9000000));
    row.setText(at(u"POLUT"), recipients[i % recipients.size()]);
    row.setText(at(u"NAZ"), purposes[i % purposes.size()].arg(i + 1));
    row.setNumber(at(u"VZK"), qint64(1));
    row.setNumber(at(u"SK"), qint64(i % 3));
    row.setText(at(u"PRM1"), QStringLiteral("бюджет"));
    row.setNumber(at(u"KEKD"), qint64(0));
    row.setText(at(u"NAMER"), QStringLiteral("Відділ освіти Житомирської міської ради"));
    row.setText(at(u"NDOC"), QStringLiteral("Д-%1").arg(i + 1));
    row.setDate(at(u"DATEDOC"), day.addDays(-3));
    if (i % 10 == 0) {
        row.setText(at(u"NAZ1"), QStringLiteral("Додаткова угода №%1 до договору").arg(i % 50));
        row.setNumber(at(u"TAXAMT"), money(sum / 6));
        row.setText(at(u"UNAM_A"), recipients[(i + 1) % recipients.size()]);
    }
}

// The generated table, removed with its folder at exit.
struct GeneratedTable {
    QTemporaryDir folder{QStringLiteral("/tmp/qz-bench-dbf-XXXXXX")};
    QString path;

    GeneratedTable()
    {
        if (!folder.isValid()) {
            std::fprintf(stderr, "bench_dbf: cannot make a folder under /tmp\n");
            std::exit(1);
        }
        path = folder.filePath(QStringLiteral("QZ.DBF"));
        dbf::DbfTable::create(path, qzFields(), {0x65, dbf::HeaderYear::Since1900});
        dbf::DbfTable table(path);
        if (table.header().headerLength != 2049 || table.header().recordLength != 2137) {
            std::fprintf(stderr, "bench_dbf: the layout gives header %d, record %d\n", table.header().headerLength,
                         table.header().recordLength);
            std::exit(1);
        }
        for (int i = 0; i < kRecords; ++i) {
            dbf::RecordBuffer row = table.blankRecord();
            fillRecord(row, i);
            table.append(row);
        }
    }
};

const GeneratedTable &generated()
{
    static const GeneratedTable table;
    return table;
}

void BM_Scan(benchmark::State &state)
{
    const dbf::DbfTable table(generated().path);
    const int nd = table.fieldIndex(u"ND");
    const int da = table.fieldIndex(u"DA");
    const int kpk = table.fieldIndex(u"KPK");
    const int s = table.fieldIndex(u"S");
    const int polut = table.fieldIndex(u"POLUT");
    for (auto _ : state) {
        for (auto scan = table.scan(); scan.next();) {
            const dbf::RecordRef record = scan.record();
            QString ndText = record.text(nd);
            std::optional<QDate> daDate = record.date(da);
            std::optional<dbf::Decimal> kpkNumber = record.number(kpk);
            std::optional<dbf::Decimal> sNumber = record.number(s);
            QString polutText = record.text(polut);
            benchmark::DoNotOptimize(ndText);
            benchmark::DoNotOptimize(daDate);
            benchmark::DoNotOptimize(kpkNumber);
            benchmark::DoNotOptimize(sNumber);
            benchmark::DoNotOptimize(polutText);
        }
    }
    state.SetItemsProcessed(state.iterations() * table.recordCount());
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
    const qint64 perChunk = std::max<qint64>(1, kChunkBytes / recordLength);
    const int fd = ::open(QFile::encodeName(generated().path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("cannot open the table");
        return;
    }
    std::vector<char> chunk(size_t(perChunk * recordLength));
    auto readChunk = [&](qint64 first) {
        const qint64 length = std::min(perChunk, count - first) * recordLength;
        for (qint64 done = 0; done < length;) {
            const ssize_t n = ::pread(fd, chunk.data() + done, size_t(length - done), headerLength + first * recordLength + done);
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
