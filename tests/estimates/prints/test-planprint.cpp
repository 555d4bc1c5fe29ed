/*
 * Checks the printed distribution of plans, from year tables through forming to the laid-out pages
 * and the PDF. Most tests run acPrintPlanExecute, which forms the plan of one kind and fund and
 * previews it; the title test calls acFormPlan and ShowR_planPr one after the other, and the last
 * test prints refined rows with ShowR_planUzPr. Previews and messages are caught by recorders that
 * must be alive before the command runs. The expected texts are gathered by band and element in
 * page order, so they check hidden rows, order and totals together.
 */
#include "estimates/planfixture.h"

#include "estimates/forming/planforming.h"
#include "estimates/prints/consolidatedprints.h"
#include "estimates/prints/planprint.h"
#include "estimates/refined/planuzprint.h"

#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/dbf/languagebyte.h"
#include "platform/report/pages.h"
#include "platform/ui/reportpreview.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace estimates;
using namespace estimatetests;

using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::u8;

namespace {

// Records the previews instead of showing them.
struct RecordedPreviews {
    // Installs itself as the program-wide preview shower, so the object must exist before the
    // command under test runs.
    RecordedPreviews()
    {
        // The callback keeps a pointer to this object, so a copied or moved recorder would not
        // receive the previews. Documents are stored as copies and can be read after the command
        // has returned.
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { documents.push_back(document); });
    }
    // Takes the callback away before the object is gone; otherwise a later preview would write
    // into a destroyed list.
    ~RecordedPreviews() { ui::setReportPreviewShower({}); }
    std::vector<report::LaidOutDocument> documents;
};

// The texts an element of a band printed, in page order.
QStringList textsOf(const report::LaidOutDocument &document, const QString &band, const QString &element)
{
    // A cell that printed nothing adds no entry, so the list for an amount column can be shorter
    // than the list of codes. Expected lists can't be matched to rows by index alone.
    QStringList texts;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.band == band && run.element == element)
                texts << run.text;
        }
    }
    return texts;
}

// Turns the short plan rows of the tests into table rows, keeping their order.
std::vector<fixtures::Row> rowsOf(const std::vector<PlanRow> &plan)
{
    std::vector<fixtures::Row> rows;
    for (const PlanRow &row : plan)
        rows.push_back(planRow(row));
    return rows;
}

// A folder of the state budget with plan rows of kind 1 of two units of
// one office; the unit 350021 has a row of year 0 with January 50.
struct PlanFolder {
    PlanFolder()
    {
        addPlanFiles(folder);
        folder.dm().settings.BudgetVidB = u8("ДБ");
        // The unit 350021 has January 100.00 on a row with a year amount and 50.00 on a row of
        // year 0, so a January total of 150 shows that the second row was counted. The unit 350022
        // has 600.40 and 0.40 to test how kopecks print. The two units stand under second office
        // codes 1 and 2 of 26, which gives two office sections.
        folder.addYearTable(u"Zvdb_26.dbf"_qs,
                            rowsOf({{350, 350021, 26, 1, 3501010, 0, 2210, 11, "1200.00", {"100.00"}},
                                    {350, 350021, 26, 1, 3501010, 0, 2240, 11, "0.00", {"50.00"}},
                                    {350, 350022, 26, 2, 3502010, 0, 2210, 11, "600.40", {"0.40"}}}));
    }
    EstimateFolder folder;
    RecordingGauge gauge;
};

