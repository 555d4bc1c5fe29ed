/*
 * Forms and previews the consolidated yearly plan over small year tables, then checks groups,
 * running totals, number formats, messages and the PDF read back. Most tests go through a fixture
 * that writes the year table and runs the print action for each code found; others call the
 * forming, the showing or the number formatting alone, or open the register window. The demo test
 * builds its own data folder and drives both the yearly and the monthly plan by menu item.
 * Settings and dictionary tables have to be in place before a print, and previews are cleared
 * before a second one.
 */
#include "period_plans/forming/yearlyrows.h"
#include "period_plans/planfixture.h"
#include "period_plans/prints/printfolder.h"

#include "period_plans/forming/yearlyforming.h"
#include "period_plans/periodplans.h"
#include "period_plans/prints/consolidatedplanprints.h"
#include "period_plans/prints/planreportparts.h"
#include "period_plans/prints/yearlyplanprint.h"

#include "fixtures/demofolder.h"
#include "fixtures/folderbuilder.h"

#include "common/settings.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/report/pages.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/printers.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

using testsupport::linesOf;

namespace {

// Compared as a whole with the recorded message, so the carriage return inside the sentence counts
// too.
const QString kNoFile = u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs;

// Starts the yearly print action itself; the choice by menu item number is left to the demo test
// below.
class YearlyPlanPrint : public PlanPrintTest {
protected:
    // Forms and previews every code of the year table's rows.
    void print(const std::vector<fixtures::Row> &rows)
    {
        folder.addYearTable(kYearTable, rows);
        acPrintPlanVrExecute(folder.dm(), gauge);
    }
};

TEST_F(YearlyPlanPrint, PrintsTheTotalsThenEachOfficeAndUnitWithItsOwnRunningTotals)
{
    // The last row has office 0. The two amounts at the end of each row are the general and the
    // special fund, which the footers add up in Nrvg and Nrvsg.
    print({yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2210, 10, "100.25", "10.00"}),
           yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2240, 10, "0.00", "5.00"}),
           yearlyRow({230, 230022, 27, 2300020, 0, 2281, 2210, 10, "50.00", "0.00"}),
           yearlyRow({230, 230023, 0, 2300020, 0, 2281, 2210, 10, "7.00", "0.00"})});

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(dictionaryCopies(), QStringList());
    const report::LaidOutDocument &document = previews.documents.front();
    EXPECT_EQ(linesOf(document, u"title"_qs, u"kvk"_qs), QStringList{u"230"_qs});
    EXPECT_EQ(linesOf(document, u"title"_qs, u"kekvb"_qs), QStringList{u"(2281)"_qs});
    EXPECT_EQ(linesOf(document, u"title"_qs, u"mainUnit"_qs), QStringList{u"Міністерство випробувань"_qs});
    EXPECT_EQ(linesOf(document, u"title"_qs, u"budgetKind"_qs), QStringList());
    // The total rows first, the row of office 0 counted there only; a zero
    // prints on a total row, blank on a unit's row; hryvnias whole.
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"code"_qs),
              QStringList({u"2300000"_qs, u"2300000"_qs, u"2300010"_qs, u"2300010"_qs, u"2300010"_qs, u"2300020"_qs,
                           u"2300020"_qs, u"2300010"_qs, u"2300010"_qs, u"2300020"_qs}));
    // 100.25 + 50.00 + 7.00 = 157.25 prints as 157, and 2300020 has 50 + 7 = 57 with the row of
    // office 0. Ten rows give nine amounts: the 0.00 of KEKV 2240 prints as 0 on its total row and
    // is blank on the unit's row.
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"amount_g"_qs),
              QStringList(
                  {u"157"_qs, u"157"_qs, u"100"_qs, u"100"_qs, u"0"_qs, u"57"_qs, u"57"_qs, u"100"_qs, u"50"_qs}));
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"name"_qs).mid(0, 2),
              QStringList({u"Предмети, матеріали"_qs, u"Оплата послуг"_qs}));
    // Three levels for ten rows, as many as there are unit rows.
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"level"_qs), QStringList({u"2"_qs, u"2"_qs, u"2"_qs}));
    // Each footer its own sums, whole or with kopecks whatever the setting;
    // the next group from 0.
    EXPECT_EQ(linesOf(document, u"officeHeader"_qs, u"office"_qs), QStringList({u"26 01"_qs, u"27 01"_qs}));
    EXPECT_EQ(linesOf(document, u"officeHeader"_qs, u"officeName"_qs),
              QStringList({u"Перше управління"_qs, u"Друге управління"_qs}));
    EXPECT_EQ(linesOf(document, u"unitHeader"_qs, u"unitName"_qs),
              QStringList({u"Перша установа"_qs, u"Друга установа"_qs}));
    // Unit 230023 has no footer, because its only row belongs to office 0.
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"code"_qs), QStringList({u"(230021)"_qs, u"(230022)"_qs}));
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"Nrvg"_qs), QStringList({u"100.25"_qs, u"50"_qs}));
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"Nrvsg"_qs), QStringList({u"15"_qs, u"0"_qs}));
    // The general fund of 100.25 plus the special fund of 10.00 + 5.00. The second unit shows 50
    // and not 165.25, so the sums were reset between the units.
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"NrvS"_qs), QStringList({u"115.25"_qs, u"50"_qs}));
    EXPECT_EQ(linesOf(document, u"officeFooter"_qs, u"code"_qs), QStringList({u"(26 01)"_qs, u"(27 01)"_qs}));
    // Each office has a single unit here, so its totals equal those of the unit.
    EXPECT_EQ(linesOf(document, u"officeFooter"_qs, u"NuvS"_qs), QStringList({u"115.25"_qs, u"50"_qs}));
    EXPECT_EQ(linesOf(document, u"mainUnitHeader"_qs, u"caption"_qs), QStringList());
    EXPECT_EQ(linesOf(document, u"pageFooter"_qs, u"page"_qs), QStringList{u"Стор. 1"_qs});
}

