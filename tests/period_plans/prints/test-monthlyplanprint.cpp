/*
 * Builds small year tables in a temporary folder, runs the consolidated print from its menu item
 * number and compares the laid-out documents with hand-computed totals. Each row goes from
 * MonthlyRow to a table record, then through the real forming and printing code into recorded
 * previews. Settings such as the budget kind or the main unit's name must be set before the print
 * reads them. The recorded previews and messages belong to the fixture and pile up over one test,
 * so a test that prints twice clears the previews in between.
 */
#include "period_plans/forming/yearlyrows.h"
#include "period_plans/planfixture.h"
#include "period_plans/prints/printfolder.h"

#include "period_plans/prints/consolidatedplanprints.h"
#include "period_plans/prints/monthlyplanprint.h"

#include "common/tdm.h"
#include "platform/report/pages.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/printers.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

using testsupport::linesOf;

namespace {

// A monthly row: its codes, the year, January and December.
struct MonthlyRow {
    int kvk;
    int kpol;
    int utrv;
    qint64 kpk;
    int kekvb;
    int kekv;
    int sk;
    // The amounts are text, so "600.40" reaches the table exactly as written and never passes
    // through a double.
    const char *year;
    const char *january;
    const char *december;
};

// Only the year, January and December are filled. UTRV varies while VTRV is fixed at 1, which is
// why the offices below read "26 01" and "27 01".
fixtures::Row monthlyRow(const MonthlyRow &row)
{
    return planRow({{u"BUDGET"_qs, u"0200000000"_qs},
                    {u"SRK"_qs, u"2"_qs},
                    {u"KVK"_qs, QString::number(row.kvk)},
                    {u"KPOL"_qs, QString::number(row.kpol)},
                    {u"UTRV"_qs, QString::number(row.utrv)},
                    {u"VTRV"_qs, u"1"_qs},
                    {u"KPK"_qs, QString::number(row.kpk)},
                    {u"KFK"_qs, u"0"_qs},
                    {u"KEKVB"_qs, QString::number(row.kekvb)},
                    {u"KEKV"_qs, QString::number(row.kekv)},
                    {u"SK"_qs, QString::number(row.sk)},
                    {u"SUTVR"_qs, QString::fromLatin1(row.year)},
                    {u"SUTV1"_qs, QString::fromLatin1(row.january)},
                    {u"SUTV12"_qs, QString::fromLatin1(row.december)}});
}

class MonthlyPlanPrint : public PlanPrintTest {
protected:
    // Prints the menu item over the rows.
    void print(int item, const std::vector<MonthlyRow> &rows)
    {
        std::vector<fixtures::Row> records;
        for (const MonthlyRow &row : rows)
            records.push_back(monthlyRow(row));
        // The table has to stand in the folder before the print starts, since the print is given
        // only the data module, the gauge and the item.
        folder.addYearTable(kYearTable, records);
        runConsolidatedPlanPrint(folder.dm(), gauge, item);
    }
};

// A state budget: a row without a year amount neither prints nor counts;
// the total rows of the other code's keys are not there; each unit and
// office its own totals, whole or with kopecks.
TEST_F(MonthlyPlanPrint, AStateBudgetCountsTheRowsWithAYearAmount)
{
    // Item 2 takes SK 11, so the last row (SK 12) stays out. The fourth row has KEKVB 2282 and
    // makes the second document; the first document is left with units 230021 and 230022.
    print(2,
          {{230, 230021, 26, 2300010, 2281, 2210, 11, "1200.00", "100.00", "0.00"},
           {230, 230021, 26, 2300010, 2281, 2240, 11, "0.00", "50.00", "0.00"},
           {230, 230022, 27, 2300020, 2281, 2210, 11, "600.40", "0.40", "600.00"},
           {230, 230022, 27, 2400010, 2282, 2210, 11, "9.00", "9.00", "0.00"},
           {230, 230022, 27, 2300020, 2281, 2210, 12, "5.00", "5.00", "0.00"}});

    // An ASSERT, because front() and back() below need a document; the recorded messages tell why
    // a print failed.
    ASSERT_EQ(previews.documents.size(), 2u) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(dictionaryCopies(), QStringList());
    const report::LaidOutDocument &document = previews.documents.front();
    EXPECT_EQ(linesOf(document, u"title"_qs, u"kekvb"_qs), QStringList{u"2281"_qs});
    EXPECT_EQ(linesOf(document, u"title"_qs, u"subject"_qs),
              QStringList{u"показників зведених помісячних планів використання бюджетних коштів"_qs});
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"code"_qs),
              QStringList({u"2300000"_qs, u"2300000"_qs, u"2300010"_qs, u"2300010"_qs, u"2300020"_qs, u"2300020"_qs,
                           u"2300010"_qs, u"2300020"_qs}));
    // The January of the row without a year amount is inside the total rows: 100.00 + 50.00 + 0.40
    // = 150.40 prints as 150. The unit's own row shows 100. Eight rows give seven amounts, because
    // 0.40 is zero in whole hryvnias and a zero is blank on a unit's row.
    EXPECT_EQ(linesOf(document, u"detail"_qs, u"amount_1"_qs),
              QStringList({u"150"_qs, u"150"_qs, u"150"_qs, u"100"_qs, u"0"_qs, u"0"_qs, u"100"_qs}));
    EXPECT_EQ(linesOf(document, u"unitHeader"_qs, u"unitName"_qs),
              QStringList({u"Перша установа"_qs, u"Друга установа"_qs}));
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"code"_qs), QStringList({u"(230021)"_qs, u"(230022)"_qs}));
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"Nrvr"_qs), QStringList({u"1 200"_qs, u"600.40"_qs}));
    // The first unit has 100 and not 150, so the row without a year amount stays out of the
    // footer. The second has 0.40 and not 5.40, so the SK 12 row stays out too.
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"Nrv1"_qs), QStringList({u"100"_qs, u"0.40"_qs}));
    EXPECT_EQ(linesOf(document, u"officeFooter"_qs, u"Nuv12"_qs), QStringList({u"0"_qs, u"600"_qs}));
    EXPECT_EQ(linesOf(document, u"mainUnitHeader"_qs, u"caption"_qs), QStringList());
    // The documents come by ascending code, so the last one is 2282.
    EXPECT_EQ(linesOf(previews.documents.back(), u"title"_qs, u"kekvb"_qs), QStringList{u"2282"_qs});
}

