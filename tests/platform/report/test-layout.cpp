#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/report/textmeasure.h"
#include "platform/sql/rowsource.h"

#include <QDateTime>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

using data::MemField;
using data::MemFieldKind;
using data::Money;

namespace {

// Measuring texts needs an application object; these tests never show a window.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

const auto *const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A row source over a table the source keeps alive.
std::shared_ptr<sql::RowSource> rowsOf(std::vector<MemField> fields, std::vector<std::vector<QVariant>> rows)
{
    auto table = std::make_shared<data::MemTable>(QStringLiteral("rows"));
    table->replaceContent(std::move(fields), std::move(rows));
    std::unique_ptr<sql::RowSource> source = sql::rowSourceOf(*table);
    return std::shared_ptr<sql::RowSource>(source.release(), [table](sql::RowSource *s) { delete s; });
}

QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

QString moneyText(const QVariant &value)
{
    return value.value<Money>().toString(2);
}

report::Band band(const char *name, double height)
{
    return report::Band(QString::fromLatin1(name), height);
}

// "band: text" of every text of the document, page by page, in the order
// they were placed.
std::vector<QString> textsOf(const report::LaidOutDocument &document)
{
    std::vector<QString> texts;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts)
            texts.push_back(run.band + QStringLiteral(": ") + run.text);
    }
    return texts;
}

// The pages (from 1) a band's texts are on, in order.
std::vector<int> pagesOf(const report::LaidOutDocument &document, const QString &band)
{
    std::vector<int> pages;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        for (const report::TextRun &run : document.pages[p].texts) {
            if (run.band == band)
                pages.push_back(int(p) + 1);
        }
    }
    return pages;
}

std::vector<QString> list(std::initializer_list<const char *> texts)
{
    std::vector<QString> result;
    for (const char *text : texts)
        result.push_back(QString::fromUtf8(text));
    return result;
}

report::Element textAt(const char *name, double left, double width, const QString &text)
{
    report::Element e = report::Element::label(QString::fromLatin1(name), QRectF(left, 0, width, 5), text);
    e.font.pointSize = 8;
    return e;
}

report::Element fieldAt(const char *name, double left, double width, const char *field, report::Formatter format = {})
{
    report::Element e = report::Element::dataField(QString::fromLatin1(name), QRectF(left, 0, width, 5),
                                                   QString::fromLatin1(field), std::move(format));
    e.font.pointSize = 8;
    return e;
}

report::Element sumAt(const char *name, double left, const char *sum)
{
    report::Element e = report::Element::sumField(QString::fromLatin1(name), QRectF(left, 0, 40, 5),
                                                  QString::fromLatin1(sum), moneyText);
    e.font.pointSize = 8;
    return e;
}

// Four break levels, each with a header and a footer summing its rows.
TEST(ReportLayout, FourGroupLevelsPrintHeadersFootersAndTheirSums)
{
    report::Report r;
    r.setRows(rowsOf({{"A", MemFieldKind::Text},
                      {"B", MemFieldKind::Text},
                      {"C", MemFieldKind::Integer},
                      {"D", MemFieldKind::Integer},
                      {"SUMA", MemFieldKind::Money}},
                     {{"a", "x", 1, 1, money("1.10")},
                      {"a", "x", 1, 1, money("2.20")},
                      {"a", "x", 1, 2, money("3.00")},
                      {"a", "x", 2, 1, money("4.00")},
                      {"a", "y", 2, 1, money("5.00")},
                      {"b", "y", 2, 1, money("0.0001")}}));
    const char *keys[] = {"A", "B", "C", "D"};
    for (const char *key : keys) {
        report::Group group;
        group.name = QString::fromLatin1(key);
        group.setKeyField(group.name);
        group.header = band((std::string("h") + key).c_str(), 5);
        group.header->add(fieldAt("key", 0, 20, key));
        group.footer = band((std::string("f") + key).c_str(), 5);
        group.footer->add(sumAt("sum", 0, key));
        r.groups.push_back(std::move(group));
        r.addSum(QString::fromLatin1(key), u"SUMA", QString::fromLatin1(key));
    }
    r.addSum(u"all", u"SUMA");
    r.detail.height = 5;
    r.detail.add(fieldAt("suma", 0, 30, "SUMA", moneyText));
    r.summary = band("summary", 5);
    r.summary->add(report::Element::sumField(u"all", QRectF(0, 0, 40, 5), u"all",
                                             [](const QVariant &v) { return v.value<Money>().toExactString(); }));

    EXPECT_EQ(textsOf(report::layOut(r)),
              list({"hA: a",     "hB: x",        "hC: 1",        "hD: 1",    "detail: 1.10",    "detail: 2.20",
                    "fD: 3.30",  "hD: 2",        "detail: 3.00", "fD: 3.00", "fC: 6.30",        "hC: 2",
                    "hD: 1",     "detail: 4.00", "fD: 4.00",     "fC: 4.00", "fB: 10.30",       "hB: y",
                    "hC: 2",     "hD: 1",        "detail: 5.00", "fD: 5.00", "fC: 5.00",        "fB: 5.00",
                    "fA: 15.30", "hA: b",        "hB: y",        "hC: 2",    "hD: 1",           "detail: 0.00",
                    "fD: 0.00",  "fC: 0.00",     "fB: 0.00",     "fA: 0.00", "summary: 15.3001"}));
}