// A local budget: its grand total in the header of the main spending unit
// alone; offices by district, or under cxRiv "1" by office alone.
TEST_F(YearlyPlanPrint, ALocalBudgetTotalsItsMainUnitInTheHeaderAndGroupsOffices)
{
    struct Case {
        const char *cxRiv;
        QStringList offices;
        QStringList officeTotals;
    };
    // Both rows are in office 26, in districts 1 and 2. By district the totals are 20 and 30 + 3 =
    // 33; by office alone they merge into 53.
    const Case cases[] = {
        {"2", {u"26 01"_qs, u"26 02"_qs}, {u"20"_qs, u"33"_qs}},
        {"1", {u"26"_qs}, {u"53"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cxRiv);
        // The fixture lives through both rounds, so the first round's document must go before the
        // count below.
        previews.documents.clear();
        setBudget(folder.dm(), "МБ", "ПКВМБ");
        folder.dm().settings.cxRiv = QString::fromLatin1(c.cxRiv);

        print({inDistrict(yearlyRow({61, 610021, 26, 610160, 0, 2281, 2210, 10, "20.00", "0.00"}), 1),
               inDistrict(yearlyRow({61, 610022, 26, 611010, 0, 2281, 2210, 10, "30.00", "3.00"}), 2)});

        ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = previews.documents.front();
        // 20 + 30 + 3, the same under either grouping, since cxRiv changes only the offices.
        EXPECT_EQ(linesOf(document, u"mainUnitHeader"_qs, u"amount_S"_qs), QStringList{u"53"_qs});
        EXPECT_EQ(linesOf(document, u"title"_qs, u"budgetKind"_qs), QStringList{u"місцевий"_qs});
        // The grand total stands in the header, so no total row with a code of zeros may repeat it
        // among the details.
        EXPECT_FALSE(linesOf(document, u"detail"_qs, u"code"_qs).contains(u"0000000"_qs));
        EXPECT_EQ(linesOf(document, u"officeHeader"_qs, u"office"_qs), c.offices);
        EXPECT_EQ(linesOf(document, u"officeFooter"_qs, u"NuvS"_qs), c.officeTotals);
    }
}

// A row of office 0 feeds the total rows but opens no office and no unit group, so a table with
// nothing else still prints a document, made of total rows only.
TEST_F(YearlyPlanPrint, RowsOfOfficeZeroLeaveTheTotalSectionAlone)
{
    print({yearlyRow({230, 230023, 0, 2300020, 0, 2281, 2210, 10, "7.00", "0.00"})});

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = previews.documents.front();
    // Two total rows for 2300000 and two for 2300020; a unit's row would add a fifth code.
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"code"_qs),
              QStringList({u"2300000"_qs, u"2300000"_qs, u"2300020"_qs, u"2300020"_qs}));
    EXPECT_EQ(linesOf(document, u"officeHeader"_qs, u"office"_qs), QStringList());
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"code"_qs), QStringList());
}

