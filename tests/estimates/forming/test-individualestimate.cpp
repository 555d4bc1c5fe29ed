/*
 * Checks the forming of one unit's estimate for one programme and the print built on it. A Sources
 * value says which source tables exist and what they hold; addSources writes them with the
 * templates and dictionaries into a fresh folder, acFormKoshtI2 fills ZdbriTmp.dbf from them, and
 * formRows and captionOf read that table back. One test runs the forming in child processes that
 * are killed at successive writes, and looks at what each leaves behind. The print tests go
 * through IndividualPrint, which stands in for the unit picker and catches the titles of the
 * previews through a process-wide hook.
 */
#include "estimates/estimatefixture.h"

#include "estimates/forming/individualestimate.h"
#include "estimates/prints/individualprints.h"

#include "fixtures/dictionarylayouts.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/codepage.h"
#include "platform/core/jobfolder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/rollbackjournal.h"
#include "platform/ui/reportpreview.h"
#include "support/childprocess.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/roundtrip.h"
#include "support/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

using Fields = std::map<QString, QString>;

constexpr qint64 kUnit = 111111;
constexpr qint64 kProgramme = 7511010;

// Puts named values into the order of the layout's fields. A field without a value gets a null
// string, and a name the layout doesn't have is dropped without a word, so a misspelt field shows
// up only as an empty cell.
fixtures::Row rowOf(const dbf::FieldList &layout, const Fields &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

// The key fields shared by assignments, credits, repayments and receipts. KVK stays 751 whatever
// the programme, so a kpk passed in should begin with it to make a consistent row.
Fields unitRow(qint64 kpol, qint64 kpk, int kekv, int sk)
{
    return {{u"BUDGET"_qs, u"2650000000"_qs},    {u"SRK"_qs, u"2"_qs},   {u"KVK"_qs, u"751"_qs},
            {u"KPOL"_qs, QString::number(kpol)}, {u"UTRV"_qs, u"26"_qs}, {u"VTRV"_qs, u"1"_qs},
            {u"KPK"_qs, QString::number(kpk)},   {u"KFK"_qs, u"0"_qs},   {u"KEKV"_qs, QString::number(kekv)},
            {u"SK"_qs, QString::number(sk)}};
}

fixtures::Row amountRow(int kekv, int sk, const Fields &amounts, qint64 kpol = kUnit, qint64 kpk = kProgramme)
{
    Fields values = unitRow(kpol, kpk, kekv, sk);
    // A map's insert keeps the keys already there, so `amounts` can add fields but can't change
    // the unit, programme, code or SK set above.
    values.insert(amounts.begin(), amounts.end());
    return estimateRow(values);
}

// A receipt carries no economic code (KEKV 0) and SK 10. The callers set one of kfd and kfb and
// leave the other 0: 24060300 as kfd is an income, 602100 as kfb a financing.
fixtures::Row receiptRow(int kfd, int kfb, const char *amount)
{
    Fields values = unitRow(kUnit, kProgramme, 0, 10);
    values[u"KFD"_qs] = QString::number(kfd);
    values[u"KFB"_qs] = QString::number(kfb);
    values[u"SUTVF"_qs] = QLatin1String(amount);
    return rowOf(fixtures::OtherReceiptsFieldList(), values);
}

// The work tables' layouts: the form's rows (general, total, special, then
// the special fund's parts and the caption) and the gathered rows.
dbf::FieldList formLayout()
{
    // KEKVR is eight digits wide because it holds more than the four-digit economic codes: the
    // form also has rows such as 25010100 and 602100.
    std::vector<dbf::FieldDef> fields = {
        {"BUDGETR", 'C', 10, 0}, {"SRKR", 'N', 1, 0},  {"KVKR", 'N', 3, 0},    {"KPOLR", 'N', 6, 0},
        {"UTRVR", 'N', 2, 0},    {"VTRVR", 'N', 2, 0}, {"KPKR", 'N', 7, 0},    {"KFKR", 'N', 6, 0},
        {"KEKVR", 'N', 8, 0},    {"SKR", 'N', 2, 0},   {"SUTVGR", 'N', 15, 2}, {"SUTVTGR", 'N', 15, 2},
    };
    for (const char *name : {"SUTVSGR", "SUTVSR", "S100R", "S101R", "S102R", "S103R", "S104R", "SUTVDR", "S200R",
                             "S201R", "S202R", "S203R", "S204R", "S205R", "SUTVIR"})
        fields.push_back({name, 'N', 15, 2});
    // 254 is the widest a DBF character field can be.
    fields.push_back({"NKEKVR", 'C', 254, 0});
    return {fields, 866};
}

dbf::FieldList gatheredLayout()
{
    dbf::FieldList fields = fixtures::ConsolidatedRowFieldList();
    // The loop takes references, so it renames the fields of the copy. DBF field names hold ten
    // characters, which leaves nine for a name that gets the added letter.
    for (dbf::FieldDef &field : fields.fields)
        field.name += u'R';
    return fields;
}

// An absent optional means that the table's file isn't there at all, an empty vector that it is
// there without rows. The forming tells the two apart: without a repayment table the form has a
// zero row 17, with an empty one it has no row 17.
struct Sources {
    std::vector<fixtures::Row> assignments;
    std::optional<std::vector<fixtures::Row>> credits = {};
    std::optional<std::vector<fixtures::Row>> repayment = {};
    std::optional<std::vector<fixtures::Row>> receipts = {};
};

void addSources(EstimateFolder &folder, const Sources &sources)
{
    fixtures::FolderBuilder &builder = folder.builder();
    // Three templates, all without rows. The failure tests remove one of them to make a certain
    // stage fail: Zzdbri.Dbf gives label #3 and Zzdbr.Dbf label #9.
    builder.addTable(u"Zzdbri.Dbf"_qs, formLayout(), {}, dbf::kLanguageByte866);
    builder.addTable(u"Zzdbri1.Dbf"_qs, gatheredLayout(), {}, dbf::kLanguageByte866);
    builder.addTable(u"Zzdbr.Dbf"_qs, fixtures::ConsolidatedRowFieldList(), {}, dbf::kLanguageByte866);
    // Out of the codes' order on purpose: the form lists them ascending.
    std::vector<fixtures::Row> economic;
    // Codes 4000, 4100 and 5000 are in the dictionary but have no row in the expected forms. 2240
    // has no amounts in any source and still gets a row of zeros.
    for (const char *code :
         {"2111", "2000", "2100", "2110", "2200", "2210", "2240", "4000", "4100", "4110", "4112", "4111", "5000"})
        economic.push_back({QLatin1String(code), QString(), u8("Код ") + QLatin1String(code), QString()});
    builder.addTable(u"NDI/KLstt.dbf"_qs, fixtures::KlsttFieldList(), economic, dbf::kLanguageByte866);
    builder.addTable(u"NDI/kldoh.dbf"_qs, fixtures::KldohFieldList(),
                     {{u"25010100"_qs, QString(), QString(), u8("Плата за послуги")},
                      {u"24060300"_qs, QString(), QString(), u8("Інші надходження")}},
                     dbf::kLanguageByte866);
    // 6022 is the beginning of 602200, the code of a receipt in the tests. It is here to show that
    // a name is not taken from a shorter code.
    builder.addTable(u"NDI/klfin.dbf"_qs, fixtures::KlfinFieldList(),
                     {{u"602100"_qs, QString(), u8("Позики"), QString()},
                      {u"6022"_qs, QString(), u8("Не цей код"), QString()}},
                     dbf::kLanguageByte866);
    folder.addYearTable(kYearTable, sources.assignments);
    if (sources.credits)
        folder.addYearTable(u"Zkdb_26.dbf"_qs, *sources.credits);
    if (sources.repayment)
        folder.addYearTable(u"Zpdb_26.dbf"_qs, *sources.repayment);
    if (sources.receipts)
        builder.addTable(u"Zvdbf_26.dbf"_qs, fixtures::OtherReceiptsFieldList(), *sources.receipts,
                         dbf::kLanguageByte866);
}

// The form's rows in file order: KEKVR SKR SUTVGR SUTVTGR SUTVSGR.
QStringList formRows(const EstimateFolder &folder)
{
    // Only these five fields are compared; the parts of the special fund in the remaining amount
    // columns don't show in the result.
    QStringList rows;
    for (const auto &record : folder.liveRecords(u"ZdbriTmp.dbf"_qs)) {
        QStringList cells;
        for (const char *field : {"KEKVR", "SKR", "SUTVGR", "SUTVTGR", "SUTVSGR"})
            cells << record.at(QLatin1String(field));
        rows << cells.join(u' ');
    }
    return rows;
}

// The caption's bytes as the table stores them.
QByteArray captionOf(const EstimateFolder &folder, const QString &code)
{
    // Each character of the record stands for one stored byte, so toLatin1 gives the bytes back
    // undecoded. The first row with the code wins, which matters for 4111: it can stand under the
    // repayment and again among the credits.
    for (const auto &record : folder.liveRecords(u"ZdbriTmp.dbf"_qs)) {
        if (record.at(u"KEKVR"_qs) == code)
            return record.at(u"NKEKVR"_qs).toLatin1();
    }
    // Differs from the empty array, which means that the row is there but has no caption.
    return "(none)";
}

QByteArray cp866(const QString &text)
{
    return qz::encode(qz::CodePage::Cp866, text);
}

// Two rows of 2111 (their sum is the code's), a group code with a special
// fund and other receipts, a row of another unit and of another programme.
std::vector<fixtures::Row> assignments()
{
    // For the unit and programme under test the general fund is 100.00 + 50.00 + 30.00 = 180.00.
    // The 900.00 and 800.00 are large enough to be noticed at once if a filter on unit or
    // programme let them in. In the third row SUTVSG 32.00 is SUTVS 20.00 plus SUTVI 12.00. The
    // print tests pick rows by their index here, so the order matters.
    return {
        amountRow(2111, 10, {{u"SUTVG"_qs, u"100.00"_qs}}),
        amountRow(2111, 10, {{u"SUTVG"_qs, u"50.00"_qs}}),
        amountRow(2210, 10,
                  {{u"SUTVG"_qs, u"30.00"_qs},
                   {u"SUTVSG"_qs, u"32.00"_qs},
                   {u"SUTVS"_qs, u"20.00"_qs},
                   {u"S101"_qs, u"20.00"_qs},
                   {u"SUTVI"_qs, u"12.00"_qs}}),
        amountRow(2111, 10, {{u"SUTVG"_qs, u"900.00"_qs}}, 222222),
        amountRow(2111, 10, {{u"SUTVG"_qs, u"800.00"_qs}}, kUnit, 7511020),
    };
}

// The columns are those of formRows. Row 10 has 180.00 of assignments and 40.00 of credits in the
// general fund, 220.00, and with 32.00 of the special fund 252.00. S101's 20.00 appears at
// 25010100 and its group 25010000, and SUTVI's 12.00 at row 14.
const QStringList kIncomeHead = {
    "10 10 220.00 252.00 32.00",  "11 10 180.00 212.00 20.00",    "12 10 220.00 220.00 0.00",
    "13 10 0.00 32.00 32.00",     "25010000 10 0.00 20.00 20.00", "25010100 10 0.00 20.00 20.00",
    "25010200 10 0.00 0.00 0.00", "25010300 10 0.00 0.00 0.00",   "25010400 10 0.00 0.00 0.00",
    "25020000 10 0.00 0.00 0.00", "25020100 10 0.00 0.00 0.00",   "25020200 10 0.00 0.00 0.00",
    "25020300 10 0.00 0.00 0.00", "25020500 10 0.00 0.00 0.00",   "14 10 0.00 12.00 12.00",
};

// Sums go up the code groups: the two rows of 2111 make 150.00, repeated at 2110 and 2100, and
// with 30.00 from 2200 they make the 180.00 of 2000. Row 18 adds the 40.00 of credits and so
// equals row 10.
const QStringList kExpenditure = {
    "18 10 220.00 252.00 32.00",  "2000 10 180.00 212.00 32.00", "2100 10 150.00 150.00 0.00",
    "2110 10 150.00 150.00 0.00", "2111 10 150.00 150.00 0.00",  "2200 10 30.00 62.00 32.00",
    "2210 10 30.00 62.00 32.00",  "2240 10 0.00 0.00 0.00",
};

TEST(IndividualForming, WritesTheFormRowsInPrintedOrder)
{
    // Credits granted carry SK 20 and repayments SK 21. The amounts 40.00 and 5.00 differ from all
    // others, so each can be followed through the expected rows.
    const std::vector<fixtures::Row> credits = {amountRow(4112, 20, {{u"SUTVG"_qs, u"40.00"_qs}})};
    const std::vector<fixtures::Row> repayment = {amountRow(4111, 21, {{u"SUTVG"_qs, u"5.00"_qs}})};
    const std::vector<fixtures::Row> receipts = {receiptRow(24060300, 0, "7.00"), receiptRow(0, 602100, "3.00"),
                                                 receiptRow(0, 602200, "2.00")};
    // A code with credits, and its group, take SK 20 from them; 4111 has none and falls back to a
    // zero row with SK 10.
    const QStringList credited = {"4110 20 40.00 40.00 0.00", "4111 10 0.00 0.00 0.00", "4112 20 40.00 40.00 0.00"};
    const QStringList uncredited = {"4110 10 0.00 0.00 0.00", "4111 10 0.00 0.00 0.00", "4112 10 0.00 0.00 0.00"};
    // Row 16 takes both financings, 3.00 + 2.00 = 5.00, while row 26 takes only the 3.00 of
    // 602100. Each receipt code then follows with a row of its own.
    const QStringList otherReceipts = {"15 10 0.00 7.00 7.00",     "24060300 10 0.00 7.00 7.00",
                                       "16 10 0.00 5.00 5.00",     "26 10 0.00 3.00 3.00",
                                       "602100 10 0.00 3.00 3.00", "602200 10 0.00 2.00 2.00"};
    // The three heading rows stay in the form with zeros when there is nothing to break down. Row
    // 14 keeps its 12.00 even then, since that comes from the assignments and not from the
    // receipts table.
    const QStringList noReceipts = {"15 10 0.00 0.00 0.00", "16 10 0.00 0.00 0.00", "26 10 0.00 0.00 0.00"};
    const QStringList repaid = {"17 21 5.00 5.00 0.00", "4111 21 5.00 5.00 0.00"};

    const auto join = [](std::initializer_list<QStringList> parts) {
        QStringList rows;
        for (const QStringList &part : parts)
            rows << part;
        return rows;
    };
    // Without the credits 40.00 drops out of the general fund, so rows 10 and 12, at indexes 0 and
    // 2, go from 220.00 to 180.00. Rows 11 and 13 don't count credits and stay as they are.
    QStringList withoutCredits = kIncomeHead;
    withoutCredits[0] = u"10 10 180.00 212.00 32.00"_qs;
    withoutCredits[2] = u"12 10 180.00 180.00 0.00"_qs;
    QStringList expenditureOnly = kExpenditure;
    expenditureOnly[0] = u"18 10 180.00 212.00 32.00"_qs;

    struct Case {
        const char *name;
        Sources sources;
        QStringList expected;
    } cases[] = {
        {"every part",
         {assignments(), credits, repayment, receipts},
         join({kIncomeHead, otherReceipts, repaid, kExpenditure, credited})},
        {"no credits table",
         {assignments(), std::nullopt, repayment, receipts},
         join({withoutCredits, otherReceipts, repaid, expenditureOnly, uncredited})},
        {"no repayment table, no receipts table",
         {assignments(), credits, std::nullopt, std::nullopt},
         join({kIncomeHead, noReceipts, {u"17 10 0.00 0.00 0.00"_qs}, kExpenditure, credited})},
        {"no repayment of the programme",
         {assignments(), credits, std::vector<fixtures::Row>{}, receipts},
         join({kIncomeHead, otherReceipts, kExpenditure, credited})},
        {"repayment alone", {{}, std::nullopt, repayment, receipts}, {}},
    };
    // With no assignments the forming still succeeds, but only the repayment rows come out, even
    // though there are receipts for the programme. The index is that of the last case, so a case
    // added before it moves it.
    cases[4].expected = repaid;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addSources(folder, c.sources);
        RecordingMessages messages;
        RecordingGauge gauge;

        EXPECT_TRUE(acFormKoshtI2(folder.dm(), gauge, kProgramme, 0, kUnit));

        EXPECT_EQ(messages.shown, QStringList());
        EXPECT_EQ(formRows(folder), c.expected);
        // The whole list is compared, so the gauge must be shown once and hidden once, in the case
        // without assignments too.
        EXPECT_EQ(gauge.calls,
                  QStringList({u8("ShowGauge: КПК: 7511010. Формування даних для звіту про розподіл "
                                  "показників річного індивід. кошторису ..."),
                               u"HideGauge"_qs}));
    }
}

