// A grouped report of 2 000 rows (about 60 A4 pages) written as PDF, against
// drawing the same texts, rules and frames at the same positions straight
// onto a QPdfWriter.
//
//     build-NAME/bench/bench_report --benchmark_format=json
//
// The case lays the report out and writes it; the baseline draws the pages
// of one layout, the alignment resolved beforehand. Both write to a file in a
// folder under the temporary folder (QDir::tempPath(), TMPDIR) removed at exit.

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/report/textmeasure.h"
#include "platform/sql/rowsource.h"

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

// "1 234 567.89": the amount with blanks between thousands.
QString amount(const QVariant &value)
{
    QString text = value.value<data::Money>().toString(2);
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype at = text.indexOf(u'.') - 3; at > sign; at -= 3)
        text.insert(at, u' ');
    return text;
}

report::Element placed(report::Element element, const FontSpec &font, HAlign align)
{
    element.font = font;
    element.align = align;
    return element;
}

// The rows of the report: KPK groups of 200 rows, KEKV groups of 20 in them,
// names long enough for two lines.
data::MemTable &table()
{
    static data::MemTable rows(QStringLiteral("ZdbrTmp"));
    if (rows.rowCount() == 0) {
        std::vector<std::vector<QVariant>> values;
        for (int row = 0; row < kRows; ++row) {
            const qint64 units = 1000000LL * (row % 97) + 3700 * row; // four decimals
            values.push_back({1010000 + row / kRowsPerKpk * 10, 2210 + row / kRowsPerKekv % 10 * 10,
                              QStringLiteral("Оплата послуг за договором № %1 про технічне обслуговування "
                                             "обладнання закладу")
                                  .arg(row + 1),
                              QVariant::fromValue(data::Money::fromUnits(units)),
                              QVariant::fromValue(data::Money::fromUnits(units / 3 / 100 * 100)),
                              QVariant::fromValue(data::Money::fromUnits(units - units / 3 / 100 * 100))});
        }
        rows.replaceContent({{QStringLiteral("KPK"), data::MemFieldKind::Integer},
                             {QStringLiteral("KEKV"), data::MemFieldKind::Integer},
                             {QStringLiteral("NAME"), data::MemFieldKind::Text},
                             {QStringLiteral("SUMA"), data::MemFieldKind::Money},
                             {QStringLiteral("SUMZF"), data::MemFieldKind::Money},
                             {QStringLiteral("SUMSF"), data::MemFieldKind::Money}},
                            std::move(values));
    }
    return rows;
}