TEST(PlanPrint, PrintsTheFormedPlanWithTotalsThatAgreeWithTheSummaryRows)
{
    PlanFolder plan;
    RecordingMessages messages;
    RecordedPreviews previews;

    // Run twice on the same folder: the second run forms its plan over what the first has left,
    // and both documents have to meet the same expectations below.
    acPrintPlanExecute(plan.folder.dm(), plan.gauge, 1, u"ZF"_qs);
    acPrintPlanExecute(plan.folder.dm(), plan.gauge, 1, u"ZF"_qs);

    ASSERT_EQ(previews.documents.size(), 2u);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    // The copy of the offices dictionary must not stay in the folder after printing.
    EXPECT_FALSE(QFile::exists(plan.folder.file(u"Utrv.Dbf"_qs)));
    for (const report::LaidOutDocument &document : previews.documents) {
        EXPECT_EQ(textsOf(document, u"title"_qs, u"kvk"_qs), QStringList{u"350"_qs});
        // The summary rows first, with "0" where they are zero; the rows of
        // year 0 hidden (the economic-code total and the unit's row of
        // 2240); 0.40 in hryvnias blank in a unit's row.
        EXPECT_EQ(textsOf(document, u"detail"_qs, u"code"_qs),
                  QStringList({u"3500000"_qs, u"3501000"_qs, u"3501010"_qs, u"3501010"_qs, u"3502000"_qs, u"3502010"_qs,
                               u"3502010"_qs, u"3501010"_qs, u"3502010"_qs}));
        // Seven summary rows come first. 150 is 100 + 50 of the first unit, with the other unit's
        // 0.40 lost in whole hryvnias; 100 is its economic code 2210 alone; the three "0" belong
        // to 3502000 and 3502010. The eighth text is the unit 350021's own 100. The unit 350022's
        // 0.40 is blank, hence eight amounts for nine codes.
        EXPECT_EQ(textsOf(document, u"detail"_qs, u"amount_SUTV1R"_qs),
                  QStringList({u"150"_qs, u"150"_qs, u"150"_qs, u"100"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"100"_qs}));
        // Skips the seven summary rows, which leaves the year amounts of the two unit rows. 600.40
        // prints as 600, and thousands are set apart by a space.
        EXPECT_EQ(textsOf(document, u"detail"_qs, u"amount_SUTVRR"_qs).mid(7), QStringList({u"1 200"_qs, u"600"_qs}));
        // Each unit's and office's totals count the hidden row; the summary
        // rows' totals end with their groups.
        EXPECT_EQ(textsOf(document, u"unitFooter"_qs, u"code"_qs), QStringList({u"(350021)"_qs, u"(350022)"_qs}));
        // 150 includes the 50 of the hidden row. The second unit's 0.40 prints "0" here, while the
        // same amount is blank on its row.
        EXPECT_EQ(textsOf(document, u"unitFooter"_qs, u"total_SUTV1R"_qs), QStringList({u"150"_qs, u"0"_qs}));
        EXPECT_EQ(textsOf(document, u"officeFooter"_qs, u"total_SUTVRR"_qs), QStringList({u"1 200"_qs, u"600"_qs}));
        EXPECT_EQ(textsOf(document, u"officeHeader"_qs, u"officeName"_qs),
                  QStringList({u8("Перше відділення"), u8("Друге відділення")}));
        EXPECT_EQ(textsOf(document, u"unitHeader"_qs, u"unitName"_qs),
                  QStringList({u8("Центр обліку"), u8("Друга установа")}));
        // The test leaves cxRiv as the fixture has it, and no regional section may print then.
        EXPECT_TRUE(textsOf(document, u"regionalHeader"_qs, u"office"_qs).isEmpty());
    }
}

