/*
 * Builds the demo folder and checks what it holds against the program's own layouts, name rules
 * and checking routines, so that a change in either shows up here. Tests of the DemoFolder fixture
 * share one folder built for the suite and only read it. Tests that alter a folder, or need
 * another one, build their own. Tables are mostly read whole, as rows keyed by upper-case field
 * names, and then looked up by key or gathered into sets to see whether codes in one table exist
 * in another. Minimum counts keep such loops from passing on empty tables.
 */
#include "fixtures/demofolder.h"

#include "support/tempfolder.h"
#include "tablerows.h"

#include "common/commonroutines.h"
#include "common/identifierchecks.h"
#include "common/settings.h"
#include "common/tablelayouts.h"
#include "common/yeartables.h"
#include "distributions/exchange/distributionexchange.h"
#include "distributions/orders/orderexchange.h"
#include "payment_documents/core/exchangefiles.h"
#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

using namespace common;

using testsupport::tableRows;
using testsupport::TempFolder;

namespace {

using Rows = std::vector<QHash<QString, QString>>;

// Used both to reach the sample exchange files and to leave them out of the sweep over the
// program's tables.
const QString kExchangeFolder = QStringLiteral("Обмін");

// Nothing may write to the shared folder here: the tests run in one process over the same files,
// and a changed table would make the result depend on their order.
class DemoFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        fixtures::buildDemoFolder(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // The tests write some names in another letter case than the list of expected files does, such
    // as NDI/BNP.DBF for NDI/Bnp.dbf, so paths are resolved here and not simply joined.
    static QString path(const QString &name) { return qz::resolvePath(s_folder->path(), name); }
    // Reads the table from disk at each call and returns a new vector. Keep the result in a
    // variable when iterators are needed, as begin() and end() of two calls belong to different
    // vectors. Records marked deleted are included, because the scan does not leave them out.
    static Rows rows(const QString &name) { return tableRows(path(name)); }

    static std::unique_ptr<TempFolder> s_folder;
};

std::unique_ptr<TempFolder> DemoFolder::s_folder;

// Every file under a folder, by its path relative to it, with its bytes.
std::map<QString, QByteArray> filesUnder(const QString &root)
{
    // Keyed by relative path, so two readings of a folder can be compared entry by entry; the
    // map's order also makes failures come in a steady order.
    std::map<QString, QByteArray> files;
    // Hidden files are included, so a stray one changes the count as well.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(root).relativeFilePath(file)] = testsupport::readFile(file);
    }
    return files;
}

} // namespace

