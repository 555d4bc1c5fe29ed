/*
 * Runs the refined monthly plan print of one unit over small tables built in each test and
 * compares the printed texts by band and item name. Rows made by refinedRow go into a table in
 * RefinedPlanFolder, ShowR_iplanUzPr reads that table together with the dictionaries and settings,
 * and the outcome lands in folder.previews or folder.messages. Settings, clock, dictionaries and
 * table therefore have to be in place before the print is called. The kind and fund arguments
 * decide which table and which row code count, so a wrong choice shows up as a message instead of
 * a preview.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/refined/iplanuzprint.h"
#include "platform/core/clock.h"
#include "support/poppler.h"
#include "support/texts.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;

// A row of the refined table of the unit 350021 of office 26/1: the
// programme, the code, the row code, the year and the months from January.
Fields refinedRow(const char *kpk, const char *kekv, const char *sk, const char *year, const QStringList &months = {})
{
    Fields row = {{"BUDGET", "9900000000"},
                  {"SRK", "2"},
                  {"KVK", "350"},
                  {"KPOL", "350021"},
                  {"UTRV", "26"},
                  {"VTRV", "1"},
                  {"KPK", QString::fromLatin1(kpk)},
                  {"KFK", "0"},
                  {"KEKV", QString::fromLatin1(kekv)},
                  {"SK", QString::fromLatin1(sk)},
                  {"SUTVR", QString::fromLatin1(year)},
                  {"DAGL", "20260101"}};
    // Month fields count from 1 and the list from 0, so {"100.00"} sets SUTV1 alone. Months past
    // the end of the list get no key in the row, and the tests expect them to print blank.
    for (int month = 0; month < months.size(); ++month)
        row[u"SUTV%1"_s.arg(month + 1)] = months[month];
    return row;
}

// The state budget's refined table of kind 1 for one unit, dated 5 March
// 2026.
class RefinedPlanFolder : public SummaryFolder {
public:
    RefinedPlanFolder()
    {
        // The budget named in the heading follows this setting. The title test overwrites it after
        // construction, which works because the print is called later.
        dm().settings.BudgetVidB = u8("ДБ");
        // Two units share KPOL 350021 and differ in UTRV. The title must name the second one, so a
        // lookup by KPOL alone could pick the wrong name.
        addNetwork({
            {{"KPOL", "350021"}, {"UTRV", "2"}, {"NPOP", u8("Чужа установа")}},
            {{"KPOL", "350021"}, {"UTRV", "26"}, {"NPOP", u8("Центр обліку")}},
        });
        addOffices({{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("Перше відділення")}}});
        // A fixed clock lets the title's date line be compared as literal text.
        qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    }
    // Without the reset, later tests in the same process would still read the fixed date as today.
    ~RefinedPlanFolder() { qz::resetClock(); }
};

// The programmes in code order, each with its totals, then the unit's;
// zeros blank in rows and sums; the other fund's rows left out.
TEST(RefinedIndividualPlan, PrintsTheProgrammesWithTheirTotalsAndBlankZeros)
{
    RefinedPlanFolder folder;
    // The rows are stored out of order, 3502010 before 3501010 and 2120 before 2110, so the order
    // asserted below has to come from the print. The row of code 12 belongs to the other fund: if
    // it were let in, January of 3501010 would be 100 + 900 = 1 000 instead of 100.
    folder.addRefinedTable(u"UZvdb_26.dbf"_s,
                           {refinedRow("3502010", "2110", "11", "600.00", {u"50.00"_s}),
                            refinedRow("3501010", "2120", "11", "264.00"),
                            refinedRow("3501010", "2110", "11", "1200.00", {u"100.00"_s}),
                            refinedRow("3501010", "2110", "12", "900.00", {u"900.00"_s})});

    estimates::ShowR_iplanUzPr(folder.dm(), 1, 1);

    // The test has to stop here when nothing was previewed, because front() of an empty container
    // is undefined. The recorded messages then tell why the print refused.
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(folder.dm().EditMode, 1);
    EXPECT_FALSE(QFile::exists(folder.file(u"Utrv.Dbf"_s)));
    const report::LaidOutDocument &document = folder.previews.front();
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"code"_s),
              QStringList({u"3501010"_s, u"3501010"_s, u"3502010"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"kekv"_s), QStringList({u"2110"_s, u"2120"_s, u"2110"_s}));
    // Three rows give two texts: 2120 has no January amount, and a blank cell adds nothing to the
    // list.
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"amount_SUTV1"_s), QStringList({u"100"_s, u"50"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"amount_SUTVR"_s),
              QStringList({u"1 200"_s, u"264"_s, u"600"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"programmeFooter"_s, u"code"_s),
              QStringList({u"(3501010)"_s, u"(3502010)"_s}));
    // Programme 3501010 adds 1200 + 264 = 1 464, and 3502010 has its single row of 600.
    EXPECT_EQ(zsftests::textsOf(document, u"programmeFooter"_s, u"total_SUTVR"_s), QStringList({u"1 464"_s, u"600"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"programmeFooter"_s, u"total_SUTV1"_s), QStringList({u"100"_s, u"50"_s}));
    // No row has a February amount, so both programme sums are zero and leave no text.
    EXPECT_TRUE(zsftests::textsOf(document, u"programmeFooter"_s, u"total_SUTV2"_s).isEmpty());
    EXPECT_EQ(zsftests::textsOf(document, u"unitFooter"_s, u"code"_s), QStringList{u"(350021)"_s});
    // The unit's total is the sum of the two programmes, 1 464 + 600 = 2 064.
    EXPECT_EQ(zsftests::textsOf(document, u"unitFooter"_s, u"total_SUTVR"_s), QStringList{u"2 064"_s});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"kpolName"_s), QStringList{u8("Центр обліку")});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"officeName"_s), QStringList{u8("Перше відділення")});
}

// The title by the row code of the fund and kind and the classifier; the
// office code alone for network level one.
TEST(RefinedIndividualPlan, TitleFollowsTheFundKindClassifierAndLevel)
{
    struct Case {
        const char *classifier;
        const char *table;
        int kind;
        int fund;
        const char *sk;
        const char *cxRiv;
        QStringList lines; // heading, second and third line
        // The expected office text is UTRV and VTRV, "26 1", when cxRiv is "2", and UTRV alone,
        // "26", when it is "1".
        QString office;
    };
    // Kind and fund together choose the row code: 1 and 1 give 11, 1 and 2 give 12, 2 and 1 give
    // 22. The date stands on the second line, except for the state budget's special fund, whose
    // exclusion note takes that line and moves the date to the third.
    const Case cases[] = {
        {"ДБ",
         "UZvdb_26.dbf",
         1,
         1,
         "11",
         "2",
         {u8("Уточнений помісячний план асигнувань загального фонду державного бюджету"), u8("на 05 березня 2026р."),
          QString()},
         u"26 1"_s},
        {"ПКВМБ",
         "UZkdb_26.dbf",
         2,
         1,
         "22",
         "1",
         {u8("Уточнений помісячний план надання кредитів із загального фонду місцевих бюджетів"),
          u8("на 05 березня 2026р."), QString()},
         u"26"_s},
        {"ДБ",
         "UZvdb_26.dbf",
         1,
         2,
         "12",
         "1",
         {u8("Уточнений помісячний план спеціального фонду державного бюджету"),
          u8("(за винятком власних надходжень бюджетних установ та відповідних видатків)"), u8("на 05 березня 2026р.")},
         u"26"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sk);
        // A new folder for each case keeps the preview count at one and carries no settings over
        // from the case before.
        RefinedPlanFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        folder.dm().settings.cxRiv = QLatin1String(c.cxRiv);
        // The table holds one row with the expected code, so a print that filtered by another code
        // would find nothing and the preview count below would be 0.
        folder.addRefinedTable(QLatin1String(c.table), {refinedRow("3501010", "2110", c.sk, "10.00")});
        estimates::ShowR_iplanUzPr(folder.dm(), c.kind, c.fund);
        ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
        const report::LaidOutDocument &document = folder.previews.front();
        QStringList lines;
        // A blank title line gives an empty list, which joins to an empty string. Qt treats that
        // as equal to the null QString() in the expected lines.
        for (const QString &line : {u"heading"_s, u"secondLine"_s, u"thirdLine"_s})
            lines << zsftests::textsOf(document, u"title"_s, line).join(u' ');
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"office"_s), QStringList{c.office});
    }
}

// No rows of the fund say so; the PDF reads back word for word.
TEST(RefinedIndividualPlan, NoRowsSayNoInformationAndThePdfReadsAsPrinted)
{
    RefinedPlanFolder folder;
    folder.addRefinedTable(u"UZvdb_26.dbf"_s, {refinedRow("3501010", "2110", "11", "1200.00", {u"100.00"_s})});

    // Fund 2 of kind 1 looks for code 12 while the table has only code 11, so the result is a
    // message and no preview.
    estimates::ShowR_iplanUzPr(folder.dm(), 1, 2);

    EXPECT_TRUE(folder.previews.empty());
    EXPECT_EQ(folder.messages.shown, QStringList{u8("message: Інформація відсутня !")});
    // The same folder prints fund 1 straight after the refusal, so a refused print must leave the
    // table and dictionaries usable.
    estimates::ShowR_iplanUzPr(folder.dm(), 1, 1);
    ASSERT_EQ(folder.previews.size(), 1u);
    // The helper returns the words that differ between the layout and the PDF, so an empty list is
    // the passing result.
    EXPECT_EQ(testsupport::wordsReadOtherwise(folder.previews.front(), folder.file(u"refined.pdf"_s)), QStringList());
}

} // namespace