// A detail the hook suppresses is still summed by the engine, and the hook
// saw the row; a footer reads its group's last row, a header the first.
TEST(ReportLayout, SuppressedDetailCountsAndFootersReadTheLastRow)
{
    report::Report r;
    // Amounts as a query may give them: texts, a null, a text that is no number.
    r.setRows(rowsOf({{"G", MemFieldKind::Integer}, {"NAME", MemFieldKind::Text}, {"SUMA", MemFieldKind::Text}},
                     {{1, "first", "1.00"}, {1, "hidden", "10.00"}, {1, "last", QVariant()}, {2, "only", "abc"}}));
    report::Group group;
    group.name = QStringLiteral("g");
    group.setKeyField(QStringLiteral("G"));
    group.header = band("header", 5);
    group.header->add(fieldAt("name", 0, 20, "NAME"));
    group.footer = band("footer", 5);
    group.footer->add(fieldAt("name", 0, 20, "NAME"));
    group.footer->add(sumAt("sum", 30, "g"));
    r.groups.push_back(std::move(group));
    r.addSum(u"g", u"SUMA", u"g");
    r.addSum(u"all", u"SUMA");

    Money hookTotal;
    r.detail.height = 5;
    r.detail.add(fieldAt("name", 0, 20, "NAME"));
    r.detail.beforePrint = [&](report::PrintContext &c) {
        if (const auto amount = Money::tryParse(c.row().value(u"SUMA").toString()))
            hookTotal += *amount;
        if (c.row().value(u"NAME").toString() == u"hidden")
            c.suppress();
    };
    r.summary = band("summary", 5);
    r.summary->add(sumAt("all", 0, "all"));

    EXPECT_EQ(textsOf(report::layOut(r)),
              list({"header: first", "detail: first", "detail: last", "footer: last", "footer: 11.00", "header: only",
                    "detail: only", "footer: only", "footer: 0.00", "summary: 11.00"}));
    EXPECT_EQ(hookTotal, Money::parse(u"11"));
}

