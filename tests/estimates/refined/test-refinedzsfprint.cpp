/*
 * Checks the two refined summaries of the special fund: the consolidated one, split by office and
 * unit, and the one for a single unit, split by programme. Each test writes dictionaries and a
 * refined table into a SummaryFolder, lays the form out and compares the texts of its bands. The
 * forms treat zeros differently, and the expected lists show this by how many texts a column
 * yields.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/refined/refinedzsfprint.h"
#include "platform/core/filenames.h"
#include "support/texts.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;
using zsftests::textsOf;

// The amounts are given by field name, so a test states just the columns it needs and the others
// have no key. insert keeps the value already there, so amounts cannot replace a key field such as
// KEKV.
Fields refinedRow(const QString &sk, const QString &utrv, const QString &vtrv, const QString &kpol, const QString &kpk,
                  const QString &kekv, const Fields &amounts)
{
    Fields row = {{"BUDGET", "9900000000"}, {"SRK", "3"}, {"KVK", "75"}, {"KPOL", kpol}, {"UTRV", utrv},
                  {"VTRV", vtrv},           {"KPK", kpk}, {"KFK", "0"},  {"KEKV", kekv}, {"SK", sk}};
    row.insert(amounts.begin(), amounts.end());
    return row;
}

// The refined summary of kind 3 reads "UZpdb_26.dbf", the rows of code 21
// with a special fund; zeros are blank but for the special fund; the copy of
// the office dictionary is gone afterwards.
TEST(RefinedSpecialFund, ConsolidatedByOffice)
{
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ДБ");
    folder.addNetwork({});
    folder.addOffices({{{"UTRV", "26"}, {"VTRV", "0"}, {"NAMEK", u8("ГУ у Волинській області")}}});
    // Two of the four rows must drop out: 4113 has a general fund amount but no special fund, and
    // the row of code 25 is not of this kind's annual code.
    folder.addRefinedTable(u"UZpdb_26.dbf"_s,
                           {
                               refinedRow("21", "26", "1", "111111", "7511010", "4112",
                                          {{"SUTVSG", "80"}, {"SUTVD", "80"}, {"S201", "80"}}),
                               refinedRow("21", "26", "1", "111111", "7511010", "4113", {{"SUTVG", "80"}}),
                               refinedRow("25", "26", "1", "111111", "7511010", "4112", {{"SUTVSG", "9"}}),
                               refinedRow("21", "26", "2", "222222", "7511010", "4112",
                                          {{"SUTVSG", "20"}, {"SUTVI", "20"}}),
                           });
    estimates::ShowR_koshtzsfUzPr(dm, 3);
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = folder.previews.front();
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dSUTVSG"_s), (QStringList{u"80"_s, u"20"_s}));
    // The first printed row has no SUTVI amount and stays blank, so two rows give one text.
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dSUTVI"_s), QStringList{u"20"_s});
    // Without level "1" the offices 26 1 and 26 2 are separate sections, each with both parts in
    // its code.
    EXPECT_EQ(textsOf(document, u"officeHeader"_s, u"officeCode"_s), (QStringList{u"26 1"_s, u"26 2"_s}));
    // The dictionary has only the entry 26 0, yet the section 26 1 carries its name, so a
    // different VTRV does not prevent the lookup.
    EXPECT_EQ(textsOf(document, u"officeHeader"_s, u"officeName"_s).first(), u8("ГУ у Волинській області"));
    EXPECT_EQ(textsOf(document, u"officeFooter"_s, u"officeFooterCode"_s), (QStringList{u"(26 1)"_s, u"(26 2)"_s}));
    // Unlike the detail cells, a unit's total prints its zero: the second unit has no SUTVD and
    // shows 0.
    EXPECT_EQ(textsOf(document, u"unitFooter"_s, u"sSUTVD"_s), (QStringList{u"80"_s, u"0"_s}));
    // The path is resolved against the program folder, where the working copy would otherwise
    // remain.
    EXPECT_FALSE(QFileInfo::exists(qz::resolvePath(dm.folders.programDir, u"Utrv.Dbf"_s)));
}

// The refined summary of one unit sums each programme and the unit; zeros
// print.
TEST(RefinedSpecialFund, IndividualByProgramme)
{
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ДБ");
    // Level "1" shortens the office in the title to UTRV, "26".
    dm.settings.cxRiv = u"1"_s;
    folder.addNetwork({});
    folder.addOffices({});
    // Two rows belong to programme 7511010 and one to 7511020, so the footers can tell a
    // programme's sum, 10 + 5 = 15, from the unit's, 15 + 1 = 16.
    folder.addRefinedTable(
        u"UZvdb_26.dbf"_s,
        {
            refinedRow("10", "26", "1", "111111", "7511010", "2210", {{"SUTVSG", "10"}, {"SUTVS", "10"}}),
            refinedRow("10", "26", "1", "111111", "7511010", "2240", {{"SUTVSG", "5"}, {"SUTVS", "5"}}),
            refinedRow("10", "26", "1", "111111", "7511020", "2210", {{"SUTVSG", "1"}, {"SUTVS", "1"}}),
        });
    const auto document = estimates::layOutR_ikoshtzsfUzPr(dm, 1);
    // The checks below dereference the result, so an empty one has to stop the test.
    ASSERT_TRUE(document);
    EXPECT_EQ(textsOf(*document, u"programmeFooter"_s, u"sSUTVS"_s), (QStringList{u"15"_s, u"1"_s}));
    EXPECT_EQ(textsOf(*document, u"programmeFooter"_s, u"programmeFooterCode"_s),
              (QStringList{u"(7511010)"_s, u"(7511020)"_s}));
    EXPECT_EQ(textsOf(*document, u"unitFooter"_s, u"sSUTVSG"_s), QStringList{u"16"_s});
    // No row sets S101, and each of the three detail rows still prints 0, where the consolidated
    // form would leave the cell blank.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dS101"_s), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(textsOf(*document, u"title"_s, u"office"_s), QStringList{u"26"_s});
}

} // namespace