// The PDF of the plan reads back word for word, Cyrillic intact, its title,
// offices and units in the order printed.
TEST(PlanPrint, PdfReadsAsPrinted)
{
    // Uses the same plan as the test above, but looks at the exported file rather than at the
    // layout.
    PlanFolder plan;
    RecordingMessages messages;
    RecordedPreviews previews;

    acPrintPlanExecute(plan.folder.dm(), plan.gauge, 1, u"ZF"_qs);

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const QString pdf = plan.folder.file(u"plan.pdf"_qs);
    // This has to come before the words are read below, because pdfWords opens the same path and
    // nothing earlier in the test has made that file.
    EXPECT_EQ(testsupport::wordsReadOtherwise(previews.documents.front(), pdf), QStringList());
    QStringList words;
    for (const testsupport::PdfPage &page : testsupport::pdfWords(pdf)) {
        for (const testsupport::PdfWord &word : page.words)
            words << word.text;
    }
    const QString text = words.join(u' ');
    // Each search starts where the last phrase was found, so the phrases must follow one another
    // in the text and not just occur in it.
    qsizetype at = 0;
    for (const char *phrase : {"РОЗПОДІЛ ПОКАЗНИКІВ", "зведених планів асигнувань загального фонду державного бюджету",
                               "Перше відділення", "Центр обліку", "Друге відділення", "Друга установа"}) {
        at = text.indexOf(u8(phrase), at);
        // Stops at the first phrase not found. Going on with -1 would start the next search at the
        // last character, and every later phrase would fail too.
        ASSERT_GE(at, 0) << phrase;
    }
}

