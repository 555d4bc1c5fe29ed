/*
 * Checks how acFormPlanI2 forms one unit's individual plan into ZdbmiTmp.Dbf and how
 * acPrintPlanI2Execute previews it. The tests fill an EstimateFolder with dictionaries and a year
 * table, make the call, then compare table, messages and gauge calls with exact lists. The main
 * forming cases share programmeRows(sk) as input, and formedProgramme(sk) with
 * leftOutOfProgramme() as its answer, so a change to one needs the matching change in the others.
 * The print tests go through IndividualPlanPrint, which takes the place of both the preview and
 * the unit picker.
 */
#include "estimates/planfixture.h"

#include "estimates/forming/individualplan.h"
#include "estimates/prints/individualprints.h"

#include "fixtures/dictionarylayouts.h"

#include "common/documents/leftoutcodes.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

#include <QFile>
#include <QStringList>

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

constexpr int kUnit = 350021;
constexpr qint64 kProgramme = 3501010;

// Compared whole with what RecordingMessages keeps, so the "message: " prefix and the carriage
// return count too.
const QString kCannotLoad = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");

// Writes the dictionary of economic codes of the codes, in their order.
void addEconomicCodes(EstimateFolder &folder, const QString &path, const QStringList &codes)
{
    // The four values follow the field order of KlsttFieldList(): the code comes first and the
    // name third, and the other two stay empty.
    std::vector<fixtures::Row> rows;
    for (const QString &code : codes)
        rows.push_back({code, QString(), u8("Код ") + code, QString()});
    folder.builder().addTable(path, fixtures::KlsttFieldList(), rows, dbf::kLanguageByte866);
}

// NDI's dictionary: the plan codes out of their order, 2281 missing, a code
// that is no plan code.
const QStringList kDictionary = {"5000", "2110", "2111", "2120", "2220", "2230", "2270", "2282", "2700"};

// A formed row as "KEKVR SKR KVKR/KPOLR/UTRVR/VTRVR/KPKR/KFKR: SUTVRR SUTV1R SUTV2R SUTV12R".
QStringList formedPlan(const EstimateFolder &folder)
{
    QStringList rows;
    // Records are taken in table order and not sorted, so comparing the lists also checks the
    // order in which the lines were written.
    for (const auto &record : folder.liveRecords(u"ZdbmiTmp.Dbf"_qs)) {
        QStringList codes;
        // Joined in this order these give, for example, 350/350021/26/1/3501010/0. The office is
        // the fourth part, which is where the line of 2270 differs from the others.
        for (const char *field : {"KVKR", "KPOLR", "UTRVR", "VTRVR", "KPKR", "KFKR"})
            codes << record.at(QLatin1String(field));
        // Of the months only 1, 2 and 12 are compared. The rows of programmeRows hold no amount
        // other than zero in any other month, so a new row with, say, an amount in month 5 would
        // need this format extended.
        rows << QStringLiteral("%1 %2 %3: %4 %5 %6 %7")
                    .arg(record.at(u"KEKVR"_qs), record.at(u"SKR"_qs), codes.join(u'/'), record.at(u"SUTVRR"_qs),
                         record.at(u"SUTV1R"_qs), record.at(u"SUTV2R"_qs), record.at(u"SUTV12R"_qs));
    }
    return rows;
}

