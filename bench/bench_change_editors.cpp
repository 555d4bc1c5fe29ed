// What the annual change-line editor reads over its change table when a new
// line is added, against the same statements on a native SQLite table of the
// same rows with plain sqlite3 calls.
//
//     build/bench/bench_change_editors --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The program folder (generated once per run under the temporary folder and
// removed at exit) holds "Zminv_26.dbf" with 50 000 change rows
// (changetable.h), "Zmnvf_26.dbf" with 20 000 other receipts and an empty
// "Kldoh.dbf".
//
// BM_StoreMonth accepts 1 000 month cells of the other-receipts window on
// stored receipts of one change line in "Zmnvf_26.dbf", 20 000 receipts of
// 400 lines: each cell one UPDATE of the month and the year sum under the
// table's lock. The baseline runs the same UPDATEs on the native table.
//
// BM_OpenForAdd reads the certificate of the last record (qrSelNr), the two
// totals of a certificate (qrZvZS_kvk, qrZvSS_kvk) and runs the duplicate
// query of a line (qrSelExc), as opening, leaving the number and saving do.
// The baseline runs the same four statements on the native table.
//
// BM_OpenPlanForUpdate reads what the monthly change-line editor reads when it
// opens a stored line and saves it with a changed key: the network of the
// line's office (qrSelFpo over "Fpo.dbf", 1 000 recipients), the total of
// its certificate (qrZvZS_kvk over SUTVR) and the duplicate query (qrSelExc).
// The baseline runs the same three statements on native tables.

#include "changetable.h"
#include "nativesqlite.h"

#include "estimate_change_editors/receipts/changereceipts.h"

#include "documentwindows/certificatefields.h"
#include "documentwindows/editortotals.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 50000;
constexpr int kRecipients = 1000;
const QString kTable = QStringLiteral("Zminv_26.dbf");
// A certificate of the middle of the table and a line of it.
const QString kNumber = QStringLiteral("Д-250");
const documentwindows::CertificateRowKey kLine{
    .NOM = kNumber, .KPOL = 350500, .KPK = 3501010, .KFK = 0, .KEKV = 2210, .SK = 10};
const documentwindows::CertificateRowKey kPlanLine{
    .NOM = kNumber, .KPOL = 350500, .KPK = 3501010, .KFK = 0, .KEKV = 2210, .SK = 11};

constexpr int kReceiptRows = 20000;
constexpr int kReceiptsPerLine = 50;
constexpr int kCells = 1000;
const QString kReceipts = QStringLiteral("Zmnvf_26.dbf");
// Line 200 of the receipts: KPOL 350200, certificate "Д-200".
constexpr qint64 kReceiptLine = 200;