// A footer's hook clears the running totals after it ran, whether the footer
// printed, was suppressed or is disabled, so each group starts from 0.
TEST(ReportLayout, AfterPrintRunsForSuppressedAndDisabledFooters)
{
    struct Case {
        const char *name;
        bool suppress;
        bool disable;
        std::vector<bool> printed;
    };
    const Case cases[] = {
        {"printed", false, false, {true, true, true}},
        {"suppressed", true, false, {false, false, false}},
        {"disabled in its own hook", false, true, {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r;
        r.setRows(rowsOf({{"G", MemFieldKind::Integer}, {"SUMA", MemFieldKind::Money}},
                         {{1, money("1")}, {1, money("2")}, {2, money("4")}, {3, money("8")}}));
        Money running;
        std::vector<Money> seen;
        std::vector<bool> printed;
        report::Group group;
        group.name = QStringLiteral("g");
        group.setKeyField(QStringLiteral("G"));
        group.footer = band("footer", 5);
        group.footer->add(sumAt("sum", 0, "g"));
        group.footer->beforePrint = [&](report::PrintContext &context) {
            if (c.suppress)
                context.suppress();
            if (c.disable)
                context.band().enabled = false;
        };
        group.footer->afterPrint = [&](report::PrintContext &context, bool wasPrinted) {
            seen.push_back(running);
            EXPECT_EQ(context.sum(u"g"), running);
            printed.push_back(wasPrinted);
            running = Money();
        };
        r.groups.push_back(std::move(group));
        r.addSum(u"g", u"SUMA", u"g");
        r.detail.height = 5;
        r.detail.add(fieldAt("suma", 0, 20, "SUMA", moneyText));
        r.detail.beforePrint = [&](report::PrintContext &context) {
            running += context.row().value(u"SUMA").value<Money>();
        };

        const report::LaidOutDocument pages = report::layOut(r);
        EXPECT_EQ(seen, (std::vector<Money>{Money::fromInteger(3), Money::fromInteger(4), Money::fromInteger(8)}));
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(pagesOf(pages, QStringLiteral("footer")).size(), c.suppress || c.disable ? 0u : 3u);
    }
}

// 27 rows of 10 mm fill a 277 mm body to 270 mm; the last row and the summary
// kept with it need 10 mm + the summary's height.
TEST(ReportLayout, KeepTogetherChainsMoveWholeOrBreakWhenTallerThanAPage)
{
    struct Case {
        const char *name;
        int rows;
        double summary;
        bool chainAll; // every detail kept with the next
        int lastDetailPage;
        int summaryPage;
        int pages;
    };
    const Case cases[] = {
        {"an exact fit stays", 27, 7, false, 1, 1, 1},
        {"0.1 mm over moves the last line with the summary", 27, 7.1, false, 2, 2, 2},
        {"a chain taller than a page breaks", 40, 5, true, 2, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<QVariant>> rows;
        for (int i = 1; i <= c.rows; ++i)
            rows.push_back({i});
        report::Report r;
        r.page.margins = {10, 10, 10, 10};
        r.setRows(rowsOf({{"N", MemFieldKind::Integer}}, rows));
        r.detail.height = 10;
        r.detail.keepWithNext = c.chainAll;
        r.detail.add(fieldAt("n", 0, 20, "N"));
        r.summary = band("summary", c.summary);
        r.summary->keepWithPrevious = true;
        r.summary->add(textAt("total", 0, 20, QStringLiteral("Разом")));

        const report::LaidOutDocument pages = report::layOut(r);
        const std::vector<int> details = pagesOf(pages, QStringLiteral("detail"));
        ASSERT_EQ(details.size(), size_t(c.rows));
        EXPECT_EQ(details.back(), c.lastDetailPage);
        if (c.lastDetailPage == 2 && !c.chainAll) {
            EXPECT_EQ(details[details.size() - 2], 1); // only the last line moved
        }
        EXPECT_EQ(pagesOf(pages, QStringLiteral("summary")), std::vector<int>{c.summaryPage});
        EXPECT_EQ(int(pages.pages.size()), c.pages);
        EXPECT_EQ(textsOf(pages).back(), QStringLiteral("summary: Разом"));
    }
}

// The bands of one record kept together (a heading, its purpose, the
// signatures) start a new page together; the separator line after them is
// not linked and stays where it falls.
TEST(ReportLayout, DetailChildrenPrintPerRowAndMoveWithTheirRow)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 9; ++i)
        rows.push_back({i});
    report::Report r;
    r.page.margins = {10, 10, 10, 10};
    r.setRows(rowsOf({{"N", MemFieldKind::Integer}}, rows));
    r.detail.name = QStringLiteral("heading");
    r.detail.height = 10;
    r.detail.add(fieldAt("n", 0, 20, "N"));
    for (const char *name : {"purpose", "signatures"}) {
        report::Band &child = r.detail.addChild(band(name, 10));
        child.keepWithPrevious = true;
        child.add(textAt("caption", 0, 40, QString::fromLatin1(name)));
    }
    r.detail.addChild(band("separator", 2)).add(report::Element::line(u"line", QLineF(0, 1, 190, 1)));

    // 8 records of 32 mm fill 256 mm of 277; the ninth needs 30 mm more.
    const report::LaidOutDocument document = report::layOut(r);
    ASSERT_EQ(document.pages.size(), 2u);
    const std::vector<int> onFirst(8, 1);
    for (const char *name : {"heading", "purpose", "signatures"}) {
        SCOPED_TRACE(name);
        std::vector<int> expected = onFirst;
        expected.push_back(2);
        EXPECT_EQ(pagesOf(document, QString::fromLatin1(name)), expected);
    }
    EXPECT_EQ(document.pages[0].rules.size(), 8u);
    EXPECT_EQ(document.pages[1].rules.size(), 1u);
    EXPECT_DOUBLE_EQ(document.pages[1].texts.front().box.top(), 10);
}

// A title child is enabled per run: a disabled one never prints and still
// gets its after-print; the title reads the first row; the summary's child
// kept with it follows it.
TEST(ReportLayout, TitleChildrenEnabledPerRunAndSummaryChildren)
{
    report::Report r;
    r.setRows(rowsOf({{"KVK", MemFieldKind::Integer}}, {{7}, {8}}));
    r.titleBand = band("title", 5);
    r.titleBand->add(fieldAt("kvk", 0, 20, "KVK"));
    std::vector<std::pair<QString, bool>> after;
    for (const char *name : {"approval", "heading"}) {
        report::Band &child = r.titleBand->addChild(band(name, 5));
        child.add(textAt("text", 0, 40, QString::fromLatin1(name)));
        child.afterPrint = [&after](report::PrintContext &c, bool printed) {
            after.emplace_back(c.band().name, printed);
        };
    }
    r.detail.height = 5;
    r.detail.add(fieldAt("kvk", 0, 20, "KVK"));
    r.summary = band("summary", 5);
    r.summary->add(textAt("total", 0, 20, QStringLiteral("Разом")));
    r.summary->addChild(band("signature", 5)).add(textAt("who", 0, 40, QStringLiteral("Керівник")));
    r.summary->children.back().keepWithPrevious = true;

    r.band(u"approval").enabled = false;
    EXPECT_EQ(textsOf(report::layOut(r)),
              list(
                  {"title: 7", "heading: heading", "detail: 7", "detail: 8", "summary: Разом", "signature: Керівник"}));
    EXPECT_EQ(after,
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("approval"), false},
                                                     {QStringLiteral("heading"), true}}));

    // The children of a band that does not print hear of it too.
    after.clear();
    r.titleBand->enabled = false;
    EXPECT_EQ(textsOf(report::layOut(r)).front(), QStringLiteral("detail: 7"));
    EXPECT_EQ(after,
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("approval"), false},
                                                     {QStringLiteral("heading"), false}}));
}

