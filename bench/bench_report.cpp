// A grouped report of 2 000 rows (about 60 A4 pages) written as PDF, against
// drawing the same texts, rules and frames at the same positions straight
// onto a QPdfWriter.
//
//     build-NAME/bench/bench_report --benchmark_format=json
//
// The pages are laid out once per run; both cases write to a file in a
// folder under the temporary folder (QDir::tempPath(), TMPDIR) removed at exit.

#include "platform/report/pages.h"
#include "platform/report/render.h"
#include "platform/report/textmeasure.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using report::FontSpec;
using report::HAlign;

constexpr int kRows = 2000;
constexpr int kRowsPerKekv = 20;
constexpr int kRowsPerKpk = 200;

const FontSpec kText{QStringLiteral("Liberation Serif"), 9, false, false};
const FontSpec kCaption{QStringLiteral("Liberation Sans"), 7, false, false};
const FontSpec kAmount{QStringLiteral("Liberation Sans Narrow"), 8, false, false};
const FontSpec kTotal{QStringLiteral("Liberation Sans Narrow"), 8, true, false};
const FontSpec kFooter{QStringLiteral("Liberation Sans"), 8, false, false};

QString amount(long long kopiyky)
{
    QString digits = QString::number(kopiyky / 100);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return digits + QStringLiteral(".%1").arg(kopiyky % 100, 2, 10, QLatin1Char('0'));
}

// Lays the rows out on A4 portrait pages with margins of 5 mm: a column
// header on every page, KPK and KEKV group headers and footers with their
// sums, two-line names, and "Стор. N" at the foot of every page.
class GroupedLayout {
public:
    report::LaidOutDocument run()
    {
        m_document.title = QStringLiteral("Залишки зобов'язань");
        newPage();
        long long kpkSum = 0;
        long long kekvSum = 0;
        for (int row = 0; row < kRows; ++row) {
            const int kpk = 1010000 + row / kRowsPerKpk * 10;
            const int kekv = 2210 + row / kRowsPerKekv % 10 * 10;
            if (row % kRowsPerKpk == 0)
                band(4.5,
                     [&] { text(5, m_top + 0.5, 200, QStringLiteral("КПКВК %1").arg(kpk), kTotal, HAlign::Left); });
            if (row % kRowsPerKekv == 0)
                band(4.5,
                     [&] { text(15, m_top + 0.5, 190, QStringLiteral("КЕКВ %1").arg(kekv), kTotal, HAlign::Left); });
            const long long sum = 100000LL * (row % 97) + 37 * row;
            kpkSum += sum;
            kekvSum += sum;
            const QStringList name =
                m_measure.wrap(QStringLiteral(
                                   "Оплата послуг за договором № %1 про технічне обслуговування обладнання закладу")
                                   .arg(row + 1),
                               kText, 90);
            band(m_measure.lineHeight(kText) * name.size() + 1, [&] {
                text(5, m_top + 0.5, 12, QString::number(row + 1), kAmount, HAlign::Right);
                text(19, m_top + 0.5, 14, QString::number(kekv), kAmount, HAlign::Center);
                for (int line = 0; line < name.size(); ++line)
                    text(35, m_top + 0.5 + line * m_measure.lineHeight(kText), 90, name[line], kText, HAlign::Left);
                text(127, m_top + 0.5, 24, amount(sum), kAmount, HAlign::Right);
                text(153, m_top + 0.5, 24, amount(sum / 3), kAmount, HAlign::Right);
                text(179, m_top + 0.5, 24, amount(sum - sum / 3), kAmount, HAlign::Right);
                rule(m_height);
            });
            if ((row + 1) % kRowsPerKekv == 0) {
                band(4.5, [&] {
                    text(35, m_top + 0.5, 90, QStringLiteral("Разом за КЕКВ %1").arg(kekv), kTotal, HAlign::Right);
                    text(127, m_top + 0.5, 24, amount(kekvSum), kTotal, HAlign::Right);
                });
                kekvSum = 0;
            }
            if ((row + 1) % kRowsPerKpk == 0) {
                band(4.5, [&] {
                    text(35, m_top + 0.5, 90, QStringLiteral("Разом за КПКВК %1").arg(kpk), kTotal, HAlign::Right);
                    text(127, m_top + 0.5, 24, amount(kpkSum), kTotal, HAlign::Right);
                });
                kpkSum = 0;
            }
        }
        return std::move(m_document);
    }

private:
    template <typename Draw>
    void band(double height, Draw draw)
    {
        if (m_top + height > kBottom)
            newPage();
        m_height = height;
        draw();
        m_top += height;
    }