// On A4 portrait pages with margins of 5 mm: a column header of framed
// captions on every page, KPK and KEKV group headers and footers with their
// sums, two-line names under a rule, and "Стор. N" at the foot of every page.
report::Report groupedReport()
{
    report::Report r;
    r.title = QStringLiteral("Залишки зобов'язань");
    r.page.margins = {5, 5, 5, 5};
    r.setRows(sql::rowSourceOf(table()));

    r.columnHeader = report::Band(u"columnHeader", 8);
    const struct {
        double left, width;
        const char *caption;
    } cells[] = {{0, 12, "№"},
                 {12, 18, "КЕКВ"},
                 {30, 90, "Найменування"},
                 {120, 26, "Залишок"},
                 {146, 26, "Загальний фонд"},
                 {172, 28, "Спеціальний фонд"}};
    for (const auto &cell : cells) {
        report::Element caption =
            placed(report::Element::label(QString::fromUtf8(cell.caption), QRectF(cell.left, 0, cell.width, 8),
                                          QString::fromUtf8(cell.caption)),
                   kCaption, HAlign::Center);
        caption.framed = true;
        caption.lineWidth = 0.3;
        r.columnHeader->add(caption);
    }

    const auto header = [](const char *name, double left, const char *field, const char *caption) {
        report::Band band(QString::fromLatin1(name), 4.5);
        band.add(placed(report::Element::computed(u"caption", QRectF(left, 0.5, 150, 4),
                                                  [field, caption](const report::Row &row) {
                                                      return QString::fromUtf8(caption) + u' '
                                                          + row.value(QString::fromLatin1(field)).toString();
                                                  }),
                        kTotal, HAlign::Left));
        return band;
    };
    const auto footer = [](const char *name, const char *sum, const char *field, const char *caption) {
        report::Band band(QString::fromLatin1(name), 4.5);
        band.add(placed(report::Element::computed(u"caption", QRectF(30, 0.5, 90, 4),
                                                  [field, caption](const report::Row &row) {
                                                      return QString::fromUtf8(caption) + u' '
                                                          + row.value(QString::fromLatin1(field)).toString();
                                                  }),
                        kTotal, HAlign::Right));
        band.add(placed(report::Element::sumField(u"sum", QRectF(122, 0.5, 24, 4), QString::fromLatin1(sum), amount),
                        kTotal, HAlign::Right));
        return band;
    };
    report::Group kpk{QStringLiteral("kpk"),
                      {},
                      header("kpkHeader", 0, "KPK", "КПКВК"),
                      footer("kpkFooter", "kpkSum", "KPK", "Разом за КПКВК")};
    kpk.setKeyField(QStringLiteral("KPK"));
    report::Group kekv{QStringLiteral("kekv"),
                       {},
                       header("kekvHeader", 10, "KEKV", "КЕКВ"),
                       footer("kekvFooter", "kekvSum", "KEKV", "Разом за КЕКВ")};
    kekv.setKeyField(QStringLiteral("KEKV"));
    r.groups = {kpk, kekv};
    r.addSum(u"kpkSum", u"SUMA", u"kpk");
    r.addSum(u"kekvSum", u"SUMA", u"kekv");

    r.detail = report::Band(u"detail", 5);
    r.detail.add(
        placed(report::Element::systemField(u"number", QRectF(0, 0.5, 11, 4), report::SystemValue::RecordNumber),
               kAmount, HAlign::Right));
    r.detail.add(placed(report::Element::dataField(u"kekv", QRectF(14, 0.5, 14, 4), u"KEKV"), kAmount, HAlign::Center));
    r.detail.add(placed(report::Element::dataField(u"name", QRectF(30, 0.5, 90, 4), u"NAME"), kText, HAlign::Left));
    r.detail.add(
        placed(report::Element::dataField(u"suma", QRectF(122, 0.5, 24, 4), u"SUMA", amount), kAmount, HAlign::Right));
    r.detail.add(placed(report::Element::dataField(u"sumzf", QRectF(148, 0.5, 24, 4), u"SUMZF", amount), kAmount,
                        HAlign::Right));
    r.detail.add(placed(report::Element::dataField(u"sumsf", QRectF(174, 0.5, 24, 4), u"SUMSF", amount), kAmount,
                        HAlign::Right));
    report::Band rule(u"rule", 0.5);
    rule.add(report::Element::line(u"rule", QLineF(0, 0, 200, 0), 0.1));
    r.detail.addChild(rule);

    r.pageFooter = report::Band(u"pageFooter", 5);
    r.pageFooter->add(
        placed(report::Element::systemField(u"page", QRectF(150, 1, 50, 4), report::SystemValue::PageNumber), kFooter,
               HAlign::Right));
    return r;
}

const report::LaidOutDocument &document()
{
    static const report::LaidOutDocument laidOut = report::layOut(groupedReport());
    return laidOut;
}

QString outputFile()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench_report-XXXXXX"));
    return folder.filePath(QStringLiteral("report.pdf"));
}

void BM_GroupedReportPdf(benchmark::State &state)
{
    const report::Report grouped = groupedReport();
    size_t pages = 0;
    for (auto _ : state) {
        const report::LaidOutDocument laidOut = report::layOut(grouped);
        report::writePdf(laidOut, outputFile());
        pages = laidOut.pages.size();
    }
    state.counters["pages"] = double(pages);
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