// The column header tops every page; the page footer closes every page, the
// last one included, with the page number and the print date.
TEST(ReportLayout, ColumnHeaderAndPageFooterOnEveryPage)
{
    qz::setClockForTesting(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({i});
    report::Report r;
    r.setRows(rowsOf({{"N", MemFieldKind::Integer}}, rows));
    r.titleBand = band("title", 10);
    r.titleBand->add(textAt("caption", 0, 100, QStringLiteral("Звіт")));
    r.columnHeader = band("header", 8);
    r.columnHeader->add(textAt("caption", 0, 30, QStringLiteral("Номер")));
    r.columnHeader->addChild(band("numbers", 5)).add(textAt("n", 0, 30, QStringLiteral("1")));
    r.detail.height = 6;
    r.detail.add(fieldAt("n", 0, 20, "N"));
    r.pageFooter = band("footer", 5);
    r.pageFooter->add(report::Element::systemField(u"date", QRectF(0, 0, 40, 5), report::SystemValue::PrintDate));
    r.pageFooter->add(report::Element::systemField(u"page", QRectF(150, 0, 40, 5), report::SystemValue::PageNumber));
    r.pageFooter->element(u"page").align = report::HAlign::Right;

    const report::LaidOutDocument document = report::layOut(r);
    qz::resetClock();
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(pagesOf(document, QStringLiteral("title")), std::vector<int>{1});
    EXPECT_EQ(pagesOf(document, QStringLiteral("header")), (std::vector<int>{1, 2}));
    EXPECT_EQ(pagesOf(document, QStringLiteral("numbers")), (std::vector<int>{1, 2}));
    for (size_t p = 0; p < document.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const std::vector<report::TextRun> &texts = document.pages[p].texts;
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[p == 0 ? 1 : 0].text, QStringLiteral("Номер"));
        const report::TextRun &date = texts[texts.size() - 2];
        const report::TextRun &page = texts.back();
        EXPECT_EQ(date.text, QStringLiteral("07.03.2026"));
        EXPECT_EQ(page.text, QStringLiteral("Стор. %1").arg(p + 1));
        EXPECT_DOUBLE_EQ(page.box.top(), 297 - 10 - 5);
        // the page's last detail ends above the footer
        double lowest = 0;
        for (const report::TextRun &run : texts) {
            if (run.band == u"detail")
                lowest = std::max(lowest, run.box.top() + 6);
        }
        EXPECT_LE(lowest, 297 - 10 - 5 + 1e-6);
    }
}