// Receipt i: line i / 50 (its own KPOL and certificate), income code
// 11010100 + i % 50, twelve months of 100.00.
void writeReceipts(const QString &path)
{
    dbf::DbfTable::create(path, fixtures::ChangeOtherReceiptsFieldList().fields,
                          {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < kReceiptRows; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
        const qint64 line = i / kReceiptsPerLine;
        row.setText(at(u"BUDGET"), QStringLiteral("9900000000"));
        row.setNumber(at(u"SRK"), qint64(2));
        row.setNumber(at(u"NR"), qint64(1));
        row.setText(at(u"NOM"), QStringLiteral("Д-%1").arg(line));
        row.setDate(at(u"DAT"), QDate(2026, 3, 2));
        row.setNumber(at(u"KVK"), qint64(350));
        row.setNumber(at(u"KPOL"), 350000 + line);
        row.setNumber(at(u"UTRV"), qint64(26));
        row.setNumber(at(u"KPK"), qint64(3501010));
        row.setNumber(at(u"KFK"), qint64(0));
        row.setNumber(at(u"KEKV"), qint64(2240));
        row.setNumber(at(u"SK"), qint64(10));
        row.setNumber(at(u"KFD"), qint64(11010100 + i % kReceiptsPerLine));
        row.setNumber(at(u"KFB"), qint64(0));
        row.setNumber(at(u"SUTVF"), dbf::Decimal{120000, 2});
        for (int month = 1; month <= 12; ++month)
            row.setNumber(row.fieldIndex(QStringLiteral("SUTVF%1").arg(month)), dbf::Decimal{10000, 2});
        table.append(row);
    }
    table.commit();
}

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-change-editors-XXXXXX")};
    sqlite3 *native = nullptr;
    std::unique_ptr<common::Tdm> dm;

    Fixture()
    {
        if (!folder.isValid() || sqlite3_open(":memory:", &native) != SQLITE_OK)
            die("cannot make the folder or the in-memory database", native);
        const QString path = folder.filePath(kTable);
        writeChangeTable(path, kRows);
        copyChangeTable(native, path);
        writeReceipts(folder.filePath(kReceipts));
        dbf::DbfTable::create(folder.filePath(u"Kldoh.dbf"_qs), fixtures::KldohFieldList().fields,
                              {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
        copyDbfTable(native, folder.filePath(kReceipts), QStringLiteral("zmnvf"));
        writeNetworkTable(folder.filePath(u"Fpo.dbf"_qs), kRecipients);
        copyDbfTable(native, folder.filePath(u"Fpo.dbf"_qs), QStringLiteral("fpo"));
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.filePath(u"NDI"_qs)});
        dm->settings.OnYear = QStringLiteral("2026");
        dm->settings.BudgetVidB = QStringLiteral("ДБ");
        dm->ADOConnection2.open();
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

void BM_OpenForAdd(benchmark::State &state)
{
    Fixture &f = fixture();
    documentwindows::EditorTotals totals(*f.dm, kTable, documentwindows::certificateTotals());
    bool found = false;
    for (auto _ : state) {
        const auto last = documentwindows::lastCertificate(*f.dm, kTable);
        for (int i = 0; i < totals.count(); ++i)
            totals.run(i, {.KVK = 350, .SK = 10, .NOM = kNumber});
        found = last && documentwindows::certificateRowHeld(*f.dm, kTable, kLine);
    }
    if (!found || totals.shown(0, {}, std::nullopt) == data::Money())
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenForAdd)->Unit(benchmark::kMillisecond);

// Runs `text` with its text and integer parameters; true when it gave a row.
bool run(sqlite3 *db, const char *text, const QByteArray &number, std::initializer_list<qint64> numbers)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK)
        die("prepare", db);
    int parameter = 1;
    if (!number.isEmpty())
        sqlite3_bind_text(statement, parameter++, number.constData(), int(number.size()), SQLITE_STATIC);
    for (const qint64 value : numbers)
        sqlite3_bind_int64(statement, parameter++, value);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        die("step", db);
    const bool row = rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL;
    sqlite3_finalize(statement);
    return row;
}

void BM_OpenForAddBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray number = kNumber.toUtf8();
    bool found = false;
    for (auto _ : state) {
        found = run(f.native, "SELECT NR, NOM, DAT FROM zminv ORDER BY rowid DESC LIMIT 1", {}, {});
        for (const char *total : {"SELECT SUM(SUTVG) FROM zminv WHERE Nom = ?1 AND Kvk = ?2 AND Sk = ?3",
                                  "SELECT SUM(SUTVSG) FROM zminv WHERE Nom = ?1 AND Kvk = ?2 AND Sk = ?3"})
            found = run(f.native, total, number, {350, 10}) && found;
        found = run(f.native,
                    "SELECT Nom, Kpol, Kpk, Kfk, Kekv, Sk FROM zminv WHERE Nom = ?1 AND Kpol = ?2 AND Kpk = ?3"
                    " AND Kfk = ?4 AND Kekv = ?5 AND Sk = ?6",
                    number, {kLine.KPOL, kLine.KPK, kLine.KFK, kLine.KEKV, kLine.SK})
            && found;
    }
    if (!found)
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenForAddBaseline)->Unit(benchmark::kMillisecond);

void BM_StoreMonth(benchmark::State &state)
{
    Fixture &f = fixture();
    const QStringList texts = {u"9900000000"_qs, u"10"_qs, u"1"_qs,   QStringLiteral("Д-%1").arg(kReceiptLine),
                               u"26"_qs,         u"2"_qs,  u"350"_qs, QString::number(350000 + kReceiptLine),
                               u"3501010"_qs,    u"0"_qs,  u"2240"_qs};
    estimate_change_editors::ChangeReceipts receipts(
        *f.dm, kReceipts, estimate_change_editors::ChangeReceiptLine::fromTexts(texts, QDate(2026, 3, 2)));
    receipts.load(dictionaries::ReceiptKind::Incomes);
    data::MemTable &rows = receipts.rows();
    if (rows.rowCount() != kReceiptsPerLine) {
        state.SkipWithError("the line's receipts were not found");
        return;
    }
    const auto writer = receipts.writer();
    qint64 cent = 0;
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell) {
            rows.setCurrentRow(cell % kReceiptsPerLine);
            const data::Money amount = data::Money::fromUnits(1000000 + 100 * (++cent % 1000));
            writer->updateField(QStringLiteral("Sutvf%1").arg(1 + cell % 12), QVariant::fromValue(amount),
                                {{QStringLiteral("Kr"), rows.fieldValue(u"Kr")}});
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_StoreMonth)->Unit(benchmark::kMillisecond);

