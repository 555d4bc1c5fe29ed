/*
 * Builds small work tables of estimate rows, lays out the form from them and compares the text
 * that comes out: cells by row code, styles, title, preview and PDF. The row helpers make the
 * records, and a SummaryFolder holds the tables and settings. The layout reads both through the
 * folder's Tdm, so settings, dictionaries, network and rows must be in place before it runs. Tests
 * content with one set of settings share the fixture's folder, while those that vary them make a
 * new folder per case. The preview test calls the show function and reads the previews and
 * messages the folder collects.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/prints/ikoshtprint.h"
#include "platform/data/memtable.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using data::MemFieldKind;
using testsupport::u8;
using zsftests::bandLines;
using zsftests::Fields;
using zsftests::SummaryFolder;
using zsftests::textsOf;

// A row of "ZdbriTmp.dbf" of the unit 111111 in office 26, programme
// 7511010, functional code 80101.
Fields estimateRow(const QString &kekv, const QString &name, const Fields &amounts, const QString &kvk = u"75"_s)
{
    // A `kvk` of 0 makes a removed row, which the form leaves out; the 2210 row of the cell test
    // and the 2111 row of the missing-rows test depend on it.
    Fields row = {{"BUDGETR", "9900000000"}, {"SRKR", "3"},  {"KVKR", kvk},       {"KPOLR", "111111"},
                  {"UTRVR", "26"},           {"VTRVR", "1"}, {"KPKR", "7511010"}, {"KFKR", "80101"},
                  {"KEKVR", kekv},           {"SKR", "10"},  {"NKEKVR", name}};
    // Inserting a range keeps the keys the row already has, so `amounts` can add fields but cannot
    // replace a code. A test that needs another code assigns it afterwards, as the title test does
    // with KPKR.
    row.insert(amounts.begin(), amounts.end());
    return row;
}

// The general fund, the special fund and the total of a row.
Fields funds(const char *general, const char *special, const char *total)
{
    // The total is taken as given and not added up, so a row may hold one that differs from its
    // funds: the fees row has 0.40, 0 and 0, and its total cell is expected to print 0.
    return {{"SUTVGR", general}, {"SUTVSGR", special}, {"SUTVTGR", total}};
}

// GoogleTest makes a new fixture object for each test, so tables, previews and messages do not
// carry over between tests. A test may still change the settings after SetUp, as the PDF test does
// with the signers, provided it does so before the layout.
class OfficialEstimate : public testing::Test {
protected:
    void SetUp() override
    {
        common::Tdm &dm = folder.dm();
        dm.settings.BudgetVidB = u8("ДБ");
        dm.settings.SumK = u8("коп.");
        // Both offices have the same KPOL and the other school comes first, so KPOL alone does not
        // single out a row; UTRV 26 is the office of the rows estimateRow makes.
        folder.addNetwork({
            {{"KPOL", "111111"}, {"UTRV", "27"}, {"NPOP", u8("Інша школа")}, {"KOKPO", "99999999"}},
            {{"KPOL", "111111"}, {"UTRV", "26"}, {"NPOP", u8("Луцька школа")}, {"KOKPO", "02125000"}},
        });
        dm.tbKpkAll.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                   {{7511010, u8(" Загальна середня освіта ")}});
    }

    // Adds the rows before the layout, which gets only the Tdm and has to find them through it.
    // The result is optional, so a caller asserts it before dereferencing.
    std::optional<report::LaidOutDocument> layOut(const std::vector<Fields> &rows)
    {
        folder.addIndividualTable(rows);
        return estimates::layOutR_ikoshtPr2(folder.dm());
    }

    SummaryFolder folder;
};

// Each row prints its name, code, general fund, special fund and total by
// the form's rules, in table order; rows 11 and 26 and removed rows do not
// print. A zero general fund is "x" but on rows 10, 12 and economic codes;
// a zero is what the mask shows as zero, so 0.40 is one in whole hryvnias.
TEST(OfficialEstimateCells, RulesByRowCode)
{
    // Of these twelve rows nine print: 11 and 26 drop out by their code and 2210 by its KVKR of 0.
    // The tenth expected line is the pair of asterisk cells between rows 17 and 18.
    const std::vector<Fields> rows = {
        estimateRow(u"10"_s, u"revenues"_s, funds("1234567.89", "0", "1234567.89")),
        estimateRow(u"11"_s, u"to special"_s, funds("0", "0", "0")),
        estimateRow(u"12"_s, u"from general"_s, funds("0", "0", "0")),
        estimateRow(u"13"_s, u"from fund"_s, funds("0", "1234.5", "1234.5")),
        estimateRow(u"25010100"_s, u"fees"_s, funds("0.40", "0", "0")),
        estimateRow(u"14"_s, u"other"_s, funds("0", "7", "7")),
        estimateRow(u"602100"_s, u"loans"_s, funds("0", "3", "3")),
        estimateRow(u"26"_s, u"financing"_s, funds("0", "3", "3")),
        estimateRow(u"17"_s, u"repayment"_s, funds("5", "0", "5")),
        estimateRow(u"18"_s, u"expenses"_s, funds("0", "0", "0")),
        estimateRow(u"2111"_s, u"wages"_s, funds("0", "0.40", "0.40")),
        estimateRow(u"2210"_s, u"removed"_s, funds("1", "1", "2"), u"0"_s),
    };
    // The same rows run under both masks. 1234567.89 prints as 1 234 567.89 in kopecks and 1 234
    // 568 in hryvnias, and 1234.5 becomes 1 235. The 0.40 of the fees rounds to zero in hryvnias
    // and turns into "x", while the 0.40 of the wages becomes "0", since an economic code keeps
    // its zeros. Rows 14 and 17 print no code, so their lines have four cells instead of five. The
    // lines are compared exactly, including the space that ends them in kopecks.
    struct Case {
        const char *sumK;
        QStringList lines;
    } cases[] = {
        {"коп.",
         {
             u"revenues | x | 1 234 567.89 | 0 | 1 234 567.89 "_s,
             u"from general | x | 0.00 | x | 0 "_s,
             u"from fund | x | x | 1 234.50 | 1 234.50 "_s,
             u"fees | 25010100 | 0.40 | 0 | 0 "_s,
             u"other | x | 7.00 | 7.00 "_s,
             u"loans | 602100 | x | 3.00 | 3.00 "_s,
             u"repayment | 5.00 | 0 | 5.00 "_s,
             u"** | **"_s,
             u"expenses | x | x | 0 | 0 "_s,
             u"wages | 2111 | 0.00 | 0.40 | 0.40 "_s,
         }},
        {"грн.",
         {
             u"revenues | x | 1 234 568 | 0 | 1 234 568"_s,
             u"from general | x | 0 | x | 0"_s,
             u"from fund | x | x | 1 235 | 1 235"_s,
             u"fees | 25010100 | x | 0 | 0"_s,
             u"other | x | 7 | 7"_s,
             u"loans | 602100 | x | 3 | 3"_s,
             u"repayment | 5 | 0 | 5"_s,
             u"** | **"_s,
             u"expenses | x | x | 0 | 0"_s,
             u"wages | 2111 | 0 | 0 | 0"_s,
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sumK);
        SummaryFolder folder;
        folder.dm().settings.BudgetVidB = u8("ДБ");
        folder.dm().settings.SumK = u8(c.sumK);
        // An empty network is enough here: the form is still laid out, and only its detail band is
        // compared.
        folder.addNetwork({});
        folder.addIndividualTable(rows);
        const auto document = estimates::layOutR_ikoshtPr2(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(bandLines(*document, u"detail"_s), c.lines);
    }
}

// A named code styles its name and code cells as the form's table says; a
// code it does not name prints regular and left, whatever printed before.
TEST_F(OfficialEstimate, RowStylesByCode)
{
    // The order matters: 2105 follows the bold italic 2100, and 25020100 follows the italic
    // 25020000, so a style left over from the row before would show on a code that has none. Each
    // name is "r" and the code, which makes it unique on the page.
    const auto document = layOut({
        estimateRow(u"10"_s, u"r10"_s, {}),
        estimateRow(u"2100"_s, u"r2100"_s, {}),
        estimateRow(u"2105"_s, u"r2105"_s, {}),
        estimateRow(u"2110"_s, u"r2110"_s, {}),
        estimateRow(u"4110"_s, u"r4110"_s, {}),
        estimateRow(u"2276"_s, u"r2276"_s, {}),
        estimateRow(u"2800"_s, u"r2800"_s, {}),
        estimateRow(u"25020000"_s, u"r25020000"_s, {}),
        estimateRow(u"25020100"_s, u"r25020100"_s, {}),
    });
    ASSERT_TRUE(document);
    struct Expected {
        const char *code;
        bool bold;
        bool italic;
        report::HAlign align;
        bool codeBold;
        bool codeItalic;
    };
    const Expected expected[] = {
        {"10", true, false, report::HAlign::Center, true, false},
        {"2100", true, true, report::HAlign::Left, false, false}, // the code has no style of its own
        {"2105", false, false, report::HAlign::Left, false, false},
        {"2110", true, true, report::HAlign::Left, true, true},
        {"4110", true, true, report::HAlign::Left, true, false},
        {"2276", false, false, report::HAlign::Left, false, true},
        {"2800", true, false, report::HAlign::Left, true, false},
        {"25020000", false, true, report::HAlign::Left, false, true},
        {"25020100", false, false, report::HAlign::Left, false, false},
    };
    // Only the first page is searched, so the rows of this test have to fit on it.
    const std::vector<report::TextRun> &texts = document->pages.front().texts;
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.code);
        const QString name = u'r' + QLatin1String(e.code);
        const auto nameRun = std::find_if(texts.begin(), texts.end(), [&](const report::TextRun &run) {
            return run.element == u"dName" && run.text == name;
        });
        ASSERT_NE(nameRun, texts.end());
        // A run does not say which row it belongs to, so the code cell is found by its top, which
        // must equal that of the name exactly.
        const auto codeRun = std::find_if(texts.begin(), texts.end(), [&](const report::TextRun &run) {
            return run.element == u"dCode" && run.box.top() == nameRun->box.top();
        });
        // A failed ASSERT leaves the test at once, which keeps the end iterator from being
        // dereferenced below.
        ASSERT_NE(codeRun, texts.end());
        EXPECT_EQ(nameRun->font.bold, e.bold);
        EXPECT_EQ(nameRun->font.italic, e.italic);
        EXPECT_EQ(nameRun->align, e.align);
        EXPECT_EQ(codeRun->font.bold, e.codeBold);
        EXPECT_EQ(codeRun->font.italic, e.codeItalic);
    }
}

// The title approves the first row's two funds in words and figures, names
// the unit from the network of its office and prints the programme on the
// row of the classifier, both captions always.
TEST(OfficialEstimateTitle, ApprovalUnitAndProgrammeByClassifier)
{
    // An empty list means that neither code nor name prints on that row. KFKR 80101 is padded to
    // six digits, 080101. Of 1100160 the third digit is 0, so the last four, 0160, print; the
    // third digit of 1010160 is 1, so it prints whole, and without a name because the dictionary
    // below has no such code.
    struct Case {
        const char *vidB;
        const char *kpk;
        QStringList state;
        QStringList local;
    } cases[] = {
        {"ДБ", "7511010", {u"7511010"_s, u8("Загальна середня освіта")}, {}},
        {"ТКВМБ", "7511010", {}, {u"080101"_s, u8("Загальна освіта")}},
        {"ПКВМБ", "1100160", {}, {u"0160"_s, u8("Керівництво")}},
        {"ПКВМБ", "1010160", {}, {u"1010160"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vidB);
        SummaryFolder folder;
        common::Tdm &dm = folder.dm();
        dm.settings.BudgetVidB = u8(c.vidB);
        dm.settings.SumK = u8("коп.");
        // All three dictionaries are filled in every case, so a name taken from the wrong one
        // would show up in the comparison.
        dm.tbKpkAll.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                   {{7511010, u8("Загальна середня освіта")}});
        dm.tbKpkMb.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                  {{1100160, u8("Керівництво")}});
        dm.dxMemR_ZPF.replaceContent({{"Kfk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                     {{80101, u8("Загальна освіта")}});
        folder.addNetwork({{{"KPOL", "111111"}, {"UTRV", "26"}, {"NPOP", u8("Луцька школа")}, {"KOKPO", "02125000"}}});
        Fields first = estimateRow(u"10"_s, u"revenues"_s, funds("100", "20", "120"));
        // Assignment replaces the 7511010 that estimateRow has put in.
        first["KPKR"] = QLatin1String(c.kpk);
        folder.addIndividualTable({first});
        const auto document = estimates::layOutR_ikoshtPr2(dm);
        ASSERT_TRUE(document);

        // 100 of the general fund and 20 of the special fund make the 120 approved. The run of
        // spaces between words and figures is part of the expected text.
        EXPECT_EQ(textsOf(*document, u"title"_s, u"approvedSum"_s),
                  QStringList{u8("Сто двадцять грн. 00 коп.       120.00 грн")});
        EXPECT_EQ(textsOf(*document, u"title"_s, u"kokpo"_s), QStringList{u"02125000"_s});
        EXPECT_EQ(textsOf(*document, u"title"_s, u"kpolName"_s), QStringList{u8("Луцька школа")});
        EXPECT_EQ(textsOf(*document, u"title"_s, u"programme"_s) + textsOf(*document, u"title"_s, u"programmeName"_s),
                  c.state);
        EXPECT_EQ(textsOf(*document, u"title"_s, u"localProgramme"_s) + textsOf(*document, u"title"_s, u"localName"_s),
                  c.local);
        // Checked in every case, so also on the row whose code and name are expected to be absent.
        EXPECT_FALSE(textsOf(*document, u"title"_s, u"programmeCaption"_s).isEmpty());
        EXPECT_FALSE(textsOf(*document, u"title"_s, u"localCaption"_s).isEmpty());
    }
}

// The preview follows the line in the progress window, which is hidden; a
// table without a printed row names the programme and previews nothing.
TEST_F(OfficialEstimate, PreviewOrTheProgrammesMissingRows)
{
    // The call below passes functional code 0 although this row carries 80101, and the preview is
    // still expected.
    folder.addIndividualTable({estimateRow(u"10"_s, u"revenues"_s, funds("1", "0", "1"))});
    testsupport::RecordingGauge gauge;
    estimates::ShowR_ikoshtPr2(folder.dm(), gauge, 7511010, 0);
    // Compared before the second run, which uses the same gauge.
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("AddGaugeLine: Формування звіту про розподіл показників річного "
                              "індивідуального кошторису ..."),
                           u"HideGauge"_s}));
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_TRUE(folder.messages.shown.isEmpty());

    SummaryFolder empty;
    empty.addNetwork({});
    // The table is not empty: row 11 is dropped by its code and row 2111 by its KVKR of 0, so the
    // message has to depend on printed rows and not on the record count.
    empty.addIndividualTable({estimateRow(u"11"_s, u"to special"_s, {}), estimateRow(u"2111"_s, u"x"_s, {}, u"0"_s)});
    estimates::ShowR_ikoshtPr2(empty.dm(), gauge, 7511010, 80101);
    EXPECT_TRUE(empty.previews.empty());
    EXPECT_EQ(empty.messages.shown, QStringList{u8("message: По КПК: 7511010; КФК: 80101 інформація відсутня !")});
}

// The PDF of the form reads back word for word, Cyrillic included.
TEST_F(OfficialEstimate, PdfReadsAsPrinted)
{
    folder.dm().settings.PKeru = u8("Директор");
    folder.dm().settings.Keru = u8("Олена Пчілка");
    const auto document = layOut({
        estimateRow(u"10"_s, u8("НАДХОДЖЕННЯ - усього"), funds("1200", "34.5", "1234.5")),
        estimateRow(u"17"_s, u8("-повернення кредитів до бюджету"), funds("0", "1", "1")),
        estimateRow(u"2111"_s, u8("Заробітна плата"), funds("1200", "0", "1200")),
    });
    ASSERT_TRUE(document);
    // The PDF is compared with the laid-out document and not with fixed text, so this proves that
    // the two agree; an empty list means no word differed.
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, folder.file(u"estimate.pdf"_s)), QStringList());
    // The notes wrap into several runs, so they are joined with spaces before the phrase is
    // searched.
    EXPECT_TRUE(textsOf(*document, u"notes"_s, u"notes"_s).join(u' ').contains(u8("вищої оствіти")));
}

} // namespace
