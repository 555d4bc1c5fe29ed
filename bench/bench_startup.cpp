// The start-up of the program (settings, connections, the dictionary caches,
// the current budget) on a program folder of realistic size, against reading
// the same rows from native SQLite tables into MemTables.
//
//     build-NAME/bench/bench_startup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The folder is generated once per run under QDir::tempPath() and removed at
// exit: the demo folder with 20 000 fund managers in fpo.dbf, 3 000 banks,
// 5 000 programme codes, 400 economic codes and 50 000 payment instructions in
// QZ.DBF. BM_Startup builds the main window offscreen and runs RunStartup with
// no progress window, the program's code-page and structure-upgrade hooks
// (every table already marked and in its layout, as at most starts) and the
// maintenance and placement hooks left empty. The
// baseline copies every table the start-up reads into a native table of an
// in-memory database once, then runs the same statements on them and fills a
// MemTable from each. Both report the peak resident memory of the process
// (getrusage ru_maxrss) as maxrss_MB.

#include "offscreenapplication.h"

#include "app/codepages.h"
#include "app/startup.h"
#include "app/structureupgrade.h"
#include "app/tfrmmainform.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/decimal.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/connection_p.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

using namespace common;
using namespace app;

namespace {

// These counts set the size of the generated tables, and the formulas in writeLargeTables lean on
// them. KPOL, for one, runs from 100000 to 119999 for 20 000 managers, so each manager has its own
// six-digit code.
constexpr int kFundManagers = 20000;
constexpr int kBanks = 3000;
// Ten rows go to each departmental code, so kKvk (350) owns rows 3490 to 3499. With fewer than 3
// 500 rows the payments of QZ.DBF would name programme codes that Pklvid.dbf does not hold.
constexpr int kProgrammes = 5000;
constexpr int kEconomicCodes = 400;
constexpr int kPayments = 50000;
// The departmental code of the demo folder's budget: ten programme codes.
constexpr qint64 kKvk = 350;

// std::exit runs the destructors of static objects, so the temporary folder held by folder() is
// still removed. Objects local to the callers are not destroyed.
[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

// Counts the boxes the start-up would show; there must be none.
class CountingMessages : public ui::MessageService {
public:
    // Each override records its text and returns at once, so a box can neither block the run nor
    // pass unnoticed.
    void error(const QString &text, const QString &) override { shown << text; }
    void message(const QString &text, const QString &) override { shown << text; }
    bool question(const QString &text, const QString &) override
    {
        // The answer is always "no"; BM_Startup reports the recorded text as an error after its
        // loop.
        shown << text;
        return false;
    }
    int choose(const QString &text, const QString &, ui::MessageIcon, const std::array<ui::ChoiceButton, 3> &) override
    {
        shown << text;
        return 0;
    }
    QStringList shown;
};

// The kernel keeps this figure as a high-water mark for the whole process, so it never falls. When
// several benchmarks share a run, a later one reports at least the peak of those before it,
// generation of the folder included; filter to one benchmark to see its own peak.
double maxRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Writes a table record by record, as one change.
void writeTable(const QString &path, const dbf::FieldList &layout, unsigned char languageByte, int count,
                const std::function<void(dbf::RecordBuffer &, int)> &fill)
{
    // The file is created first and then opened as a table, and all appends sit between one
    // begin() and one commit().
    dbf::DbfTable::create(path, layout.fields, {languageByte, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    table.begin();
    for (int i = 0; i < count; ++i) {
        // A new blank record for each row keeps fields that `fill` does not set from carrying over
        // the previous row's values.
        dbf::RecordBuffer record = table.blankRecord();
        fill(record, i);
        table.append(record);
    }
    table.commit();
}

// Writes the five tables that are far larger here than in the demo folder. Every value is computed
// from the row number, so each run measures the same data.
void writeLargeTables(const QString &root)
{
    const QString ndi = root + QStringLiteral("/NDI");
    if (!QDir().mkpath(ndi))
        die(QStringLiteral("cannot make ") + ndi);

    writeTable(root + QStringLiteral("/fpo.dbf"), FpoFieldList(), dbf::kLanguageByte1251, kFundManagers,
               [](dbf::RecordBuffer &r, int i) {
                   // The remainders give each column its own number of distinct values: 500
                   // departmental codes over 20 000 rows make 40 managers a code.
                   r.setNumber(r.fieldIndex(u"KVK"), qint64(1 + i % 500));
                   r.setNumber(r.fieldIndex(u"KOBL"), qint64(1 + i % 26));
                   r.setNumber(r.fieldIndex(u"KRAJ"), qint64(i % 40));
                   r.setNumber(r.fieldIndex(u"KPOL"), qint64(100000 + i));
                   r.setNumber(r.fieldIndex(u"UTRV"), qint64(1 + i % 26));
                   r.setNumber(r.fieldIndex(u"VTRV"), qint64(i % 30));
                   r.setNumber(r.fieldIndex(u"SRK"), qint64(1 + i % 3));
                   // Integer division puts ten managers under one KRK: rows 20 to 29 all get
                   // 100002, which is also the KPOL of row 2.
                   r.setNumber(r.fieldIndex(u"KRK"), qint64(100000 + i / 10));
                   r.setText(r.fieldIndex(u"NPO"), QStringLiteral("Розпорядник коштів № %1").arg(i + 1));
                   // The step of 37 keeps the numbers distinct and eight digits long, from
                   // 20000000 to 20739963.
                   r.setText(r.fieldIndex(u"KOKPO"), QString::number(20000000 + i * 37));
                   r.setText(
                       r.fieldIndex(u"NPOP"),
                       QStringLiteral("Комунальний заклад \"Установа бюджетної сфери № %1\" міської ради").arg(i + 1));
                   r.setNumber(r.fieldIndex(u"IPS"), qint64(0));
               });
    writeTable(ndi + QStringLiteral("/BNK.dbf"), fixtures::BnkFieldList(), dbf::kLanguageByte866, kBanks,
               [](dbf::RecordBuffer &r, int i) {
                   r.setNumber(r.fieldIndex(u"MFO"), qint64(300001 + i));
                   r.setText(r.fieldIndex(u"NAZ"), QStringLiteral("АТ \"Банк розвитку\" відділення %1").arg(i + 1));
                   r.setText(r.fieldIndex(u"NCKS"), QString::number(i % 10000));
               });
    // Ten codes for each departmental code from 1 to 500.
    writeTable(ndi + QStringLiteral("/Pklvid.dbf"), fixtures::PklvidFieldList(), dbf::kLanguageByte866, kProgrammes,
               [](dbf::RecordBuffer &r, int i) {
                   // Row 3490 gives (1 + 349) * 10000 + 1010 = 3501010 and row 3499 gives 3501100.
                   // These are the ten codes the payments use, so the two formulas must change
                   // together.
                   r.setNumber(r.fieldIndex(u"KPK"), qint64((1 + i / 10) * 10000 + 1010 + i % 10 * 10));
                   r.setNumber(r.fieldIndex(u"KFK"), qint64(100 + i % 900));
                   r.setText(r.fieldIndex(u"NAMEK"), QStringLiteral("Програма %1").arg(i + 1));
                   r.setText(r.fieldIndex(u"NAMEP"),
                             QStringLiteral("Керівництво і управління у сфері діяльності, програма № %1 "
                                            "відповідального виконавця бюджетної програми")
                                 .arg(i + 1));
               });
    writeTable(
        ndi + QStringLiteral("/KLstt.dbf"), fixtures::KlsttFieldList(), dbf::kLanguageByte866, kEconomicCodes,
        [](dbf::RecordBuffer &r, int i) {
            r.setNumber(r.fieldIndex(u"KEKV"), qint64(1000 + i * 20));
            r.setText(r.fieldIndex(u"NAMEK"), QStringLiteral("Видатки за кодом %1").arg(1000 + i * 20));
            r.setText(r.fieldIndex(u"NA"),
                      QStringLiteral("Оплата товарів і послуг, стаття економічної класифікації %1").arg(1000 + i * 20));
        });
    writeTable(root + QStringLiteral("/QZ.DBF"), QzFieldList(), dbf::kLanguageByte866, kPayments,
               [](dbf::RecordBuffer &r, int i) {
                   // 2026 has 365 days, so the dates stay within that year: row 364 falls on 31
                   // December and row 365 on 1 January again.
                   const QDate day = QDate(2026, 1, 1).addDays(i % 365);
                   r.setNumber(r.fieldIndex(u"OP"), qint64(0));
                   r.setText(r.fieldIndex(u"ND"), QString::number(i + 1));
                   r.setDate(r.fieldIndex(u"DA"), day);
                   r.setText(r.fieldIndex(u"NLSA"),
                             QStringLiteral("UA%1820172034310000000%2")
                                 .arg(10 + i % 89)
                                 .arg(i % 100000, 6, 10, QLatin1Char('0')));
                   r.setNumber(r.fieldIndex(u"KVK"), kKvk);
                   // Cycles through 3501010 to 3501100, the ten codes of department 350 in
                   // Pklvid.dbf.
                   r.setNumber(r.fieldIndex(u"KPK"), kKvk * 10000 + 1010 + i % 10 * 10);
                   r.setNumber(r.fieldIndex(u"KEKV"), qint64(2210 + i % 6 * 10));
                   // The first number counts hundredths. Row 0 gives 100.00, row 1 gives 179.19,
                   // and row 31570 passes the modulus and gives 128.30, so amounts stay below 2
                   // 500 100.00. The cast keeps the product in 64 bits if kPayments is raised.
                   r.setNumber(r.fieldIndex(u"S"), dbf::Decimal{10000 + (qint64(i) * 7919) % 250000000, 2});
                   r.setText(r.fieldIndex(u"POLUT"), QStringLiteral("ТОВ \"Постачальник № %1\"").arg(i % 700));
                   // The last percent sign has no digit after it, so arg() leaves it as text.
                   r.setText(r.fieldIndex(u"NAZ"),
                             QStringLiteral("Оплата за товари згідно рахунку №%1 від %2, у т.ч. ПДВ 20%")
                                 .arg(i + 1)
                                 .arg(day.toString(QStringLiteral("dd.MM.yyyy"))));
               });
}

// The generated program folder, made on first use.
const QString &folder()
{
    // `dir` must be declared before `made`, whose initializer writes into it. Being static, it
    // lives until exit, when its destructor removes the folder.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench_startup-XXXXXX"));
    // The flag exists to run the generation once, however often the benchmark library calls the
    // functions that ask for the folder.
    static const bool made = [] {
        if (!dir.isValid())
            die(QStringLiteral("cannot make a temporary folder"));
        writeLargeTables(dir.path());
        fixtures::buildDemoFolder(dir.path()); // the rest, keeping the tables above
        return true;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

void BM_Startup(benchmark::State &state)
{
    ensureOffscreenApplication();
    // Calling folder() here, ahead of the loop, keeps the generation of the tables out of the
    // measured time.
    const ProgramFolders folders = programFoldersOf(folder());
    CountingMessages messages;
    // The service is installed by pointer to a local object, so it has to be reset before this
    // function returns.
    ui::setMessageService(&messages);
    StartupOptions options;
    options.loading.fixCodePages = [](Tdm &dm) { FixCodePages(dm, nullptr); };
    options.loading.upgradeStructure = [](Tdm &, const StructureUpgrade &upgrade) {
        // A zero code page selects the upgrade that takes none.
        if (upgrade.codePage)
            UpgradeDbfStructureCp(upgrade.path, upgrade.fieldList, upgrade.codePage);
        else
            UpgradeDbfStructure(upgrade.path, upgrade.fieldList);
        return true;
    };
    // Both objects are built and destroyed within the iteration, so their construction and
    // destruction are timed too. The form is declared after `dm`, which it is given, and is
    // therefore destroyed first.
    for (auto _ : state) {
        Tdm dm(folders);
        TfrmMainForm mainForm(dm);
        RunStartup(dm, options);
        mainForm.showCurrentBudget();
        benchmark::DoNotOptimize(dm.dxMemR_ZPK.rowCount());
    }
    ui::setMessageService(nullptr);
    // The list gathers texts over all iterations, so a single box in any of them marks the whole
    // result as failed.
    if (!messages.shown.isEmpty())
        state.SkipWithError(messages.shown.join(QLatin1Char('\n')).toLocal8Bit().constData());
    state.counters["maxrss_MB"] = maxRssMb();
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

// The statements of the start-up's caches over native copies of their tables.
struct NativeDictionaries {
    sql::Connection connection;
    std::vector<std::pair<QString, QString>> statements; // cache name, SQL over the native tables

    explicit NativeDictionaries(const ProgramFolders &folders)
        : connection(folders.ndiDir)
    {
        connection.open();
        // Needed only for its SQL texts and table names. It ends with the constructor, which is
        // why `statements` keeps strings and no pointers to queries or tables.
        Tdm dm(folders);
        // Pairs each query with the table it fills. A cache added to the start-up needs a pair
        // here too, or the baseline would read less than BM_Startup does.
        const std::pair<sql::Query *, data::MemTable *> caches[] = {
            {&dm.qrSelUtrv, &dm.dxMemR_Utrv}, {&dm.qrSelBNK, &dm.dxMemR_ZPB}, {&dm.qrSelBudg, &dm.dxMemR_ZPBudg},
            {&dm.qrSelKPK, &dm.dxMemR_ZPP},   {&dm.qrBudgets, &dm.tbBudgets}, {&dm.qrKpkAll, &dm.tbKpkAll},
            {&dm.qrKfk, &dm.tbKFK},           {&dm.qrKpkMb, &dm.tbKpkMb},     {&dm.qrTKpkMB, &dm.tbTKpkMB},
            {&dm.qrKvkMbAll, &dm.tbKvkMb},    {&dm.qrSelKFB, &dm.dxMemR_KFB}, {&dm.qrKKDAll, &dm.tbKKDAll},
            {&dm.qrBudMF, &dm.tbBudMF},       {&dm.qrSelKFK, &dm.dxMemR_ZPF}, {&dm.qrSelKpkMb, &dm.dxMemR_ZppMb},
            {&dm.qrSelKEKV, &dm.dxMemR_ZPK},  {&dm.qrSelRSK, &dm.dxMemR_SK},
        };
        // Matches a quoted file name in any letter case: for "Pklvid.dbf" capture 0 is the name
        // with its quotes and capture 1 is Pklvid, which becomes n_pklvid.
        static const QRegularExpression quotedFile(QStringLiteral("\"([^\"]+)\\.dbf\""),
                                                   QRegularExpression::CaseInsensitiveOption);
        std::set<QString> copied;
        for (const auto &[query, table] : caches) {
            QString text = query->sql();
            // The matches come from the query's own text, because `text` is rewritten inside the
            // loop.
            for (const QRegularExpressionMatch &m : quotedFile.globalMatch(query->sql())) {
                const QString native = QStringLiteral("n_") + m.captured(1).toLower();
                // insert() reports true only for a new name, so a table used by several
                // statements, or spelled in different cases, is copied once. CREATE TABLE AS
                // carries over no indexes.
                if (copied.insert(native).second)
                    connection.execute(
                        QStringLiteral("CREATE TABLE main.%1 AS SELECT * FROM %2").arg(native, m.captured(0)));
                // Replaces every occurrence of this exact spelling; another spelling of the same
                // file is a match of its own and gets the same native name.
                text.replace(m.captured(0), native);
            }
            statements.emplace_back(table->name(), text);
        }
    }
};

// Runs the statement and fills the table: integers, amounts as Money, text.
void loadNative(sqlite3 *db, const QString &sql, data::MemTable &table)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    // The index is 0 when the statement has no such parameter, and then nothing is bound.
    const int parameter = sqlite3_bind_parameter_index(statement, ":paKpk");
    if (parameter > 0)
        sqlite3_bind_int64(statement, parameter, kKvk);
    const int columns = sqlite3_column_count(statement);
    std::vector<data::MemField> fields(columns);
    for (int c = 0; c < columns; ++c)
        fields[c].name = QString::fromUtf8(sqlite3_column_name(statement, c));
    std::vector<std::vector<QVariant>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                // SQLite types values, not result columns, so the kind is taken from the values as
                // they arrive. A column that yields only text or NULL keeps the default kind of
                // MemField.
                fields[c].kind = data::MemFieldKind::Integer;
                row[c] = qint64(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                fields[c].kind = data::MemFieldKind::Money;
                row[c] = QVariant::fromValue(data::Money::fromDouble(sqlite3_column_double(statement, c)));
                break;
            case SQLITE_TEXT:
                // Copied into a QString because SQLite's buffer does not outlive the next step.
                row[c] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                           sqlite3_column_bytes(statement, c));
                break;
            default:
                // NULL leaves the element an invalid QVariant.
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    table.replaceContent(std::move(fields), std::move(rows));
}

void BM_StartupBaseline(benchmark::State &state)
{
    // The native copies are made before the loop and so are not timed, but the memory they take
    // counts in maxrss_MB.
    NativeDictionaries native(programFoldersOf(folder()));
    for (auto _ : state) {
        // The tables of one iteration are all kept until its end, as the start-up keeps its caches
        // together, and freeing them is part of the measured time.
        std::vector<std::unique_ptr<data::MemTable>> caches;
        for (const auto &[name, sql] : native.statements) {
            caches.push_back(std::make_unique<data::MemTable>(name));
            loadNative(sql::ConnectionInternals::handle(native.connection), sql, *caches.back());
        }
        benchmark::DoNotOptimize(caches.back()->rowCount());
    }
    state.counters["maxrss_MB"] = maxRssMb();
}
BENCHMARK(BM_StartupBaseline)->Unit(benchmark::kMillisecond);

} // namespace