// 27 rows of 10 mm under a 7 mm header fill a 277 mm body; what follows
// opens the next page, which repeats the header only over rows of the
// table: a group's band, a detail, a total line of the summary (a sum or
// framed cells); never over the summary's signatures alone.
TEST(ReportLayout, TheColumnHeaderRepeatsOnlyOverRowsOfTheTable)
{
    enum class After { Signatures, FramedTotal, SumTotal, SignaturesKeptWithTheLastRow, GroupFooter };
    struct Case {
        const char *name;
        After after;
        std::vector<int> headerPages;
    };
    const Case cases[] = {
        {"the signatures alone on the next page", After::Signatures, {1}},
        {"a framed total line of the summary", After::FramedTotal, {1, 2}},
        {"a sum of the summary", After::SumTotal, {1, 2}},
        {"the last row moved with the signatures kept with it", After::SignaturesKeptWithTheLastRow, {1, 2}},
        {"a group's footer", After::GroupFooter, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<QVariant>> rows;
        for (int i = 1; i <= 27; ++i)
            rows.push_back({i});
        report::Report r;
        r.page.margins = {10, 10, 10, 10};
        r.setRows(rowsOf({{"N", MemFieldKind::Integer}}, rows));
        r.columnHeader = band("header", 7);
        r.columnHeader->add(textAt("caption", 0, 30, QStringLiteral("Номер")));
        r.detail.height = 10;
        r.detail.add(fieldAt("n", 0, 20, "N"));
        if (c.after == After::GroupFooter) {
            report::Group all{QStringLiteral("all"), [](const report::Row &) { return QVariant(1); }, {}, {}};
            all.footer = band("footer", 10);
            all.footer->add(textAt("total", 0, 20, QStringLiteral("Разом")));
            r.groups.push_back(std::move(all));
        } else {
            r.summary = band("summary", 20);
            report::Element who = textAt("who", 0, 40, QStringLiteral("Керівник"));
            if (c.after == After::FramedTotal)
                who = std::move(who).framed();
            r.summary->add(who);
            if (c.after == After::SumTotal) {
                r.addSum(u"total", u"N");
                r.summary->add(sumAt("total", 50, "total"));
            }
            r.summary->keepWithPrevious = c.after == After::SignaturesKeptWithTheLastRow;
        }

        const report::LaidOutDocument pages = report::layOut(r);

        ASSERT_EQ(pages.pages.size(), 2u);
        EXPECT_EQ(pagesOf(pages, QStringLiteral("header")), c.headerPages);
    }
}

// A hook's change of style holds for the following rows until it changes it
// again, and never reaches the next run.
TEST(ReportLayout, PerRowStylePersistsWithinTheRun)
{
    report::Report r;
    r.setRows(rowsOf({{"NAME", MemFieldKind::Text}, {"KIND", MemFieldKind::Integer}},
                     {{"a", 0}, {"b", 18}, {"c", 0}, {"d", 10}, {"e", 0}}));
    r.detail.height = 5;
    r.detail.add(fieldAt("name", 0, 40, "NAME"));
    r.detail.beforePrint = [](report::PrintContext &c) {
        const qint64 kind = c.row().value(u"KIND").toLongLong();
        if (kind == 18) {
            c.element(u"name").font.bold = true;
            c.element(u"name").align = report::HAlign::Right;
        } else if (kind == 10) {
            c.element(u"name").font.bold = false;
            c.element(u"name").font.italic = true;
        }
    };
    struct Style {
        bool bold;
        bool italic;
        report::HAlign align;
    };
    const Style expected[] = {{false, false, report::HAlign::Left},
                              {true, false, report::HAlign::Right},
                              {true, false, report::HAlign::Right},
                              {false, true, report::HAlign::Right},
                              {false, true, report::HAlign::Right}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::vector<report::TextRun> texts = report::layOut(r).pages.at(0).texts;
        ASSERT_EQ(texts.size(), 5u);
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].text.toStdString());
            EXPECT_EQ(texts[i].font.bold, expected[i].bold);
            EXPECT_EQ(texts[i].font.italic, expected[i].italic);
            EXPECT_EQ(texts[i].align, expected[i].align);
        }
    }
}