TEST(IndividualForming, StoresCaptionsAndNamesAsTheFormPrintsThem)
{
    EstimateFolder folder;
    addSources(folder,
               {assignments(), std::nullopt, std::nullopt,
                std::vector<fixtures::Row>{receiptRow(24060300, 0, "7.00"), receiptRow(0, 602100, "3.00"),
                                           receiptRow(0, 602200, "2.00")}});
    RecordingGauge gauge;
    ASSERT_TRUE(acFormKoshtI2(folder.dm(), gauge, kProgramme, 0, kUnit));

    EXPECT_EQ(captionOf(folder, u"10"_qs), cp866(u8("НАДХОДЖЕННЯ - усього")));
    // Captions 13 and 15 go through different letter conversions, and the expected bytes are built
    // with the same one as each caption, so the two functions can't be swapped here.
    EXPECT_EQ(captionOf(folder, u"13"_qs),
              cp866(common::ToOemLetters(u8("Надходження коштів із спеціального фонду бюджету, у тому числі"))));
    EXPECT_EQ(captionOf(folder, u"15"_qs),
              cp866(common::ToLegacyLetters(u8("-інші доходи (розписати за кодами класифікації доходів бюджету)"))));
    // Code page 866 has no Ukrainian capital "І", so the expected caption has a plain Latin I,
    // added as a byte between two encoded pieces.
    EXPECT_EQ(captionOf(folder, u"18"_qs), cp866(u8("ВИДАТКИ ТА НАДАННЯ КРЕДИТ")) + "I" + cp866(u8("В-усього")));
    EXPECT_EQ(captionOf(folder, u"25010100"_qs), cp866(u8("Плата за послуги")));
    EXPECT_EQ(captionOf(folder, u"24060300"_qs), cp866(u8("Інші надходження")));
    EXPECT_EQ(captionOf(folder, u"602100"_qs), cp866(u8("Позики")));
    EXPECT_EQ(captionOf(folder, u"602200"_qs), QByteArray()); // 6022 names another code
    EXPECT_EQ(captionOf(folder, u"2111"_qs), cp866(u8("Код 2111")));
    EXPECT_EQ(captionOf(folder, u"25010200"_qs), QByteArray());
}