void BM_StoreMonthBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray number = QStringLiteral("Д-%1").arg(kReceiptLine).toUtf8();
    QList<QByteArray> texts;
    for (int month = 1; month <= 12; ++month)
        texts << QStringLiteral("UPDATE zmnvf SET SUTVF%1 = ?1, SUTVF = ?2 WHERE Sk = ?3 AND Nom = ?4 AND Kpk = ?5"
                                " AND Kfk = ?6 AND Kekv = ?7 AND Kfd = ?8 AND Kfb = ?9 AND Kpol = ?10 AND Kvk <> 0")
                     .arg(month)
                     .toUtf8();
    qint64 cent = 0;
    for (auto _ : state) {
        for (int cell = 0; cell < kCells; ++cell) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(f.native, texts[cell % 12].constData(), -1, &statement, nullptr) != SQLITE_OK)
                die("prepare", f.native);
            const double amount = (1000000 + 100 * (++cent % 1000)) / 100.0;
            sqlite3_bind_double(statement, 1, amount);
            sqlite3_bind_double(statement, 2, amount * 12);
            sqlite3_bind_int64(statement, 3, 10);
            sqlite3_bind_text(statement, 4, number.constData(), int(number.size()), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 5, 3501010);
            sqlite3_bind_int64(statement, 6, 0);
            sqlite3_bind_int64(statement, 7, 2240);
            sqlite3_bind_int64(statement, 8, 11010100 + cell % kReceiptsPerLine);
            sqlite3_bind_int64(statement, 9, 0);
            sqlite3_bind_int64(statement, 10, 350000 + kReceiptLine);
            if (sqlite3_step(statement) != SQLITE_DONE || sqlite3_changes(f.native) != 1)
                die("update", f.native);
            sqlite3_finalize(statement);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_StoreMonthBaseline)->Unit(benchmark::kMillisecond);
void BM_OpenPlanForUpdate(benchmark::State &state)
{
    Fixture &f = fixture();
    documentwindows::EditorTotals totals(*f.dm, kTable,
                                         {{u"qrZvZS_kvk"_qs, u"SUTVR"_qs,
                                           documentwindows::EditorTotals::By::Certificate}});
    bool found = false;
    for (auto _ : state) {
        const auto one = common::LoadNetwork(*f.dm, 26);
        benchmark::DoNotOptimize(one);
        totals.run(0, {.KVK = 350, .SK = 11, .NOM = kNumber});
        found = f.dm->dxMemR_FPO.rowCount() == kRecipients / 2
            && documentwindows::certificateRowHeld(*f.dm, kTable, kPlanLine);
    }
    if (!found || totals.shown(0, {}, std::nullopt) == data::Money())
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenPlanForUpdate)->Unit(benchmark::kMillisecond);

void BM_OpenPlanForUpdateBaseline(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray number = kNumber.toUtf8();
    bool found = false;
    for (auto _ : state) {
        sqlite3_stmt *network = nullptr;
        if (sqlite3_prepare_v2(f.native,
                               "SELECT ips, kvk, kobl, kraj, ksel, kpol, utrv, vtrv, srk, krk, npo, npop, kokpo"
                               " FROM fpo WHERE Utrv = ?1",
                               -1, &network, nullptr)
            != SQLITE_OK)
            die("prepare", f.native);
        sqlite3_bind_int64(network, 1, 26);
        int recipients = 0;
        while (sqlite3_step(network) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(network); ++column)
                benchmark::DoNotOptimize(sqlite3_column_value(network, column));
            ++recipients;
        }
        sqlite3_finalize(network);
        found = recipients == kRecipients / 2;
        found = run(f.native, "SELECT SUM(SUTVR) FROM zminv WHERE Nom = ?1 AND Kvk = ?2 AND Sk = ?3", number, {350, 11})
            && found;
        found = run(f.native,
                    "SELECT Nom, Kpol, Kpk, Kfk, Kekv, Sk FROM zminv WHERE Nom = ?1 AND Kpol = ?2 AND Kpk = ?3"
                    " AND Kfk = ?4 AND Kekv = ?5 AND Sk = ?6",
                    number, {kPlanLine.KPOL, kPlanLine.KPK, kPlanLine.KFK, kPlanLine.KEKV, kPlanLine.SK})
            && found;
    }
    if (!found)
        state.SkipWithError("the statements found nothing");
}
BENCHMARK(BM_OpenPlanForUpdateBaseline)->Unit(benchmark::kMillisecond);

} // namespace