// Calls the formatting functions directly, without a folder or a print. Under "коп." kopecks print
// unless they are zero; under "грн." the amount is rounded to whole hryvnias.
TEST(PlanReportAmounts, PrintByTheMaskOfTheSettingAndTheKindOfRow)
{
    struct Case {
        const char *sumK;
        const char *amount;
        bool totalRow;
        QString text;
    };
    // Halves round away from zero: 1234.5 gives 1 235 and -1234.5 gives -1 235. Whether an amount
    // is zero is judged by what would print: 0.40 under "грн." is blank on a plain row and 0 on a
    // total row, and 0.004 under "коп." is blank as well.
    const Case cases[] = {
        {"коп.", "1234.00", false, u"1 234"_qs}, {"коп.", "1234.5", false, u"1 234.50"_qs},
        {"коп.", "0.004", false, QString()},     {"коп.", "0.00", true, u"0"_qs},
        {"грн.", "1234.00", false, u"1 234"_qs}, {"грн.", "1234.5", false, u"1 235"_qs},
        {"грн.", "0.40", false, QString()},      {"грн.", "0.40", true, u"0"_qs},
        {"грн.", "-1234.5", true, u"-1 235"_qs}, {"коп.", "-0.5", false, u"-0.50"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sumK) + " " + c.amount);
        common::Settings settings;
        settings.SumK = QString::fromUtf8(c.sumK);
        EXPECT_EQ(planreports::amountText(settings, data::Money::parse(QString::fromLatin1(c.amount)), c.totalRow),
                  c.text);
    }
    // totalText takes no settings: it shows kopecks whenever there are any, and a default Money as
    // 0.
    EXPECT_EQ(planreports::totalText(data::Money::parse(u"1234567")), u"1 234 567"_qs);
    EXPECT_EQ(planreports::totalText(data::Money::parse(u"1234.5")), u"1 234.50"_qs);
    EXPECT_EQ(planreports::totalText(data::Money()), u"0"_qs);
}

