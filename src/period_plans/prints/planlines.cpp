/*
 * Builds the bands of two table layouts: yearly lines with three fund amounts, and monthly lines
 * with a year amount and twelve months. Header, detail and total bands take their column positions
 * from the same constants and from monthlyAmountBox, so they move together when a width changes.
 * The bands are put together once, while their cells hold functions that read each report row as
 * it prints. Amounts are turned into text by the caller's LineAmount, which the cells copy.
 */
#include "period_plans/prints/planlines.h"

#include "period_plans/prints/planforms.h"

#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "platform/data/money.h"
#include "platform/report/row.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace period_plans::planlines {

namespace {

constexpr double kNumberWidth = 12;
constexpr double kYearlyNameWidth = 88;
constexpr double kFundWidth = 30;
constexpr double kYearlyAmountsX = kNumberWidth + kYearlyNameWidth;
constexpr qint64 kTotalLine = 17;

// The order is the column order, and yearlyDetail takes index 0 for the general fund, so its "x"
// rule goes with the first entry.
const char *const kAmounts[] = {"SUTVGR", "SUTVSGR", "SUTVTGR"};

constexpr double kMonthlyNameWidth = 56;
constexpr double kMonthlyAmountWidth = (planforms::kLandscapeWidth - kMonthlyNameWidth) / 13;

// The year total and the months, as the lines name them.
QStringList monthlyAmountFields()
{
    // The position in the list is the column number for monthlyAmountBox: 0 for the year, then the
    // month itself, so SUTV3R stands in column 3. monthlyDetail and totalGroup both walk this
    // list, which keeps a total under its own column.
    QStringList fields = {QStringLiteral("SUTVRR")};
    for (int month = 1; month <= 12; ++month)
        fields << QStringLiteral("SUTV%1R").arg(month);
    return fields;
}

QRectF monthlyAmountBox(int column, double top, double height)
{
    return {kMonthlyNameWidth + column * kMonthlyAmountWidth, top, kMonthlyAmountWidth, height};
}

// The number column: the total line and the four headings.
QString lineNumber(qint64 kekv)
{
    switch (kekv) {
    case kTotalLine:
        return QStringLiteral("1");
    case 2000:
        return QStringLiteral("1.1");
    case 3000:
        return QStringLiteral("1.2");
    case 4110:
        return QStringLiteral("1.3");
    case 4210:
        return QStringLiteral("1.4");
    default:
        return QString();
    }
}

struct LineStyle {
    bool bold;
    bool italic;
};

// The style of a line's name by its code; none for a code the form does not
// list, which keeps the style of the line before.
std::optional<LineStyle> lineStyle(qint64 kekv)
{
    const auto in = [kekv](std::initializer_list<qint64> codes) {
        return std::find(codes.begin(), codes.end(), kekv) != codes.end();
    };
    // Both ends count: between(2271, 2275) takes 2271 and 2275 too.
    const auto between = [kekv](qint64 from, qint64 to) { return kekv >= from && kekv <= to; };
    if (in({kTotalLine, 2000, 2700, 2800, 3000, 3100, 3200, 4110, 4210, 9000}))
        return LineStyle{true, false};
    if (in({2110, 2120, 2200, 2400, 2600}))
        return LineStyle{true, true};
    if (in({2111, 2112, 2281, 2282, 3121, 3122, 3131, 3132}) || between(2271, 2275) || between(3141, 3143)
        || between(4111, 4113))
        return LineStyle{false, true};
    // Plain codes are listed as well, because a plain style must be written out to clear the one
    // before it: 2210 after the bold italic 2200 needs {false, false}, while nullopt would leave
    // it bold italic.
    if (in({2210, 2220, 2230, 2240, 2250, 2260, 2270, 2280, 2410, 2420, 2610, 2620, 2630, 2710,
            2720, 2730, 3110, 3120, 3130, 3140, 3150, 3160, 3210, 3220, 3230, 3240, 4220})
        || between(4121, 4123))
        return LineStyle{false, false};
    return std::nullopt;
}

} // namespace