// A local budget: its grand total in the header, no office footer, the
// code alone deciding what prints; the units of the second office start
// from 0.
TEST_F(MonthlyPlanPrint, ALocalBudgetPrintsNoOfficeTotals)
{
    // Must precede the print: the budget kind decides which headers, footers and rows appear.
    setBudget(folder.dm(), "МБ", "ПКВМБ");

    print(2,
          {{61, 610021, 26, 610160, 2281, 2210, 11, "20.00", "20.00", "0.00"},
           {61, 610021, 26, 610160, 2281, 2240, 11, "0.00", "5.00", "0.00"},
           {61, 610022, 27, 611010, 2281, 2210, 11, "30.00", "30.00", "0.00"}});

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = previews.documents.front();
    EXPECT_EQ(linesOf(document, u"title"_qs, u"currency"_qs), QStringList{u"(грн.)"_qs});
    // The yearly plan names the budget kind in its title for a local budget; the monthly one does
    // not.
    EXPECT_EQ(linesOf(document, u"title"_qs, u"budgetKind"_qs), QStringList());
    // 20.00 + 30.00 over both offices.
    EXPECT_EQ(linesOf(document, u"mainUnitHeader"_qs, u"amount_r"_qs), QStringList{u"50"_qs});
    // This name belongs to KEKV 2240, whose only row has a year amount of 0.00. A state budget
    // would leave that row out.
    EXPECT_TRUE(linesOf(document, u"detail"_qs, u"name"_qs).contains(u"Оплата послуг"_qs));
    EXPECT_EQ(linesOf(document, u"officeHeader"_qs, u"office"_qs), QStringList({u"26 01"_qs, u"27 01"_qs}));
    EXPECT_EQ(linesOf(document, u"officeFooter"_qs, u"Nuvr"_qs), QStringList());
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"Nrvr"_qs), QStringList({u"20"_qs, u"30"_qs}));
    // January stays at 20 although the second row brings 5.00: that row prints, but the unit's
    // footer does not add it.
    EXPECT_EQ(linesOf(document, u"unitFooter"_qs, u"Nrv1"_qs), QStringList({u"20"_qs, u"30"_qs}));
}

// The special fund's item prints the rows of row code 12 alone.
TEST_F(MonthlyPlanPrint, EachFundPrintsItsOwnRows)
{
    // The rows differ in KEKVB as well as in SK, so a row of the wrong fund would show up as a
    // second document.
    print(3,
          {{230, 230021, 26, 2300010, 2281, 2210, 11, "1.00", "1.00", "0.00"},
           {230, 230022, 27, 2300020, 2282, 2210, 12, "7.00", "7.00", "0.00"}});
    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(linesOf(previews.documents.front(), u"unitFooter"_qs, u"code"_qs), QStringList{u"(230022)"_qs});
}

// The only row has SK 11, so item 3 finds no code to print and ends silently. The "no information"
// message belongs to a report that is shown over an empty table, as tested further down.
TEST_F(MonthlyPlanPrint, AFundWithoutRowsPrintsNothingAndSaysNothing)
{
    print(3, {{230, 230021, 26, 2300010, 2281, 2210, 11, "1.00", "1.00", "0.00"}});

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown, QStringList());
}