// Two reports with their own rows and margins make one document; each starts
// a page and the pages are numbered through.
TEST(ReportLayout, CompositeDocumentOfTwoReports)
{
    report::Report first;
    first.title = QStringLiteral("Перший");
    first.page.zoom = 80;
    first.page.margins = {5, 3, 10, 5};
    first.setRows(rowsOf({{"N", MemFieldKind::Text}}, {{"один"}, {"два"}}));
    first.detail.height = 5;
    first.detail.add(fieldAt("n", 0, 30, "N"));
    first.pageFooter = band("footer", 5);
    first.pageFooter->add(report::Element::systemField(u"page", QRectF(0, 0, 40, 5), report::SystemValue::PageNumber));

    report::Report second = first;
    second.title = QStringLiteral("Другий");
    second.page.margins = {20, 15, 5, 5};
    second.page.orientation = report::Orientation::Landscape;
    second.setRows(rowsOf({{"N", MemFieldKind::Text}}, {{"три"}}));

    const report::LaidOutDocument document = report::layOut({&first, &second});
    EXPECT_EQ(document.title, QStringLiteral("Перший"));
    EXPECT_EQ(document.initialZoom, 80);
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(textsOf(document),
              list({"detail: один", "detail: два", "footer: Стор. 1", "detail: три", "footer: Стор. 2"}));
    EXPECT_EQ(document.pages[0].size, QSizeF(210, 297));
    EXPECT_EQ(document.pages[1].size, QSizeF(297, 210));
    EXPECT_EQ(document.pages[0].texts[0].box.topLeft(), QPointF(5 + report::kCellPadding, 3));
    EXPECT_EQ(document.pages[1].texts[0].box.topLeft(), QPointF(20 + report::kCellPadding, 15));
    EXPECT_DOUBLE_EQ(document.pages[1].texts[1].box.top(), 210 - 5 - 5);
}

// A name longer than its cell wraps in full and grows the band; the elements
// placed under it move down, the column rules reach the band's bottom and the
// bottom rule moves down with it.
TEST(ReportLayout, LongNameWrapsInFullAndGrowsItsBand)
{
    const QString name = QStringLiteral("Субвенція з державного бюджету місцевим бюджетам на здійснення заходів щодо "
                                        "соціально-економічного розвитку окремих територій\r\nдругий рядок");
    report::Report r;
    r.setRows(rowsOf({{"NAME", MemFieldKind::Text}, {"N", MemFieldKind::Integer}}, {{name, 1}, {"коротка", 2}}));
    r.detail.height = 5;
    r.detail.add(fieldAt("name", 0, 40, "NAME"));
    r.detail.add(report::Element::line(u"under", QLineF(0, 0, 40, 0)));
    report::Element caption = textAt("caption", 0, 40, QStringLiteral("(назва)"));
    caption.below = QStringLiteral("name");
    caption.gap = 1;
    r.detail.add(caption);
    report::Element rule = report::Element::line(u"rule", QLineF(45, 0, 45, 5));
    rule.toBandBottom = true;
    r.detail.add(rule);
    report::Element bottom = report::Element::line(u"bottom", QLineF(0, 5, 45, 5));
    bottom.toBandBottom = true;
    r.detail.add(bottom);

    const report::LaidOutDocument document = report::layOut(r);
    const report::Page &page = document.pages.at(0);
    QStringList first;
    double nameBottom = 0;
    double captionTop = 0;
    double secondTop = 0;
    for (const report::TextRun &run : page.texts) {
        if (run.element == u"name" && run.text != u"коротка") {
            first.append(run.text);
            nameBottom = run.box.bottom();
            EXPECT_LE(run.box.width(), 40);
        }
        if (run.element == u"caption" && captionTop == 0)
            captionTop = run.box.top();
        if (run.text == u"коротка")
            secondTop = run.box.top();
    }
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first.join(u' ').remove(u' '), QString(name).replace(QStringLiteral("\r\n"), QString()).remove(u' '));
    EXPECT_EQ(first.back(), QStringLiteral("другий рядок"));
    EXPECT_DOUBLE_EQ(captionTop, nameBottom + 1);
    EXPECT_GE(secondTop, captionTop + 2);
    ASSERT_GE(page.rules.size(), 3u);
    EXPECT_DOUBLE_EQ(page.rules[1].line.p2().y(), secondTop);
    EXPECT_DOUBLE_EQ(page.rules[2].line.p1().y(), secondTop) << "a flat rule moves down whole";
    EXPECT_DOUBLE_EQ(page.rules[2].line.p2().y(), secondTop);
}

