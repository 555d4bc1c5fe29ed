#include "platform/data/memtable.h"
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

} // namespace