TEST(PlanPrint, TitleLinesFollowTheRowCodeAndTheClassifier)
{
    // A title has four lines, and a case gives all of them. An empty entry means that the line
    // prints nothing.
    struct Case {
        const char *classifier;
        int kind;
        const char *fund;
        int sk;
        QStringList lines; // kind, second, third, year
    };
    // The title depends on classifier, kind, fund and row code together. Kind 1 puts the year on
    // the fourth line and an exception in brackets on the second; kinds 2 and 3 have the year on
    // the second line and leave the rest blank. The third line is filled for "ДБ" with code 11
    // only, while "ПКВМБ" with the same code leaves it empty.
    const Case cases[] = {
        {"ДБ",
         1,
         "ZF",
         11,
         {u8("зведених планів асигнувань загального фонду державного бюджету"),
          u8("(за винятком надання кредитів з державного бюджету)"),
          u8("(розподіл показників зведених планів надання кредитів із загального фонду державного бюджету)"),
          u8("на 2026 рік")}},
        {"ПКВМБ",
         1,
         "ZF",
         11,
         {u8("зведених планів асигнувань загального фонду місцевих бюджетів"),
          u8("(за винятком надання кредитів з місцевих бюджетів)"), QString(), u8("на 2026 рік")}},
        {"ДБ",
         2,
         "ZF",
         22,
         {u8("зведених планів надання кредитів із загального фонду державного бюджету"), u8("на 2026 рік"), QString(),
          QString()}},
        {"ТКВМБ",
         3,
         "ZF",
         24,
         {u8("зведених планів повернення кредитів із загального фонду місцевих бюджетів"), u8("на 2026 рік"), QString(),
          QString()}},
        {"ДБ",
         1,
         "SF",
         12,
         {u8("зведених планів спеціального фонду державного бюджету"),
          u8("(за винятком власних надходжень бюджетних установ та відповідних видатків)"), QString(),
          u8("на 2026 рік")}},
    };
    // Indexed by kind - 1: kind 1 reads "Zvdb_26.dbf", kind 2 "Zkdb_26.dbf" and kind 3
    // "Zpdb_26.dbf".
    const char *const tables[] = {"Zvdb_26.dbf", "Zkdb_26.dbf", "Zpdb_26.dbf"};
    for (const Case &c : cases) {
        // Names the failing case by its row code.
        SCOPED_TRACE(c.sk);
        EstimateFolder folder;
        addPlanFiles(folder);
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        // The kind 3 case runs under "ТКВМБ", which identifies rows by functional code, so its row
        // gets 10116; the others are identified by programme code and leave it 0.
        folder.addYearTable(QString::fromLatin1(tables[c.kind - 1]),
                            rowsOf({{35, 350021, 26, 1, 3501010, c.kind == 3 ? 10116 : 0, 2210, c.sk, "10.00"}}));
        RecordingMessages messages;
        RecordingGauge gauge;
        RecordedPreviews previews;
        // Forming must succeed first, because ShowR_planPr prints the plan that it left in the
        // data module's folder.
        ASSERT_TRUE(acFormPlan(folder.dm(), gauge, c.kind, QString::fromLatin1(c.fund)));
        ShowR_planPr(folder.dm());
        ASSERT_EQ(previews.documents.size(), 1u);
        const report::LaidOutDocument &document = previews.documents.front();
        QStringList lines;
        for (const char *line : {"kindLine", "secondLine", "thirdLine", "yearLine"}) {
            const QStringList texts = textsOf(document, u"title"_qs, QLatin1String(line));
            // Joining makes a line that printed in several pieces one text, and a line that
            // printed nothing an empty one. The list therefore has four entries in each case.
            lines << texts.join(u' ');
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(PlanPrint, LocalClassifiersHideTheirRowsAndCountThem)
{
    // The input rows of a local classifier, with the texts that show which rows were hidden and
    // whether they were still counted.
    struct Case {
        const char *classifier;
        int kind;
        const char *fund;
        std::vector<PlanRow> rows;
        QStringList mainUnit; // the year total in the header of the main spending unit
        QStringList codes;    // the code column of the rows printed
        QStringList unitTotals;
    };
    // Under "ПКВМБ" the row of 1100000 is hidden, yet its 50 makes the first unit's total 150.
    // 1100150 has 0 as its third digit and prints "0150"; 110150 is padded to "0110150", whose
    // third digit is 1, and prints whole. Under "ТКВМБ" the row of functional code 0 is hidden,
    // but its 50 is in the second unit's 250 and in the header's 350 = 100 + 200 + 50.
    const Case cases[] = {
        // A programme code of a multiple of 100000 is missing, yet counts in
        // its unit's total; a third digit 0 prints the last four digits.
        {"ПКВМБ",
         2,
         "SF",
         {{2, 350021, 26, 1, 1100150, 0, 2210, 23, "100.00"},
          {2, 350021, 26, 1, 1100000, 0, 2240, 23, "50.00"},
          {2, 350022, 26, 2, 110150, 0, 2210, 23, "200.00"}},
         {},
         {u"0110000"_qs, u"0110000"_qs, u"0110150"_qs, u"0110150"_qs, u"0150"_qs, u"0150"_qs, u"0150"_qs,
          u"0110150"_qs},
         {u"150"_qs, u"200"_qs}},
        // The grand total once in the header; every row of functional code 0
        // missing, yet counted.
        {"ТКВМБ",
         3,
         "ZF",
         {{1, 350021, 26, 1, 0, 10116, 2210, 24, "100.00"},
          {1, 350022, 26, 2, 0, 70101, 2210, 24, "200.00"},
          {1, 350022, 26, 2, 0, 0, 2240, 24, "50.00"}},
         {u"350"_qs},
         {u"010000"_qs, u"010116"_qs, u"010116"_qs, u"070000"_qs, u"070101"_qs, u"070101"_qs, u"010116"_qs,
          u"070101"_qs},
         {u"100"_qs, u"250"_qs}},
    };
    const char *const tables[] = {"Zvdb_26.dbf", "Zkdb_26.dbf", "Zpdb_26.dbf"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier);
        EstimateFolder folder;
        addPlanFiles(folder);
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        // The table's name must match the kind passed to the command below, or the forming would
        // find no rows to read.
        folder.addYearTable(QString::fromLatin1(tables[c.kind - 1]), rowsOf(c.rows));
        RecordingGauge gauge;
        RecordingMessages messages;
        RecordedPreviews previews;

        acPrintPlanExecute(folder.dm(), gauge, c.kind, QString::fromLatin1(c.fund));

        ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = previews.documents.front();
        // Empty for "ПКВМБ", which has its totals among the rows; a single text for "ТКВМБ" shows
        // that the grand total prints once.
        EXPECT_EQ(textsOf(document, u"mainUnitHeader"_qs, u"amount_SUTVRR"_qs), c.mainUnit);
        EXPECT_EQ(textsOf(document, u"detail"_qs, u"code"_qs), c.codes);
        EXPECT_EQ(textsOf(document, u"unitFooter"_qs, u"total_SUTVRR"_qs), c.unitTotals);
    }
}

TEST(PlanPrint, TheRegionalOfficeHasItsSectionAtNetworkLevelOne)
{
    // The same plan at two network levels. Empty lists demand that the regional bands don't print.
    struct Case {
        const char *cxRiv;
        QStringList regional; // the regional header's office code
        QStringList regionalTotal;
    };
    // At level "1" the region 26 closes with "1 800", which is 1200.00 + 0.00 + 600.40 in whole
    // hryvnias.
    const Case cases[] = {
        {"1", {u"26"_qs}, {u"1 800"_qs}},
        {"2", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cxRiv);
        // A new folder for each level, so the second case doesn't print over files of the first.
        PlanFolder plan;
        plan.folder.dm().settings.cxRiv = QLatin1String(c.cxRiv);
        RecordingMessages messages;
        RecordedPreviews previews;

        acPrintPlanExecute(plan.folder.dm(), plan.gauge, 1, u"ZF"_qs);

        ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = previews.documents.front();
        EXPECT_EQ(textsOf(document, u"regionalHeader"_qs, u"office"_qs), c.regional);
        EXPECT_EQ(textsOf(document, u"regionalFooter"_qs, u"total_SUTVRR"_qs), c.regionalTotal);
        // The offices keep their sections either way.
        EXPECT_EQ(textsOf(document, u"officeFooter"_qs, u"total_SUTVRR"_qs), QStringList({u"1 200"_qs, u"600"_qs}));
    }
}

TEST(PlanPrint, AFailedFormingPreviewsNothing)
{
    // The folder holds the table of kind 1 only, so asking for kind 2 makes the forming fail.
    PlanFolder plan;
    RecordingMessages messages;
    RecordedPreviews previews;
    plan.folder.dm().settings.Vrosp = u8("звед.");

    acPrintPlanExecute(plan.folder.dm(), plan.gauge, 2, u"ZF"_qs); // no table of kind 2

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown,
              QStringList({u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!")}));
    // The window must be closed on the failure path as well, so the hide has to be the last call
    // even though nothing was previewed.
    EXPECT_EQ(plan.gauge.calls.last(), u"HideGauge"_qs);
}

TEST(PlanPrint, NoPlanRowsSayNoInformation)
{
    PlanFolder plan;
    RecordingMessages messages;
    RecordedPreviews previews;

    // The plan rows all carry code 11, which belongs to the general fund, so the table loads but
    // gives no rows for "SF". That is a message about missing information, not a failure to load.
    acPrintPlanExecute(plan.folder.dm(), plan.gauge, 1, u"SF"_qs);

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown, QStringList({u8("message: Інформація відсутня !")}));
}

// The demo year holds plans of both funds for its three units, the demo
// unit's of its plan codes too.
TEST(PlanPrint, TheDemoYearPrintsThePlanOfEachFund)
{
    struct Case {
        const char *fund;
        QStringList unitTotals;
    };
    const Case cases[] = {
        {"ZF", {u"552 360"_qs, u"957 960"_qs, u"528 360"_qs}},
        {"SF", {u"55 236"_qs, u"73 116"_qs, u"52 836"_qs}},
    };
    // Works on the generated demo data instead of hand-made rows. The folder must be built before
    // the data module is set up on it and its connection opened.
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    // The year comes from the program's clock and not from a constant, so the test follows the
    // demo data as the calendar moves on.
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = u8("ДБ");
    dm.settings.SumK = u8("грн.");
    dm.settings.Vrosp = u8("звед.");
    dm.ADOConnection2.open();
    // The data module is shared by both cases, so the special-fund run also shows that nothing of
    // the general-fund plan is left in its totals. The recorders are new for each case, which
    // keeps the count of previews at 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fund);
        RecordingGauge gauge;
        RecordingMessages messages;
        RecordedPreviews previews;

        acPrintPlanExecute(dm, gauge, 1, QString::fromLatin1(c.fund));

        ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = previews.documents.front();
        // The units print in this order and not by rising code, so the totals below are listed in
        // the same order.
        EXPECT_EQ(textsOf(document, u"unitFooter"_qs, u"code"_qs),
                  QStringList({u"(350023)"_qs, u"(350021)"_qs, u"(350022)"_qs}));
        EXPECT_EQ(textsOf(document, u"unitFooter"_qs, u"total_SUTVRR"_qs), c.unitTotals);
    }
}

TEST(RefinedPlanPrint, PrintsTheRefinedRowsOfTheFundAndKind)
{
    EstimateFolder folder;
    addPlanFiles(folder);
    folder.dm().settings.BudgetVidB = u8("ДБ");
    // Level "1" puts the rows of second office codes 1 and 2 into one section of the office 26,
    // which the single header and footer below rely on.
    folder.dm().settings.cxRiv = u"1"_qs;
    std::vector<fixtures::Row> rows = rowsOf({{350, 350021, 26, 1, 3501010, 0, 2210, 25, "0.40", {"0.40"}},
                                              {350, 350022, 26, 2, 3501010, 0, 2210, 25, "600.00"},
                                              {350, 350022, 26, 2, 3501010, 0, 2240, 24, "900.00"}});
    // The refined table has one more field than a plan row, a date, and it must be appended last
    // to match the field list. All rows get the same date.
    for (fixtures::Row &row : rows)
        row.push_back(u"20260101"_qs);
    folder.builder().addTable(u"UZpdb_26.dbf"_qs, fixtures::RefinedRowFieldList(), rows, dbf::kLanguageByte1251);
    // The title prints the current date, so the clock is fixed to make "на 05 березня 2026р."
    // predictable. It differs from the date in the rows, which shows that the title doesn't take
    // it from them.
    qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    // Puts the real clock back on leaving the test, also when an assertion returns early;
    // otherwise later tests would run with the fixed date.
    const auto reset = qScopeGuard([] { qz::resetClock(); });
    RecordingMessages messages;
    RecordedPreviews previews;

    ShowR_planUzPr(folder.dm(), 3, 2);

    ASSERT_EQ(previews.documents.size(), 1u);
    const report::LaidOutDocument &document = previews.documents.front();
    EXPECT_EQ(textsOf(document, u"title"_qs, u"heading"_qs).join(u' '),
              u8("Уточнений розподіл показників зведених планів спеціального фонду державного бюджету"));
    EXPECT_EQ(textsOf(document, u"title"_qs, u"thirdLine"_qs), QStringList{u8("на 05 березня 2026р.")});
    // One section for the regional office; 0.40 shows "0" by its mask.
    EXPECT_EQ(textsOf(document, u"officeHeader"_qs, u"code"_qs), QStringList{u"26"_qs});
    // Two amounts for three rows: the row with code 24 and 900.00 belongs to the other fund and
    // must not print.
    EXPECT_EQ(textsOf(document, u"detail"_qs, u"amount_SUTVR"_qs), QStringList({u"0"_qs, u"600"_qs}));
    // One footer for both units: 0.40 + 600.00 prints as "600". A total of 1 500 would mean that
    // the row of the other fund was counted.
    EXPECT_EQ(textsOf(document, u"officeFooter"_qs, u"total_SUTVR"_qs), QStringList{u"600"_qs});
    EXPECT_EQ(textsOf(document, u"unitFooter"_qs, u"code"_qs), QStringList({u"(350021)"_qs, u"(350022)"_qs}));
}

} // namespace
