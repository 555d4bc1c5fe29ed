// A grouped report of 2 000 rows (about 60 A4 pages) written as PDF, against
// drawing the same texts, rules and frames at the same positions straight
// onto a QPdfWriter (BM_GroupedReportPdf, BM_GroupedReportPdfBaseline).
//
// The local-budget form of a distribution file of 2 000 rows (ten
// territories, A4 landscape, the summary by KPK and KEKV after it) printed
// to PDF from the file, against drawing its pages the same way
// (BM_DistributionPrintPdf, BM_DistributionPrintPdfBaseline).
//
//     build-NAME/bench/bench_report --benchmark_format=json
//
// The cases lay the report out and write it; the baselines draw the pages
// of one layout, the alignment resolved beforehand. All write to files in
// folders under the temporary folder (QDir::tempPath(), TMPDIR) removed at
// exit.

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "distributions/prints/distributionprint.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/report/textmeasure.h"
#include "platform/sql/rowsource.h"

#include <QDate>
#include <QDir>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using report::FontSpec;
using report::HAlign;

// Both data sets take their size from kRows: the grouped report and the distribution file. The
// three constants belong together: 200 / 20 gives ten KEKV groups in a KPK group, the same ten
// that table() cycles through with its "% 10".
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
    // The text is split from the decimal point leftwards, so an insertion never shifts the places
    // still to be visited. "-1234567.89" has its point at 8: a blank goes in at 5, then at 2,
    // giving "-1 234 567.89". Counting the sign keeps "-123.45" from becoming "- 123.45".
    QString text = value.value<data::Money>().toString(2);
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype at = text.indexOf(u'.') - 3; at > sign; at -= 3)
        text.insert(at, u' ');
    return text;
}

// Takes the element by value and hands it back changed, so a factory call can be wrapped in it and
// passed straight to Band::add().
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
    // Filled on the first call and kept until exit, so the row source that groupedReport() takes
    // from it does not outlive its rows.
    static data::MemTable rows(QStringLiteral("ZdbrTmp"));
    if (rows.rowCount() == 0) {
        std::vector<std::vector<QVariant>> values;
        for (int row = 0; row < kRows; ++row) {
            // Row 1 gives 1003700 units, that is 100.37. Row 0 is the one row with a zero amount.
            const qint64 units = 1000000LL * (row % 97) + 3700 * row; // four decimals
            // The rows are made in group order, KPK first and KEKV within it. Row 199 has KPK
            // 1010000 and KEKV 2300; row 200 has KPK 1010010 and KEKV 2210 again. The last two
            // amounts split the first: a third cut to whole hundredths, then the rest. For 1003700
            // units that is 334500 and 669200, so the two add up to the first exactly.
            values.push_back({1010000 + row / kRowsPerKpk * 10, 2210 + row / kRowsPerKekv % 10 * 10,
                              QStringLiteral("Оплата послуг за договором № %1 про технічне обслуговування "
                                             "обладнання закладу")
                                  .arg(row + 1),
                              QVariant::fromValue(data::Money::fromUnits(units)),
                              QVariant::fromValue(data::Money::fromUnits(units / 3 / 100 * 100)),
                              QVariant::fromValue(data::Money::fromUnits(units - units / 3 / 100 * 100))});
        }
        // The fields stand in the order in which the values were pushed above; a column moved in
        // one place must be moved in the other.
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
    // Positions are in millimetres from the left margin. The widths add up to 200, which is the A4
    // width of 210 less the two margins of 5, so a wider column has to take its room from another.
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
        // The caption serves as both the element's name and its text. It goes through fromUtf8
        // because it is Cyrillic; fromLatin1, used below for names and fields, suits ASCII only.
        report::Element caption =
            placed(report::Element::label(QString::fromUtf8(cell.caption), QRectF(cell.left, 0, cell.width, 8),
                                          QString::fromUtf8(cell.caption)),
                   kCaption, HAlign::Center);
        caption.hasFrame = true;
        caption.lineWidth = 0.3;
        r.columnHeader->add(caption);
    }

    // Builds a group header whose text is put together from the row at layout time, after
    // groupedReport() has returned. The inner lambda therefore copies the two pointers, and they
    // must point to string literals, which live as long as the program.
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
    // The footer's counterpart of the lambda above. `sum` is the name of a running sum, not of a
    // field: it has to match a name given to addSum() below.
    const auto footer = [](const char *name, const char *sum, const char *field, const char *caption) {
        report::Band band(QString::fromLatin1(name), 4.5);
        band.add(placed(report::Element::computed(u"caption", QRectF(30, 0.5, 90, 4),
                                                  [field, caption](const report::Row &row) {
                                                      return QString::fromUtf8(caption) + u' '
                                                          + row.value(QString::fromLatin1(field)).toString();
                                                  }),
                        kTotal, HAlign::Right));
        // The box is the one the detail band gives to SUMA, 122 to 146, so the group total stands
        // under the amounts it adds up.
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
    // The outer group comes first. The list takes copies, so the key fields must be set before
    // this line.
    r.groups = {kpk, kekv};
    // Both sums add up SUMA; the last argument names the group a sum belongs to and must equal
    // that group's name. The first argument is what the footers refer to.
    r.addSum(u"kpkSum", u"SUMA", u"kpk");
    r.addSum(u"kekvSum", u"SUMA", u"kekv");

    r.detail = report::Band(u"detail", 5);
    r.detail.add(
        placed(report::Element::systemField(u"number", QRectF(0, 0.5, 11, 4), report::SystemValue::RecordNumber),
               kAmount, HAlign::Right));
    r.detail.add(placed(report::Element::dataField(u"kekv", QRectF(14, 0.5, 14, 4), u"KEKV"), kAmount, HAlign::Center));
    r.detail.add(placed(report::Element::dataField(u"name", QRectF(30, 0.5, 90, 4), u"NAME"), kText, HAlign::Left));
    // The amount boxes start 2 mm inside their caption cells (122 in the cell at 120, 148 in the
    // one at 146, 174 in the one at 172), which keeps the figures off the neighbouring column.
    r.detail.add(
        placed(report::Element::dataField(u"suma", QRectF(122, 0.5, 24, 4), u"SUMA", amount), kAmount, HAlign::Right));
    r.detail.add(placed(report::Element::dataField(u"sumzf", QRectF(148, 0.5, 24, 4), u"SUMZF", amount), kAmount,
                        HAlign::Right));
    r.detail.add(placed(report::Element::dataField(u"sumsf", QRectF(174, 0.5, 24, 4), u"SUMSF", amount), kAmount,
                        HAlign::Right));
    // The rule has a band of its own hung on the detail band, not a fixed place inside it, because
    // a name can take two lines while the band is declared 5 high.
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
    // Laid out once, on first use, and kept until exit: NativePdf holds only a reference to it.
    static const report::LaidOutDocument laidOut = report::layOut(groupedReport());
    return laidOut;
}