// The programme's plan rows of the fund `sk`, with rows the forming leaves
// out around them: two rows of 2110, a second office's row of 2270 (its own
// identifying fields), 2281 that the dictionary lacks, 2111 that is no plan
// code, a removed row of 2120, another fund, programme and unit.
std::vector<fixtures::Row> programmeRows(int sk)
{
    // The row of the other fund is always one the forming must skip, so the same list serves sk 11
    // and sk 12.
    const int other = sk == 11 ? 12 : 11;
    std::vector<fixtures::Row> rows;
    // The amounts are chosen so that a wrongly counted row shows. The removed row, the other
    // programme and the other unit all sit on 2120, whose expected line is zero, so any of them
    // would turn it into 999.00, 800.00 or 900.00. The other fund's 7.00 would make 2110 come to
    // 1507.00.
    for (const PlanRow &row : std::vector<PlanRow>{
             {0, kUnit, 26, 1, kProgramme, 0, 2120, sk, "999.00", {"999.00"}},
             {350, kUnit, 26, 1, kProgramme, 0, 2110, sk, "1200.00", {"100.00", "50.00"}},
             {350, kUnit, 26, 1, kProgramme, 0, 2110, other, "7.00", {"7.00"}},
             {350, kUnit, 26, 1, kProgramme, 0, 2281, sk, "40.00", {"40.00"}},
             {350,
              kUnit,
              26,
              2,
              kProgramme,
              0,
              2270,
              sk,
              "60.00",
              {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "60.00"}},
             {350, kUnit, 26, 1, kProgramme, 0, 2111, sk, "30.00", {"30.00"}},
             {350, kUnit, 26, 1, kProgramme, 0, 2110, sk, "300.00", {"25.00"}},
             {350, kUnit, 26, 1, 3501020, 0, 2120, sk, "800.00", {"800.00"}},
             {350, 350022, 26, 2, kProgramme, 0, 2120, sk, "900.00", {"900.00"}},
         })
        rows.push_back(planRow(row));
    return rows;
}

// What the forming of programmeRows(sk) writes.
QStringList formedProgramme(int sk)
{
    // Lines without a plan row carry these identifying fields as well. KVK is 350 here, not the 0
    // of the removed row that heads the list.
    const QString first = QStringLiteral("%1 350/350021/26/1/3501010/0: ").arg(sk);
    const QString zero = QStringLiteral("0.00 0.00 0.00 0.00");
    // Rows of one code are added up: 2110 has 1200.00 + 300.00 = 1500.00 for the year, 100.00 +
    // 25.00 = 125.00 for month 1, and 50.00 from the first row alone for month 2. The year amount
    // comes from its own column, as the months add up to far less.
    return {"5000 " + first + zero, "2110 " + first + "1500.00 125.00 50.00 0.00",
            "2120 " + first + zero, "2220 " + first + zero,
            "2230 " + first + zero, QStringLiteral("2270 %1 350/350021/26/2/3501010/0: 60.00 0.00 0.00 60.00").arg(sk),
            "2282 " + first + zero, "2700 " + first + zero};
}

// What the forming of programmeRows(sk) leaves out: 2111 and 2281, which
// have no line.
documents::LeftOutCodes leftOutOfProgramme()
{
    return {{2111, data::Money::parse(u"30.00")}, {2281, data::Money::parse(u"40.00")}};
}

// One run of the forming: what the folder holds beforehand, and what the table and the returned
// list must be afterwards.
struct FormingCase {
    const char *name;
    int sk;
    std::vector<fixtures::Row> rows;
    // Called once the usual files are written and just before the forming, so a case can add files
    // to the folder that the others lack.
    std::function<void(EstimateFolder &)> prepare;
    QStringList expected;
    // Empty means that nothing was dropped. It is still a successful result, unlike a missing
    // optional.
    documents::LeftOutCodes leftOut;
};