    void newPage()
    {
        report::Page &page = m_document.pages.emplace_back();
        page.size = QSizeF(210, 297);
        m_top = 5;
        text(5, kBottom + 2, 200, QStringLiteral("Стор. %1").arg(m_document.pages.size()), kFooter, HAlign::Right);
        const struct {
            double left, width;
            const char *caption;
        } cells[] = {{5, 12, "№"},
                     {17, 18, "КЕКВ"},
                     {35, 90, "Найменування"},
                     {125, 26, "Залишок"},
                     {151, 26, "Загальний фонд"},
                     {177, 28, "Спеціальний фонд"}};
        for (const auto &cell : cells) {
            page.frames.push_back({QRectF(cell.left, m_top, cell.width, 8), 0.3});
            text(cell.left, m_top + 2.5, cell.width, QString::fromUtf8(cell.caption), kCaption, HAlign::Center);
        }
        m_top += 8;
    }

    // `top` from the page's top.
    void text(double left, double top, double width, const QString &text, const FontSpec &font, HAlign align)
    {
        m_document.pages.back().texts.push_back(
            {QRectF(left, top, width, m_measure.lineHeight(font)), text, font, align, QString(), QString()});
    }

    void rule(double y) { m_document.pages.back().rules.push_back({QLineF(5, m_top + y, 205, m_top + y), 0.1}); }

    static constexpr double kBottom = 287;
    report::TextMeasure m_measure;
    report::LaidOutDocument m_document;
    double m_top = 0;
    double m_height = 0;
};

const report::LaidOutDocument &document()
{
    static const report::LaidOutDocument laidOut = GroupedLayout().run();
    return laidOut;
}

QString outputFile()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench_report-XXXXXX"));
    return folder.filePath(QStringLiteral("report.pdf"));
}

void BM_GroupedReportPdf(benchmark::State &state)
{
    const report::LaidOutDocument &pages = document();
    for (auto _ : state)
        report::writePdf(pages, outputFile());
    state.counters["pages"] = double(pages.pages.size());
}
BENCHMARK(BM_GroupedReportPdf)->Unit(benchmark::kMillisecond);

// Each text as drawText at its baseline, the alignment resolved beforehand.
struct PlacedText {
    QPointF at; // dots
    int font;
    QString text;
};

void BM_GroupedReportPdfBaseline(benchmark::State &state)
{
    constexpr double kDotsPerInch = 1200;
    constexpr double kDots = kDotsPerInch / 25.4;
    const report::TextMeasure measure;
    std::vector<FontSpec> specs;
    std::vector<QFont> fonts;
    std::vector<std::vector<PlacedText>> texts;
    for (const report::Page &page : document().pages) {
        auto &placed = texts.emplace_back();
        for (const report::TextRun &run : page.texts) {
            auto found = std::find(specs.begin(), specs.end(), run.font);
            if (found == specs.end()) {
                specs.push_back(run.font);
                fonts.push_back(report::fontOf(run.font));
                found = specs.end() - 1;
            }
            double left = run.box.left();
            const double free = run.box.width() - measure.width(run.text, run.font);
            if (run.align == HAlign::Center)
                left += free / 2;
            else if (run.align == HAlign::Right)
                left += free;
            placed.push_back({QPointF(left, run.box.top() + measure.ascent(run.font)) * kDots,
                              int(found - specs.begin()), run.text});
        }
    }
    for (auto _ : state) {
        QPdfWriter writer(outputFile());
        writer.setResolution(int(kDotsPerInch));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (size_t p = 0; p < texts.size(); ++p) {
            if (p > 0)
                writer.newPage();
            const report::Page &page = document().pages[p];
            painter.setPen(QPen(Qt::black, 0.1 * kDots));
            for (const report::Rule &rule : page.rules)
                painter.drawLine(rule.line.p1() * kDots, rule.line.p2() * kDots);
            for (const report::Frame &frame : page.frames)
                painter.drawRect(QRectF(frame.box.topLeft() * kDots, frame.box.bottomRight() * kDots));
            int font = -1;
            for (const PlacedText &text : texts[p]) {
                if (text.font != font) {
                    painter.setFont(fonts[size_t(text.font)]);
                    font = text.font;
                }
                painter.drawText(text.at, text.text);
            }
        }
    }
    state.counters["pages"] = double(texts.size());
}
BENCHMARK(BM_GroupedReportPdfBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
