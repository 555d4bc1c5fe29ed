/*
 * Lays out the summary form from one shared table of thirteen rows and checks which rows print,
 * what their cells and styles are, what the heading and signature show, and that the PDF agrees
 * with the layout. The fixture fills settings, network, programme names and rows before each test,
 * because the form reads them all through the folder's Tdm. Expected lists follow table order, so
 * adding or moving a fixture row shifts the positions the cell test relies on. The heading test
 * goes through the show function and takes its document from the folder's previews.
 */
#include "estimates/prints/zsffixture.h"

#include "common/tdm.h"
#include "estimates/prints/ikoshtzsfprint.h"
#include "platform/data/memtable.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using data::MemFieldKind;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;
using zsftests::textsOf;

// A row of "ZdbriTmp.dbf" of the unit 111111 and programme 7511010.
Fields officialRow(const QString &kekv, const QString &name, const Fields &amounts, const QString &kvk = u"75"_s)
{
    // A `kvk` of 0 marks a removed row; the 2210 row of the fixture uses it to stay out of the
    // print.
    Fields row = {{"BUDGETR", "9900000000"}, {"SRKR", "3"},  {"KVKR", kvk},       {"KPOLR", "111111"},
                  {"UTRVR", "26"},           {"VTRVR", "1"}, {"KPKR", "7511010"}, {"KFKR", "0"},
                  {"KEKVR", kekv},           {"SKR", "10"},  {"NKEKVR", name}};
    // Keys already in the row win over those in `amounts`, so only new fields such as the sums get
    // in.
    row.insert(amounts.begin(), amounts.end());
    return row;
}