TEST(IndividualForming, AFailedStageNamesItsLabelAndLeavesNoFormOfAnEarlierRun)
{
    EstimateFolder folder;
    addSources(folder, {assignments(), std::nullopt, std::nullopt, std::nullopt});
    RecordingGauge gauge;
    ASSERT_TRUE(acFormKoshtI2(folder.dm(), gauge, kProgramme, 0, kUnit));
    ASSERT_FALSE(formRows(folder).isEmpty());
    // The first run has left a complete form table. Taking away its template now makes the second
    // run fail while that old table could still be found.
    ASSERT_TRUE(QFile::remove(folder.file(u"Zzdbri.Dbf"_qs)));
    // Made after the first run, so it holds only what the second one says.
    RecordingMessages messages;

    EXPECT_FALSE(acFormKoshtI2(folder.dm(), gauge, kProgramme, 0, kUnit));

    EXPECT_EQ(messages.shown,
              QStringList{u8("message: Виникла помилка під час формування даних для друкованої форми "
                             "індивідуального кошторису: \r\n#3")});
    // The old table has to go even though no new one replaces it; otherwise a later step could
    // read the earlier run's figures as the result of this one.
    EXPECT_FALSE(QFile::exists(folder.tableFile(u"ZdbriTmp.dbf"_qs)));
    EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
}

