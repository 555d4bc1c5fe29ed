/*
 * Checks the printed consolidated estimate from its input tables to the text on the page. A test
 * fills a SummaryFolder with settings and rows, then either calls layOutR_koshtPr and inspects the
 * returned document, or calls ShowR_koshtPr and inspects the previews, messages and gauge calls
 * recorded on the way. Expectations are lists of texts by band and element, in print order, so a
 * missing, extra or reordered row shows as a different list. The last suite starts one step
 * earlier, with a year table, and runs the command that forms the estimate and previews two
 * reports. Settings, network, offices and rows must be in place before the layout call, because
 * the data module of the folder is its only input.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/forming/consolidatedestimate.h"
#include "estimates/prints/consolidatedprints.h"
#include "estimates/prints/koshtprint.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using data::MemFieldKind;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;
using zsftests::textsOf;

// A row of "ZdbrTmp.dbf" of the department 75.
Fields estimateRow(const QString &utrv, const QString &vtrv, const QString &kpol, const QString &kpk,
                   const QString &kfk, const QString &kekv, const QString &general, const QString &special)
{
    // An office code of "-2" makes a summary row: it gets "1" in SRKR, where a spending unit's row
    // gets "3". Callers pair "-2" with "0" for the second office code and the unit. Budget,
    // department and SKR are fixed, so rows of one table differ only in the values passed.
    return {{"BUDGETR", "9900000000"},
            {"SRKR", utrv == u"-2" ? "1" : "3"},
            {"KVKR", "75"},
            {"KPOLR", kpol},
            {"UTRVR", utrv},
            {"VTRVR", vtrv},
            {"KPKR", kpk},
            {"KFKR", kfk},
            {"KEKVR", kekv},
            {"SKR", "10"},
            {"SUTVGR", general},
            {"SUTVSGR", special}};
}

// One classifier with its input rows and the texts expected from them. The lists hold printed
// texts, not one entry per row: a cell that prints nothing adds no entry, so lists of one case may
// differ in length, and an empty list demands that the element prints nowhere.
struct KoshtClassifierCase {
    const char *name;
    const char *budgetVidB;
    std::vector<Fields> rows;
    QStringList codes; // the code column of the rows printed
    QStringList kekv;  // a blank code prints nothing
    QStringList general;
    QStringList mainUnitTotal; // the header of the main unit
    // Each entry is one printed line of the band, its cells joined by " | ". An empty list means
    // that the classifier prints no column numbers.
    QStringList numbers;
    // The note's texts joined by spaces, so the expectation doesn't depend on how many pieces it
    // prints in. An empty string compares equal to the join of no texts, which is how a classifier
    // without a note is checked.
    QString note;
};

// The fixture holds nothing: the folder is built in the test body, so a case can't see the tables
// or settings of another.
class ConsolidatedEstimateRows : public testing::TestWithParam<KoshtClassifierCase> { };

// Which rows print and how their codes and zeros read follow the classifier.
TEST_P(ConsolidatedEstimateRows, FollowTheClassifier)
{
    const KoshtClassifierCase &c = GetParam();
    SummaryFolder folder;
    // The classifier has to be set before the layout call, since it decides which rows print and
    // in what form.
    folder.dm().settings.BudgetVidB = u8(c.budgetVidB);
    folder.addNetwork({});
    folder.addOffices({});
    folder.addConsolidatedTable(c.rows);
    const auto document = estimates::layOutR_koshtPr(folder.dm());
    // Stops here when no document came back, because the lines below dereference it.
    ASSERT_TRUE(document);
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dCode"_s), c.codes);
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dKekv"_s), c.kekv);
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dGeneral"_s), c.general);
    // Amounts of this band are compared apart from the detail rows, because under "ТКВМБ" the
    // grand total moves out of the rows into this header.
    EXPECT_EQ(textsOf(*document, u"kvkHeader"_s, u"dBoth"_s), c.mainUnitTotal);
    EXPECT_EQ(zsftests::bandLines(*document, u"columnNumbers"_s), c.numbers);
    EXPECT_EQ(textsOf(*document, u"summary"_s, u"notes"_s).join(u' '), c.note);
}

// StateBudget prints all four rows: the summary row's zero reads "0", the unit's 0.40 reads as
// nothing and 99.60 as "100", hence three amounts for four rows. Programmes drops both rows of
// 1200000 and shortens 1200150, whose third digit is 0, to "0150", while 1213131 stays whole; with
// the unit's row gone no economic code is left. Functions drops the rows of functional code 0,
// pads 10116 to "010116" and shows the 400 of the summary row of code 0 in the header of the main
// unit.
INSTANTIATE_TEST_SUITE_P(
    ByClassifier, ConsolidatedEstimateRows,
    testing::Values(
        KoshtClassifierCase{"StateBudget",
                            "ДБ",
                            {estimateRow("-2", "0", "0", "7510000", "0", "0", "0", "5"),
                             estimateRow("-2", "0", "0", "7511010", "0", "0", "100", "5"),
                             estimateRow("26", "1", "111111", "7511010", "0", "2210", "0.40", "5"),
                             estimateRow("26", "1", "111111", "7511010", "0", "2240", "99.60", "0")},
                            {"7510000", "7511010", "7511010", "7511010"},
                            {"2210", "2240"},
                            {"0", "100", "100"},
                            {},
                            {"1 | 2 | 3 | 4 | 5 | 6"},
                            u8("* Якщо одержувачем бюджетних коштів є фізична особа - підприємець, зазначаються "
                               "прізвище, власне ім’я фізичної особи - підприємця.")},
        KoshtClassifierCase{"Programmes",
                            "ПКВМБ",
                            {estimateRow("-2", "0", "0", "1200000", "0", "0", "7", "0"),
                             estimateRow("-2", "0", "0", "1200150", "0", "0", "7", "0"),
                             estimateRow("-2", "0", "0", "1213131", "0", "0", "7", "0"),
                             estimateRow("26", "1", "111111", "1200000", "0", "2210", "7", "0")},
                            {"0150", "1213131"},
                            {},
                            {"7", "7"},
                            {},
                            {},
                            QString()},
        KoshtClassifierCase{"Functions",
                            "ТКВМБ",
                            {estimateRow("-2", "0", "0", "0", "0", "0", "400", "0"),
                             estimateRow("-2", "0", "0", "0", "10116", "0", "400", "0"),
                             estimateRow("26", "1", "111111", "0", "0", "2210", "7", "0"),
                             estimateRow("26", "1", "111111", "0", "10116", "2210", "400", "0")},
                            {"010116", "010116"},
                            {"2210"},
                            {"400", "400"},
                            {"400"},
                            {},
                            QString()}),
    [](const testing::TestParamInfo<KoshtClassifierCase> &info) { return std::string(info.param.name); });

// Hidden rows count in the totals of their unit, office and region; every
// footer prints its totals, zero included; a second run starts from zero;
// the regions come by name from the offices of the data module.
TEST(ConsolidatedEstimate, TotalsCountHiddenRowsAndStartFromZero)
{
    // The unit 111111 has 300 on a printed row and 50 on a row of 1200000, which this classifier
    // hides. A total of 350 therefore proves that hidden rows are added, where 300 would mean that
    // they were skipped.
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ПКВМБ");
    // At "1" the report groups offices under a region. The end of the test switches to "2" to see
    // the region bands go.
    dm.settings.cxRiv = u"1"_s;
    // The region's name comes from the row with second office code 0, while the offices dictionary
    // below stays empty. The name can therefore reach the region header only from this table in
    // memory.
    dm.dxMemR_Utrv.replaceContent({{"UTRV", MemFieldKind::Integer},
                                   {"VTRV", MemFieldKind::Integer},
                                   {"NAMEK", MemFieldKind::Text}},
                                  {{26, 0, u8("ГУ у Волинській області")}});
    folder.addNetwork({});
    folder.addOffices({});
    // The summary row repeats the 350 of the unit rows. It must stay out of the footers: adding it
    // would make the region's total 700.
    folder.addConsolidatedTable({
        estimateRow("-2", "0", "0", "1200150", "0", "0", "350", "0"),
        estimateRow("26", "1", "111111", "1200150", "0", "2210", "300", "0"),
        estimateRow("26", "1", "111111", "1200000", "0", "2240", "50", "0"),
        estimateRow("26", "2", "222222", "1200150", "0", "2210", "0", "0"),
    });
    // Both passes use the same data module, so totals carried over from the first pass would show
    // as 700 in the second.
    for (int run = 0; run < 2; ++run) {
        const auto document = estimates::layOutR_koshtPr(dm);
        ASSERT_TRUE(document);
        // The second unit has nothing but a zero. Its footer still prints "0", unlike a zero
        // amount on a unit's own row, which stays blank.
        EXPECT_EQ(textsOf(*document, u"unitFooter"_s, u"sGeneral"_s), (QStringList{u"350"_s, u"0"_s}));
        // The second office code is padded to two digits, so 26 and 1 print as "(26 01)".
        EXPECT_EQ(textsOf(*document, u"officeFooter"_s, u"officeFooterCode"_s),
                  (QStringList{u"(26 01)"_s, u"(26 02)"_s}));
        // Both offices belong to 26, so a single region footer closes them with 350 + 0.
        EXPECT_EQ(textsOf(*document, u"regionFooter"_s, u"sBoth"_s), QStringList{u"350"_s});
        EXPECT_EQ(textsOf(*document, u"regionHeader"_s, u"regionName"_s), QStringList{u8("ГУ у Волинській області")});
    }
    // Same rows and same data module, only the grouping changes: the region footer disappears and
    // the office footers keep their totals.
    dm.settings.cxRiv = u"2"_s;
    const auto byDistrict = estimates::layOutR_koshtPr(dm);
    ASSERT_TRUE(byDistrict);
    EXPECT_TRUE(textsOf(*byDistrict, u"regionFooter"_s, u"sBoth"_s).isEmpty());
    EXPECT_EQ(textsOf(*byDistrict, u"officeFooter"_s, u"sBoth"_s), (QStringList{u"350"_s, u"0"_s}));
}

// One spending-unit code in two offices is named from each office's
// network; the progress window says what is formed and is hidden before the
// preview; the PDF reads as printed.
TEST(ConsolidatedEstimate, UnitNamedInItsOwnOffice)
{
    SummaryFolder folder;
    folder.dm().settings.BudgetVidB = u8("ДБ");
    // The unit code is the same in both records and only the first office code differs. A lookup
    // by unit code alone would print one school's name twice.
    folder.addNetwork({
        {{"KPOL", "111111"}, {"UTRV", "26"}, {"VTRV", "1"}, {"NPOP", u8("Школа Луцька")}},
        {{"KPOL", "111111"}, {"UTRV", "27"}, {"VTRV", "1"}, {"NPOP", u8("Школа Рівного")}},
    });
    // Office 27 is left out of the dictionary on purpose of the check below: its header still has
    // to leave its unit named, while the list of office names holds one entry.
    folder.addOffices({{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("УК у м.Луцьку")}}});
    folder.addConsolidatedTable({
        estimateRow("26", "1", "111111", "7511010", "0", "2210", "100", "0"),
        estimateRow("27", "1", "111111", "7511010", "0", "2210", "200", "0"),
    });
    testsupport::RecordingGauge gauge;
    estimates::ShowR_koshtPr(folder.dm(), gauge);
    // The recorded messages are added to the failure text, because a refusal shows there its
    // reason. The assertion also guards the front() below.
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = folder.previews.front();
    EXPECT_EQ(textsOf(document, u"unitHeader"_s, u"unitName"_s),
              (QStringList{u8("Школа Луцька"), u8("Школа Рівного")}));
    EXPECT_EQ(textsOf(document, u"officeHeader"_s, u"officeName"_s),
              QStringList{u8("УК у м.Луцьку")}); // the second office unnamed
    // Compares the whole list, so an extra gauge line, a second hide or a different order fails as
    // well as a missing call.
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("AddGaugeLine: Формування звіту про розподіл показників звед. річного кошторису ..."),
                           u"HideGauge"_s}));
    // The result lists the words that read differently in the PDF from the laid-out document, so
    // an empty list means that they agree.
    EXPECT_EQ(testsupport::wordsReadOtherwise(document, folder.file(u"estimate.pdf"_s)), QStringList());
}

// No row says so; an unreadable table is the form's failure; neither
// previews.
TEST(ConsolidatedEstimate, RefusesWithItsMessages)
{
    // The two refusals run in one folder, and their order matters. The first call finds no
    // consolidated table and gives the error; the second finds a table without rows and gives the
    // message. The expected list holds them in that order.
    SummaryFolder folder;
    folder.addNetwork({});
    folder.addOffices({});
    testsupport::RecordingGauge gauge;
    estimates::ShowR_koshtPr(folder.dm(), gauge);
    // Adds the table with its structure but no rows, which turns the failure to load into a plain
    // lack of information.
    folder.addConsolidatedTable({});
    estimates::ShowR_koshtPr(folder.dm(), gauge);
    EXPECT_TRUE(folder.previews.empty());
    EXPECT_EQ(folder.messages.shown,
              (QStringList{u8("error: Неможливо загрузити файл\r помилкова структура або невірні дані! "
                              "(#clR_koshtPr_001)"),
                           u8("message: Інформація відсутня !")}));
}

// One run of the print command: how the data module is set up, which previews follow, and which
// message. An empty text in the last field demands that no message is shown at all.
struct PrintCommandCase {
    const char *name;
    const char *vrosp;
    // Whether the folder holds the two empty tables, "Zzdbr.Dbf" and "NDI/ZKpk.Dbf", that are
    // added below. Without them the forming fails.
    bool templates;
    QStringList titles; // of the previews, in their order
    const char *shown;  // how the messages shown begin
};

class ConsolidatedPrintCommand : public testing::TestWithParam<PrintCommandCase> { };

// The consolidated estimate print forms the estimate, then previews the
// estimate and the special-fund summary; a failed forming previews nothing;
// the progress window is closed whatever happens.
TEST_P(ConsolidatedPrintCommand, FormsThenPreviewsBoth)
{
    const PrintCommandCase &c = GetParam();
    SummaryFolder folder;
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ДБ");
    dm.settings.Vrosp = u8(c.vrosp);
    // Both tables are added without rows: the forming needs them to exist with the right fields,
    // and the one estimate row comes from the year table below.
    if (c.templates) {
        folder.builder().addTable(u"Zzdbr.Dbf"_s, fixtures::ConsolidatedRowFieldList(), {}, dbf::kLanguageByte866);
        folder.builder().addTable(u"NDI/ZKpk.Dbf"_s, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
    }
    // The single row has 100.00 of the general fund and 20.00 of the special fund. The special
    // amount matters: the second preview is the special-fund summary, which needs a row with such
    // an amount to print.
    folder.addYearTable(estimatetests::kYearTable,
                        {estimatetests::estimateRow({{u"BUDGET"_s, u"9900000000"_s},
                                                     {u"SRK"_s, u"2"_s},
                                                     {u"KVK"_s, u"75"_s},
                                                     {u"KPOL"_s, u"111111"_s},
                                                     {u"UTRV"_s, u"26"_s},
                                                     {u"VTRV"_s, u"1"_s},
                                                     {u"KPK"_s, u"7511010"_s},
                                                     {u"KFK"_s, u"0"_s},
                                                     {u"KEKV"_s, u"2210"_s},
                                                     {u"SK"_s, u"10"_s},
                                                     {u"SUTVG"_s, u"100.00"_s},
                                                     {u"SUTVSG"_s, u"20.00"_s},
                                                     {u"SUTVS"_s, u"20.00"_s}})});
    folder.addNetwork({});
    folder.addOffices({});
    testsupport::RecordingGauge gauge;
    estimates::acPrintKoshtExecute(dm, gauge, 1);
    QStringList titles;
    // Titles are gathered in preview order, so the comparison checks the order of the two reports
    // as well as their presence.
    for (const report::LaidOutDocument &document : folder.previews)
        titles << document.title;
    EXPECT_EQ(titles, c.titles);
    const QString shown = folder.messages.shown.join(u'\n');
    // Compares only the beginning of what was shown, so further messages after the expected one
    // don't fail the case.
    EXPECT_EQ(shown.left(u8(c.shown).size()), u8(c.shown));
    // Needed because the comparison above holds for any text when the expectation is empty: the
    // first 0 characters of anything equal "". Here an empty expectation requires that nothing was
    // shown.
    EXPECT_EQ(shown.isEmpty(), *c.shown == 0);
    // The last gauge call is checked for the consolidated setting alone; the "інд." case expects
    // nothing of the gauge. With no calls recorded, value(-1) gives an empty string, so the check
    // fails instead of reading out of range.
    if (u8(c.vrosp) == u8("звед.")) {
        EXPECT_EQ(gauge.calls.value(gauge.calls.size() - 1), u"HideGauge"_s);
    }
}

// Formed has the tables and gets both previews. FormingFailed differs from it only in the missing
// tables, so its message and lack of previews come from them. Individual has the tables too, yet
// neither previews nor shows anything, because of its "інд." setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsolidatedPrintCommand,
    testing::Values(PrintCommandCase{"Formed",
                                     "звед.",
                                     true,
                                     {u8("РОЗПОДІЛ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ"),
                                      u8("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ")},
                                     ""},
                    PrintCommandCase{"FormingFailed",
                                     "звед.",
                                     false,
                                     {},
                                     "message: Неможливо загрузити файл\r помилкова структура або невірні дані! "
                                     "(#acFormKoshtV2_001)"},
                    PrintCommandCase{"Individual", "інд.", true, {}, ""}),
    [](const testing::TestParamInfo<PrintCommandCase> &info) { return std::string(info.param.name); });

} // namespace