TEST_F(DemoFolder, HoldsEveryTableTheProgramReadsWithItsLanguageByte)
{
    // This list and yearTables below together must name each table outside the exchange folder
    // exactly once, because the last check of the test compares their combined length with the
    // number of files found.
    const char *const expected[] = {
        "NDI/Utrv.dbf",
        "NDI/BNK.dbf",
        "NDI/Budget.dbf",
        "NDI/Pklvid.dbf",
        "NDI/Klvid.dbf",
        "NDI/PklvidMb.dbf",
        "NDI/TPKLVKMB.DBF",
        "NDI/Kvk_mb.dbf",
        "NDI/Klfin.dbf",
        "NDI/Kldoh.dbf",
        "NDI/Klbud_mf.dbf",
        "NDI/KLstt.dbf",
        "NDI/Rsk.dbf",
        "NDI/Accounts.dbf",
        "NDI/Otrim.dbf",
        "NDI/ZOtrim.Dbf",
        "NDI/AccDistr.dbf",
        "NDI/AccDisKr.dbf",
        "NDI/Bnp.dbf",
        "fpo.dbf",
        "URZB.DBF",
        "FINZB.DBF",
        "QZ.DBF",
        "ORDER.DBF",
        "Zvdd.Dbf",
        "Vdd.dbf",
        "VddArh.dbf",
        "ZUrzbf.Dbf",
        "ZUrzbf1.Dbf",
        "ZfinzbP.Dbf",
        "ZfinzbP1.Dbf",
        "Zzdb.Dbf",
        "Zzdbf.Dbf",
        "Zzdb1.Dbf",
        "Zzdbu.Dbf",
        "Zzdbu1.Dbf",
        "ZZdbch.Dbf",
        "ZzdbA.Dbf",
        "ZZrvsf.Dbf",
        "NDI/ZKpk.Dbf",
        "Zzdbr.Dbf",
        "Zzdbm.Dbf",
        // the templates of the individual estimate's work tables
        "Zzdbri.Dbf",
        "Zzdbri1.Dbf",
        // the templates of the change registers
        "Zmin.Dbf",
        "Zdvdr.Dbf",
        "Zdvdm.Dbf",
        "Zzminf.Dbf",
        "ZDvd.Dbf",
        "ZmChR.Dbf",
        "ZmChM.Dbf",
        // the templates of the estimate change certificate's work tables
        "Zzminri.Dbf",
        "Zzminri1.Dbf",
        "Zzminr.Dbf",
        "NDI/ZKekv.Dbf",
        // the registers of plan changes' and the general-fund plan certificate's
        "Zzminm.Dbf",
        // the special-fund plan certificate's
        "Zzminmsi.Dbf",
        "Zzminms1.Dbf",
        // the template of the work table of the plan-of-use check
        "ZZpvCh.dbf",
        // the templates of the plan-of-use and the plan-change exchange files
        "ZzPvdb.Dbf",
        "Zzmpv.Dbf",
        // the templates of the consolidated plan-of-use reports
        "Zzpvdbr.Dbf",
        "Zzpvdbm.Dbf",
        // the templates of the individual plans of use
        "Zzpvri1.Dbf",
        "Zzpvri.Dbf",
        // the templates of the plan-change certificates
        "Zzmpvri.Dbf",
        "Zzmpvmi.Dbf",
        "Кошторис 350022/Zvdb_350022.dbf",
        "Зміни 350022/Zminv_350022.dbf",
    };
    // The network, the exchange templates and the exchange files are marked 1251.
    const QSet<QString> marked1251 = {u"fpo.dbf"_qs,  u"Zzdb1.Dbf"_qs,       u"Zzdbu.Dbf"_qs,        u"Zzdbu1.Dbf"_qs,
                                      u"Zmin.Dbf"_qs, u"Zvdb_350022.dbf"_qs, u"Zminv_350022.dbf"_qs, u"ZzPvdb.Dbf"_qs};
    for (const char *name : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromUtf8(name))));
    }
    // The estimates of the three kinds, the schedules, the changes of
    // assignments, credits and repayment with their other receipts, the
    // ministry's notices, the other receipts, the plan of use and its changes
    // and the refined estimate of the working year.
    const QString year = QString::number(qz::today().year());
    // Names depend on the year of the program's clock, so they are put together here and not
    // listed as text. The last one is the name of the first estimate table with a U in front.
    const QString yearTables[] = {YearTableName(QLatin1String(kEstimatePrefixes[0]), year),
                                  YearTableName(QLatin1String(kEstimatePrefixes[1]), year),
                                  YearTableName(QLatin1String(kEstimatePrefixes[2]), year),
                                  YearTableName(QLatin1String(kSchedulePrefixes[0]), year),
                                  YearTableName(QLatin1String(kSpecialFundSchedulePrefix), year),
                                  YearTableName(QLatin1String(kChangePrefixes[0]), year),
                                  YearTableName(QLatin1String(kChangeTotalPrefixes[0]), year),
                                  YearTableName(QLatin1String(kChangePrefixes[1]), year),
                                  YearTableName(QLatin1String(kChangeTotalPrefixes[1]), year),
                                  YearTableName(QLatin1String(kChangePrefixes[2]), year),
                                  YearTableName(QLatin1String(kChangeOtherReceiptsPrefix), year),
                                  YearTableName(QLatin1String(kAnnualNoticePrefixes[0]), year),
                                  YearTableName(QLatin1String(kMonthlyNoticePrefixes[0]), year),
                                  YearTableName(QLatin1String(kOtherReceiptsPrefix), year),
                                  YearTableName(u"Pvdb_"_qs, year),
                                  YearTableName(u"Zmpv_"_qs, year),
                                  u'U' + YearTableName(QLatin1String(kEstimatePrefixes[0]), year)};
    for (const QString &name : yearTables)
        EXPECT_TRUE(QFileInfo::exists(path(name))) << name.toStdString();

    int tables = 0;
    // A file that fits more than one of the patterns is still listed once, which the count at the
    // end relies on.
    QDirIterator it(s_folder->path(), {QStringLiteral("*.dbf"), QStringLiteral("*.DBF"), QStringLiteral("*.Dbf")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The slash is part of the comparison, so a folder whose name merely begins with the same
        // letters would still be swept.
        if (QDir(s_folder->path()).relativeFilePath(file).startsWith(kExchangeFolder + u'/'))
            continue; // the sample exchange files, checked below
        SCOPED_TRACE(file.toStdString());
        const dbf::DbfTable table(file);
        // The lookup is by bare file name in its exact letter case: the table in "Кошторис 350022"
        // is found as Zvdb_350022.dbf. A table not in the set is expected to be marked 866.
        EXPECT_EQ(table.header().languageByte,
                  marked1251.contains(QFileInfo(file).fileName()) ? dbf::kLanguageByte1251 : dbf::kLanguageByte866);
        ++tables;
    }
    // The loops above prove that no named table is missing; this proves that there is none besides
    // them. A table added to the demo must therefore be added to one of the lists.
    EXPECT_EQ(tables, int(std::size(expected) + std::size(yearTables)));
}

