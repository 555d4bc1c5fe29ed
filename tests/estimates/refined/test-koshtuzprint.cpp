/*
 * Checks the refined annual estimate print, which groups rows by office and unit and shows the
 * general fund, the special fund and their sum. The parameterised test runs the same data through
 * the three kinds, changing only the table name and the annual row code. The other tests cover
 * offices merged by region, amounts with kopecks, and the two refusals. ShowR_koshtUzPr delivers a
 * preview or a message, while layOutR_koshtUzPr hands back the document directly; in both cases
 * dictionaries and table must be written first.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/refined/koshtuzprint.h"
#include "platform/core/clock.h"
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

// The row stores the general fund in SUTVG and the special fund in SUTVSG but not their sum, so
// the print has to work out the "both" column itself. Budget, programme and functional code are
// the same in all rows, which leaves office, unit and KEKV to tell them apart.
Fields refinedEstimateRow(const QString &sk, const QString &utrv, const QString &vtrv, const QString &kpol,
                          const QString &kekv, const QString &general, const QString &special)
{
    return {{"BUDGET", "9900000000"}, {"SRK", "3"},   {"KVK", "75"},      {"KPOL", kpol},
            {"UTRV", utrv},           {"VTRV", vtrv}, {"KPK", "7511010"}, {"KFK", "0"},
            {"KEKV", kekv},           {"SK", sk},     {"SUTVG", general}, {"SUTVSG", special}};
}

struct RefinedKindCase {
    // Becomes the suffix of the generated test name, so it must be unique among the cases and made
    // of letters, digits or underscores.
    const char *name;
    int kind;
    const char *table;
    // The annual code that this kind must pick out of its table.
    const char *sk;
};

class RefinedEstimateKinds : public testing::TestWithParam<RefinedKindCase> { };

// Each kind reads its own refined table and only its annual code; a fund of
// zero prints blank, their sum always; the units and offices total their rows.
TEST_P(RefinedEstimateKinds, ReadTheirTableAndCode)
{
    const RefinedKindCase &c = GetParam();
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ДБ");
    // Both units have KPOL 111111 and differ by office, so the two names asserted below appear
    // only if UTRV takes part in the lookup.
    folder.addNetwork({{{"KPOL", "111111"}, {"UTRV", "26"}, {"VTRV", "1"}, {"NPOP", u8("Школа Луцька")}},
                       {{"KPOL", "111111"}, {"UTRV", "27"}, {"VTRV", "1"}, {"NPOP", u8("Школа Рівного")}}});
    // Office 27 has no dictionary entry. Its section must still print, and that is why only the
    // first office name is compared.
    folder.addOffices({{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("УК у м.Луцьку")}}});
    const QString sk = QString::fromLatin1(c.sk);
    // Code 11 is not the annual code of any kind here, so its row must be left out; otherwise 9
    // would be added to both funds. The row of office 27 has zero in both funds and still has to
    // appear.
    folder.addRefinedTable(QString::fromLatin1(c.table),
                           {
                               refinedEstimateRow(sk, "26", "1", "111111", "2210", "100", "0"),
                               refinedEstimateRow(sk, "26", "1", "111111", "2240", "50.40", "20"),
                               refinedEstimateRow("11", "26", "1", "111111", "2240", "9", "9"),
                               refinedEstimateRow(sk, "27", "1", "111111", "2210", "0", "0"),
                           });
    estimates::ShowR_koshtUzPr(dm, c.kind);
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = folder.previews.front();
    // Amounts round to whole units when kopecks are not asked for, so 50.40 prints as 50. The zero
    // of office 27 is blank, which leaves two texts for three rows.
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dGeneral"_s), (QStringList{u"100"_s, u"50"_s}));
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dSpecial"_s), QStringList{u"20"_s});
    // The sums are 100 + 0 = 100, 50.40 + 20 = 70.40 printed as 70, and 0 + 0 printed as 0.
    EXPECT_EQ(textsOf(document, u"detail"_s, u"dBoth"_s), (QStringList{u"100"_s, u"70"_s, u"0"_s}));
    // The first unit totals 100 + 70.40 = 170.40, printed as 170; the empty unit still shows its
    // 0.
    EXPECT_EQ(textsOf(document, u"unitFooter"_s, u"sBoth"_s), (QStringList{u"170"_s, u"0"_s}));
    EXPECT_EQ(textsOf(document, u"officeFooter"_s, u"officeFooterCode"_s), (QStringList{u"(26 1)"_s, u"(27 1)"_s}));
    EXPECT_EQ(textsOf(document, u"unitHeader"_s, u"unitName"_s),
              (QStringList{u8("Школа Луцька"), u8("Школа Рівного")}));
    EXPECT_EQ(textsOf(document, u"officeHeader"_s, u"officeName"_s).first(), u8("УК у м.Луцьку"));
    EXPECT_FALSE(QFileInfo::exists(qz::resolvePath(dm.folders.programDir, u"Utrv.Dbf"_s)));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefinedEstimateKinds,
                         testing::Values(RefinedKindCase{"Assignments", 1, "UZvdb_26.dbf", "10"},
                                         RefinedKindCase{"Credits", 2, "UZkdb_26.dbf", "20"},
                                         RefinedKindCase{"Repayments", 3, "UZpdb_26.dbf", "21"}),
                         [](const testing::TestParamInfo<RefinedKindCase> &info) {
                             // Without this generator the tests would be numbered instead of named
                             // by their kind.
                             return std::string(info.param.name);
                         });

// A network kept by region groups the offices of a region into one section;
// kopecks print under "коп."; the date line is today's.
TEST(RefinedEstimate, ByRegionWithKopecks)
{
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    // Level "1" makes UTRV alone the grouping key, so offices 26 1 and 26 2 fall into one section.
    dm.settings.cxRiv = u"1"_s;
    dm.settings.SumK = u8("коп.");
    // The dictionaries exist but have no entries: names that are not found do not stop the layout.
    folder.addNetwork({});
    folder.addOffices({});
    folder.addRefinedTable(u"UZvdb_26.dbf"_s,
                           {
                               refinedEstimateRow("10", "26", "1", "111111", "2210", "10.25", "0"),
                               refinedEstimateRow("10", "26", "2", "222222", "2210", "5", "0"),
                           });
    const auto document = estimates::layOutR_koshtUzPr(dm, 1);
    // The result is dereferenced from here on, so an empty one must end the test.
    ASSERT_TRUE(document);
    EXPECT_EQ(textsOf(*document, u"officeHeader"_s, u"officeCode"_s), QStringList{u"26"_s});
    // The region's total spans both offices, 10.25 + 5 = 15.25.
    EXPECT_EQ(textsOf(*document, u"officeFooter"_s, u"sGeneral"_s), QStringList{u"15.25"_s});
    // With kopecks on, whole amounts also get two decimals, so 5 prints as 5.00.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dGeneral"_s), (QStringList{u"10.25"_s, u"5.00"_s}));
    const QDate today = qz::today();
    // The real clock is in use, so the expected text is built from today's day, padded to two
    // digits as in "05". The rest of the date line is not compared.
    EXPECT_TRUE(textsOf(*document, u"title"_s, u"date"_s)
                    .first()
                    .startsWith(u"на "_s + QString::number(today.day()).rightJustified(2, u'0')));
}

// No row of the kind's code says so; a missing table is the form's failure.
TEST(RefinedEstimate, RefusesWithItsMessages)
{
    SummaryFolder folder;
    folder.addNetwork({});
    folder.addOffices({});
    // The table of kind 2 does not exist yet, so this call has to end in the error about forming
    // the print.
    estimates::ShowR_koshtUzPr(folder.dm(), 2);
    // The table now exists, but its row has code 10, and kind 2 counts code 20. The second call
    // therefore finds nothing to print.
    folder.addRefinedTable(u"UZkdb_26.dbf"_s, {refinedEstimateRow("10", "26", "1", "111111", "2210", "1", "0")});
    estimates::ShowR_koshtUzPr(folder.dm(), 2);
    EXPECT_TRUE(folder.previews.empty());
    // The messages stand in the order of the two calls, the error for the absent table first.
    EXPECT_EQ(folder.messages.shown,
              (QStringList{u8("error: Виникли помилки при формуванні друкованої форми !!!"),
                           u8("message: Інформація відсутня !")}));
}

} // namespace