// Unlike the consolidated forming's, the form table's change begins half-way,
// runs while the scratch table is replaced again and again, and rewrites the
// names of the financing rows in place: a forming killed at each write of the
// tables' appends and of the journal's commit leaves the form table missing,
// as its template left it or with every row, and no journal.
TEST(IndividualForming, AFormingKilledAtEachWriteLeavesTheFormTableEmptyOrWhole)
{
    constexpr int kFormed = 108;
    testsupport::nameExitCode(kFormed, "finished the forming without being killed");
    EstimateFolder folder;
    addSources(folder,
               {assignments(), std::nullopt, std::nullopt,
                std::vector<fixtures::Row>{receiptRow(0, 602100, "3.00"), receiptRow(0, 602200, "2.00")}});
    // The job folder goes with its program: the finished forming copies its form table out.
    const QString form = folder.file(u"formed.dbf"_qs);

    // One entry for each kill, in order: no value when the form table wasn't there, an empty list
    // when it was as its template left it, otherwise its rows.
    std::vector<std::optional<std::vector<QStringList>>> afterKills;
    // The cut moves on by one write each time. The loop has no upper bound and ends when the
    // forming makes fewer writes than the cut and so finishes alive.
    for (int cut = 1;; ++cut) {
        SCOPED_TRACE("killed at write " + std::to_string(cut));
        testsupport::Child forming("killed forming", [&] {
            // The child makes its own module, so the job folder and the open tables belong to the
            // process that is killed.
            common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
            dm.settings.OnYear = u"2026"_qs;
            dm.ADOConnection2.open();
            RecordingMessages messages;
            RecordingGauge gauge;
            // Armed only once the module is open, so the count begins with the forming. The hooks
            // are set in the child as well, which leaves writes made by the parent uncounted.
            testsupport::armKill(cut);
            // Appended records are uncounted until their statement's commit:
            // a kill is told apart only at a commit's writes.
            dbf::testhooks::afterAppendStep = [](int step) {
                if (step > 1)
                    testsupport::countDownToKill();
            };
            dbf::testhooks::afterJournaledWrite = testsupport::countDownToKill;
            if (!acFormKoshtI2(dm, gauge, kProgramme, 0, kUnit))
                return 1;
            // QFile::copy doesn't overwrite, which is enough here because only the last child gets
            // this far. A refused forming or a failed copy exits with 1, which the parent takes
            // neither for a finish nor for a kill.
            return QFile::copy(dm.workPath(u"ZdbriTmp.dbf"_qs), form) ? kFormed : 1;
        });
        const int status = forming.wait();
        // W_EXITCODE builds the wait status of a process that exited with this code and no signal,
        // so it can be compared with the raw status.
        if (status == W_EXITCODE(kFormed, 0))
            break;
        ASSERT_TRUE(testsupport::killedBySigkill(status)) << testsupport::describeStatus(status);
        const QString left = abandonedWorkTable(folder.path(), u"ZdbriTmp.dbf"_qs);
        if (left.isEmpty()) {
            afterKills.emplace_back();
        } else {
            // The table is opened before its records are read and before the journal is looked
            // for, so both checks see the state that the next program to open it would find.
            const dbf::DbfTable opened(left);
            afterKills.emplace_back(testsupport::readDbf(left).records);
            EXPECT_FALSE(QFileInfo::exists(dbf::RollbackJournal::pathOf(left)));
        }
        // Clears what the killed child left, so that the next search for an abandoned table can't
        // find this one.
        qz::JobFolder::removeAbandoned(folder.path());
    }
    const std::vector<QStringList> formed = testsupport::readDbf(form).records;
    // More rows than the income head alone, so the finished form reaches into the parts after it.
    ASSERT_GT(formed.size(), kIncomeHead.size());
    ASSERT_TRUE(std::any_of(formed.begin(), formed.end(), [](const QStringList &record) {
        return record.contains(u8("Позики"));
    })) << "a financing row was named in place";
    const auto filling =
        std::count_if(afterKills.begin(), afterKills.end(), [](const auto &left) { return left && left->empty(); });
    // At least two kills must have hit while the form table still had no rows; otherwise the
    // all-or-nothing check below could pass without the filling ever being interrupted.
    ASSERT_GT(filling, 1) << "the forming was killed while it filled the form table";
    EXPECT_EQ(afterKills.back(), formed) << "killed after the form table's journal was removed";
    for (size_t cut = 0; cut < afterKills.size(); ++cut) {
        const std::optional<std::vector<QStringList>> &left = afterKills[cut];
        // No kill may leave part of the rows, or all of them with a financing row still unnamed:
        // the comparison is with the whole finished table.
        EXPECT_TRUE(!left || left->empty() || *left == formed)
            << "write " << cut + 1 << ": " << left.value_or(formed).size() << " rows";
    }
}