TEST_F(DemoFolder, PlanOfUseMatchesItsMonthsUnderOneCodeAndNotTheOther)
{
    const QString table = path(YearTableName(u"Pvdb_"_qs, QString::number(qz::today().year())));
    const dbf::DbfTable held(table);
    // The header's fields are copied into plain FieldDefs, so just name, type and sizes are
    // compared, in their order.
    EXPECT_EQ(std::vector<dbf::FieldDef>(held.header().fields.begin(), held.header().fields.end()),
              common::PlanOfUseFieldList().fields);
    std::map<QString, double> yearly;  // general fund of the yearly rows, by KEKVB
    std::map<QString, double> monthly; // of the monthly general-fund rows
    std::set<QString> units;
    for (const auto &row : testsupport::tableRows(table)) {
        const QString kekvb = row.value(u"KEKVB"_qs).trimmed();
        const QString sk = row.value(u"SK"_qs).trimmed();
        units.insert(row.value(u"KPOL"_qs).trimmed());
        // Yearly rows (SK 10) keep their amount in SUTVG and monthly rows (SK 11) in SUTVR, so
        // each kind is summed from its own column. Rows of another SK add to neither sum, though
        // their unit has been noted above.
        if (sk == u"10")
            yearly[kekvb] += row.value(u"SUTVG"_qs).toDouble();
        else if (sk == u"11")
            monthly[kekvb] += row.value(u"SUTVR"_qs).toDouble();
    }
    EXPECT_EQ(units, (std::set<QString>{u"350021"_qs, u"350022"_qs}));
    // The two sums add up different numbers of rows and may differ in the last binary digits,
    // which this comparison tolerates.
    EXPECT_DOUBLE_EQ(yearly[u"2281"_qs], monthly[u"2281"_qs]);
    // The difference under 2282 is wanted: it gives the demo a plan whose year and months
    // disagree, beside one where they agree.
    EXPECT_NE(yearly[u"2282"_qs], monthly[u"2282"_qs]);
    // The lookups above create a key that is missing, so both codes are in the map by now; the
    // size shows that there is no third one.
    EXPECT_EQ(yearly.size(), 2u);
}

TEST_F(DemoFolder, PlanChangesHoldTwoCertificatesOfTheDemoUnit)
{
    const QString table = path(YearTableName(u"Zmpv_"_qs, QString::number(qz::today().year())));
    const dbf::DbfTable held(table);
    EXPECT_EQ(std::vector<dbf::FieldDef>(held.header().fields.begin(), held.header().fields.end()),
              common::PlanChangeFieldList().fields);
    // Sets, because a certificate spans several rows: what matters is which numbers, units and
    // codes occur, not how often.
    std::set<QString> certificates;
    std::set<QString> units;
    std::set<QString> codes;
    for (const auto &row : testsupport::tableRows(table)) {
        certificates.insert(row.value(u"NOM"_qs).trimmed());
        units.insert(row.value(u"KPOL"_qs).trimmed());
        codes.insert(row.value(u"SK"_qs).trimmed());
    }
    // The test of the individual forms picks "Д-2" by this number, so renaming the certificate
    // breaks that test too.
    EXPECT_EQ(certificates, (std::set<QString>{u"5"_qs, u"Д-2"_qs}));
    EXPECT_EQ(units, std::set<QString>{u"350021"_qs});
    EXPECT_EQ(codes, (std::set<QString>{u"10"_qs, u"11"_qs, u"12"_qs}));
}

TEST_F(DemoFolder, ExchangeFolderHoldsOneFileOfEachKindInItsLayout)
{
    using payment_documents::ExchangeKind;
    // The kinds name their date and account columns differently, so the columns are part of the
    // case: DA and IBANA for instructions, DATER and RRAX for the other two.
    struct Case {
        ExchangeKind kind;
        const char *dateField;    // the date the file is named by
        const char *accountField; // the institution's account
    };
    const Case cases[] = {
        {ExchangeKind::Instructions, "DA", "IBANA"},
        {ExchangeKind::Financial, "DATER", "RRAX"},
        {ExchangeKind::Legal, "DATER", "RRAX"},
    };
    // Three kinds and two further documents make five files. Hidden files are counted as well, so
    // nothing else may lie in the folder.
    const QStringList files = QDir(path(kExchangeFolder)).entryList(QDir::Files | QDir::Hidden);
    // Besides them, the distribution and the order.
    EXPECT_EQ(files.size(), int(std::size(cases)) + 2) << files.join(u' ').toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Only the first two characters of the name are kept, so the empty unit and the null date
        // given here do not matter.
        const QString prefix =
            payment_documents::ExchangeFileName(c.kind, payment_documents::InstructionVariant::Payments, QString(),
                                                QDate())
                .left(2);
        // The digit after the prefix keeps out names that begin with the same two letters and go
        // on with others.
        const QStringList ofKind =
            files.filter(QRegularExpression(QStringLiteral("^") + prefix + QStringLiteral("\\d")));
        // Must stop the test on failure: front() below needs an entry, and with two files it would
        // be unclear which one is checked.
        ASSERT_EQ(ofKind.size(), 1) << files.join(u' ').toStdString();
        const QString file = path(kExchangeFolder + u'/' + ofKind.front());

        const dbf::DbfTable table(file);
        EXPECT_EQ(table.header().languageByte, dbf::kLanguageByte1251);
        const std::vector<payment_documents::ExchangeField> &layout = payment_documents::ExchangeFields(c.kind);
        // Equal sizes are required before the loop, which reads both lists by the same index.
        ASSERT_EQ(table.header().fields.size(), layout.size());
        for (size_t f = 0; f < layout.size(); ++f)
            EXPECT_EQ(table.header().fields[f].name, layout[f].def.name);

        const Rows written = tableRows(file);
        ASSERT_FALSE(written.empty());
        // The date is taken from the first row, and the name is then formed again from it and the
        // unit 350021. The file name and its contents thus have to agree, whatever day the folder
        // was built on.
        const QDate date = QDate::fromString(written.front().value(QLatin1String(c.dateField)), u"yyyyMMdd");
        EXPECT_EQ(ofKind.front(),
                  payment_documents::ExchangeFileName(c.kind, payment_documents::InstructionVariant::Payments,
                                                      QStringLiteral("350021"), date));
        for (const auto &row : written) {
            EXPECT_EQ(row.value(QStringLiteral("KPOL")).trimmed(), u"350021");
            // Compared with the first row, so the file speaks for a single account without the
            // test having to know its number.
            EXPECT_EQ(row.value(QLatin1String(c.accountField)), written.front().value(QLatin1String(c.accountField)));
        }
    }
}

