/*
 * Checks the printed summary of the special fund, which reads the same consolidated table as the
 * estimate but only its rows with a special-fund amount. Tests put rows, network and offices into
 * a SummaryFolder, lay the report out with layOutR_koshtzsfPr or show it with ShowR_koshtzsfPr,
 * and compare the texts of bands and elements in print order. They cover columns and notes by
 * classifier, totals that include hidden rows, names looked up by office, and the two refusals.
 * Everything goes through the folder's data module, so it must be filled before the report is
 * called.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/prints/ikoshtzsfprint.h"
#include "estimates/prints/koshtzsfprint.h"
#include "platform/data/memtable.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using data::MemFieldKind;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;
using zsftests::textsOf;

// A row of "ZdbrTmp.dbf" of the department 75: the codes, then the amounts
// named.
Fields consolidatedRow(const QString &utrv, const QString &vtrv, const QString &kpol, const QString &kpk,
                       const QString &kfk, const QString &kekv, const Fields &amounts)
{
    // The codes are common to all tests, and an office code of "-2" again marks a summary row with
    // "1" in SRKR. Amounts that the caller doesn't name are not part of the row, which is how a
    // test makes a row without a special fund.
    Fields row = {{"BUDGETR", "9900000000"},
                  {"SRKR", utrv == u"-2" ? "1" : "3"},
                  {"KVKR", "75"},
                  {"KPOLR", kpol},
                  {"UTRVR", utrv},
                  {"VTRVR", vtrv},
                  {"KPKR", kpk},
                  {"KFKR", kfk},
                  {"KEKVR", kekv},
                  {"SKR", "10"}};
    row.insert(amounts.begin(), amounts.end());
    return row;
}

void setRegions(common::Tdm &dm)
{
    // Region names sit on rows with second office code 0. The second region has no rows in the
    // test that uses this list, so the header there must pick its name by code to show the right
    // one.
    dm.dxMemR_Utrv.replaceContent({{"UTRV", MemFieldKind::Integer},
                                   {"VTRV", MemFieldKind::Integer},
                                   {"NAMEK", MemFieldKind::Text}},
                                  {{26, 0, u8("ГУ у Волинській області")}, {27, 0, u8("ГУ у Рівненській області")}});
}

// What the classifier decides about the page as a whole: its leftmost column, whether a line of
// column numbers prints, and the note that comes first.
struct ClassifierCase {
    const char *name;
    const char *budgetVidB;
    const char *firstColumn; // the caption's element of the leftmost identifying column
    bool numbered;
    const char *firstNote;
};

// Holds no state, so each case builds its own folder in the test body.
class SpecialFundColumns : public testing::TestWithParam<ClassifierCase> { };

// The identifying columns, their numbers and the notes follow the classifier;
// a row without a special-fund amount is not read.
TEST_P(SpecialFundColumns, FollowTheClassifier)
{
    const ClassifierCase &c = GetParam();
    SummaryFolder folder;
    folder.dm().settings.BudgetVidB = u8(c.budgetVidB);
    folder.addNetwork({});
    folder.addOffices({});
    // The second row has 900 of the general fund and no special-fund amount. It must not be read,
    // so the economic code 2240 may not appear among the detail rows checked at the end.
    folder.addConsolidatedTable({
        consolidatedRow("26", "1", "111111", "7511010", "0", "2210", {{"SUTVSGR", "100"}, {"SUTVSR", "100"}}),
        consolidatedRow("26", "1", "111111", "7511010", "0", "2240", {{"SUTVGR", "900"}}),
    });
    const auto document = estimates::layOutR_koshtzsfPr(folder.dm());
    ASSERT_TRUE(document);

    // The leftmost column is found by position, since the order of the texts in the page need not
    // be the order across it. The pointer refers into the document and is used while that is
    // alive.
    const report::TextRun *leftmost = nullptr;
    for (const report::TextRun &run : document->pages.front().texts) {
        if (run.band == u"columnHeader" && (!leftmost || run.box.left() < leftmost->box.left()))
            leftmost = &run;
    }
    // The pointer stays null when the first page has no column header, and the next line reads
    // through it.
    ASSERT_TRUE(leftmost);
    EXPECT_EQ(leftmost->element, QLatin1String(c.firstColumn));
    const QStringList numbers = zsftests::bandLines(*document, u"columnNumbers"_s);
    if (c.numbered)
        EXPECT_EQ(numbers, QStringList{u"1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 | 13 | 15"_s});
    else
        EXPECT_TRUE(numbers.isEmpty());
    // Only the first note is compared, as it is enough to tell the sets of notes apart.
    EXPECT_EQ(textsOf(*document, u"summary"_s, u"notes"_s).first(), u8(c.firstNote));
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dKekvr"_s), QStringList{u"2210"_s});
}

// Under "ДБ" the table starts with the column captioned by hSrkr and has numbered columns. Under
// "ПКВМБ" it starts with hKekvr and has no numbers.
INSTANTIATE_TEST_SUITE_P(
    ByClassifier, SpecialFundColumns,
    testing::Values(ClassifierCase{"StateBudget", "ДБ", "hSrkr", true, "* Плануються за наявності підстави."},
                    ClassifierCase{"LocalBudget", "ПКВМБ", "hKekvr", false,
                                   "* Показники розписуються за кодами економічної класифікації видатків та кодами "
                                   "класифікації кредитування."}),
    [](const testing::TestParamInfo<ClassifierCase> &info) { return std::string(info.param.name); });

// Hidden rows still count in the totals of their unit, office and region;
// zeros print only on the summary rows; a second run starts from zero.
TEST(SpecialFundTotals, CountHiddenRowsAndStartFromZero)
{
    // The amounts are chosen so that each rule gives a different number. The unit 111111 has 300
    // shown and 50 hidden, the unit 222222 has 150.40, and the summary rows repeat 500. The region
    // must print 500 from 350 + 150.40; leaving out the hidden row would give 450, and adding a
    // summary row 1 000.
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ПКВМБ");
    dm.settings.cxRiv = u"1"_s;
    // Fills the region names before the layout, because the region header takes its text from
    // them.
    setRegions(dm);
    folder.addNetwork({});
    folder.addOffices({});
    folder.addConsolidatedTable({
        consolidatedRow("-2", "0", "0", "1200000", "0", "0", {{"SUTVSGR", "500"}, {"SUTVSR", "350"}}),
        consolidatedRow("-2", "0", "0", "1200150", "0", "0",
                        {{"SUTVSGR", "500"}, {"SUTVSR", "350"}, {"S101R", "350"}, {"SUTVDR", "150"}}),
        consolidatedRow("26", "1", "111111", "1200150", "0", "2210",
                        {{"SUTVSGR", "300"}, {"SUTVSR", "300"}, {"S101R", "300"}}),
        consolidatedRow("26", "1", "111111", "1200000", "0", "2240",
                        {{"SUTVSGR", "50"}, {"SUTVSR", "50"}, {"S101R", "50"}}),
        consolidatedRow("26", "1", "222222", "1200150", "0", "2210",
                        {{"SUTVSGR", "150.40"}, {"SUTVDR", "150.40"}, {"S201R", "150.40"}, {"S102R", "0.40"}}),
    });

    const auto first = estimates::layOutR_koshtzsfPr(dm);
    ASSERT_TRUE(first);
    // Three of the five rows print: those of 1200000 are hidden, and 1200150 is shortened to its
    // last four digits.
    EXPECT_EQ(textsOf(*first, u"detail"_s, u"dCode"_s), (QStringList{u"0150"_s, u"0150"_s, u"0150"_s}));
    // Three rows but two texts: the summary row leaves this column blank, and only the rows of the
    // units print their "3".
    EXPECT_EQ(textsOf(*first, u"detail"_s, u"dSrkr"_s), (QStringList{u"3"_s, u"3"_s}));
    // "0" on the summary row; blank on the units' rows, 0.40 shown as no kopecks
    EXPECT_EQ(textsOf(*first, u"detail"_s, u"dS102R"_s), QStringList{u"0"_s});
    // The summary row has no S201R, so it prints "0"; the first unit has none either and stays
    // blank; the second prints 150.40 as "150".
    EXPECT_EQ(textsOf(*first, u"detail"_s, u"dS201R"_s), (QStringList{u"0"_s, u"150"_s}));
    EXPECT_EQ(textsOf(*first, u"unitFooter"_s, u"sSUTVSGR"_s), (QStringList{u"350"_s, u"150"_s}));
    EXPECT_EQ(textsOf(*first, u"unitFooter"_s, u"unitFooterCode"_s), (QStringList{u"(111111)"_s, u"(222222)"_s}));
    // Both units are in office 26 01, so one footer closes them. This column gets 300 + 50 from
    // the first unit and nothing from the second, which has no such amount.
    EXPECT_EQ(textsOf(*first, u"officeFooter"_s, u"sSUTVSR"_s), QStringList{u"350"_s});
    EXPECT_EQ(textsOf(*first, u"officeFooter"_s, u"officeFooterCode"_s), QStringList{u"(26 01)"_s});
    EXPECT_EQ(textsOf(*first, u"regionFooter"_s, u"sSUTVSGR"_s), QStringList{u"500"_s});
    EXPECT_EQ(textsOf(*first, u"regionHeader"_s, u"regionName"_s), QStringList{u8("ГУ у Волинській області")});

    // Lays out the same data module again without refilling it. Sums left from the first run would
    // double the region to 1 000 and change the unit footers.
    const auto second = estimates::layOutR_koshtzsfPr(dm);
    ASSERT_TRUE(second);
    EXPECT_EQ(textsOf(*second, u"regionFooter"_s, u"sSUTVSGR"_s), QStringList{u"500"_s});
    EXPECT_EQ(textsOf(*second, u"unitFooter"_s, u"sSUTVSGR"_s), (QStringList{u"350"_s, u"150"_s}));
}

// "ТКВМБ": the grand total prints once in the header of the main unit, rows
// of functional code 0 are absent, codes print with six digits.
TEST(SpecialFundTotals, GrandTotalOfFunctionalCodesInTheHeader)
{
    SummaryFolder folder;
    folder.dm().settings.BudgetVidB = u8("ТКВМБ");
    folder.addNetwork({});
    folder.addOffices({});
    // The unit's 7 stands on a row of functional code 0 and shows nowhere in the expected texts.
    // The header's 400 is the amount of the summary row of code 0, not a sum of the rows: adding
    // the rows up would give more.
    folder.addConsolidatedTable({
        consolidatedRow("-2", "0", "0", "0", "0", "0", {{"SUTVSGR", "400"}}),
        consolidatedRow("-2", "0", "0", "0", "10116", "0", {{"SUTVSGR", "400"}}),
        consolidatedRow("26", "1", "111111", "0", "0", "2210", {{"SUTVSGR", "7"}}),
        consolidatedRow("26", "1", "111111", "0", "10116", "2210", {{"SUTVSGR", "400"}}),
    });
    const auto document = estimates::layOutR_koshtzsfPr(folder.dm());
    ASSERT_TRUE(document);
    EXPECT_EQ(textsOf(*document, u"kvkHeader"_s, u"dSUTVSGR"_s), QStringList{u"400"_s});
    // One text for the summary row and one for the unit's row, both padded from 10116 to six
    // digits.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dCode"_s), (QStringList{u"010116"_s, u"010116"_s}));
    EXPECT_EQ(textsOf(*document, u"title"_s, u"kvk"_s), QStringList{u"75"_s});
}

// One spending-unit code in two offices is named from each office's network,
// the offices from the dictionary the procedure copies from NDI.
TEST(SpecialFundNames, UnitNamedInItsOwnOffice)
{
    SummaryFolder folder;
    folder.dm().settings.BudgetVidB = u8("ДБ");
    // The unit code repeats and only the office tells the two schools apart, so the name must be
    // looked up by office and unit together.
    folder.addNetwork({
        {{"KPOL", "111111"}, {"UTRV", "26"}, {"VTRV", "1"}, {"NPOP", u8("Школа Луцька")}},
        {{"KPOL", "111111"}, {"UTRV", "27"}, {"VTRV", "1"}, {"NPOP", u8("Школа Рівного")}},
    });
    folder.addOffices({{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("УК у м.Луцьку")}},
                       {{"UTRV", "27"}, {"VTRV", "1"}, {"NAMEK", u8("УК у м.Рівному")}}});
    folder.addConsolidatedTable({
        consolidatedRow("26", "1", "111111", "7511010", "0", "2210", {{"SUTVSGR", "100"}}),
        consolidatedRow("27", "1", "111111", "7511010", "0", "2210", {{"SUTVSGR", "200"}}),
    });
    estimates::ShowR_koshtzsfPr(folder.dm());
    // Adds the recorded messages to the failure, since they tell why no preview came, and guards
    // the front() below.
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = folder.previews.front();
    // The order of the names follows the offices 26 and 27; swapped or repeated names would mean
    // that a unit was named from the wrong network.
    EXPECT_EQ(textsOf(document, u"unitHeader"_s, u"unitName"_s),
              (QStringList{u8("Школа Луцька"), u8("Школа Рівного")}));
    EXPECT_EQ(textsOf(document, u"officeHeader"_s, u"officeName"_s),
              (QStringList{u8("УК у м.Луцьку"), u8("УК у м.Рівному")}));
}

// One reason to refuse the report, with the full message that it must give.
struct RefusalCase {
    const char *name;
    // False leaves the consolidated table out of the folder, so that loading it fails.
    bool table;
    const char *shown;
};

class SpecialFundRefusal : public testing::TestWithParam<RefusalCase> { };

// No row with a special fund and an unreadable table each show their message
// and no preview.
TEST_P(SpecialFundRefusal, ShowsItsMessageOnly)
{
    const RefusalCase &c = GetParam();
    SummaryFolder folder;
    folder.addNetwork({});
    folder.addOffices({});
    // The row has 5 of the general fund only. The table is readable and not empty, and still the
    // report has nothing to print.
    if (c.table)
        folder.addConsolidatedTable({consolidatedRow("26", "1", "111111", "7511010", "0", "2210", {{"SUTVGR", "5"}})});
    estimates::ShowR_koshtzsfPr(folder.dm());
    EXPECT_TRUE(folder.previews.empty());
    // The whole list is compared, so a second message after the expected one fails the case too.
    EXPECT_EQ(folder.messages.shown, QStringList{u8(c.shown)});
}

// The prefix tells the two kinds apart: a lack of special-fund rows is a plain message, while a
// table that can't be loaded is an error that ends with the code of its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialFundRefusal,
    testing::Values(RefusalCase{"NoSpecialFund", true, "message: Інформація відсутня !"},
                    RefusalCase{"NoTable", false,
                                "error: Неможливо загрузити файл\r помилкова структура або невірні дані! "
                                "(#clR_koshtzsfPr_001)"}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

} // namespace