TEST(IndividualPlanForming, WritesEveryPlanCodeOfTheDictionaryInItsOrder)
{
    const auto nothing = [](EstimateFolder &) {};
    // In the stale case the program-folder copy knows 2110 alone. If it were read as it stands,
    // one line would come out instead of the eight of formedProgramme(11).
    const FormingCase cases[] = {
        {"general fund, no program-folder copy of the dictionary", 11, programmeRows(11), nothing, formedProgramme(11),
         leftOutOfProgramme()},
        {"special fund: only the row code differs", 12, programmeRows(12), nothing, formedProgramme(12),
         leftOutOfProgramme()},
        {"a stale program-folder copy of the dictionary is refreshed", 11, programmeRows(11),
         [](EstimateFolder &folder) { addEconomicCodes(folder, u"KLstt.dbf"_qs, {u"2110"_qs}); }, formedProgramme(11),
         leftOutOfProgramme()},
        {"no plan row of the programme: the table is left empty", 11, {}, nothing, {}, {}},
    };
    for (const FormingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps a table or dictionary copy of one case from reaching
        // the next.
        EstimateFolder folder;
        addPlanFiles(folder);
        addEconomicCodes(folder, u"NDI/KLstt.dbf"_qs, kDictionary);
        folder.addYearTable(kYearTable, c.rows);
        c.prepare(folder);
        folder.dm().settings.BudgetVidB = u8("ДБ");
        RecordingMessages messages;
        RecordingGauge gauge;

        const std::optional<documents::LeftOutCodes> leftOut =
            acFormPlanI2(folder.dm(), gauge, c.sk, kProgramme, 0, kUnit);

        // This has to be an ASSERT because the next line dereferences the optional. The case
        // without plan rows passes here too, since it returns an empty list and not a missing one.
        ASSERT_TRUE(leftOut);
        EXPECT_EQ(*leftOut, c.leftOut);
        EXPECT_EQ(formedPlan(folder), c.expected);
        EXPECT_EQ(messages.shown, QStringList());
        // Left open for the form, which hides it.
        EXPECT_EQ(gauge.calls,
                  QStringList{u8("ShowGauge: КПК: 3501010. Формування даних для індивідуального плану "
                                 "асигнувань загального фонду ...")});
    }
}

// With a programme code of 0 and a functional code of 10116, the gauge text names КФК where the
// other tests see КПК, and the formed line carries 0 in KPKR and 10116 in KFKR. The dictionary
// holds only 2110, so a single line is expected.
TEST(IndividualPlanForming, NamesTheFunctionalCodeUnderTheTypicalClassification)
{
    EstimateFolder folder;
    addPlanFiles(folder);
    addEconomicCodes(folder, u"NDI/KLstt.dbf"_qs, {u"2110"_qs});
    folder.addYearTable(kYearTable, {planRow({10, kUnit, 26, 1, 0, 10116, 2110, 12, "5.00", {"5.00"}})});
    folder.dm().settings.BudgetVidB = u8("ТКВМБ");
    RecordingGauge gauge;
    RecordingMessages messages;

    EXPECT_TRUE(acFormPlanI2(folder.dm(), gauge, 12, 0, 10116, kUnit));

    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(formedPlan(folder), QStringList{u"2110 12 10/350021/26/1/0/10116: 5.00 5.00 0.00 0.00"_qs});
    EXPECT_EQ(gauge.calls,
              QStringList{u8("ShowGauge: КФК: 10116. Формування даних для індивідуального плану "
                             "асигнувань загального фонду ...")});
}