TEST_F(DemoFolder, ExchangeFolderHoldsTheDistributionAndTheOrderAsExported)
{
    // The exchange layout carries more than the column itself for each field; only the definition
    // part can be compared with a table's header.
    std::vector<dbf::FieldDef> orderFields;
    for (const documents::ExchangeField &field : distributions::orderExchangeFields())
        orderFields.push_back(field.def);
    // The order file is named by the date in the first row of ORDER.DBF, so that table must have a
    // row.
    const QDate orderDate = QDate::fromString(rows(QStringLiteral("ORDER.DBF")).front().value(u"DAGL"_qs), u"yyyyMMdd");
    // The two documents differ in their marking: the distribution goes out as 1251, the order as
    // 866. Each is compared with the table it was exported from.
    const struct {
        QString name;
        const char *source;
        std::vector<dbf::FieldDef> fields;
        unsigned char languageByte;
    } cases[] = {
        {u"vdd_350021.dbf"_qs, "VddArh.dbf",
         distributions::distributionFieldDefs(distributions::DistributionLayout::Others), dbf::kLanguageByte1251},
        {distributions::orderExchangeFile(orderDate), "ORDER.DBF", orderFields, dbf::kLanguageByte866},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = path(kExchangeFolder + u'/' + c.name);
        ASSERT_TRUE(QFileInfo::exists(file));
        const dbf::DbfTable table(file);
        EXPECT_EQ(table.header().languageByte, c.languageByte);
        EXPECT_EQ(std::vector<dbf::FieldDef>(table.header().fields.begin(), table.header().fields.end()), c.fields);

        // Every row of the document, in its order, with its codes and amount.
        const Rows written = tableRows(file);
        const Rows source = rows(QLatin1String(c.source));
        // A lost or doubled row stops the test here; otherwise the loop would read past the
        // shorter table or compare rows that do not belong together.
        ASSERT_EQ(written.size(), source.size());
        for (size_t row = 0; row < written.size(); ++row) {
            // Only the columns that the exported file and its source have in common are compared,
            // and trimmed, so padding to a different width is no difference.
            for (const char *field : {"NRGL", "KPOL", "KEKV", "KPK", "S0"}) {
                const QString name = QLatin1String(field);
                EXPECT_EQ(written[row].value(name).trimmed(), source[row].value(name).trimmed()) << field;
            }
        }
    }
}

TEST_F(DemoFolder, ProgramTablesHaveTheProgramsLayouts)
{
    // Whole definitions are compared in order, so a field that is moved, widened or given another
    // type fails just as a missing one does.
    const std::pair<const char *, dbf::FieldList> layouts[] = {
        {"fpo.dbf", FpoFieldList()}, {"URZB.DBF", UrzbFieldList()},   {"FINZB.DBF", FinzbFieldList()},
        {"QZ.DBF", QzFieldList()},   {"ORDER.DBF", OrderFieldList()}, {"NDI/BNP.DBF", BnpFieldList()},
    };
    for (const auto &[name, layout] : layouts) {
        SCOPED_TRACE(name);
        const dbf::DbfTable table(path(QLatin1String(name)));
        std::vector<dbf::FieldDef> fields(table.header().fields.begin(), table.header().fields.end());
        EXPECT_EQ(fields, layout.fields);
    }
    // The current and the archived distribution are held against each other and not against a
    // list, so a change of layout has to reach both.
    EXPECT_EQ(dbf::DbfTable(path(QStringLiteral("Vdd.dbf"))).header().fields,
              dbf::DbfTable(path(QStringLiteral("VddArh.dbf"))).header().fields);
}