// A text keeps its padding from its box's edges whatever its alignment and
// breaks its lines in what is left; its frame stays round the whole box.
TEST(ReportLayout, TextsKeepTheirPaddingInsideTheirCells)
{
    const report::TextMeasure measure;
    report::FontSpec font;
    font.pointSize = 8;
    const QString text = QStringLiteral("41207357 0.00");
    const double width = measure.width(text, font) + 1; // fits the box, not what the padding leaves
    struct Case {
        const char *name;
        report::HAlign align;
        double padding;
        QStringList lines;
        double inset; // of the lines' boxes from either edge of the cell
    };
    const Case cases[] = {
        {"left, by default", report::HAlign::Left, report::kCellPadding, {"41207357", "0.00"}, report::kCellPadding},
        {"right, by default", report::HAlign::Right, report::kCellPadding, {"41207357", "0.00"}, report::kCellPadding},
        {"centred, by default",
         report::HAlign::Center,
         report::kCellPadding,
         {"41207357", "0.00"},
         report::kCellPadding},
        {"a form's own", report::HAlign::Right, 0.2, {"41207357 0.00"}, 0.2},
        {"none", report::HAlign::Left, 0, {"41207357 0.00"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        report::Report r;
        r.page.margins = {10, 10, 10, 10};
        r.setRows(rowsOf({{"T", MemFieldKind::Text}}, {{text}}));
        report::Element cell = fieldAt("cell", 20, width, "T");
        cell.align = c.align;
        cell.padding = c.padding;
        cell.hasFrame = true;
        r.detail.add(cell);

        const report::Page page = report::layOut(r).pages.at(0);
        QStringList lines;
        for (const report::TextRun &run : page.texts) {
            lines << run.text;
            EXPECT_DOUBLE_EQ(run.box.left(), 10 + 20 + c.inset);
            EXPECT_DOUBLE_EQ(run.box.right(), 10 + 20 + width - c.inset);
            EXPECT_EQ(run.align, c.align);
        }
        EXPECT_EQ(lines, c.lines);
        ASSERT_EQ(page.frames.size(), 1u);
        EXPECT_DOUBLE_EQ(page.frames[0].box.left(), 10 + 20);
        EXPECT_DOUBLE_EQ(page.frames[0].box.width(), width);
    }
}

// A header as the forms declare it: a tall caption at the left, a spanning
// caption over two sub-captions at the right. When the left caption needs
// more lines than its box, every cell that ended on its line ends where it
// does; the spanning caption keeps its own line, and a caption placed under
// a cell moves under the row's end.
TEST(ReportLayout, CellsEndingOnOneLineEndAtTheirTallestCell)
{
    report::Report r;
    r.page.margins = {10, 10, 10, 10};
    r.setRows(rowsOf({{"N", MemFieldKind::Integer}}, {{1}}));
    r.columnHeader = report::Band(u"columnHeader", 16);
    const auto cell = [&](const char *name, const QRectF &box, const QString &text) {
        r.columnHeader->add(report::Element::label(QString::fromLatin1(name), box, text).points(7).framed());
    };
    cell("level", {0, 0, 14, 16}, QStringLiteral("Рівень розпорядника/ одержувача бюджетних коштів коштів коштів"));
    cell("code", {14, 0, 17, 16}, QStringLiteral("Код програмної класифікації"));
    cell("change", {31, 0, 60, 8}, QStringLiteral("Сума змін"));
    cell("general", {31, 8, 30, 8}, QStringLiteral("загальний фонд"));
    cell("special", {61, 8, 30, 8}, QStringLiteral("спеціальний фонд"));
    report::Element note = report::Element::label(u"note", {0, 0, 40, 4}, QStringLiteral("примітка"));
    note.below = QStringLiteral("code");
    r.columnHeader->add(note);
    r.detail.height = 5;

    const report::Page page = report::layOut(r).pages.at(0);
    double levelLines = 0;
    double noteTop = 0;
    for (const report::TextRun &run : page.texts) {
        if (run.element == u"level")
            levelLines = std::max(levelLines, run.box.bottom());
        if (run.element == u"note")
            noteTop = run.box.top();
    }
    ASSERT_GT(levelLines, 10 + 16) << "the fixture's caption needs more than its box";
    ASSERT_EQ(page.frames.size(), 5u);
    const double rowEnd = page.frames[0].box.bottom();
    EXPECT_DOUBLE_EQ(rowEnd, levelLines);
    for (size_t i : {1u, 3u, 4u}) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(page.frames[i].box.bottom(), rowEnd);
    }
    EXPECT_DOUBLE_EQ(page.frames[2].box.bottom(), 10 + 8) << "the spanning caption keeps its line";
    EXPECT_DOUBLE_EQ(noteTop, rowEnd);
}

// A field the row lacks prints empty and a hook can tell; heights in lines
// of a font; code boxes show a character each; a column's font size is set
// for the run.
TEST(ReportLayout, FieldsCodeBoxesHeightsAndColumnFonts)
{
    report::Report r;
    r.setRows(rowsOf({{"CODE", MemFieldKind::Text}}, {{"12345"}}));
    r.detail.height = 5;
    r.detail.add(fieldAt("missing", 0, 20, "IBANA"));
    r.detail.add(report::Element::codeBoxes(u"code", QRectF(30, 0, 40, 5), 8));
    r.detail.add(fieldAt("tall", 80, 20, "CODE")).heightLines = 3;
    r.detail.element(u"tall").column = QStringLiteral("amounts");
    r.detail.element(u"tall").hasFrame = true;
    bool hasIbana = true;
    bool hasCode = false;
    r.detail.beforePrint = [&](report::PrintContext &c) {
        hasIbana = c.row().has(u"IBANA");
        hasCode = c.row().has(u"code");
        c.element(u"code").text = c.row().value(u"CODE").toString();
    };
    r.setColumnFontSize(u"amounts", 6);

    const report::Page page = report::layOut(r).pages.at(0);
    EXPECT_FALSE(hasIbana);
    EXPECT_TRUE(hasCode);
    QStringList code;
    for (const report::TextRun &run : page.texts) {
        EXPECT_NE(run.element, u"missing");
        if (run.element == u"code") {
            code.append(run.text);
            EXPECT_DOUBLE_EQ(run.box.width(), 5);
        }
        if (run.element == u"tall") {
            EXPECT_EQ(run.font.pointSize, 6);
        }
    }
    EXPECT_EQ(code.join(QString()), QStringLiteral("12345"));
    ASSERT_EQ(page.frames.size(), 9u);
    EXPECT_DOUBLE_EQ(page.frames[7].box.left(), 10 + 30 + 7 * 5);
    report::FontSpec amounts;
    amounts.pointSize = 6;
    EXPECT_DOUBLE_EQ(page.frames[8].box.height(), 3 * report::TextMeasure().lineHeight(amounts));
}

// Fields and sums by the masks of the forms; without a format a value prints
// its default text.
TEST(ReportLayout, MasksFormatFieldsAndSums)
{
    report::Report r;
    r.setRows(rowsOf({{"S", MemFieldKind::Money}, {"D", MemFieldKind::Date}},
                     {{money("1234.5"), QDate(2026, 3, 5)}, {money("0"), QVariant()}, {money("-0.005"), QVariant()}}));
    r.detail.height = 5;
    r.detail.add(
        fieldAt("s", 0, 30, "S", report::numberText(data::NumberFormat::parse(u"### ### ##0.00").setBlankZero(true))));
    r.detail.add(fieldAt("d", 40, 30, "D"));
    r.addSum(u"total", u"S");
    r.summary = band("summary", 5);
    r.summary->add(report::Element::sumField(u"total", QRectF(0, 0, 40, 5), u"total",
                                             report::numberText(data::NumberFormat::parse(u"#,##0.00"))));

    EXPECT_EQ(textsOf(report::layOut(r)),
              list({"detail: 1 234.50", "detail: 05.03.2026", "detail: -0.01", "summary: 1 234.50"}));
}

TEST(ReportLayout, ARunWithoutRowsIsRefused)
{
    struct Case {
        const char *title;
        const char *message;
    };
    const Case cases[] = {
        {"Залишки", "Звіт «Залишки»: немає даних для друку"},
        {"", "Звіт: немає даних для друку"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        report::Report r;
        r.title = QString::fromUtf8(c.title);
        r.setRows(rowsOf({{"N", MemFieldKind::Integer}}, {}));
        try {
            report::layOut(r);
            ADD_FAILURE() << "an empty run was laid out";
        } catch (const qz::Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

} // namespace