// One report per code, ascending; a failure ends the loop with its text
// and leaves no dictionary copy; no yearly row prints nothing.
TEST_F(YearlyPlanPrint, PrintsEachCodeUntilAFailure)
{
    // The rows are written with 2282 before 2281 to show that the order comes from the code and
    // not from the table. The row with SK 11 is no yearly row, so 2120 gets no document.
    print({yearlyRow({230, 230021, 26, 2300010, 0, 2282, 2210, 10, "1.00", "0.00"}),
           yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2210, 10, "2.00", "0.00"}),
           yearlyRow({230, 230021, 26, 2300010, 0, 2120, 2120, 11, "3.00", "0.00"})});
    ASSERT_EQ(previews.documents.size(), 2u);
    EXPECT_EQ(linesOf(previews.documents[0], u"title"_qs, u"kekvb"_qs), QStringList{u"(2281)"_qs});
    EXPECT_EQ(linesOf(previews.documents[1], u"title"_qs, u"kekvb"_qs), QStringList{u"(2282)"_qs});
    EXPECT_EQ(messages.shown, QStringList());

    previews.documents.clear();
    // Without this file the report cannot be formed, which makes the very first code fail.
    ASSERT_TRUE(QFile::remove(folder.file(u"Zzpvdbr.Dbf"_qs)));
    // Runs the action directly, since the year table from the first print is still in the folder.
    acPrintPlanVrExecute(folder.dm(), gauge);
    EXPECT_TRUE(previews.documents.empty());
    // One message although two codes were due: the loop ended at the first failure.
    EXPECT_EQ(messages.shown, QStringList{kNoFile});
    // The gauge is hidden after a failure too, so it does not stay on the screen.
    EXPECT_EQ(gauge.calls.last(), u"HideGauge"_qs);
    EXPECT_EQ(dictionaryCopies(), QStringList());
}

// SK 11 marks a monthly row, so the list of yearly codes is empty and the print ends before any
// report could say that it has no information.
TEST_F(YearlyPlanPrint, NoYearlyRowPrintsNothingAndSaysNothing)
{
    print({yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2210, 11, "1.00", "0.00"})});

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(YearlyPlanPrint, AnEmptyReportSaysTheCodeHasNoInformation)
{
    folder.addYearTable(kYearTable, {});
    // Forming and showing are called one by one, because the print action finds no code in an
    // empty year table and would never reach the report. Forming 2281 over no rows leaves an empty
    // report table.
    acFormPlanVr(folder.dm(), gauge, 2281);

    ShowR_PlanVrPr(folder.dm(), 2281);

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown, QStringList{u"message: По КЕКВ: 2281 інформація відсутня !"_qs});
    EXPECT_EQ(dictionaryCopies(), QStringList());
}

// The PDF reads back word for word, Cyrillic intact, its groups in order
// and the page number on every page.
TEST_F(YearlyPlanPrint, ThePdfReadsAsPrinted)
{
    std::vector<fixtures::Row> rows;
    // KPK values from 2300010 to 2300240 fill more than one page, so the page number is checked on
    // a page after the first.
    for (int n = 0; n < 24; ++n)
        rows.push_back(yearlyRow({230, 230021, 26, 2300010 + 10 * n, 0, 2281, 2210, 10, "1234.00", "0.00"}));
    rows.push_back(yearlyRow({230, 230022, 27, 2300020, 0, 2281, 2240, 10, "50.00", "5.00"}));
    print(rows);

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const QString pdf = folder.file(u"yearly.pdf"_qs);
    // Comes before pdfWords, which opens the file at this path.
    EXPECT_EQ(testsupport::wordsReadOtherwise(previews.documents.front(), pdf), QStringList());
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
    ASSERT_GE(pages.size(), 2u);
    QStringList lines;
    for (const testsupport::PdfPage &page : pages) {
        const QStringList pageLines = testsupport::pdfLines(page);
        EXPECT_TRUE(pageLines.filter(u"Стор."_qs).size() == 1) << pageLines.join(u'\n').toStdString();
        lines << pageLines;
    }
    const QString text = lines.join(u'\n');
    // The search moves forward only, so the list also fixes the order: both footers of the first
    // unit and office must come before the header of the second office.
    qsizetype at = 0;
    for (const QString &phrase :
         {u"РОЗПОДІЛ"_qs, u"показників зведених планів використання бюджетних коштів"_qs, u"на 2026 рік"_qs,
          u"Перше управління"_qs, u"Перша установа"_qs, u"Разом щодо розпорядника бюджетних коштів (230021)"_qs,
          u"Разом по органу Тарвель (26 01)"_qs, u"Друге управління"_qs, u"Друга установа"_qs}) {
        at = text.indexOf(phrase, at);
        ASSERT_GE(at, 0) << phrase.toStdString();
    }
}