// Each case first forms a plan successfully, then takes one needed file away and forms again.
// Without the first run the check that the table is gone would pass even if nothing ever deleted
// it.
TEST(IndividualPlanForming, AFailureLeavesNoPlanOfAnEarlierRun)
{
    const struct {
        const char *name;
        const char *removed;
    } cases[] = {
        {"no template", "Zzdbm.Dbf"},
        {"no dictionary in NDI", "NDI/KLstt.dbf"},
        {"no year table", "Zvdb_26.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EstimateFolder folder;
        addPlanFiles(folder);
        addEconomicCodes(folder, u"NDI/KLstt.dbf"_qs, kDictionary);
        folder.addYearTable(kYearTable, programmeRows(11));
        RecordingGauge gauge;
        ASSERT_TRUE(acFormPlanI2(folder.dm(), gauge, 11, kProgramme, 0, kUnit));
        ASSERT_FALSE(formedPlan(folder).isEmpty());
        // QFile::remove returns false for a file that is not there, so a misspelt name in the
        // cases stops the test here instead of letting it check the wrong thing.
        ASSERT_TRUE(QFile::remove(folder.file(QLatin1String(c.removed))));
        // Created only now, and the gauge list cleared, so that what is checked below belongs to
        // the second run alone.
        RecordingMessages messages;
        gauge.calls.clear();

        EXPECT_FALSE(acFormPlanI2(folder.dm(), gauge, 11, kProgramme, 0, kUnit));

        EXPECT_EQ(messages.shown, QStringList{kCannotLoad});
        // The table file itself must be gone, not merely emptied, so no later step can print the
        // earlier plan.
        EXPECT_FALSE(QFile::exists(folder.tableFile(u"ZdbmiTmp.Dbf"_qs)));
        // On failure the gauge is hidden by the forming. On success it stays open, as the first
        // test expects.
        EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
    }
}

// The plan print of the register in the individual mode, each preview
// recorded as the programme and fund of the table it shows.
class IndividualPlanPrint {
public:
    // Builds a folder in which printing succeeds and sets the individual mode. A test that wants a
    // failure or another mode changes the folder or settings after construction and before run().
    explicit IndividualPlanPrint(const std::vector<PlanRow> &rows)
    {
        addPlanFiles(folder);
        addEconomicCodes(folder, u"NDI/KLstt.dbf"_qs, kDictionary);
        std::vector<fixtures::Row> table;
        for (const PlanRow &row : rows)
            table.push_back(planRow(row));
        folder.addYearTable(kYearTable, table);
        folder.dm().settings.Vrosp = u8("інд.");
        folder.dm().settings.BudgetVidB = u8("ДБ");
        // The shower is shared by the whole process and captures `this`, so the object must stay
        // where it is, and two of them must not be alive at once: the second would take over the
        // previews of the first.
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) {
            documents.push_back(document);
            // The table has to be read during the preview, because the same file is formed again
            // for the next programme. Read after run(), it could show the last programme only.
            const auto records = folder.liveRecords(u"ZdbmiTmp.Dbf"_qs);
            previews << (records.empty() ? u"(empty)"_qs
                                         : records.front().at(u"KPKR"_qs) + u' ' + records.front().at(u"SKR"_qs));
        });
    }
    // Runs before the members are destroyed, so the shower never outlives the lists it writes to.
    ~IndividualPlanPrint() { ui::setReportPreviewShower({}); }

    // The picker records how many units it was offered and gives `choice`.
    void run(int sk, int choice = 0)
    {
        acPrintPlanI2Execute(folder.dm(), gauge, sk, [this, choice](data::MemTable &units) {
            // `offered` changes only here. A value of 0 after run() therefore means the picker was
            // not called, as happens with a single unit.
            offered = units.rowCount();
            return choice;
        });
    }

    EstimateFolder folder;
    RecordingGauge gauge;
    RecordingMessages messages;
    QStringList previews;
    std::vector<report::LaidOutDocument> documents;
    int offered = 0;
};

// Two programmes of the unit in both funds, the second one listed first.
const std::vector<PlanRow> kOneUnit = {
    {350, kUnit, 26, 1, 3501020, 0, 2110, 11, "20.00"},
    {350, kUnit, 26, 1, kProgramme, 0, 2110, 11, "10.00"},
    {350, kUnit, 26, 1, kProgramme, 0, 2120, 12, "5.00"},
    {0, 350022, 26, 2, kProgramme, 0, 2110, 11, "1.00"}, // removed: no unit
};

// Adds a live row for unit 350022 under a programme the first unit lacks. Choosing that unit must
// then give 3501030 alone, and neither the first unit's programmes nor that of its own removed
// row.
std::vector<PlanRow> twoUnits()
{
    std::vector<PlanRow> rows = kOneUnit;
    rows.push_back({350, 350022, 26, 2, 3501030, 0, 2110, 11, "30.00"});
    return rows;
}

