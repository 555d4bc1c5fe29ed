/*
 * Checks the refined estimate form of one unit, from table rows to placed texts and on to a PDF.
 * Each test fills a SummaryFolder with the network, the offices and mostly one refined table, then
 * runs the form. ShowR_ikoshtUzPr leaves its result in the folder's previews or messages, while
 * layOutR_ikoshtUzPr hands the document back directly. Settings and tables have to be in place
 * before the form is run, since they decide its codes, amounts and names.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/refined/ikoshtuzprint.h"
#include "platform/core/filenames.h"
#include "support/poppler.h"
#include "support/texts.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;
using zsftests::textsOf;

// A row of the refined table of the unit 111111 in the office 26 1.
Fields unitRow(const QString &sk, const QString &kpk, const QString &kfk, const QString &kekv, const QString &general,
               const QString &special)
{
    // Unit and office are fixed, so rows differ only in codes and sums; general goes to SUTVG and
    // special to SUTVSG.
    return {{"BUDGET", "9900000000"}, {"SRK", "3"},  {"KVK", "75"},      {"KPOL", "111111"},
            {"UTRV", "26"},           {"VTRV", "1"}, {"KPK", kpk},       {"KFK", kfk},
            {"KEKV", kekv},           {"SK", sk},    {"SUTVG", general}, {"SUTVSG", special}};
}

// The unit's network rows: its own office's and another office's under the
// same code.
void addUnitNetwork(SummaryFolder &folder)
{
    // The row of office 27 comes first under the same KPOL, so a lookup by unit code alone would
    // find the wrong school. The title test expects the name from office 26.
    folder.addNetwork({{{"KPOL", "111111"}, {"UTRV", "27"}, {"VTRV", "1"}, {"NPOP", u8("Школа Рівного")}},
                       {{"KPOL", "111111"}, {"UTRV", "26"}, {"VTRV", "1"}, {"NPOP", u8("Школа Луцька")}}});
    folder.addOffices({{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("УК у м.Луцьку")}}});
}

struct UnitKindCase {
    // Becomes the last part of the test's name, so it must be unique and made of characters
    // googletest accepts there.
    const char *name;
    int kind;
    const char *table;
    // The annual code this kind must pick out of its table.
    const char *sk;
};

class RefinedUnitEstimateKinds : public testing::TestWithParam<UnitKindCase> { };

// Each kind reads its own refined table and only its annual code, by
// programme (its code with its leading zero) and economic code; zeros
// print; each programme and the unit total their rows; the title names the
// unit in its own office.
TEST_P(RefinedUnitEstimateKinds, PrintTheUnitByProgramme)
{
    const UnitKindCase &c = GetParam();
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ДБ");
    addUnitNetwork(folder);
    const QString sk = QString::fromLatin1(c.sk);
    // The rows are out of order, so the order expected below has to come from the form. The row of
    // code 11 is a decoy: counted in, it would raise the unit's total from 170.40 to 188.40.
    folder.addRefinedTable(QString::fromLatin1(c.table),
                           {
                               unitRow(sk, "751020", "0", "2210", "0", "0"),
                               unitRow(sk, "751010", "0", "2240", "50.40", "20"),
                               unitRow("11", "751010", "0", "2240", "9", "9"),
                               unitRow(sk, "751010", "0", "2210", "100", "0"),
                           });
    estimates::ShowR_ikoshtUzPr(dm, c.kind);
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = folder.previews.front();
    // KPK 751010 prints as 0751010, repeated on each of its rows; within a programme the economic
    // codes ascend.
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dCode"_s), (QStringList{u"0751010"_s, u"0751010"_s, u"0751020"_s}));
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dKekv"_s), (QStringList{u"2210"_s, u"2240"_s, u"2210"_s}));
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dGeneral"_s), (QStringList{u"100"_s, u"50"_s, u"0"_s}));
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dSpecial"_s), (QStringList{u"0"_s, u"20"_s, u"0"_s}));
    // Without kopecks the amounts print whole: 50.40 and 20 make 70.40, shown as 70.
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dBoth"_s), (QStringList{u"100"_s, u"70"_s, u"0"_s}));
    EXPECT_EQ(textsOf(document, u"programmeFooter"_s, u"programmeFooterCode"_s),
              (QStringList{u"(0751010)"_s, u"(0751020)"_s}));
    // The first programme adds 100 and 70.40 to 170.40, printed as 170; the second has only a zero
    // row and still prints its footer.
    EXPECT_EQ(textsOf(document, u"programmeFooter"_s, u"sBoth"_s), (QStringList{u"170"_s, u"0"_s}));
    EXPECT_EQ(textsOf(document, u"unitFooter"_s, u"unitFooterCode"_s), QStringList{u"(111111)"_s});
    EXPECT_EQ(textsOf(document, u"unitFooter"_s, u"sGeneral"_s), QStringList{u"150"_s});
    EXPECT_EQ(textsOf(document, u"unitFooter"_s, u"sBoth"_s), QStringList{u"170"_s});
    EXPECT_EQ(textsOf(document, u"title"_s, u"heading"_s), QStringList{u8("Уточнений кошторис")});
    EXPECT_EQ(textsOf(document, u"title"_s, u"kpol"_s), QStringList{u"111111"_s});
    EXPECT_EQ(textsOf(document, u"title"_s, u"unitName"_s), QStringList{u8("Школа Луцька")});
    // The office shows as UTRV and VTRV together; the test by region below expects UTRV alone.
    EXPECT_EQ(textsOf(document, u"title"_s, u"office"_s), QStringList{u"26 1"_s});
    EXPECT_EQ(textsOf(document, u"title"_s, u"officeName"_s), QStringList{u8("УК у м.Луцьку")});
    EXPECT_TRUE(textsOf(document, u"columnHeader"_s, u"hLevel"_s).isEmpty());
    // The office dictionary was written under NDI; running the form must not leave a table of that
    // name in the program folder itself.
    EXPECT_FALSE(QFileInfo::exists(qz::resolvePath(dm.folders.programDir, u"Utrv.Dbf"_s)));
}

// Each case has a folder of its own holding just the table named here, so a form that opened
// another kind's table would find none.
INSTANTIATE_TEST_SUITE_P(Cases, RefinedUnitEstimateKinds,
                         testing::Values(UnitKindCase{"Assignments", 1, "UZvdb_26.dbf", "10"},
                                         UnitKindCase{"Credits", 2, "UZkdb_26.dbf", "20"},
                                         UnitKindCase{"Repayments", 3, "UZpdb_26.dbf", "21"}),
                         [](const testing::TestParamInfo<UnitKindCase> &info) { return std::string(info.param.name); });

// The typical classifier keys the programmes by their functional code,
// padded to six digits; a network kept by region shows the regional code
// alone; kopecks print under "коп.", in the rows and the totals.
TEST(RefinedUnitEstimate, FunctionalCodesByRegionWithKopecks)
{
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    // With this budget kind the programme code comes from KFK, where the test above takes it from
    // KPK; KPK is "0" in all the rows here.
    dm.settings.BudgetVidB = u8("ТКВМБ");
    dm.settings.cxRiv = u"1"_s;
    dm.settings.SumK = u8("коп.");
    addUnitNetwork(folder);
    folder.addRefinedTable(u"UZvdb_26.dbf"_s,
                           {
                               unitRow("10", "0", "70201", "2210", "1234.5", "0"),
                               unitRow("10", "0", "70101", "2210", "10.25", "0.5"),
                               unitRow("10", "0", "70101", "2240", "5", "0"),
                           });
    const auto document = estimates::layOutR_ikoshtUzPr(dm, 1);
    // Stops before the dereferences below if no document came back.
    ASSERT_TRUE(document);
    // Five-digit KFK values gain a leading zero, 70101 becoming 070101, and the rows are sorted by
    // code although 70201 was written first.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dCode"_s), (QStringList{u"070101"_s, u"070101"_s, u"070201"_s}));
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dBoth"_s), (QStringList{u"10.75"_s, u"5.00"_s, u"1 234.50"_s}));
    EXPECT_EQ(textsOf(*document, u"programmeFooter"_s, u"programmeFooterCode"_s),
              (QStringList{u"(070101)"_s, u"(070201)"_s}));
    // The general fund alone: 10.25 and 5 make 15.25, without the 0.5 of the special fund.
    EXPECT_EQ(textsOf(*document, u"programmeFooter"_s, u"sGeneral"_s), (QStringList{u"15.25"_s, u"1 234.50"_s}));
    // Both funds over all rows: 10.75, 5.00 and 1234.50 make 1250.25.
    EXPECT_EQ(textsOf(*document, u"unitFooter"_s, u"sBoth"_s), QStringList{u"1 250.25"_s});
    EXPECT_EQ(textsOf(*document, u"title"_s, u"office"_s), QStringList{u"26"_s});
}

// No row of the kind's code says so; a missing table is the form's failure.
TEST(RefinedUnitEstimate, RefusesWithItsMessages)
{
    SummaryFolder folder;
    addUnitNetwork(folder);
    // Has to run before the table is added, as this call is the one that meets the missing table.
    estimates::ShowR_ikoshtUzPr(folder.dm(), 3);
    // Kind 3 reads code 21, so a table holding only code 10 is present yet has nothing to print.
    folder.addRefinedTable(u"UZpdb_26.dbf"_s, {unitRow("10", "7511010", "0", "2210", "1", "0")});
    estimates::ShowR_ikoshtUzPr(folder.dm(), 3);
    EXPECT_TRUE(folder.previews.empty());
    // The messages stand in the order of the two calls: first the missing table, then the missing
    // rows.
    EXPECT_EQ(folder.messages.shown,
              (QStringList{u8("error: Виникли помилки при формуванні друкованої форми !!!"),
                           u8("message: Інформація відсутня !")}));
}

// The PDF of the form reads back word for word, Cyrillic included.
TEST(RefinedUnitEstimate, PdfReadsAsPrinted)
{
    SummaryFolder folder;
    folder.dm().settings.BudgetVidB = u8("ДБ");
    addUnitNetwork(folder);
    folder.addRefinedTable(u"UZvdb_26.dbf"_s, {unitRow("10", "7511010", "0", "2210", "1500", "20")});
    const auto document = estimates::layOutR_ikoshtUzPr(folder.dm(), 1);
    ASSERT_TRUE(document);
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the words that were read differently.
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, folder.file(u"unit.pdf"_s)), QStringList());
}

} // namespace