// A unit's name of 150 characters takes two lines: the band grows, and no
// word of the name stands on the rule under it or on its caption.
TEST_F(YearlyPlanPrint, ALongUnitNameGrowsItsBandOverItsRuleAndCaption)
{
    const QString name = u"Комунальне некомерційне підприємство обласної ради центр первинної медико-санітарної "
                         u"допомоги та профілактики захворювань міста з прилеглими селами та"_qs;
    // Guards the premise: an edit to the text that changes its length would make this a different
    // test.
    ASSERT_EQ(name.size(), 150);
    // The row is as long as the field list and is filled by position: 5 holds the unit's code, 6
    // its office and 12 its name. A change in the order of FpoFieldList moves these numbers.
    fixtures::Row unit(common::FpoFieldList().fields.size());
    unit[5] = u"230021"_qs;
    unit[6] = u"26"_qs;
    unit[12] = name;
    // Replaces the fixture's dictionary with one that holds this unit alone; it must happen before
    // the print looks up the name.
    QFile::remove(folder.path() + u"/fpo.dbf"_qs);
    fixtures::FolderBuilder(folder.path())
        .addTable(u"fpo.dbf"_qs, common::FpoFieldList(), {unit}, dbf::kLanguageByte1251);
    print({yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2210, 10, "100.00", "0.00"})});

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = previews.documents.front();
    ASSERT_EQ(linesOf(document, u"unitHeader"_qs, u"unitName"_qs).size(), 2);
    const QString pdf = folder.file(u"yearly.pdf"_qs);
    EXPECT_EQ(testsupport::wordsReadOtherwise(document, pdf), QStringList());
    const testsupport::PdfPage page = testsupport::pdfWords(pdf).front();
    const QStringList nameWords = name.split(u' ');
    std::vector<QRectF> words;
    double captionTop = 0;
    // Sorts out the words of the page: the caption under the name gives its top edge, and words
    // equal to one of the name's words give their boxes. The bound of 40 keeps out equal words
    // near the top of the page, where short ones like "та" may stand in the title. A later caption
    // match replaces an earlier one.
    for (const testsupport::PdfWord &word : page.words) {
        if (word.text == u"(найменування"_qs)
            captionTop = word.box.top();
        else if (nameWords.contains(word.text) && word.box.top() > 40)
            words.push_back(word.box);
    }
    // At least as many boxes as words in the name, otherwise the checks below would pass over a
    // missing word.
    ASSERT_GE(words.size(), std::size_t(nameWords.size()));
    // 0 means the caption was not found; stopping here names that cause instead of failing once
    // for each word.
    ASSERT_GT(captionTop, 0);
    for (const QRectF &word : words) {
        EXPECT_LE(word.bottom(), captionTop + 0.1) << "a word on the caption";
        for (const report::Rule &rule : document.pages.front().rules) {
            // Only a horizontal rule that overlaps the word sideways matters, and it may touch the
            // outer 0.3 of the box. For a word from 50 to 54, a rule at 53.8 passes and one at 52
            // fails.
            const bool flat = rule.line.dy() == 0;
            const bool across = rule.line.x1() < word.right() && rule.line.x2() > word.left();
            EXPECT_FALSE(flat && across && rule.line.y1() > word.top() + 0.3 && rule.line.y1() < word.bottom() - 0.3)
                << "a rule through a word at " << word.top();
        }
    }
}

