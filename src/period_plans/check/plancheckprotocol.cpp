/*
 * Builds and previews the protocol that sets yearly plan amounts against monthly ones. The layout
 * is made from the settings alone; layOutPvZfCheckPr() then runs the query and lays its rows out
 * in it, and ShowPvZfCheckPr() hands that step to the preview. Title, detail and summary take
 * their cells from checkCell(), so the columns line up across the bands. The detail registers its
 * sums by name and the summary prints them by the same names.
 */
#include "period_plans/check/plancheckprotocol.h"

#include "period_plans/check/planchecktable.h"
#include "period_plans/prints/planamounts.h"

#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/queryrows.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

#include <numeric>
#include <vector>

namespace period_plans {

namespace {

using report::Element;

constexpr double kCheckLine = 5; // mm, a line of figures
constexpr double kCaptionHeight = 16;

// The protocol's columns and their widths in mm, from the left margin.
enum CheckColumn : std::size_t {
    // The values index kCheckWidths and the captions, and the detail loops count through them, so
    // moving a column means moving its entry in each of these.
    KekvbColumn,
    UnitColumn,
    OfficeColumn,
    DistrictColumn,
    ProgrammeColumn,
    GroupColumn,
    YearlyColumn,
    MonthlyColumn,
    DifferenceColumn,
    CheckColumnCount
};
// The widths add up to 194 mm; the six code columns before the amounts take 92 of them.
const double kCheckWidths[CheckColumnCount] = {12, 22, 12, 12, 18, 16, 34, 34, 34};

QRectF checkCell(std::size_t column, double top, double height)
{
    // A column starts where the widths before it end: UnitColumn at 12 mm, OfficeColumn at 12 + 22
    // = 34 mm, YearlyColumn at 92 mm.
    const double x = std::accumulate(std::begin(kCheckWidths), std::begin(kCheckWidths) + column, 0.0);
    return {x, top, kCheckWidths[column], height};
}

double checkWidth()
{
    return std::accumulate(std::begin(kCheckWidths), std::end(kCheckWidths), 0.0);
}

data::Money yearlyAmount(const report::Row &row)
{
    return documents::moneyOf(row.value(u"SUTVGR_"));
}

data::Money monthlyAmount(const report::Row &row)
{
    return documents::moneyOf(row.value(u"SUTVRR_"));
}

data::Money difference(const report::Row &row)
{
    // Positive when the months fall short of the year: 1200 yearly and 1100 monthly give 100,
    // while 1300 monthly gives -100.
    return yearlyAmount(row) - monthlyAmount(row);
}

void addCheckTitle(report::Report &r, double width)
{
    report::Band title(u"title", 0);
    title.add(
        Element::label(u"heading", {0, 0, width, 7}, QStringLiteral("ПРОТОКОЛ відхилень")).points(12).bold().centred());
    title.add(Element::label(u"subject", {0, 7, width, kCheckLine},
                             QStringLiteral("річного плану використання бюджетних коштів від показників помісячного "
                                            "плану використання"))
                  .points(10)
                  .centred());
    title.add(Element::label(u"fund", {0, 12, width, kCheckLine}, QStringLiteral("( загальний фонд )"))
                  .points(10)
                  .bold()
                  .centred());
    title.add(Element::label(u"uah", {width - 30, 18, 30, kCheckLine}, QStringLiteral("(грн)")).rightAligned());
    // The captions start below the heading lines, the last of which begins at 18 mm and is 5 mm
    // high.
    constexpr double top = 24;
    const QString captions[CheckColumnCount] = {QStringLiteral("КЕКВ"),
                                                QStringLiteral("Код розпорядника бюджетних коштів"),
                                                QStringLiteral("ГУТРВ"),
                                                QStringLiteral("УТРВ"),
                                                QStringLiteral("КПКВК"),
                                                QStringLiteral("Код показ-ника"),
                                                QStringLiteral("Зведений план використання"),
                                                QStringLiteral("Помісячний план план використання"),
                                                QStringLiteral("Відхилення")};
    // The column numbers, 1 to 9, go into a band of their own, so their cells start at 0 and not
    // at top.
    report::Band numbers(u"columnHeader", kCheckLine);
    for (std::size_t column = 0; column < CheckColumnCount; ++column) {
        title.add(Element::label(QStringLiteral("caption%1").arg(column + 1), checkCell(column, top, kCaptionHeight),
                                 captions[column])
                      .centred()
                      .framedToBandBottom());
        numbers.add(Element::label(QStringLiteral("number%1").arg(column + 1), checkCell(column, 0, kCheckLine),
                                   QString::number(column + 1))
                        .centred()
                        .framedToBandBottom());
    }
    // The band was created with height 0; its real height is 24 + 16 = 40 mm.
    title.height = top + kCaptionHeight;
    r.titleBand = title;
    r.columnHeader = numbers;
}

void addCheckDetail(report::Report &r, const common::Settings &settings)
{
    // Element name and query field for the first four columns, in column order. The loop below
    // reads one entry for each column from KekvbColumn to DistrictColumn, so the list must cover
    // exactly these.
    const char *const codes[][2] = {{"kekvb", "KEKVB"}, {"kpol", "KPOL"}, {"utrv", "UTRV"}, {"vtrv", "VTRV_"}};
    for (std::size_t column = KekvbColumn; column <= DistrictColumn; ++column) {
        r.detail.add(Element::dataField(QString::fromLatin1(codes[column][0]), checkCell(column, 0, kCheckLine),
                                        QString::fromLatin1(codes[column][1]))
                         .centred()
                         .framedToBandBottom());
    }
    // Which field holds the programme code depends on BudgetVidB. The lambda captures both values
    // by copy because it runs during layout, after this function has returned.
    const QString programme = documents::programmeField(settings.BudgetVidB);
    r.detail.add(Element::computed(u"programme", checkCell(ProgrammeColumn, 0, kCheckLine),
                                   [programme, vidB = settings.BudgetVidB](const report::Row &row) {
                                       return documents::programmeCodeOf(row, programme, vidB);
                                   })
                     .centred()
                     .framedToBandBottom());
    r.detail.add(
        Element::dataField(u"kekvr", checkCell(GroupColumn, 0, kCheckLine), u"KEKVR").centred().framedToBandBottom());
    // Each entry gives a printed cell and a running sum under the same name. addCheckSummary()
    // asks for these names, so a renamed entry must be renamed there too.
    const std::pair<const char *, data::Money (*)(const report::Row &)> amounts[] = {{"yearly", yearlyAmount},
                                                                                     {"monthly", monthlyAmount},
                                                                                     {"difference", difference}};
    // Goes up by one with each entry, so the list above must follow the order yearly, monthly,
    // difference.
    std::size_t column = YearlyColumn;
    for (const auto &entry : amounts) {
        const QString name = QString::fromLatin1(entry.first);
        const auto amount = entry.second;
        r.detail.add(Element::computed(name, checkCell(column++, 0, kCheckLine),
                                       [amount, settings](const report::Row &row) {
                                           return planCheckAmountText(amount(row), settings);
                                       })
                         .rightAligned()
                         .framedToBandBottom());
        r.addSum(name, [amount](const report::Row &row) { return QVariant::fromValue(amount(row)); });
    }
    r.detail.height = kCheckLine;
    // Only deviations are printed: a row with 1200 in both amounts is suppressed, one with 1200
    // and 1100 stays.
    r.detail.beforePrint = [](report::PrintContext &context) {
        if (difference(context.row()).isZero())
            context.suppress();
    };
}

void addCheckSummary(report::Report &r, const common::Settings &settings)
{
    report::Band summary(u"summary", kCheckLine);
    // The label spans the code columns and ends where the yearly amounts begin, at 92 mm;
    // checkCell() is called here just for that position.
    summary.add(
        Element::label(u"total", {0, 0, checkCell(YearlyColumn, 0, 0).x(), kCheckLine}, QStringLiteral("Всього:"))
            .bold()
            .framedToBandBottom());
    // A sum arrives as a QVariant and is turned back into money, so the totals are formatted by
    // the same rule as the rows above them.
    const report::Formatter text = [settings](const QVariant &value) {
        return planCheckAmountText(documents::moneyOf(value), settings);
    };
    std::size_t column = YearlyColumn;
    for (const char *sum : {"yearly", "monthly", "difference"}) {
        summary.add(Element::sumField(QStringLiteral("sum_") + QLatin1String(sum), checkCell(column++, 0, kCheckLine),
                                      QString::fromLatin1(sum), text)
                        .bold()
                        .rightAligned()
                        .framedToBandBottom());
    }
    r.summary = summary;
}

const ui::FormTexts kCheckTexts{QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true};

} // namespace

QString planCheckAmountText(const data::Money &amount, const common::Settings &settings)
{
    // This budget kind is printed with two decimals, so 100 becomes "100.00"; for other kinds
    // wholeOrFractional() decides on the decimals.
    if (settings.BudgetKind == u"МБ")
        return data::NumberFormat::parse(u"0.00").apply(amount);
    return wholeOrFractional(amount);
}

report::Report planCheckProtocol(const common::Settings &settings)
{
    const double width = checkWidth();
    report::Report r;
    r.title = QStringLiteral("ПРОТОКОЛ відхилень");
    r.page.orientation = report::Orientation::Portrait;
    r.page.margins = {10, 5, 5, 5};
    r.page.zoom = 80;
    r.font.pointSize = 8;
    // The footer's box is 40 mm wide and ends at the right edge of the table, so it starts at 194
    // - 40 = 154 mm.
    r.pageFooter = report::pageNumberFooter(u"page", {width - 40, 1, 40, kCheckLine}, report::HAlign::Right);
    addCheckTitle(r, width);
    addCheckDetail(r, settings);
    addCheckSummary(r, settings);
    return r;
}

std::optional<report::LaidOutDocument> layOutPvZfCheckPr(common::Tdm &dm)
{
    // Nothing is shown here: the rows come over ADOConnection2 and are only laid out, which lets
    // the preview decide what to display.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrSelChKekv"));
    query.setSql(planCheckRowsSql());
    report::Report r = planCheckProtocol(dm.settings);
    return report::layOutRows(query, r);
}

void ShowPvZfCheckPr(common::Tdm &dm)
{
    // The lambda holds dm by reference, so the data module must stay alive for as long as the
    // preview may call it.
    ui::previewForm([&dm] { return layOutPvZfCheckPr(dm); }, kCheckTexts);
}

} // namespace period_plans