// The print of the register in the individual mode, its previews recorded.
class IndividualPrint {
public:
    explicit IndividualPrint(const Sources &sources)
    {
        addSources(folder, sources);
        folder.builder().addTable(u"fpo.dbf"_qs, common::FpoFieldList(), {}, dbf::kLanguageByte1251);
        folder.dm().settings.Vrosp = u8("інд.");
        // The shower is one for the whole process, so a newly made object takes the previews away
        // from an earlier one. Where a test makes several, each must be run before the next is
        // made.
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews << document.title; });
    }
    // The hook holds a pointer to this object and must not outlive it.
    ~IndividualPrint() { ui::setReportPreviewShower({}); }

    // The units the picker was offered; it gives `choice`.
    void run(int choice = 0)
    {
        acPrintKoshtI2Execute(folder.dm(), gauge, [this, choice](data::MemTable &units) {
            offered = units.rowCount();
            return choice;
        });
    }

    EstimateFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    QStringList previews; // their titles
    // Stays 0 when the picker isn't called, which is how the tests tell that no choice was asked
    // for.
    int offered = 0;
};

TEST(IndividualPrint, PreviewsEveryProgrammeOfTheChosenUnitInTurn)
{
    std::vector<fixtures::Row> rows = assignments();
    rows.push_back(amountRow(2111, 11, {{u"SUTVG"_qs, u"1.00"_qs}}, 333333)); // a plan row is no unit

    // Each programme's estimate, then its special-fund summary.
    const QStringList twoProgrammes = {u8("КОШТОРИС"), u8("Зведення показників спеціального фонду кошторису"),
                                       u8("КОШТОРИС"), u8("Зведення показників спеціального фонду кошторису")};

    // Rows 0, 2 and 4 belong to one unit and two programmes, and row 5 is the plan row of unit
    // 333333. That leaves a single unit, so it is printed without asking.
    IndividualPrint oneUnit({{rows[0], rows[2], rows[4], rows[5]}});
    oneUnit.run();
    EXPECT_EQ(oneUnit.offered, 0);
    EXPECT_EQ(oneUnit.previews, twoProgrammes);
    EXPECT_EQ(oneUnit.gauge.calls.count(u"HideGauge"_qs), 6);
    EXPECT_EQ(formRows(oneUnit.folder).constLast(), u"4112 10 0.00 0.00 0.00"_qs); // the last programme's

    // All rows: units 111111 and 222222 are offered, and 333333, which has only a plan row, is
    // not.
    IndividualPrint cancelled({rows});
    // A choice of 0 means that no unit was picked: nothing is previewed and no form table is made.
    cancelled.run(0);
    EXPECT_EQ(cancelled.offered, 2);
    EXPECT_TRUE(cancelled.previews.isEmpty());
    EXPECT_FALSE(QFile::exists(cancelled.folder.tableFile(u"ZdbriTmp.dbf"_qs)));

    IndividualPrint chosen({rows});
    chosen.run(int(kUnit));
    EXPECT_EQ(chosen.previews, twoProgrammes);
}