// `amounts` must hold at least three captions, since the loop reads captions[2] to captions[4]
// from it. With `over` the band is 10 + 4 = 14 high: the number and name cells span all 14, the
// fund cells start at 4 and keep their height of 10.
report::Band yearlyHeader(const QStringList &amounts, const QString &over)
{
    constexpr double kHeight = 10;
    const double overHeight = over.isEmpty() ? 0 : 4;
    report::Band header(u"columnHeader", kHeight + overHeight);
    const double lefts[] = {0, kNumberWidth, kYearlyAmountsX, kYearlyAmountsX + kFundWidth,
                            kYearlyAmountsX + 2 * kFundWidth};
    const double widths[] = {kNumberWidth, kYearlyNameWidth, kFundWidth, kFundWidth, kFundWidth};
    const QStringList captions = QStringList{QStringLiteral("№ з/п "), QStringLiteral("Показники")} + amounts;
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(report::Element::label(name, box, text).points(8).bold().centred().framed());
    };
    if (!over.isEmpty())
        cell(QStringLiteral("hAmounts"), {kYearlyAmountsX, 0, 3 * kFundWidth, overHeight}, over);
    std::vector<report::ColumnSpan> columns;
    for (int n = 0; n < 5; ++n) {
        const double top = n < 2 ? 0 : overHeight;
        cell(QStringLiteral("h%1").arg(n + 1), {lefts[n], top, widths[n], kHeight + overHeight - top}, captions[n]);
        columns.push_back({lefts[n], widths[n]});
    }
    header.addChild(report::columnNumbers(columns, 7));
    return header;
}

// The cells' functions run after this call has returned, so they hold copies of `amount` and of
// the field name, not references.
report::Band yearlyDetail(const LineAmount &amount)
{
    report::Band detail(u"detail", planforms::kRow);
    detail.add(
        report::Element::computed(QStringLiteral("dNumber"), {0, 0, kNumberWidth, planforms::kRow},
                                  [](const report::Row &row) { return lineNumber(documents::codeOf(row, u"KEKVR")); })
            .centred()
            .framedToBandBottom());
    detail.add(report::Element::computed(QStringLiteral("dName"), {kNumberWidth, 0, kYearlyNameWidth, planforms::kRow},
                                         [](const report::Row &row) {
                                             return common::FixUkrLetters(
                                                 documents::trimmedValue(row.value(u"NKEKVR")));
                                         })
                   .framedToBandBottom());
    for (int i = 0; i < 3; ++i) {
        const QString field = QLatin1String(kAmounts[i]);
        const bool general = i == 0;
        detail.add(report::Element::computed(QStringLiteral("d") + field,
                                             {kYearlyAmountsX + i * kFundWidth, 0, kFundWidth, planforms::kRow},
                                             [amount, field, general](const report::Row &row) {
                                                 const data::Money value = documents::moneyOf(row.value(field));
                                                 if (general && value.isZero()
                                                     && documents::codeOf(row, u"KEKVR") == kTotalLine)
                                                     return QStringLiteral("x");
                                                 return amount(value);
                                             })
                       .rightAligned()
                       .framedToBandBottom());
    }
    detail.beforePrint = [](report::PrintContext &context) {
        const std::optional<LineStyle> style = lineStyle(documents::codeOf(context.row(), u"KEKVR"));
        if (!style)
            return;
        // The font set here stays on the element until another row sets it, which is what the
        // early return relies on: after 2110 an unlisted 2999 prints bold italic too. Both flags
        // are written together so that neither is left over from a different style.
        report::Element &name = context.element(u"dName");
        name.font.bold = style->bold;
        name.font.italic = style->italic;
    };
    return detail;
}