QString outputFile()
{
    // The folder is static so that it lasts through the iterations and is removed at exit. The
    // name is the same on each call, so a run writes over the file of the one before.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench_report-XXXXXX"));
    return folder.filePath(QStringLiteral("report.pdf"));
}

void BM_GroupedReportPdf(benchmark::State &state)
{
    // Building the report description stays outside the timed loop; the layout and the writing are
    // inside it.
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

// The pages of a layout drawn straight onto a QPdfWriter: each text by
// drawText at its baseline, its font and alignment resolved beforehand;
// rules and frames with one thin pen.
class NativePdf {
public:
    // Does the costly part of placing texts ahead of time: fonts are looked up and widths measured
    // here, so that write() only draws. The document is kept by reference and must outlive this
    // object.
    explicit NativePdf(const report::LaidOutDocument &document)
        : m_document(document)
    {
        const report::TextMeasure measure;
        // `specs` and m_fonts grow together, so an index found in one is valid in the other. Only
        // the index is stored with a text.
        std::vector<FontSpec> specs;
        for (const report::Page &page : document.pages) {
            // A page gets its entry even if it has no texts; write() and pageCount() rely on
            // m_texts having one entry a page.
            auto &placed = m_texts.emplace_back();
            for (const report::TextRun &run : page.texts) {
                auto found = std::find(specs.begin(), specs.end(), run.font);
                if (found == specs.end()) {
                    specs.push_back(run.font);
                    m_fonts.push_back(report::fontOf(run.font));
                    // push_back() may have moved the elements, so the iterator is taken anew.
                    found = specs.end() - 1;
                }
                double left = run.box.left();
                // The room left in the box beside the text. With a box 24 wide and a text of 15 it
                // is 9: a centred text moves right by 4.5, a right-aligned one by 9. For a text
                // wider than its box it is negative, and a right-aligned text then keeps its right
                // edge and runs out on the left.
                const double free = run.box.width() - measure.width(run.text, run.font);
                if (run.align == HAlign::Center)
                    left += free / 2;
                else if (run.align == HAlign::Right)
                    left += free;
                // drawText() with a point takes the baseline, not the top of the text, hence the
                // ascent added to the top of the box. The sum is in millimetres and is scaled to
                // dots last.
                placed.push_back({QPointF(left, run.box.top() + measure.ascent(run.font)) * kDots,
                                  int(found - specs.begin()), run.text});
            }
        }
    }

    void write(const QString &path) const
    {
        QPdfWriter writer(path);
        // Must be the resolution kDots is derived from, or the stored positions would land
        // elsewhere on the page.
        writer.setResolution(int(kDotsPerInch));
        // The layout of the first page has to be set before the painter begins on the writer.
        writer.setPageLayout(pageLayout(0));
        QPainter painter(&writer);
        for (size_t p = 0; p < m_texts.size(); ++p) {
            if (p > 0) {
                // A new layout takes effect with the page that newPage() starts, so it is set just
                // before that call.
                writer.setPageLayout(pageLayout(p));
                writer.newPage();
            }
            const report::Page &page = m_document.pages[p];
            painter.setPen(QPen(Qt::black, 0.1 * kDots));
            for (const report::Rule &rule : page.rules)
                painter.drawLine(rule.line.p1() * kDots, rule.line.p2() * kDots);
            for (const report::Frame &frame : page.frames)
                painter.drawRect(QRectF(frame.box.topLeft() * kDots, frame.box.bottomRight() * kDots));
            // Matches no index, so the first text of a page sets its font; after that setFont() is
            // called only when the font changes.
            int font = -1;
            for (const PlacedText &text : m_texts[p]) {
                if (text.font != font) {
                    painter.setFont(m_fonts[size_t(text.font)]);
                    font = text.font;
                }
                painter.drawText(text.at, text.text);
            }
        }
    }

    size_t pageCount() const { return m_texts.size(); }

private:
    static constexpr double kDotsPerInch = 1200;
    // Dots in a millimetre, about 47.24: the layout is in millimetres, the painter draws in dots.
    static constexpr double kDots = kDotsPerInch / 25.4;

    struct PlacedText {
        QPointF at; // dots
        // Index into m_fonts.
        int font;
        QString text;
    };

    // A4 in the page's orientation.
    QPageLayout pageLayout(size_t page) const
    {
        // write() asks for page 0 even when the document has no pages. The default size is then
        // not wider than high, and the result is portrait. The margins are zero because the
        // positions are counted from the corner of the sheet.
        const QSizeF size = m_document.pages.empty() ? QSizeF() : m_document.pages[page].size;
        return QPageLayout(QPageSize(QPageSize::A4),
                           size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    }

    const report::LaidOutDocument &m_document;
    std::vector<QFont> m_fonts;
    std::vector<std::vector<PlacedText>> m_texts;
};

void BM_GroupedReportPdfBaseline(benchmark::State &state)
{
    // Layout, measuring and font lookup happen here, before the timing starts.
    const NativePdf native(document());
    for (auto _ : state)
        native.write(outputFile());
    state.counters["pages"] = double(native.pageCount());
}
BENCHMARK(BM_GroupedReportPdfBaseline)->Unit(benchmark::kMillisecond);

constexpr int kTerritories = 10;

// A program folder with a distribution file of kRows rows in the layout of
// other distributions, written by the register's exchange writer: ten
// territories of 200 rows.
struct DistributionFile {
    DistributionFile()
        : dm(common::ProgramFolders{folder.path(), folder.path() + QStringLiteral("/NDI")})
    {
        // The folder for NDI is made before the connection is opened. The connection must be open
        // before the exchange writer below uses it.
        QDir(folder.path()).mkpath(QStringLiteral("NDI"));
        dm.ADOConnection2.open();
        common::Settings &settings = dm.settings;
        settings.BudgetVidB = QStringLiteral("ПКВМБ");
        settings.cxRiv = QStringLiteral("2");
        settings.NameK = QStringLiteral("Фінансове управління міської ради");
        settings.NameR = QStringLiteral("Управління освіти міської ради");
        settings.PKeru = QStringLiteral("Начальник управління");
        settings.Keru = QStringLiteral("Ірина КОВАЛЬ");
        settings.PBuh = QStringLiteral("Головний бухгалтер");
        settings.Buh = QStringLiteral("Оксана ШЕВЧУК");

        data::MemTable &rows = dm.dxMemR_DR;
        rows.open();
        for (int i = 0; i < kRows; ++i) {
            // Spreads the rows evenly and in order: rows 0 to 199 give 0, row 200 gives 1, row
            // 1999 gives 9. Vtrv and the name in Nra take it plus one.
            const int territory = i * kTerritories / kRows;
            rows.append();
            rows.setFieldValue(u"Kvk", 6);
            rows.setFieldValue(u"Dagl", QDate(2025, 3, 1));
            rows.setFieldValue(u"Nrgl", 12);
            rows.setFieldValue(u"Utrv", 9);
            rows.setFieldValue(u"Vtrv", territory + 1);
            rows.setFieldValue(u"Nob", QStringLiteral("ГУ Тарвель в Івано-Франківській обл."));
            rows.setFieldValue(u"Nra", QStringLiteral("УТарвель у громаді № %1").arg(territory + 1));
            rows.setFieldValue(u"Nlsa", QStringLiteral("UA628201720324110001000012345"));
            rows.setFieldValue(u"Kokpo", QStringLiteral("%1").arg(20000000 + i % 500));
            rows.setFieldValue(u"Kpol", 100 + i % 900);
            rows.setFieldValue(u"Polut", QStringLiteral("Ліцей № %1 міської ради").arg(i % 300));
            // The number is padded to seven digits, 42 becoming 0000042, so the accounts differ
            // from row to row yet keep one length, the same as that of Nlsa.
            rows.setFieldValue(u"Nlsk", QStringLiteral("UA90305299299000414912%1").arg(i, 7, 10, QLatin1Char('0')));
            // Four KEKV values (2210, 2240, 2270, 2300) against five KPK values (611010 to
            // 611050). As 4 and 5 have no common divisor, twenty rows in a run meet all twenty
            // pairs, and each territory of 200 rows has them too.
            rows.setFieldValue(u"Kekv", 2210 + 30 * (i % 4));
            rows.setFieldValue(u"Kpk", 611010 + i % 5 * 10);
            // Starts at 1.0000 for row 0, so no row has a zero sum; row 1 has 2.2345.
            rows.setFieldValue(u"S1", QVariant::fromValue(data::Money::fromUnits(qint64(i) * 12345 + 10000)));
            rows.setFieldValue(u"Naz", QStringLiteral("Оплата послуг № %1").arg(i));
            rows.setFieldValue(u"Sk", 1);
            rows.setFieldValue(u"Budget", QStringLiteral("0900000000"));
            rows.setFieldValue(u"RecId", i + 1);
            rows.post();
        }
        using distributions::DistributionLayout;
        // The table is created before rows are appended to it. Its fields and the writer's layout
        // come from the same DistributionLayout value and must be changed together.
        common::createTable(dm.folders, kName, distributions::distributionFieldDefs(DistributionLayout::Others), 2);
        documents::ExchangeWriter writer(dm.ADOConnection2,
                                         distributions::distributionExchangeLayout(DistributionLayout::Others));
        for (int row = 0; row < rows.rowCount(); ++row)
            writer.append(kName, rows, row);
    }

    QString path() const { return folder.path() + u'/' + kName; }
    QString pdf() const { return folder.path() + QStringLiteral("/distribution.pdf"); }

    inline static const QString kName = QStringLiteral("vdd_060001.dbf");
    // Declared before `dm`, whose initializer needs the folder's path. Destruction runs the other
    // way round, so the data module is gone before the folder is removed.
    QTemporaryDir folder;
    common::Tdm dm;
};

DistributionFile &distributionFile()
{
    // Built on the first call and shared by both distribution benchmarks. They call this before
    // their loops, so filling the file is not timed.
    static DistributionFile instance;
    return instance;
}

void BM_DistributionPrintPdf(benchmark::State &state)
{
    DistributionFile &f = distributionFile();
    size_t pages = 0;
    for (auto _ : state) {
        // Given the path, not the rows in memory, so the work on the file counts in each iteration
        // along with the layout.
        const report::LaidOutDocument laidOut =
            distributions::layOutDistributionFile(f.dm, f.path(), distributions::DistributionForm::LocalBudget);
        report::writePdf(laidOut, f.pdf());
        pages = laidOut.pages.size();
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_DistributionPrintPdf)->Unit(benchmark::kMillisecond);

void BM_DistributionPrintPdfBaseline(benchmark::State &state)
{
    DistributionFile &f = distributionFile();
    // Must stay declared before `native`, which refers to it for as long as it draws.
    const report::LaidOutDocument laidOut =
        distributions::layOutDistributionFile(f.dm, f.path(), distributions::DistributionForm::LocalBudget);
    const NativePdf native(laidOut);
    for (auto _ : state)
        native.write(f.pdf());
    state.counters["pages"] = double(native.pageCount());
}
BENCHMARK(BM_DistributionPrintPdfBaseline)->Unit(benchmark::kMillisecond);

} // namespace
