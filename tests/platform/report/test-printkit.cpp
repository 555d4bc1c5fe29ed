#include "platform/data/memtable.h"
#include "platform/report/linebreaks.h"
#include "platform/report/report.h"
#include "platform/report/textmeasure.h"
#include "platform/sql/rowsource.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A report over `count` rows of one text field, its detail `height` mm high.
report::Report reportOfRows(int count, double height)
{
    auto table = std::make_shared<data::MemTable>(u"rows"_s);
    std::vector<std::vector<QVariant>> rows(count, std::vector<QVariant>{u"текст"_s});
    table->replaceContent({{"T", data::MemFieldKind::Text}}, std::move(rows));
    std::unique_ptr<sql::RowSource> source = sql::rowSourceOf(*table);
    report::Report r;
    r.setRows(std::shared_ptr<sql::RowSource>(source.release(), [table](sql::RowSource *s) { delete s; }));
    r.page.margins = {10, 10, 10, 10};
    r.detail.height = height;
    return r;
}

report::FontSpec face(const char16_t *family, double points, bool bold, bool italic)
{
    return report::FontSpec{QString::fromUtf16(family), points, bold, italic};
}

// An element states only what differs from the report's font; a part it
// leaves unset follows the report, a part it sets holds whatever the report's.
TEST(PrintKit, AnElementsFontResolvesAgainstTheReports)
{
    const report::FontSpec serif9 = face(u"Liberation Serif", 9, false, false);
    const report::FontSpec sansBoldItalic = face(u"Liberation Sans", 7, true, true);
    struct Case {
        const char *name;
        report::FontSpec reportFont;
        report::Element element;
        report::FontSpec printed;
    };
    const report::Element plain = report::Element::label(u"e", {0, 0, 60, 5}, u"текст"_s);
    report::Element whole = plain;
    whole.font = sansBoldItalic;
    report::Element narrow = plain;
    narrow.font.family = u"Liberation Sans Narrow"_s;
    const Case cases[] = {
        {"an element without a font prints in the report's", serif9, plain, serif9},
        {"points change the size alone", serif9, plain.points(7), face(u"Liberation Serif", 7, false, false)},
        {"bold changes the weight alone", serif9, plain.bold(), face(u"Liberation Serif", 9, true, false)},
        {"italic changes the slant alone", serif9, plain.italic(), face(u"Liberation Serif", 9, false, true)},
        {"a family changes the face alone", serif9, narrow, face(u"Liberation Sans Narrow", 9, false, false)},
        {"a stated regular weight holds over a bold report", sansBoldItalic, plain.bold(false).italic(false),
         face(u"Liberation Sans", 7, false, false)},
        {"a whole font holds over any report's", serif9, whole, sansBoldItalic},
        {"modifiers chain", sansBoldItalic, plain.points(11).bold(false), face(u"Liberation Sans", 11, false, true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r = reportOfRows(1, 5);
        r.font = c.reportFont;
        r.detail.add(c.element);
        const report::Page page = report::layOut(r).pages.at(0);
        ASSERT_EQ(page.texts.size(), 1u);
        EXPECT_EQ(page.texts[0].font, c.printed);
    }
}

// The alignment and frame modifiers, read from the laid-out page: a frame
// round the box, or a cell's frame down to the bottom of a band another
// element grew; a modifier on a kept element changes a copy only.
TEST(PrintKit, ModifiersAlignAndFrameTheElement)
{
    const QRectF box(20, 0, 40, 5);
    const report::Element plain = report::Element::label(u"cell", box, u"1"_s);
    struct Case {
        const char *name;
        report::Element element;
        report::HAlign align;
        int frames;
        bool toBandBottom;
    };
    const Case cases[] = {
        {"left by default, no frame", plain, report::HAlign::Left, 0, false},
        {"centred", plain.centred(), report::HAlign::Center, 0, false},
        {"right aligned", plain.rightAligned(), report::HAlign::Right, 0, false},
        {"aligned as given", plain.aligned(report::HAlign::Right), report::HAlign::Right, 0, false},
        {"framed round its box", plain.centred().framed(), report::HAlign::Center, 1, false},
        {"a cell framed to the band's bottom", plain.framedToBandBottom(), report::HAlign::Left, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r = reportOfRows(1, 5);
        r.detail.add(c.element);
        // Four lines of text make the band 4 lines high.
        r.detail.add(report::Element::label(u"tall", {100, 0, 40, 5}, u"1\r\n2\r\n3\r\n4"_s));
        r.detail.element(u"tall").wordWrap = false;
        const report::Page page = report::layOut(r).pages.at(0);
        ASSERT_FALSE(page.texts.empty());
        EXPECT_EQ(page.texts[0].align, c.align);
        ASSERT_EQ(int(page.frames.size()), c.frames);
        if (c.frames == 1) {
            const double bandHeight = 4 * report::TextMeasure().lineHeight(report::FontSpec{});
            const double bottom = c.toBandBottom ? 10 + bandHeight : 10 + box.bottom();
            EXPECT_DOUBLE_EQ(page.frames[0].box.top(), 10);
            EXPECT_DOUBLE_EQ(page.frames[0].box.bottom(), bottom);
        }
    }
    EXPECT_EQ(plain.align, report::HAlign::Left);
    EXPECT_FALSE(plain.hasFrame);
    EXPECT_FALSE(plain.font.bold.has_value());
}

// An element placed under another starts `distance` mm under that one's
// bottom after it grew, whatever its own box's top; the kept element stays
// where it was put.
TEST(PrintKit, AnElementPlacedUnderAnotherFollowsItsBottom)
{
    const report::Element caption = report::Element::label(u"caption", {0, 50, 40, 4}, u"(назва)"_s);
    struct Case {
        const char *name;
        report::Element element;
        double top; // mm under the tall text's bottom
    };
    const Case cases[] = {
        {"right under it", caption.under(u"tall"_s), 0},
        {"with a gap", caption.points(7).under(u"tall"_s, 1.5), 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r = reportOfRows(1, 5);
        r.detail.add(report::Element::label(u"tall", {0, 0, 40, 5}, u"1\r\n2\r\n3"_s));
        r.detail.add(c.element);
        const report::Page page = report::layOut(r).pages.at(0);
        ASSERT_EQ(page.texts.size(), 4u);
        const double tallBottom = 10 + 3 * report::TextMeasure().lineHeight(report::FontSpec{});
        EXPECT_NEAR(page.texts[3].box.top(), tallBottom + c.top, 1e-9);
    }
    EXPECT_TRUE(caption.below.isEmpty());
}

// The page footer closes every page with "Стор." and its number in the box
// asked for, the band as high as the box reaches down, aligned and sized as
// asked or in the report's font.
TEST(PrintKit, ThePageNumberFooterNumbersEveryPage)
{
    struct Case {
        const char *name;
        QRectF box;
        report::HAlign align;
        std::optional<double> points;
        double printedPoints;
    };
    const Case cases[] = {
        {"at the left, a mm down, in the report's font", {0, 1, 40, 5}, report::HAlign::Left, std::nullopt, 9},
        {"at the right, of its own size", {150, 0, 40, 5}, report::HAlign::Right, 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r = reportOfRows(60, 6);
        r.font.pointSize = 9;
        r.detail.add(report::Element::dataField(u"t", {0, 0, 40, 6}, u"T"));
        r.pageFooter = report::pageNumberFooter(u"page", c.box, c.align, c.points);
        EXPECT_DOUBLE_EQ(r.pageFooter->height, c.box.bottom());

        const report::LaidOutDocument document = report::layOut(r);
        ASSERT_EQ(document.pages.size(), 2u);
        for (size_t p = 0; p < document.pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const report::TextRun &page = document.pages[p].texts.back();
            EXPECT_EQ(page.band, u"pageFooter"_s);
            EXPECT_EQ(page.element, u"page"_s);
            EXPECT_EQ(page.text, u"Стор. %1"_s.arg(p + 1));
            EXPECT_EQ(page.align, c.align);
            EXPECT_EQ(page.font.pointSize, c.printedPoints);
            EXPECT_DOUBLE_EQ(page.box.top(), 297 - 10 - c.box.bottom() + c.box.top());
            EXPECT_DOUBLE_EQ(page.box.left(), 10 + c.box.left() + report::kCellPadding);
        }
    }
}

// The words of a paragraph keep a figure whole; the places of a word follow
// its syllables and its own hyphens.
TEST(PrintKit, WordsKeepFiguresWholeAndBreakAtSyllables)
{
    struct Words {
        const char *name;
        const char16_t *paragraph;
        QStringList words;
    };
    const Words paragraphs[] = {
        {"a figure's groups stay one word",
         u"Сума 35 856 515 351.60 грн",
         {u"Сума"_s, u"35 856 515 351.60"_s, u"грн"_s}},
        {"a whole figure of groups", u"1 000 000", {u"1 000 000"_s}},
        {"a figure larger than its mask stays whole", u"20000 000 000", {u"20000 000 000"_s}},
        {"two figures side by side part", u"41207357 0.00", {u"41207357"_s, u"0.00"_s}},
        {"a code and a longer number part", u"2210 1234", {u"2210"_s, u"1234"_s}},
        {"a group of four digits is no group", u"1 2345", {u"1"_s, u"2345"_s}},
        {"decimals group nothing", u"1 500.00 200", {u"1 500.00"_s, u"200"_s}},
        {"doubled blanks keep their empty word", u"а  б", {u"а"_s, QString(), u"б"_s}},
    };
    for (const Words &c : paragraphs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report::wordsOf(QStringView(c.paragraph)), c.words);
    }

    struct Breaks {
        const char *name;
        const char16_t *word;
        std::vector<report::WordBreak> breaks;
    };
    const Breaks words[] = {
        {"before a consonant a vowel follows", u"кредитування", {{3, true}, {5, true}, {7, true}, {10, true}}},
        {"no single letter at either end", u"території", {{2, true}, {4, true}, {6, true}}},
        {"two letters at the end", u"розпорядника", {{3, true}, {5, true}, {8, true}, {10, true}}},
        {"the soft sign stays behind", u"кількість", {{4, true}}},
        {"a capital and the Latin i of CP866 texts", u"Мiнiстерство", {{2, true}, {5, true}, {10, true}}},
        {"after the word's own hyphen, no second one",
         u"соціально-економічного",
         {{2, true}, {7, true}, {10, false}, {13, true}, {15, true}, {18, true}, {20, true}}},
        {"a figure has none", u"999 999.99", {}},
        {"a code has none", u"UA213223130000026007233566001", {}},
    };
    for (const Breaks &c : words) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report::wordBreaks(QStringView(c.word)), c.breaks);
    }
}

// A text wider than its cell: a figure keeps one line and the cell's font
// shrinks until it fits; a word breaks at a syllable with a hyphen in the
// report's font; a syllable wider than the cell shrinks the font too.
TEST(PrintKit, FiguresNeverBreakAndWordsBreakWithAHyphen)
{
    const report::TextMeasure measure;
    const report::FontSpec font{u"Liberation Sans Narrow"_s, 8, false, false};
    const auto widthOf = [&](const QString &text) { return measure.width(text, font); };
    struct Case {
        const char *name;
        QString text;
        double width; // mm of the cell inside its padding
        QStringList lines;
        bool shrinks;
    };
    const Case cases[] = {
        {"an amount narrower than its field holds",
         u"999 999 999 999.99"_s,
         widthOf(u"999 999 999"_s),
         {u"999 999 999 999.99"_s},
         true},
        {"an amount that fits keeps the size", u"999 999.99"_s, widthOf(u"999 999.99"_s), {u"999 999.99"_s}, false},
        {"two amounts of one text part between them",
         u"1 500.00 2 000.00"_s,
         widthOf(u"1 500.00"_s) + 1,
         {u"1 500.00"_s, u"2 000.00"_s},
         false},
        {"a heading word breaks at a syllable",
         u"Код території"_s,
         widthOf(u"тери-"_s) + 0.5,
         {u"Код"_s, u"тери-"_s, u"торії"_s},
         false},
        {"a long word takes as many syllables as fit",
         u"кредитування"_s,
         widthOf(u"кредиту-"_s) + 0.5,
         {u"кредиту-"_s, u"вання"_s},
         false},
        {"a syllable wider than the cell shrinks",
         u"кредитування"_s,
         widthOf(u"ту-"_s),
         {u"кре-"_s, u"ди-"_s, u"ту-"_s, u"ван-"_s, u"ня"_s},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r = reportOfRows(1, 5);
        r.font = font;
        r.detail.add(report::Element::label(u"cell", {0, 0, c.width + 2 * report::kCellPadding, 5}, c.text));
        const report::Page page = report::layOut(r).pages.at(0);
        QStringList lines;
        for (const report::TextRun &run : page.texts) {
            lines << run.text;
            EXPECT_LE(measure.width(run.text, run.font), c.width + 1e-9) << run.text.toStdString();
            EXPECT_EQ(run.font.pointSize < font.pointSize, c.shrinks);
            EXPECT_GE(run.font.pointSize, report::TextMeasure::kSmallestPoints);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