// Each test gets its own instance and so its own folder; the tests only read what SetUp has put
// there.
class OfficialSummary : public testing::Test {
protected:
    void SetUp() override
    {
        common::Tdm &dm = folder.dm();
        dm.settings.BudgetVidB = u8("ДБ");
        // Five characters over the limit of 125, so that the cut shows in the heading test.
        dm.settings.PKeru = QString(130, u'П');
        // The other school has the same KPOL and stands first, so the heading comes out right only
        // if the office, 26 in the rows, takes part in the lookup.
        folder.addNetwork({
            {{"KPOL", "111111"}, {"UTRV", "27"}, {"NPOP", u8("Інша школа")}, {"KOKPO", "99999999"}},
            {{"KPOL", "111111"}, {"UTRV", "26"}, {"NPOP", u8("Луцька школа")}, {"KOKPO", "02125000"}},
        });
        // The spaces around the name are deliberate: the heading is expected to print it trimmed.
        dm.tbKpkAll.replaceContent({{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                   {{7511010, u8(" Загальна середня освіта ")}});
        // Eight of the rows print. 12 and 9000 are left out by their code, 25010100 and 602100 by
        // its length, and 2210 by its KVKR of 0.
        folder.addIndividualTable({
            officialRow(u"10"_s, u8("НАДХОДЖЕННЯ - усього"), {{"SUTVSGR", "120"}, {"SUTVSR", "100"}}),
            officialRow(u"11"_s, u8("Надходження коштів до спеціального фонду бюджету"), {{"SUTVSGR", "100"}}),
            officialRow(u"12"_s, u8("Надходження коштів із загального фонду бюджету"), {{"SUTVGR", "5"}}),
            officialRow(u"25010100"_s, u8("Плата за послуги"), {{"SUTVSGR", "100"}}),
            officialRow(u"26"_s, u8("Фінансування****"), {{"SUTVSGR", "20"}, {"SUTVIR", "20"}}),
            officialRow(u"602100"_s, u8("На початок періоду"), {{"SUTVSGR", "20"}}),
            officialRow(u"18"_s, u8("ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ-усього"), {{"SUTVSGR", "120"}}),
            officialRow(u"2000"_s, u8("Поточні видатки"), {{"SUTVSGR", "120"}}),
            officialRow(u"2100"_s, u8("Оплата праці"), {{"SUTVSGR", "100"}}),
            officialRow(u"2105"_s, u8("Код без стилю"), {{"SUTVSGR", "1"}}),
            officialRow(u"2111"_s, u8("Заробітна плата"), {{"SUTVSGR", "99"}}),
            officialRow(u"9000"_s, u8("Нерозподілені видатки"), {{"SUTVSGR", "3"}}),
            officialRow(u"2210"_s, u8("Предмети"), {{"SUTVSGR", "4"}}, u"0"_s),
        });
    }

    SummaryFolder folder;
};

// The rows of two- and four-digit codes but 12 to 17 and 9000 print in table
// order; the form's own rows show "x" for their code, the financing row for
// the sources; zeros print; each row's style is its code's own.
TEST_F(OfficialSummary, RowsCellsAndStyles)
{
    const auto document = estimates::layOutR_ikoshtzsfPr2(folder.dm());
    ASSERT_TRUE(document);
    // The four "x" are rows 10, 11, 26 and 18, in that order.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dCode"_s),
              (QStringList{u"x"_s, u"x"_s, u"x"_s, u"x"_s, u"2000"_s, u"2100"_s, u"2105"_s, u"2111"_s}));
    // Only row 10 has a SUTVSR, 100. The "x" in third place belongs to the financing row 26, and
    // the rest show that a missing amount prints as 0.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dSUTVSR"_s),
              (QStringList{u"100"_s, u"0"_s, u"x"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    // Index 2 is row 26, the third to print.
    EXPECT_EQ(textsOf(*document, u"detail"_s, u"dSUTVIR"_s).at(2), u"20"_s);

    struct Expected {
        const char *code;
        bool bold;
        bool italic;
        report::HAlign align;
        bool codeBold;
    };
    // The search returns the first match, so "x" stands for row 10 and not for the other three
    // rows that print it.
    const Expected expected[] = {
        {"x", true, false, report::HAlign::Center, true},    // 10
        {"2000", true, false, report::HAlign::Center, true}, //
        {"2100", true, false, report::HAlign::Left, false},  // the code has no style of its own
        {"2105", false, false, report::HAlign::Left, false}, // unnamed after a bold row
        {"2111", false, true, report::HAlign::Left, false},  //
    };
    // The name's first line and the code of a row share their top.
    const auto runOf = [&](const QString &element, const std::function<bool(const report::TextRun &)> &match) {
        // Looping by reference makes the returned pointer point into the document, which outlives
        // its use; the address of a copy would dangle.
        for (const report::TextRun &run : document->pages.front().texts) {
            if (run.band == u"detail" && run.element == element && match(run))
                return &run;
        }
        // The cast gives both returns one type; with a bare nullptr the lambda's return type could
        // not be deduced.
        return static_cast<const report::TextRun *>(nullptr);
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.code);
        const report::TextRun *code =
            runOf(u"dCode"_s, [&](const report::TextRun &run) { return run.text == QLatin1String(e.code); });
        // Has to come before the name search, whose match reads the top of this run.
        ASSERT_TRUE(code);
        const report::TextRun *name =
            runOf(u"dName"_s, [&](const report::TextRun &run) { return run.box.top() == code->box.top(); });
        ASSERT_TRUE(name);
        EXPECT_EQ(name->font.bold, e.bold);
        EXPECT_EQ(name->font.italic, e.italic);
        EXPECT_EQ(name->align, e.align);
        EXPECT_EQ(code->font.bold, e.codeBold);
    }
}

// The heading names the unit from the network of its office, the state
// programme by its code; the head's post is cut to 125 characters; the
// preview follows the hidden progress window.
TEST_F(OfficialSummary, HeadingSignersAndPreview)
{
    testsupport::RecordingGauge gauge;
    estimates::ShowR_ikoshtzsfPr2(folder.dm(), gauge);
    // Unlike the estimate form, this one adds no line to the progress window and only hides it.
    EXPECT_EQ(gauge.calls, QStringList{u"HideGauge"_s});
    // Guards the front() below, and on failure prints the messages shown, which may tell why there
    // was no preview.
    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    const report::LaidOutDocument &document = folder.previews.front();
    EXPECT_EQ(textsOf(document, u"title"_s, u"kokpo"_s), QStringList{u"02125000"_s});
    EXPECT_EQ(textsOf(document, u"title"_s, u"kpolName"_s), QStringList{u8("Луцька школа")});
    EXPECT_EQ(textsOf(document, u"title"_s, u"programme"_s), QStringList{u"7511010"_s});
    EXPECT_EQ(textsOf(document, u"title"_s, u"programmeName"_s), QStringList{u8("Загальна середня освіта")});
    // The post is one long word that wraps over several runs, so they are joined without a
    // separator: 125 of the 130 letters remain.
    EXPECT_EQ(textsOf(document, u"summary"_s, u"keruPost"_s).join(QString()), QString(125, u'П'));
    EXPECT_TRUE(zsftests::printed(document, u8("(код за ЄДРПОУ та найменування бюджетної установи, органіізації)")));
}

// The PDF of the form reads back word for word, Cyrillic included.
TEST_F(OfficialSummary, PdfReadsAsPrinted)
{
    const auto document = estimates::layOutR_ikoshtzsfPr2(folder.dm());
    ASSERT_TRUE(document);
    // The long post and the wrapped names are part of this document too, so words broken across
    // lines are compared as well.
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, folder.file(u"summary.pdf"_s)), QStringList());
}

} // namespace
