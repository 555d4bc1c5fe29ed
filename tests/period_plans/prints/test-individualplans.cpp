/*
 * Exercises the yearly and monthly individual plan forms from table rows through to printed pages.
 * Rows are written to a year table in a temporary folder, a forming step turns them into plan
 * lines held by the folder's data module, and a layout step reads those lines into a document
 * whose texts, styles and positions are compared. Some tests enter through printIndividualPlan
 * instead and watch the previews, messages and progress calls it leaves behind. The last tests go
 * one step further, into a PDF read back as lines of text. Settings on the data module steer the
 * output, so a test changes them before forming.
 */
#include "period_plans/forming/individualfixture.h"

#include "period_plans/forming/fixedlines.h"
#include "period_plans/forming/indicatorlines.h"
#include "period_plans/prints/individualplans.h"
#include "period_plans/prints/iplanvmprint.h"
#include "period_plans/prints/iplanvrprint.h"

#include "common/documents/leftoutcodes.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;
using data::MemFieldKind;

namespace {

// The cells of a yearly line in printed order: number, name, then general fund, special fund and
// their total. The amounts test takes mid(2) to drop the first two, so a new column before the
// amounts would shift what it compares.
const QStringList kYearlyCells = {u"dNumber"_qs, u"dName"_qs, u"dSUTVGR"_qs, u"dSUTVSGR"_qs, u"dSUTVTGR"_qs};

// Holds one folder of tables for each test and records what printing would show, so that no window
// is needed. GoogleTest builds a new fixture object for each test, so settings and tables changed
// in one do not reach the next.
class IndividualPlans : public ::testing::Test {
protected:
    // Each name table gets one entry under a different code with a different name, so a printed
    // name tells which table it was looked up in.
    IndividualPlans()
    {
        // The shower is global and the lambda holds this, so every document sent to preview lands
        // in this fixture's list for as long as the fixture lives.
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
        const std::vector<data::MemField> programmes = {{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}};
        folder.dm().tbKpkMb.replaceContent(programmes, {{6011010, u"Програма Б"_qs}});
        folder.dm().tbKpkAll.replaceContent(programmes, {{3501010, u"Програма Д"_qs}});
        folder.dm().dxMemR_ZPF.replaceContent({{"Kfk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                              {{10116, u"Функцiя"_qs}});
    }
    // Resets the shower before the members are destroyed; left in place, it would write to a
    // previews list that no longer exists.
    ~IndividualPlans() override { ui::setReportPreviewShower({}); }

    // Writes the rows to the year table. The order in a row is programme, function code, Kekvb,
    // line code, then the kind of row: 10 feeds the yearly form, 11 the monthly general fund and
    // 12 the monthly special fund. The sums follow as text.
    void addPlan(std::initializer_list<UnitRow> rows)
    {
        std::vector<fixtures::Row> records;
        for (const UnitRow &row : rows)
            records.push_back(unitRow(row));
        folder.addYearTable(kYearTable, records);
    }

    // Forms first and lays out second: the layout takes its lines from the data module, where
    // forming has just left them. The combination is ordered Kekvb, programme, function code,
    // unlike a row, which puts Kekvb third.
    report::LaidOutDocument yearly(const PlanCombination &combination = {2281, 6011010, 0})
    {
        formYearlyPlanLines(folder.dm(), combination);
        const std::optional<report::LaidOutDocument> document = layOutR_iPlanVrPr(folder.dm());
        EXPECT_TRUE(document);
        // When no document came, the expectation above has already failed; the empty document lets
        // the caller run on instead of reading an empty optional.
        return document.value_or(report::LaidOutDocument{});
    }

    // Takes 11 for the general fund or 12 for the special one. Forming returns the codes it found
    // no line for, and they must be handed on to the layout, which prints them in the note under
    // the table.
    report::LaidOutDocument monthly(int sk)
    {
        const documents::LeftOutCodes leftOut = formMonthlyPlanLines(folder.dm(), sk, {2281, 6011010, 0});
        const std::optional<report::LaidOutDocument> document = layOutR_iPlanVmPr(folder.dm(), leftOut);
        EXPECT_TRUE(document);
        return document.value_or(report::LaidOutDocument{});
    }

    QString title(const report::LaidOutDocument &document, const QString &element)
    {
        return testsupport::textOf(document, u"title"_qs, element);
    }

    // Members are destroyed in reverse order, so the folder outlasts the recorders and the
    // previews.
    IndividualFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    std::vector<report::LaidOutDocument> previews;
};

// The start: the mode, the count of spending units, one preview per
// combination in turn under the progress window.
TEST_F(IndividualPlans, StartsOnlyForOneSpendingUnitOfAnIndividualEstimate)
{
    // Two Kekvb values at kind 10 give the yearly form two combinations; the single row at kind 12
    // gives the special monthly form one, and nothing is at kind 11.
    addPlan({{6011010, 0, 2281, 2210, 10, "10.00", "0.00"},
             {6011010, 0, 2282, 2210, 10, "20.00", "0.00"},
             {6011010, 0, 2281, 2210, 12, "5.00", "0.00"}});

    printIndividualPlan(folder.dm(), gauge, IndividualPlan::Yearly);
    printIndividualPlan(folder.dm(), gauge, IndividualPlan::MonthlyGeneral);

    // Both previews are yearly ones, in ascending Kekvb. The general monthly run had no rows of
    // its kind and added none.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(title(previews[0], u"kekvb"_qs), u"2281"_qs);
    EXPECT_EQ(title(previews[1], u"kekvb"_qs), u"2282"_qs);
    // The two ShowGauge calls follow each other with no HideGauge between them: the window stays
    // up from one combination to the next and only its text changes.
    EXPECT_EQ(gauge.calls,
              QStringList({u"ShowGauge: КЕКВ: 2281, КПК: 6011010. Формування даних для звіту: план "
                           "використання бюджетних коштів ..."_qs,
                           u"ShowGauge: КЕКВ: 2282, КПК: 6011010. Формування даних для звіту: план "
                           "використання бюджетних коштів ..."_qs,
                           u"HideGauge"_qs, u"HideGauge"_qs}));
    EXPECT_TRUE(messages.shown.isEmpty());

    printIndividualPlan(folder.dm(), gauge, IndividualPlan::MonthlySpecial);
    EXPECT_EQ(previews.size(), 3u);

    // With this setting the plan is refused before anything is laid out: the user is asked to
    // choose the individual estimate, and the count of previews stays at three.
    folder.dm().settings.Vrosp = u"звед."_qs;
    printIndividualPlan(folder.dm(), gauge, IndividualPlan::Yearly);
    EXPECT_EQ(messages.shown,
              QStringList({u"message: Установіть вид кошторису: індивідуальний в меню Налаштування"_qs}));
    EXPECT_EQ(previews.size(), 3u);
}

// The two units sit in rows of different kinds, one at 10 and one at 11, yet both forms report
// two. The count is therefore taken over the table and not over the rows of the form being
// printed.
TEST_F(IndividualPlans, SeveralSpendingUnitsAreCountedInEachFormsWording)
{
    fixtures::Row other = unitRow({6011010, 0, 2281, 2210, 11, "10.00", nullptr});
    // Field 3 is the spending unit's code; changing it alone makes the second row belong to
    // another unit.
    other[3] = u"610022"_qs;
    folder.addYearTable(kYearTable, {unitRow({6011010, 0, 2281, 2210, 10, "10.00", "0.00"}), other});

    printIndividualPlan(folder.dm(), gauge, IndividualPlan::Yearly);
    printIndividualPlan(folder.dm(), gauge, IndividualPlan::MonthlyGeneral);

    // The two texts differ in their first word, so each is compared whole.
    EXPECT_EQ(messages.shown,
              QStringList({u"error: Плану використання містять дані по 2 розпорядниках коштів. Звіт формуватися не "
                           "буде!"_qs,
                           u"error: План використання містить дані по 2 розпорядниках коштів. Звіт формуватися не "
                           "буде!"_qs}));
    EXPECT_TRUE(previews.empty());
    // The refusal comes before the progress window is opened, so there is nothing to hide either.
    EXPECT_TRUE(gauge.calls.isEmpty());
}

TEST_F(IndividualPlans, NoRowsOrNoRowsOfTheFundShowNothingAndAFailureItsText)
{
    folder.addYearTable(kYearTable, {});
    printIndividualPlan(folder.dm(), gauge, IndividualPlan::Yearly);
    // The empty table is removed so that the next one is written afresh under the same name.
    QFile::remove(folder.file(kYearTable));
    // A row of kind 12 only: the general monthly form finds nothing of its own in a table that is
    // not empty, while the special one further down has something to form and so gets as far as
    // failing.
    addPlan({{6011010, 0, 2281, 2210, 12, "5.00", "0.00"}});
    printIndividualPlan(folder.dm(), gauge, IndividualPlan::MonthlyGeneral);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(previews.empty());

    ASSERT_TRUE(QFile::remove(folder.file(u"Zzpvdbm.Dbf"_qs)));
    // Earlier runs may have left calls behind; clearing them makes the last HideGauge belong to
    // the failing run. It shows that the window is closed on the error path too.
    gauge.calls.clear();
    printIndividualPlan(folder.dm(), gauge, IndividualPlan::MonthlySpecial);
    EXPECT_EQ(messages.shown,
              QStringList({u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs}));
    EXPECT_TRUE(previews.empty());
    ASSERT_FALSE(gauge.calls.isEmpty());
    EXPECT_EQ(gauge.calls.back(), u"HideGauge"_qs);
}

// The example's lines, numbered, in the styles of their codes: 2100, a code
// the form does not list, in the style of 2000 before it.
TEST_F(IndividualPlans, YearlyLinesAreNumberedAndStyledByTheirCodes)
{
    addPlan({{6011010, 0, 2281, 2111, 10, "100.00", "0.00"}, {6011010, 0, 2281, 2120, 10, "50.00", "0.00"}});

    const report::LaidOutDocument document = yearly();

    EXPECT_EQ(testsupport::bandLines(document, u"detail"_qs, kYearlyCells),
              QStringList({u"1 | ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ-усього | 150 | 0 | 150"_qs,
                           u"1.1 | Назва 2000 | 150 | 0 | 150"_qs, u" | Назва 2100 | 150 | 0 | 150"_qs,
                           u" | Назва 2110 | 100 | 0 | 100"_qs, u" | Назва 2111 | 100 | 0 | 100"_qs,
                           u" | Назва 2120 | 50 | 0 | 50"_qs, u"1.2 | Назва 3000 | 0 | 0 | 0"_qs,
                           u"1.3 | Назва 4110 | 0 | 0 | 0"_qs, u"1.4 | Назва 4210 | 0 | 0 | 0"_qs}));
    // One entry per name cell in line order, b for bold and i for italic. The lowest level, 2111,
    // is italic only, its neighbours 2110 and 2120 are both, and the upper levels are bold only.
    QStringList styles;
    for (const report::TextRun &run : document.pages.front().texts) {
        if (run.band == u"detail" && run.element == u"dName")
            styles << QStringLiteral("%1%2").arg(run.font.bold ? u"b" : u"", run.font.italic ? u"i" : u"");
    }
    EXPECT_EQ(styles, QStringList({u"b"_qs, u"b"_qs, u"b"_qs, u"bi"_qs, u"i"_qs, u"bi"_qs, u"b"_qs, u"b"_qs, u"b"_qs}));
}

// Amounts by SumK; a total line without a general fund prints "x"; the
// approval's figure and words name one unrounded sum.
TEST_F(IndividualPlans, YearlyAmountsAndTheApprovedSum)
{
    // The total holds the three amount cells of the first line: general, special and their sum.
    struct Case {
        const char *sumK;
        const char *general;
        const char *special;
        QStringList total;
        QString approved;
    };
    // With SumK in kopecks 1500.50 prints in full, and in hryvnias it rounds up to 1 501, while
    // the approved sum stays at 1 500.50 both times. A whole amount drops its kopecks even in
    // kopeck mode. A zero general fund prints x on the total line, but a zero special fund prints
    // 0.
    const Case cases[] = {
        {"коп.", "1500.50", "0.00", {u"1 500.50"_qs, u"0"_qs, u"1 500.50"_qs}, u"1 500.50 грн"_qs},
        {"грн.", "1500.50", "0.00", {u"1 501"_qs, u"0"_qs, u"1 501"_qs}, u"1 500.50 грн"_qs},
        {"коп.", "1500.00", "0.00", {u"1 500"_qs, u"0"_qs, u"1 500"_qs}, u"1 500 грн"_qs},
        {"грн.", "0.00", "700.00", {u"x"_qs, u"700"_qs, u"700"_qs}, u"700 грн"_qs},
    };
    addPlan({{6011010, 0, 2281, 2210, 10, "1500.50", "0.00"},
             {6011010, 0, 2282, 2210, 10, "1500.00", "0.00"},
             {6011010, 0, 2283, 2210, 10, "0.00", "700.00"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.general);
        folder.dm().settings.SumK = QString::fromUtf8(c.sumK);
        // The case's general sum picks the Kekvb under which that sum was stored, so a new case
        // with another sum needs both a row and a branch here.
        const int kekvb = QString::fromLatin1(c.general) == u"1500.50" ? 2281
            : QString::fromLatin1(c.general) == u"1500.00"             ? 2282
                                                                       : 2283;

        const report::LaidOutDocument document = yearly({kekvb, 6011010, 0});

        const QStringList lines = testsupport::bandLines(document, u"detail"_qs, kYearlyCells.mid(2));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front(), c.total.join(u" | "));
        EXPECT_EQ(title(document, u"approvedSum"_qs), c.approved);
    }
    // SumK is still in hryvnias from the last case, and the words name the 50 kopecks all the
    // same.
    const QString words = title(yearly(), u"approvedWords"_qs);
    EXPECT_TRUE(words.endsWith(u"грн. 50 коп."_qs)) << words.toStdString();
}

TEST(ProgrammeNameLines, OnePerEightyCharactersBegunWithinTheClassifiersBounds)
{
    struct Case {
        qsizetype length;
        bool state;
        int lines;
    };
    // The length is divided by eighty and rounded up, then held between one and a limit: four
    // lines for a local programme, two for a state one. So 81 gives 2 and 170 gives 3, 400 would
    // give 5 but stops at 4, and 161 with the state flag would give 3 but stops at 2. An empty
    // name still takes one line.
    for (const Case &c : {Case{0, false, 1}, Case{80, false, 1}, Case{81, false, 2}, Case{170, false, 3},
                          Case{320, false, 4}, Case{400, false, 4}, Case{161, true, 2}, Case{80, true, 1}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(programmeNameLines(c.length, c.state), c.lines);
    }
}

// The programme lines by the classifier; the local programme's name box
// takes its lines.
TEST_F(IndividualPlans, YearlyProgrammeLinesByClassifier)
{
    // One row for each way of naming a programme: by local programme code, by function code with
    // the programme left at zero, and by state programme code.
    addPlan({{6011010, 0, 2281, 2210, 10, "10.00", "0.00"},
             {0, 10116, 2281, 2210, 10, "10.00", "0.00"},
             {3501010, 0, 2281, 2210, 10, "10.00", "0.00"}});

    report::LaidOutDocument document = yearly();
    EXPECT_EQ(title(document, u"localProgrammeCode"_qs), u"6011010"_qs);
    EXPECT_EQ(title(document, u"localProgrammeName"_qs), u"Програма Б"_qs);
    EXPECT_EQ(title(document, u"stateProgrammeCode"_qs), QString());
    // The room the name box takes: from the code's top to the caption under
    // the name.
    const auto top = [](const report::LaidOutDocument &laidOut, QStringView element) {
        for (const report::TextRun &run : laidOut.pages.front().texts)
            if (run.element == element)
                return run.box.top();
        return 0.0;
    };
    const auto room = [&top](const report::LaidOutDocument &laidOut) {
        return top(laidOut, u"localProgrammeCaption") - top(laidOut, u"localProgrammeCode");
    };
    const double oneLine = room(document);
    // At 167 characters the name is reckoned at three lines, though the words wrap into two. The
    // box follows the reckoned number, so the caption moves down by two line heights against the
    // one-line name, not by one.
    folder.dm().tbKpkMb.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                       {{6011010, u"назва "_qs.repeated(28)}}); // 167 characters
    const report::LaidOutDocument threeLines = yearly();
    EXPECT_EQ(testsupport::linesOf(threeLines, u"title"_qs, u"localProgrammeName"_qs).size(), 2);
    const double lineHeight = [&threeLines] {
        for (const report::TextRun &run : threeLines.pages.front().texts)
            if (run.element == u"localProgrammeCode")
                return run.box.height();
        return 0.0;
    }();
    EXPECT_NEAR(room(threeLines) - oneLine, 2 * lineHeight, 0.5);

    // Under this setting the function code takes the place of the local programme. It is padded to
    // six digits, 10116 becoming 010116, and its name comes from the function table. The stored
    // name has a Latin i where the expected one has the Ukrainian letter, so the two literals are
    // not interchangeable.
    folder.dm().settings.BudgetVidB = u"ТКВМБ"_qs;
    document = yearly({2281, 0, 10116});
    EXPECT_EQ(title(document, u"localProgrammeCode"_qs), u"010116"_qs);
    EXPECT_EQ(title(document, u"localProgrammeName"_qs), u"Функція"_qs);

    // For the state budget the code and name move to the state elements, the name comes from the
    // other programme table, and the local name is not printed at all.
    folder.dm().settings.BudgetKind = u"ДБ"_qs;
    folder.dm().settings.BudgetVidB = u"ДБ"_qs;
    document = yearly({2281, 3501010, 0});
    EXPECT_EQ(title(document, u"stateProgrammeCode"_qs), u"3501010"_qs);
    EXPECT_EQ(title(document, u"stateProgrammeName"_qs), u"Програма Д"_qs);
    EXPECT_TRUE(testsupport::linesOf(document, u"title"_qs, u"localProgrammeName"_qs).isEmpty());
}

// The monthly form: nine fixed lines, their totals, the approved sum with
// kopecks whatever SumK, the fund.
TEST_F(IndividualPlans, MonthlyLinesTotalsAndApprovedSum)
{
    // Rows at 2110 and 2270 have lines in the monthly form, but 2240 has none. Its 999 must stay
    // out of the total, which is 2 500 and not 3 499.
    addPlan({{6011010, 0, 2281, 2110, 12, "2400.25", nullptr, "200.00", "200.25"},
             {6011010, 0, 2281, 2270, 12, "100.00", nullptr, "100.00", "0.00"},
             {6011010, 0, 2281, 2240, 12, "999.00", nullptr, "999.00", "0.00"}});

    const report::LaidOutDocument document = monthly(12);

    const QStringList lines =
        testsupport::bandLines(document, u"detail"_qs, {u"dName"_qs, u"dSUTVRR"_qs, u"dSUTV1R"_qs, u"dSUTV12R"_qs});
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], u"Назва 2110 | 2 400 | 200 | 200"_qs);
    EXPECT_EQ(lines[4], u"Назва 2270 | 100 | 100 | 0"_qs);
    EXPECT_EQ(lines[8], u"Назва 5000 | 0 | 0 | 0"_qs);
    EXPECT_EQ(testsupport::bandLines(document, u"total"_qs,
                                     {u"tCaption"_qs, u"tSUTVRR"_qs, u"tSUTV1R"_qs, u"tSUTV12R"_qs}),
              QStringList({u"УСЬОГО | 2 500 | 300 | 200"_qs}));
    // The cells round to whole hryvnias here, but the approved sum is 2400.25 plus 100.00 with its
    // kopecks kept.
    EXPECT_EQ(title(document, u"approvedSum"_qs), u"2 500.25 грн."_qs);
    EXPECT_TRUE(title(document, u"approvedWords"_qs).endsWith(u"грн. 25 коп."_qs));
    EXPECT_EQ(title(document, u"fund"_qs), u"спеціальний фонд"_qs);
}

// Every row of a fixed code counts on its line, whichever office it names:
// the monthly form's line, total and approved sum are those of the yearly
// form of the same rows.
TEST_F(IndividualPlans, MonthlyLinesSumEveryRowOfTheirCode)
{
    // Zeroes the two office fields of an otherwise ordinary row, giving a row that names no
    // office.
    const auto withoutOffice = [](const UnitRow &row) {
        fixtures::Row record = unitRow(row);
        record[4] = u"0"_qs; // UTRV
        record[5] = u"0"_qs; // VTRV
        return record;
    };
    // The same year's sums are stored twice, at kind 10 for the yearly form and at 11 for the
    // monthly one. Each must reach 12 300 from 12 000 with an office and 300 without; the first
    // month likewise is 1 000 plus 25.
    folder.addYearTable(kYearTable,
                        {unitRow({6011010, 0, 2281, 5000, 10, "12000.00", "0.00"}),
                         withoutOffice({6011010, 0, 2281, 5000, 10, "300.00", "0.00"}),
                         unitRow({6011010, 0, 2281, 5000, 11, "12000.00", nullptr, "1000.00", "1000.00"}),
                         withoutOffice({6011010, 0, 2281, 5000, 11, "300.00", nullptr, "25.00", "25.00"})});

    const report::LaidOutDocument document = monthly(11);

    const QStringList lines =
        testsupport::bandLines(document, u"detail"_qs, {u"dName"_qs, u"dSUTVRR"_qs, u"dSUTV1R"_qs, u"dSUTV12R"_qs});
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[8], u"Назва 5000 | 12 300 | 1 025 | 1 025"_qs);
    EXPECT_EQ(testsupport::bandLines(document, u"total"_qs,
                                     {u"tCaption"_qs, u"tSUTVRR"_qs, u"tSUTV1R"_qs, u"tSUTV12R"_qs}),
              QStringList({u"УСЬОГО | 12 300 | 1 025 | 1 025"_qs}));
    EXPECT_EQ(title(document, u"approvedSum"_qs), u"12 300 грн."_qs);
    // The figure is the same, but the yearly form writes the currency without a full stop and the
    // monthly form with one.
    EXPECT_EQ(title(yearly(), u"approvedSum"_qs), u"12 300 грн"_qs);
}

// Both forms read back from their PDFs: title and approval in order,
// "Стор." on every page, no amount run into its neighbour.
TEST_F(IndividualPlans, PdfsReadAsPrinted)
{
    // The yearly sum is 1234567.89 plus 100.00 of the special fund plus 50.00, that is 1 234
    // 717.89. The monthly form sees only the kind 11 row, where 102880.66 taken eleven times and
    // 102880.63 once make up the year's sum.
    addPlan({{6011010, 0, 2281, 2111, 10, "1234567.89", "100.00"},
             {6011010, 0, 2281, 2120, 10, "50.00", "0.00"},
             {6011010, 0, 2281, 2110, 11, "1234567.89", nullptr, "102880.66", "102880.63"}});
    folder.dm().settings.SumK = u"коп."_qs;
    // Both documents are laid out before the loop starts. Each is a copy of its own, so forming
    // the monthly lines does not disturb the yearly document.
    const std::pair<report::LaidOutDocument, QStringList> forms[] = {
        {yearly(),
         {u"Затверджений у сумі 1 234 717.89 грн"_qs, u"ПЛАН"_qs, u"використання бюджетних коштів"_qs,
          u"ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ-усього"_qs}},
        {monthly(11),
         {u"Затверджений у сумі 1 234 567.89 грн."_qs, u"ПОМІСЯЧНИЙ ПЛАН"_qs, u"загальний фонд"_qs, u"УСЬОГО"_qs}},
    };
    for (const auto &[document, expected] : forms) {
        const QString pdf = folder.file(u"form.pdf"_qs);
        // An empty list means that the words read from the PDF agree with the layout. This call
        // has to come before pdfWords, which reads the file at the same path.
        EXPECT_EQ(testsupport::wordsReadOtherwise(document, pdf), QStringList());
        const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
        ASSERT_FALSE(pages.empty());
        QStringList all;
        for (const testsupport::PdfPage &page : pages) {
            const QStringList lines = testsupport::pdfLines(page);
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(), [](const QString &line) { return line.contains(u"Стор."); }));
            all << lines;
        }
        // Each search begins on the line after the last match, so the texts must appear in the
        // listed order and on separate lines. Lines of all pages are joined first, which lets a
        // match fall on a later page.
        qsizetype from = 0;
        for (const QString &text : expected) {
            const auto found = std::find_if(all.begin() + from, all.end(),
                                            [&text](const QString &line) { return line.contains(text); });
            ASSERT_NE(found, all.end()) << text.toStdString() << "\n" << all.join(u'\n').toStdString();
            from = found - all.begin() + 1;
        }
    }
}