// A total of thirteen digits separates every group of three.
TEST_F(YearlyPlanPrint, ThirteenDigitTotalsSeparateEveryGroup)
{
    // Each amount has twelve digits before the point; only their sum, 1 999 999 999 999.98,
    // reaches thirteen.
    print({yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2210, 10, "999999999999.99", "0.00"}),
           yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2240, 10, "999999999999.99", "0.00"})});

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const QString pdf = folder.file(u"yearly.pdf"_qs);
    EXPECT_EQ(testsupport::wordsReadOtherwise(previews.documents.front(), pdf), QStringList());
    const QString text = testsupport::pdfLines(testsupport::pdfWords(pdf).front()).join(u'\n');
    EXPECT_TRUE(text.contains(u"1 999 999 999 999.98"_qs)) << text.toStdString();
    // This is how the total would read if the leading digit were not separated from the next
    // group.
    EXPECT_FALSE(text.contains(u"1999 999"_qs)) << text.toStdString();
}

// The demo year: one report per code; under 2281 two offices with a unit
// each, the yearly row of no office in the totals alone, the monthly one in
// an office 0 of its own.
TEST(DemoPlanPrints, TheDemoYearPrintsItsConsolidatedPlans)
{
    testsupport::TempFolder demo;
    fixtures::buildDemoFolder(demo.path());
    // There is no fixture here, so the test sets the year, budget kind and sum unit and opens the
    // connection itself before printing.
    common::Tdm dm(common::ProgramFolders{demo.path(), demo.file(u"NDI"_qs)});
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.settings.SumK = u"грн."_qs;
    dm.ADOConnection2.open();
    struct Case {
        int item;
        const char *total;
        QStringList offices;
        QStringList units;
        QStringList unitTotals;
    };
    // The unit total is named NrvS in the yearly report and Nrvr in the monthly one. In the
    // monthly plan unit 350021 appears twice, with 300 under office "0 00" and 12 000 under "26
    // 01"; the two are separate groups and are not added together.
    const Case cases[] = {
        {1, "NrvS", {u"26 01"_qs, u"26 02"_qs}, {u"(350021)"_qs, u"(350022)"_qs}, {u"13 200"_qs, u"6 000.50"_qs}},
        {2,
         "Nrvr",
         {u"0 00"_qs, u"26 01"_qs, u"26 02"_qs},
         {u"(350021)"_qs, u"(350021)"_qs, u"(350022)"_qs},
         {u"300"_qs, u"12 000"_qs, u"6 000.50"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // New recorders for each item, so the second round does not see the documents of the
        // first.
        testsupport::RecordingGauge gauge;
        testsupport::RecordingMessages messages;
        RecordedPreviews previews;

        runConsolidatedPlanPrint(dm, gauge, c.item);

        ASSERT_EQ(previews.documents.size(), 2u) << messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = previews.documents.front();
        EXPECT_EQ(linesOf(document, u"officeHeader"_qs, u"office"_qs), c.offices);
        EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"code"_qs), c.units);
        EXPECT_EQ(linesOf(document, u"unitFooter"_qs, QLatin1String(c.total)), c.unitTotals);
    }
}

// The register's menu item and Ctrl+P print the consolidated yearly plan.
TEST_F(YearlyPlanPrint, TheRegisterPrintsFromItsMenu)
{
    folder.addYearTable(kYearTable, {yearlyRow({230, 230021, 26, 2300010, 0, 2281, 2210, 10, "1.00", "0.00"})});
    bool driven = false;
    // Queued before the window opens: ShowR_PlanV does not return until the window closes, so the
    // callback runs inside its event loop and has to do the clicking.
    QTimer::singleShot(0, [&driven] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        auto *action = window->findChild<QAction *>(u"acPrintPlan"_qs);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        // trigger() runs the connected print before it returns, so the preview is recorded by the
        // time the window closes.
        action->trigger();
        window->close();
        // Set last, because an ASSERT inside the lambda leaves only the lambda; the flag tells the
        // test that the steps were carried out to the end.
        driven = true;
    });

    ShowR_PlanV(folder.dm(), gauge);

    ASSERT_TRUE(driven);
    EXPECT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
}

} // namespace