// Covers which units are offered and which programmes follow. With kOneUnit and fund 11 the
// previews are 3501010, then 3501020, although the rows list them the other way round. A choice of
// 0 stands for a cancelled picker, and neither that nor a fund without rows is an error: no
// message is shown and the gauge ends hidden.
TEST(IndividualPlanPrint, PreviewsEveryProgrammeOfTheChosenUnitInTurn)
{
    const struct {
        const char *name;
        std::vector<PlanRow> rows;
        int sk;
        int choice;
        int offered;
        QStringList previews;
    } cases[] = {
        {"one unit: no choice, its programmes in order", kOneUnit, 11, 0, 0, {"3501010 11", "3501020 11"}},
        {"special fund: its own programmes", kOneUnit, 12, 0, 0, {"3501010 12"}},
        {"several units, cancelled", twoUnits(), 11, 0, 2, {}},
        {"several units, one chosen", twoUnits(), 11, 350022, 2, {"3501030 11"}},
        {"no plan row of the fund", {{350, kUnit, 26, 1, kProgramme, 0, 2110, 11, "1.00"}}, 12, 0, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IndividualPlanPrint print(c.rows);

        print.run(c.sk, c.choice);

        EXPECT_EQ(print.offered, c.offered);
        EXPECT_EQ(print.previews, c.previews);
        EXPECT_EQ(print.messages.shown, QStringList());
        EXPECT_EQ(print.gauge.calls.last(), u"HideGauge"_qs);
    }
}

// Fund 11 of kOneUnit has two programmes, yet exactly one message is expected, so a failure must
// not be reported again for each programme.
TEST(IndividualPlanPrint, AFailureSaysSoAndPreviewsNothing)
{
    const struct {
        const char *name;
        const char *removed;
    } cases[] = {
        {"the forming fails", "Zzdbm.Dbf"},
        {"the units cannot be read", "Zvdb_26.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IndividualPlanPrint print(kOneUnit);
        ASSERT_TRUE(QFile::remove(print.folder.file(QLatin1String(c.removed))));

        print.run(11);

        EXPECT_EQ(print.previews, QStringList());
        EXPECT_EQ(print.messages.shown, QStringList{kCannotLoad});
        EXPECT_EQ(print.gauge.calls.last(), u"HideGauge"_qs);
    }
}

TEST(IndividualPlanPrint, DoesNothingOutsideTheIndividualMode)
{
    IndividualPlanPrint print(kOneUnit);
    // The constructor has already set the individual mode, so it is overridden here, before run().
    // The empty gauge list below shows that the call returns before it touches the gauge.
    print.folder.dm().settings.Vrosp = u8("звед.");

    print.run(11);

    EXPECT_EQ(print.previews, QStringList());
    EXPECT_EQ(print.gauge.calls, QStringList());
}

// The plan of a unit whose rows at 2210 have no line of the form: its lines
// and "УСЬОГО" keep to the form's codes, and under the table the form says
// which codes it left out and how much.
TEST(IndividualPlanPrint, TheFormSaysThePlanRowsItLeftOut)
{
    // Two rows of 2210 check that the note adds them up: 252000.00 + 120.00 = 252 120.00. Were
    // they counted in the total as well, it would read 436 920 instead of 184 800.
    IndividualPlanPrint print({{350, kUnit, 26, 1, kProgramme, 0, 2110, 11, "184800.00", {"184800.00"}},
                               {350, kUnit, 26, 1, kProgramme, 0, 2210, 11, "252000.00", {"252000.00"}},
                               {350, kUnit, 26, 1, kProgramme, 0, 2210, 11, "120.00", {"120.00"}}});

    print.run(11);

    // One programme gives one document. The check must stop the test, because front() on an empty
    // vector is undefined.
    ASSERT_EQ(print.documents.size(), 1u) << print.messages.shown.join(u'\n').toStdString();
    const QString pdf = print.folder.file(u"plan.pdf"_qs);
    // Keep this ahead of pdfWords(), which reads the file at the path passed here.
    EXPECT_EQ(testsupport::wordsReadOtherwise(print.documents.front(), pdf), QStringList());
    QStringList lines;
    for (const testsupport::PdfPage &page : testsupport::pdfWords(pdf))
        lines << testsupport::pdfLines(page);
    // Joining the lines with spaces lets the long note be found even where the page wraps it.
    const QString text = lines.join(u' ');
    const qsizetype total = text.indexOf(u8("УСЬОГО 184 800"));
    const qsizetype said =
        text.indexOf(u8("Не включено до форми (у формі немає рядків цих кодів): 2210 — 252 120.00 грн"));
    // indexOf gives -1 for a text that is not found. Without this check a missing total would let
    // the comparison below pass as soon as the note is found.
    EXPECT_GE(total, 0) << text.toStdString();
    EXPECT_GT(said, total) << text.toStdString();
}

} // namespace