// Rows at codes the monthly form has no line for are said under its table
// with their year's sums, so that a short or zero total is never silent;
// none, nothing is said.
TEST_F(IndividualPlans, TheMonthlyFormSaysTheCodesItLeftOut)
{
    struct Case {
        const char *name;
        std::vector<UnitRow> rows;
        QString said; // empty: no note
    };
    // Rows of one code are added together, 252000 and 120 giving 252 120.00, and codes are listed
    // in ascending order though 2240 is stored first. The sums are the year's, not the month's,
    // and keep their kopecks.
    const Case cases[] = {
        {"every row on a line", {{6011010, 0, 2281, 2110, 11, "184800.00", nullptr, "184800.00"}}, QString()},
        {"a row at 2210 beside one on a line",
         {{6011010, 0, 2281, 2110, 11, "184800.00", nullptr, "184800.00"},
          {6011010, 0, 2281, 2210, 11, "252000.00", nullptr, "252000.00"},
          {6011010, 0, 2281, 2210, 11, "120.00", nullptr, "120.00"}},
         u"Не включено до форми (у формі немає рядків цих кодів): 2210 — 252 120.00 грн"_qs},
        {"only rows at codes with no line",
         {{6011010, 0, 2281, 2240, 11, "10.50", nullptr, "10.50"},
          {6011010, 0, 2281, 2210, 11, "999999999999.99", nullptr, "1.00"},
          {6011010, 0, 2281, 2210, 11, "999999999999.99", nullptr, "1.00"}},
         u"Не включено до форми (у формі немає рядків цих кодів): 2210 — 1 999 999 999 999.98 грн; 2240 — "
         u"10.50 грн"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fixtures::Row> records;
        for (const UnitRow &row : c.rows)
            records.push_back(unitRow(row));
        // The folder is shared by all the cases, so the table of the previous one is removed
        // first. On the first pass there is none, and the result of the removal is not looked at.
        QFile::remove(folder.path() + u'/' + kYearTable);
        folder.addYearTable(kYearTable, records);

        const report::LaidOutDocument document = monthly(11);

        const QString pdf = folder.file(u"form.pdf"_qs);
        EXPECT_EQ(testsupport::wordsReadOtherwise(document, pdf), QStringList());
        QStringList lines;
        for (const testsupport::PdfPage &page : testsupport::pdfWords(pdf))
            lines << testsupport::pdfLines(page);
        // Joined with spaces because the note may wrap over several printed lines, and the
        // expected text is sought as one piece.
        const QString text = lines.join(u' ');
        if (c.said.isEmpty()) {
            EXPECT_FALSE(text.contains(u"Не включено"_qs)) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
        // Under the table: after its total line.
        EXPECT_GT(text.indexOf(u"Не включено"_qs), text.indexOf(u"УСЬОГО"_qs));
    }
}

// The approved sum of thirteen digits separates every group of three.
TEST_F(IndividualPlans, ThirteenDigitApprovedSumsSeparateEveryGroup)
{
    // Each row has twelve digits before the point; only their sum, 1 999 999 999 999.98, reaches
    // thirteen and needs a fourth separator.
    addPlan({{6011010, 0, 2281, 2210, 10, "999999999999.99", "0.00"},
             {6011010, 0, 2281, 2210, 10, "999999999999.99", "0.00"}});
    folder.dm().settings.SumK = u"коп."_qs;

    const report::LaidOutDocument document = yearly();

    const QString pdf = folder.file(u"form.pdf"_qs);
    EXPECT_EQ(testsupport::wordsReadOtherwise(document, pdf), QStringList());
    const QString text = testsupport::pdfLines(testsupport::pdfWords(pdf).front()).join(u'\n');
    EXPECT_TRUE(text.contains(u"Затверджений у сумі 1 999 999 999 999.98 грн"_qs)) << text.toStdString();
    // The general amount, the zero special fund and the total stand side by side on one line, so
    // this also shows that the widest amounts still keep apart from their neighbours.
    EXPECT_TRUE(text.contains(u"1 999 999 999 999.98 0 1 999 999 999 999.98"_qs)) << text.toStdString();
}

} // namespace