TEST_F(DemoFolder, EveryAccountAndCodePassesTheProgramsChecks)
{
    // The bank codes of the dictionary; an account whose bank is not among them fails below even
    // if its digits are right.
    QSet<QString> banks;
    for (const auto &bank : rows(QStringLiteral("NDI/BNK.dbf")))
        banks.insert(bank[QStringLiteral("MFO")]);

    // Says which checks the rows of a table go through: a null account skips the IBAN part, a null
    // code the identification part.
    struct Source {
        const char *table;
        const char *account; // an IBAN field
        const char *code;    // an identification code field, or nullptr
        bool keyed;          // the account carries the banks' control digit
    };
    // NDI/Utrv.dbf comes twice because it has two account columns; its code is named only the
    // first time, so it is not counted twice.
    const Source sources[] = {
        {"NDI/Utrv.dbf", "NLS", "KOKPO", true},         {"NDI/Utrv.dbf", "NLSSF", nullptr, true},
        {"NDI/Accounts.dbf", "ACCOUNT", nullptr, true}, {"NDI/AccDistr.dbf", "ACCOUNT", nullptr, true},
        {"NDI/AccDisKr.dbf", "ACCOUNT", "KOKPO", true}, {"NDI/Otrim.dbf", "SCEP", "KOKPO", false},
        {"fpo.dbf", nullptr, "KOKPO", false},
    };
    int ibans = 0;
    int edrpous = 0;
    for (const Source &source : sources) {
        for (const auto &row : rows(QLatin1String(source.table))) {
            SCOPED_TRACE(std::string(source.table) + " " + row.value(QStringLiteral("NAMEK")).toStdString());
            if (source.account) {
                const QString iban = row[QLatin1String(source.account)];
                // A Ukrainian IBAN has two letters and two check digits, then six digits of the
                // bank, then the account. Four characters are skipped and six taken: in UA00123456
                // and so on, the bank is 123456.
                const QString mfo = iban.mid(4, 6);
                EXPECT_TRUE(CheckIban(mfo, iban)) << iban.toStdString();
                EXPECT_TRUE(banks.contains(mfo)) << iban.toStdString();
                for (const QString &bankField : {QStringLiteral("MFO"), QStringLiteral("MFOP")}) {
                    // Tables name their bank column MFO or MFOP, and some may have neither. The
                    // column is asked for first, because reading an absent one would give an empty
                    // string and a false mismatch.
                    if (row.contains(bankField)) {
                        EXPECT_EQ(row[bankField], mfo);
                    }
                }
                // Accounts of the recipients dictionary are not held to the control digit, only to
                // the IBAN's own check and a known bank.
                if (source.keyed) {
                    EXPECT_TRUE(CheckAccountKey(mfo, iban.mid(11))) << iban.toStdString();
                }
                ++ibans;
            }
            if (source.code) {
                const QString code = row[QLatin1String(source.code)];
                EXPECT_TRUE(CheckTaxId(code)) << code.toStdString();
                // Codes of eight digits have a check of their own; codes of another length have
                // only the general one to pass.
                if (code.size() == 8) {
                    EXPECT_TRUE(CheckEdrpou(code)) << code.toStdString();
                    ++edrpous;
                }
            }
        }
    }
    // These floors show that the loops really met accounts and codes; with empty tables nothing
    // above would fail.
    EXPECT_GE(ibans, 20);
    EXPECT_GE(edrpous, 20);
}

TEST_F(DemoFolder, SettingsNameRowsOfTheDictionaries)
{
    const Settings settings = ReadSettings(path(QStringLiteral("VE2Vuv.ini")));
    EXPECT_EQ(settings.MFOA, QStringLiteral("820172"));
    EXPECT_EQ(settings.NameA, QStringLiteral("Тарвель"));
    EXPECT_EQ(settings.BudgetVidB, QStringLiteral("ДБ"));
    EXPECT_EQ(settings.BudgetKind, QStringLiteral("ДБ"));
    EXPECT_TRUE(CheckEdrpou(settings.EDRPOU));
    EXPECT_TRUE(CheckTaxId(settings.EdrpouK));
    // The demo's settings give one and the same code in both places; it is matched with the
    // office's row further down.
    EXPECT_EQ(settings.EdrpouCA, settings.EdrpouK);

    // The setting joins four columns of the budget's row with hyphens: CODE, KVK, VIDB and NAME. A
    // hyphen inside the name would make five parts and stop the test at the next line.
    const QStringList budg = settings.BUDG.split(QLatin1Char('-'));
    ASSERT_EQ(budg.size(), 4) << settings.BUDG.toStdString();
    const Rows budgets = rows(QStringLiteral("NDI/Budget.dbf"));
    const auto budget = std::find_if(budgets.begin(), budgets.end(), [&](const auto &row) {
        return row[QStringLiteral("CODE")] == budg[0] && row[QStringLiteral("KVK")] == budg[1]
            && row[QStringLiteral("VIDB")] == budg[2] && row[QStringLiteral("NAME")] == budg[3];
    });
    ASSERT_NE(budget, budgets.end()) << settings.BUDG.toStdString();

    // Two digits of the region and two of the district, each turned into a number and back to drop
    // the leading zero that the tables do not have: "0203" would give "2" and "3". The length is
    // checked first so that the halves do not overlap.
    ASSERT_EQ(settings.cxObl.size(), 4);
    const QString utrv = QString::number(settings.cxObl.left(2).toInt());
    const QString vtrv = QString::number(settings.cxObl.right(2).toInt());
    const Rows offices = rows(QStringLiteral("NDI/Utrv.dbf"));
    const auto office = std::find_if(offices.begin(), offices.end(), [&](const auto &row) {
        return row[QStringLiteral("UTRV")] == utrv && row[QStringLiteral("VTRV")] == vtrv;
    });
    ASSERT_NE(office, offices.end()) << settings.cxObl.toStdString();
    EXPECT_EQ((*office)[QStringLiteral("KOKPO")], settings.EdrpouK);
    // The dictionary's text goes through the letter routine first, since it is stored in code page
    // 866 while the setting holds the name as shown.
    EXPECT_EQ(FixUkrLetters((*office)[QStringLiteral("NAMEK")]), settings.NameK);

    const Rows network = rows(QStringLiteral("fpo.dbf"));
    // The unit is found by its identification code alone; the checks below then tie it to the
    // office and the budget found above, so the settings describe one consistent institution.
    const auto unit = std::find_if(network.begin(), network.end(),
                                   [&](const auto &row) { return row[QStringLiteral("KOKPO")] == settings.EDRPOU; });
    ASSERT_NE(unit, network.end()) << settings.EDRPOU.toStdString();
    EXPECT_EQ((*unit)[QStringLiteral("UTRV")], utrv);
    EXPECT_EQ((*unit)[QStringLiteral("VTRV")], vtrv);
    EXPECT_EQ((*unit)[QStringLiteral("SRK")], settings.cxSrk);
    EXPECT_EQ((*unit)[QStringLiteral("RM")], settings.cxRiv);
    EXPECT_EQ((*unit)[QStringLiteral("KVK")], budg[1]);
    EXPECT_EQ((*unit)[QStringLiteral("KPOL")], (*budget)[QStringLiteral("KPOL")]);
    EXPECT_EQ((*unit)[QStringLiteral("NPO")], settings.NameR);
    EXPECT_EQ((*unit)[QStringLiteral("NPOP")], settings.NameRFull);

    // The programme list of the budget's department is not empty, and the
    // institution's accounts carry programmes of it.
    const Rows programmes = rows(QStringLiteral("NDI/Pklvid.dbf"));
    // A programme belongs to a department when its code begins with the department's, as 3501010
    // does with 350.
    QSet<QString> ownProgrammes;
    for (const auto &row : programmes)
        if (row[QStringLiteral("KPK")].startsWith(budg[1]))
            ownProgrammes.insert(row[QStringLiteral("KPK")]);
    // At least two, so a choice between programmes can be made; the loop below then requires each
    // of the institution's accounts to carry one of them.
    EXPECT_GE(ownProgrammes.size(), 2);
    for (const auto &account : rows(QStringLiteral("NDI/Accounts.dbf")))
        EXPECT_TRUE(ownProgrammes.contains(account[QStringLiteral("KPK")]));
}