TEST(IndividualPrint, SaysWhereItFailedAndPreviewsNothing)
{
    const QString context = u8("error: Дії: формування друкованої форми індивідуального кошторису.\r\n");
    // `spoil` runs after the folder has been filled and before the print, so it can take away a
    // file that the constructor has written.
    struct Case {
        const char *name;
        std::vector<fixtures::Row> rows;
        std::function<void(IndividualPrint &)> spoil;
        QString shown;
    } cases[] = {
        {"a plan row only",
         {amountRow(2111, 11, {{u"SUTVG"_qs, u"1.00"_qs}})},
         [](IndividualPrint &) {},
         context + u8("дані для друкованої форми відсутні")},
        {"no network", assignments(), [](IndividualPrint &print) { QFile::remove(print.folder.file(u"fpo.dbf"_qs)); },
         context + u8("можливо проблема в файлах Zvdb_26.dbf, fpo.dbf")},
        {"a failing stage", assignments(),
         [](IndividualPrint &print) { QFile::remove(print.folder.file(u"Zzdbr.Dbf"_qs)); },
         u8("message: Виникла помилка під час формування даних для друкованої форми індивідуального кошторису: "
            "\r\n#9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IndividualPrint print({c.rows});
        c.spoil(print);
        print.run(int(kUnit));
        EXPECT_TRUE(print.previews.isEmpty());
        // Exactly one message. In the failing stage case the chosen unit has two programmes, so
        // the print has to stop at the first failure instead of repeating it for the second.
        EXPECT_EQ(print.messages.shown, QStringList{c.shown});
    }
}

} // namespace