// The top of the element's first line on the title.
double topOf(const report::LaidOutDocument &document, const QString &element)
{
    for (const report::TextRun &run : document.pages.front().texts) {
        if (run.band == u"title" && run.element == element)
            return run.box.top();
    }
    // ASSERT macros return void and cannot stand in a function with a result, so this marks the
    // test failed and goes on with 0.
    ADD_FAILURE() << element.toStdString();
    return 0;
}

// The name of the main spending unit keeps one line up to 157 characters
// and two beyond, however narrow its letters.
TEST_F(MonthlyPlanPrint, ALongMainUnitNameTakesTwoLines)
{
    std::vector<double> gaps;
    // The two lengths on either side of the limit.
    for (const int length : {157, 158}) {
        folder.dm().settings.NameR = QString(length, u'і');
        // Without this the second round would find two documents and measure the first one again.
        previews.documents.clear();
        print(2, {{230, 230021, 26, 2300010, 2281, 2210, 11, "1.00", "1.00", "0.00"}});
        ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = previews.documents.front();
        gaps.push_back(topOf(document, u"mainUnitCaption"_qs) - topOf(document, u"mainUnit"_qs));
    }
    // With one line in both rounds the gaps would be equal; the margin of 2 keeps small layout
    // differences from passing as a second line.
    EXPECT_GT(gaps[1], gaps[0] + 2);
}

TEST_F(MonthlyPlanPrint, AnEmptyReportSaysThereIsNoInformation)
{
    // This print leaves the formed table behind, which the next steps replace with the empty
    // layout file.
    print(2, {{230, 230021, 26, 2300010, 2281, 2210, 11, "1.00", "1.00", "0.00"}});
    // QFile::copy does not overwrite an existing file, so the old table has to go first.
    ASSERT_TRUE(QFile::remove(folder.table(u"ZpvdmTmp.Dbf"_qs)));
    ASSERT_TRUE(QFile::copy(folder.file(u"Zzpvdbm.Dbf"_qs), folder.table(u"ZpvdmTmp.Dbf"_qs)));
    previews.documents.clear();

    // Called directly, because the menu item would form the table again and fill it.
    ShowR_planVmPr(folder.dm());

    EXPECT_TRUE(previews.documents.empty());
    EXPECT_EQ(messages.shown, QStringList{u"message: Інформація відсутня !"_qs});
    EXPECT_EQ(dictionaryCopies(), QStringList());
}

// The PDF reads back word for word, Cyrillic intact, the months and groups
// in order and the page number on every page.
TEST_F(MonthlyPlanPrint, ThePdfReadsAsPrinted)
{
    std::vector<MonthlyRow> rows;
    // Twenty different KPK values, 2300010 to 2300200, give enough rows to run past one page.
    for (int n = 0; n < 20; ++n)
        rows.push_back({230, 230021, 26, 2300010 + 10 * n, 2281, 2210, 11, "123456.78", "10288.07", "10288.00"});
    rows.push_back({230, 230022, 27, 2300020, 2281, 2240, 11, "50.00", "50.00", "0.00"});
    print(2, rows);

    ASSERT_EQ(previews.documents.size(), 1u) << messages.shown.join(u'\n').toStdString();
    const QString pdf = folder.file(u"monthly.pdf"_qs);
    // This call comes before pdfWords, which reads the file at the same path.
    EXPECT_EQ(testsupport::wordsReadOtherwise(previews.documents.front(), pdf), QStringList());
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
    ASSERT_GE(pages.size(), 2u);
    QStringList lines;
    for (const testsupport::PdfPage &page : pages) {
        const QStringList pageLines = testsupport::pdfLines(page);
        EXPECT_EQ(pageLines.filter(u"Стор."_qs).size(), 1) << pageLines.join(u'\n').toStdString();
        lines << pageLines;
    }
    const QString text = lines.join(u'\n');
    // Each search starts where the last phrase was found, so a phrase that occurs only earlier in
    // the text fails. The ASSERT stops at a miss, since -1 as a start would make indexOf search
    // from the end.
    qsizetype at = 0;
    for (const QString &phrase :
         {u"РОЗПОДІЛ"_qs, u"показників зведених помісячних планів використання бюджетних коштів"_qs, u"січень"_qs,
          u"грудень"_qs, u"Перше управління"_qs, u"Перша установа"_qs, u"Друге управління"_qs, u"Друга установа"_qs}) {
        at = text.indexOf(phrase, at);
        ASSERT_GE(at, 0) << phrase.toStdString();
    }
}

} // namespace