TEST_F(DemoFolder, DictionaryTextsReadBackThroughTheLetterRoutine)
{
    struct Case {
        const char *table;
        const char *keyField;
        const char *key;
        const char *textField;
        const char *text;
    };
    // One row from each of five dictionaries, found by a key column and compared as the user would
    // read it.
    const Case cases[] = {
        {"NDI/KLstt.dbf", "KEKV", "2210", "NAMEK", "Предмети, матеріали, обладнання та інвентар"},
        {"NDI/Rsk.dbf", "SK", "3", "NSK", "Інші джерела власних надходжень"},
        {"NDI/Utrv.dbf", "UTRV", "26", "NAMEK", "ГУ Тарвель у м. Києві"},
        {"NDI/Budget.dbf", "CODE", "2600000000", "NAME", "Бюджет міста Києва"},
        {"NDI/TPKLVKMB.DBF", "KTPK", "1010", "NAMEK", "Надання дошкільної освіти"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Rows table = rows(QLatin1String(c.table));
        const auto row = std::find_if(table.begin(), table.end(), [&](const auto &r) {
            return r[QLatin1String(c.keyField)] == QLatin1String(c.key);
        });
        ASSERT_NE(row, table.end());
        const QString stored = (*row)[QLatin1String(c.textField)];
        // Two things are asked of the stored text: it must not hold the letter itself, and the
        // routine must still bring back the proper spelling on the next line. Either alone would
        // not show that the replacement works both ways.
        EXPECT_FALSE(stored.contains(u'і') || stored.contains(u'І')) << "Cyrillic і is not in code page 866";
        EXPECT_EQ(FixUkrLetters(stored), QString::fromUtf8(c.text));
    }
}

TEST(DemoFolderRebuild, KeepsEveryFileThereByteForByte)
{
    // A folder of its own, because the test edits one file and removes another.
    TempFolder temp;
    fixtures::buildDemoFolder(temp.path());
    const std::map<QString, QByteArray> first = filesUnder(temp.path());

    // One file stands for the user's changes and must survive; the other, removed next, stands for
    // a loss that the second build must make good.
    testsupport::writeFile(temp.file(QStringLiteral("VE2Vuv.ini")), "[DBConnection]\r\nBUDG=mine\r\n");
    ASSERT_TRUE(QFile::remove(temp.file(QStringLiteral("NDI/Rsk.dbf"))));
    // A table written again on another day would differ in its header date.
    qz::setClockForTesting(QDateTime(QDate(2031, 5, 6), QTime(10, 0)));
    const fixtures::FolderBuilder second = fixtures::buildDemoFolder(temp.path());
    // The clock is shared by the whole process, so it is put back before the checks; tests run
    // later would otherwise work in 2031.
    qz::resetClock();

    // The list must hold the removed table alone, so the later clock may not lead to new tables
    // for 2031 either.
    EXPECT_EQ(second.written(), QStringList{QStringLiteral("NDI/Rsk.dbf")});
    // The files of the first build less the one removed. The edited settings file counts as kept.
    EXPECT_EQ(second.kept().size(), qsizetype(first.size() - 1));
    const std::map<QString, QByteArray> after = filesUnder(temp.path());
    ASSERT_EQ(after.size(), first.size());
    for (const auto &[name, bytes] : first) {
        // Three outcomes are told apart: the edited file keeps the user's text, the removed one is
        // back with other bytes, and the rest are exactly as before. at() is sure to find only
        // what is there, so a vanished name throws instead of comparing with nothing.
        SCOPED_TRACE(name.toStdString());
        if (name == QLatin1String("VE2Vuv.ini"))
            EXPECT_EQ(after.at(name), QByteArray("[DBConnection]\r\nBUDG=mine\r\n"));
        else if (name == QLatin1String("NDI/Rsk.dbf"))
            EXPECT_NE(after.at(name), bytes); // written anew, dated 2031
        else
            EXPECT_EQ(after.at(name), bytes);
    }
}

// A name shown by FixUkrLetters and saved again by ToOemLetters is the name the
// dictionary holds: the demo has no word the display rules would change.
TEST(DemoFolderNames, EveryNameShowsAsItIsStored)
{
    TempFolder temp;
    fixtures::buildDemoFolder(temp.path());
    const QString ndi = qz::resolvePath(temp.path(), QStringLiteral("NDI"));
    int names = 0;
    for (const QString &file : qz::findFiles(ndi, QStringLiteral("*.dbf"))) {
        dbf::DbfTable table(qz::joinPath(ndi, file));
        // The round trip is only meaningful where the letters had to be replaced for code page
        // 866; tables marked otherwise are passed over.
        if (table.codePage() != dbf::CodePage::Cp866)
            continue;
        for (auto scan = table.scan(); scan.next();) {
            for (size_t f = 0; f < table.header().fields.size(); ++f) {
                // Numbers and dates hold no letters to replace, so only character columns are
                // read.
                if (table.header().fields[f].type != 'C')
                    continue;
                const QString stored = scan.record().text(int(f));
                // Compared as UTF-8 strings, so a failure prints the two spellings in readable
                // form.
                EXPECT_EQ(ToOemLetters(FixUkrLetters(stored)).toStdString(), stored.toStdString())
                    << file.toStdString();
                // Counts each text compared, an empty one too; the check after the loop shows that
                // the search for tables found something to read.
                ++names;
            }
        }
    }
    EXPECT_GT(names, 100);
}

TEST_F(DemoFolder, RecipientsHoldTwoDeletedRecordsForPackingToRemove)
{
    const dbf::DbfTable table(path(QStringLiteral("NDI/Otrim.dbf")));
    int deleted = 0;
    // The scan hands out deleted records along with the live ones, so each has to be asked. For
    // the same reason the account test above also checks these two.
    for (auto scan = table.scan(); scan.next();)
        deleted += scan.record().isDeleted() ? 1 : 0;
    EXPECT_EQ(deleted, 2);
}

TEST(DemoLastYearFolder, HoldsTheUserDictionariesWithBnpInItsOldLayout)
{
    TempFolder folder;
    fixtures::buildLastYearFolder(folder.path());
    for (const char *name : {"fpo.dbf", "NDI/AccDisKr.dbf", "NDI/AccDistr.dbf", "NDI/Accounts.dbf", "NDI/BNP.dbf",
                             "NDI/Budget.dbf", "NDI/Otrim.dbf", "NDI/Pklvidmb.dbf"})
        EXPECT_TRUE(QFileInfo(qz::resolvePath(folder.path(), QLatin1String(name))).isFile()) << name;

    // The layout is written out here because it differs from the one the program uses now; a
    // conversion from last year's folder needs a table that really has the old columns.
    const dbf::DbfTable bnp(qz::resolvePath(folder.path(), QStringLiteral("NDI/BNP.DBF")));
    const std::vector<dbf::FieldDef> oldLayout{{QStringLiteral("NOMG"), 'N', 3, 0},
                                               {QStringLiteral("NOM"), 'N', 5, 0},
                                               {QStringLiteral("NAP"), 'C', 160, 0}};
    ASSERT_EQ(bnp.header().fields.size(), oldLayout.size());
    // The header's field is narrowed to its FieldDef part, as the expected list has nothing else
    // to compare with.
    for (size_t i = 0; i < oldLayout.size(); ++i)
        EXPECT_EQ(static_cast<const dbf::FieldDef &>(bnp.header().fields[i]), oldLayout[i]);
    // Column 2 is NAP. Trimmed first, because padding to the width of 160 would otherwise count;
    // at least one name must be longer than 140 characters.
    qsizetype longest = 0;
    for (auto scan = bnp.scan(); scan.next();)
        longest = std::max(longest, scan.record().text(2).trimmed().size());
    EXPECT_GT(longest, 140);
}

TEST_F(DemoFolder, ArchivedDistributionPaysFromTheAllocationAccountToTheNetwork)
{
    // Gathered once as sets, so each archived row can be checked for a known payer and a known
    // recipient by a plain lookup.
    QSet<QString> allocationAccounts;
    for (const auto &row : rows(QStringLiteral("NDI/AccDistr.dbf")))
        allocationAccounts.insert(row[QStringLiteral("ACCOUNT")]);
    QSet<QString> network;
    for (const auto &row : rows(QStringLiteral("fpo.dbf")))
        network.insert(row[QStringLiteral("KPOL")]);

    const Rows archive = rows(QStringLiteral("VddArh.dbf"));
    // An ASSERT, since the comparison of sizes below says nothing about an empty archive.
    ASSERT_GE(archive.size(), 3u);
    QSet<QString> recipientAndKekv;
    QSet<QString> programmes;
    for (const auto &row : archive) {
        EXPECT_EQ(row[QStringLiteral("KVKD")], u"0");
        EXPECT_TRUE(allocationAccounts.contains(row[QStringLiteral("NLSA")]));
        EXPECT_TRUE(network.contains(row[QStringLiteral("KPOL")]));
        // The slash keeps the two codes apart, so different pairs cannot run together into the
        // same text.
        recipientAndKekv.insert(row[QStringLiteral("KPOL")] + u'/' + row[QStringLiteral("KEKV")]);
        programmes.insert(row[QStringLiteral("KPK")]);
    }
    // One recipient and economic code under two programmes.
    EXPECT_LT(recipientAndKekv.size(), archive.size());
    EXPECT_GE(programmes.size(), 2);
}

// A row of either payment type needs a unit of the network (financing) and
// its account at the office typed in the editor (invoices).
TEST_F(DemoFolder, OwnDistrictOfficeServesAUnitWithAnAccountForDistributions)
{
    // The office comes from the settings in the same way as in the settings test: two halves of
    // cxObl without their leading zeros.
    const Settings settings = ReadSettings(path(QStringLiteral("VE2Vuv.ini")));
    const QString utrv = QString::number(settings.cxObl.left(2).toInt());
    const QString vtrv = QString::number(settings.cxObl.right(2).toInt());
    QSet<QString> servedUnits;
    for (const auto &row : rows(QStringLiteral("fpo.dbf")))
        if (row[QStringLiteral("UTRV")] == utrv && row[QStringLiteral("VTRV")] == vtrv)
            servedUnits.insert(row[QStringLiteral("KPOL")]);
    // Payer accounts are matched by SK and programme together, since the same programme may have
    // an account for more than one SK.
    QSet<QString> payerProgrammes;
    for (const auto &row : rows(QStringLiteral("NDI/AccDistr.dbf")))
        payerProgrammes.insert(row[QStringLiteral("SK")] + u'/' + row[QStringLiteral("KPK")]);

    int found = 0;
    for (const auto &row : rows(QStringLiteral("NDI/AccDisKr.dbf"))) {
        // Accounts at other offices are left aside; each one at the own office must belong to a
        // unit which that office serves.
        if (row[QStringLiteral("UTRV")] != utrv || row[QStringLiteral("VTRV")] != vtrv)
            continue;
        EXPECT_TRUE(servedUnits.contains(row[QStringLiteral("KPOL")]));
        // Not each account needs a payer of the same SK and programme; one is enough for a
        // distribution to be typed in, which is what the last check asks.
        found += payerProgrammes.contains(row[QStringLiteral("SK")] + u'/' + row[QStringLiteral("KPK")]) ? 1 : 0;
    }
    EXPECT_GE(found, 1);
}

// The order of the local budget names an allocation account and a recipient
// account of the balance accounts the order windows list, and codes the local
// dictionaries hold.
TEST_F(DemoFolder, OrderOfTheLocalBudgetUsesItsAccountsAndCodes)
{
    // Gathers one column as a set for the membership checks below. The rows are copied out, so it
    // may be given the temporary that rows() returns.
    const auto column = [](const Rows &table, const char *field) {
        QSet<QString> values;
        for (const auto &row : table)
            values.insert(row[QLatin1String(field)]);
        return values;
    };
    const QSet<QString> allocationAccounts = column(rows(QStringLiteral("NDI/AccDistr.dbf")), "ACCOUNT");
    const QSet<QString> recipientAccounts = column(rows(QStringLiteral("NDI/AccDisKr.dbf")), "ACCOUNT");
    const QSet<QString> departments = column(rows(QStringLiteral("NDI/Kvk_mb.dbf")), "KVK");
    const QSet<QString> programmes = column(rows(QStringLiteral("NDI/PklvidMb.dbf")), "KPK");
    const Rows budgets = rows(QStringLiteral("NDI/Budget.dbf"));

    const Rows order = rows(QStringLiteral("ORDER.DBF"));
    // Without this an empty order would go through the loop unchecked and pass.
    ASSERT_FALSE(order.empty());
    for (const auto &row : order) {
        const auto budget = std::find_if(budgets.begin(), budgets.end(), [&](const auto &b) {
            return b[QStringLiteral("CODE")] == row[QStringLiteral("BUDGET")];
        });
        // Stops the test before the iterator is used, as an unknown budget code leaves it at the
        // end.
        ASSERT_NE(budget, budgets.end());
        EXPECT_EQ(FixUkrLetters((*budget)[QStringLiteral("NAME")]), u"Бюджет міста Києва");
        const QString payer = row[QStringLiteral("NLSA")];
        const QString recipient = row[QStringLiteral("NLSK")];
        // Being in the dictionary is not enough: the account must also begin with the digits of
        // the right balance account, 3241 for the payer and 344 for the recipient.
        EXPECT_TRUE(allocationAccounts.contains(payer) && AccountFromIban(payer).startsWith(u"3241"));
        EXPECT_TRUE(recipientAccounts.contains(recipient) && AccountFromIban(recipient).startsWith(u"344"));
        // Department and programme are looked up in the local dictionaries, Kvk_mb and PklvidMb,
        // and not in Pklvid, which the settings test uses.
        EXPECT_TRUE(departments.contains(row[QStringLiteral("KVK")]));
        EXPECT_TRUE(programmes.contains(row[QStringLiteral("KPK")]));
    }
}