// `over.amounts` alone decides whether there are captions; `over.months` given without it is not
// printed. With captions the band is 10 + 2 * 4 = 18 high, the year cell runs from 4 to 18 and a
// month cell from 8 to 18. Without them the cells start at 0 and are 10 high.
report::Band monthlyHeader(const QString &yearCaption, const MonthlyHeading &over)
{
    static const char *const months[] = {"січень", "лютий",   "березень", "квітень", "травень",  "червень",
                                         "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};
    constexpr double kHeight = 10;
    const double overHeight = over.amounts.isEmpty() ? 0 : 4;
    const double total = kHeight + 2 * overHeight;
    report::Band header(u"columnHeader", total);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(report::Element::label(name, box, text).points(8).bold().centred().framed());
    };
    std::vector<report::ColumnSpan> columns = {{0, kMonthlyNameWidth}};
    cell(QStringLiteral("h1"), {0, 0, kMonthlyNameWidth, total}, QStringLiteral("Показники"));
    if (overHeight > 0) {
        cell(QStringLiteral("hAmounts"), {kMonthlyNameWidth, 0, 13 * kMonthlyAmountWidth, overHeight}, over.amounts);
        // This caption starts one amount column further right, since the year column stands under
        // `over.amounts` alone.
        cell(QStringLiteral("hMonths"),
             {kMonthlyNameWidth + kMonthlyAmountWidth, overHeight, 12 * kMonthlyAmountWidth, overHeight}, over.months);
    }
    for (int column = 0; column < 13; ++column) {
        const QString caption = column == 0 ? yearCaption : QString::fromUtf8(months[column - 1]);
        const double top = column == 0 ? overHeight : 2 * overHeight;
        cell(QStringLiteral("h%1").arg(column + 2), monthlyAmountBox(column, top, total - top), caption);
        const QRectF box = monthlyAmountBox(column, 0, 4);
        columns.push_back({box.left(), box.width()});
    }
    header.addChild(report::columnNumbers(columns, 7));
    return header;
}

report::Band monthlyDetail(const LineAmount &amount)
{
    report::Band detail(u"detail", planforms::kRow);
    detail.add(report::Element::computed(
                   QStringLiteral("dName"), {0, 0, kMonthlyNameWidth, planforms::kRow},
                   [](const report::Row &row) {
                       // Trimmed once more after FixUkrLetters, so the printed name has no spaces
                       // at its ends whatever the replacement gives.
                       return common::FixUkrLetters(documents::trimmedValue(row.value(u"Nkekvr"))).trimmed();
                   })
                   .points(8)
                   .framedToBandBottom());
    const QStringList fields = monthlyAmountFields();
    for (int column = 0; column < fields.size(); ++column) {
        const QString field = fields[column];
        detail.add(report::Element::computed(QStringLiteral("d") + field, monthlyAmountBox(column, 0, planforms::kRow),
                                             [amount, field](const report::Row &row) {
                                                 return amount(documents::moneyOf(row.value(field)));
                                             })
                       .points(8)
                       .rightAligned()
                       .framedToBandBottom());
    }
    return detail;
}

// The caller has to put the group into the same `form`, because the footer cells refer to their
// sums by the names registered there.
report::Group totalGroup(report::Report &form, const LineAmount &amount)
{
    report::Group lines;
    lines.name = QStringLiteral("lines");
    // A constant key does not change from row to row, so all the lines make one group and the
    // footer follows the last of them.
    lines.key = [](const report::Row &) { return QVariant(0); };
    report::Band footer(u"total", planforms::kRow);
    footer.add(report::Element::label(QStringLiteral("tCaption"), {0, 0, kMonthlyNameWidth, planforms::kRow},
                                      QStringLiteral("УСЬОГО"))
                   .points(8)
                   .bold()
                   .framedToBandBottom());
    const QStringList fields = monthlyAmountFields();
    for (int column = 0; column < fields.size(); ++column) {
        // One name serves both the sum and the cell that prints it: SUTV1R is summed as tSUTV1R.
        // Another sum of the form must not use the same name.
        const QString sum = QStringLiteral("t") + fields[column];
        form.addSum(sum, fields[column]);
        footer.add(
            report::Element::sumField(sum, monthlyAmountBox(column, 0, planforms::kRow), sum,
                                      [amount](const QVariant &value) { return amount(documents::moneyOf(value)); })
                .points(8)
                .bold()
                .rightAligned()
                .framedToBandBottom());
    }
    lines.footer = footer;
    return lines;
}

} // namespace period_plans::planlines
