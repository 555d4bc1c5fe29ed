#include "estimates/prints/estimatebands_p.h"

#include "estimates/prints/specialfund_p.h"

#include "platform/data/money.h"
#include "platform/report/row.h"

namespace estimates {

namespace {

const QString kGeneralCell = QStringLiteral("General");
const QString kSpecialCell = QStringLiteral("Special");
const QString kBothCell = QStringLiteral("Both");

data::Money bothFunds(const report::Row &row, const EstimateFunds &funds)
{
    return amountOf(row, funds.general) + amountOf(row, funds.special);
}

QRectF amountBox(int column)
{
    return {kEstimateIdWidth + column * kEstimateAmountWidth, 0, kEstimateAmountWidth, kEstimateRow};
}

} // namespace

report::Band estimateColumnHeader(const EstimateHeaderCaptions &captions)
{
    const double height = 24;
    const double top = 10; // mm: the caption over the two funds
    report::Band header(u"columnHeader", height);
    header.add(headerCell(QStringLiteral("hLevel"), {0, 0, 20, height}, captions.level));
    header.add(headerCell(QStringLiteral("hCode"), {20, 0, 22, height}, captions.code));
    header.add(headerCell(QStringLiteral("hKekv"), {42, 0, 15, height}, captions.kekv));
    header.add(
        headerCell(QStringLiteral("hTotal"), {kEstimateIdWidth, 0, 2 * kEstimateAmountWidth, top}, captions.total));
    header.add(headerCell(QStringLiteral("hGeneral"), {kEstimateIdWidth, top, kEstimateAmountWidth, height - top},
                          QStringLiteral("загальний фонд")));
    header.add(headerCell(QStringLiteral("hSpecial"),
                          {kEstimateIdWidth + kEstimateAmountWidth, top, kEstimateAmountWidth, height - top},
                          QStringLiteral("спеціальний фонд")));
    header.add(headerCell(QStringLiteral("hBoth"),
                          {kEstimateIdWidth + 2 * kEstimateAmountWidth, 0, kEstimateAmountWidth, height},
                          QStringLiteral("Разом на рік")));
    return header;
}

void addEstimateAmounts(report::Band &band, const QString &prefix, const EstimateFunds &funds,
                        const EstimateAmountText &text)
{
    const auto add = [&](int column, const QString &name, std::function<data::Money(const report::Row &)> amount) {
        const bool both = column == 2;
        report::Element cell = computedCell(
            prefix + name, amountBox(column),
            [text, amount, both](const report::Row &row) { return text(row, amount(row), both); }, kEstimatePoints,
            report::HAlign::Right);
        cell.framed = true;
        cell.toBandBottom = true;
        band.add(cell);
    };
    add(0, kGeneralCell, [funds](const report::Row &row) { return amountOf(row, funds.general); });
    add(1, kSpecialCell, [funds](const report::Row &row) { return amountOf(row, funds.special); });
    add(2, kBothCell, [funds](const report::Row &row) { return bothFunds(row, funds); });
}

void addEstimateSums(report::Report &report, const QString &group, const EstimateFunds &funds)
{
    report.addSum(group + u'_' + kGeneralCell, funds.general, group);
    report.addSum(group + u'_' + kSpecialCell, funds.special, group);
    report.addSum(
        group + u'_' + kBothCell,
        [funds](const report::Row &row) { return QVariant::fromValue(bothFunds(row, funds)); }, group);
}

report::Band estimateFooter(const QString &group, const QString &caption, report::RowText code,
                            const report::Formatter &format)
{
    const QString name = group + QStringLiteral("Footer");
    report::Band footer(name, 10);
    footer.keepWithNext = true;
    footer.add(textCell(name + QStringLiteral("Caption"), {0, 0, kEstimateIdWidth, kEstimateRow}, caption, 7,
                        report::HAlign::Left, true));
    report::Element codeText = computedCell(name + QStringLiteral("Code"), {0, 0, kEstimateIdWidth, kEstimateRow},
                                            std::move(code), 7, report::HAlign::Left, true);
    codeText.below = name + QStringLiteral("Caption");
    footer.add(codeText);
    int column = 0;
    for (const QString &cell : {kGeneralCell, kSpecialCell, kBothCell}) {
        report::Element sum =
            report::Element::sumField(QString(u's' + cell), amountBox(column++), QString(group + u'_' + cell), format);
        sum.font = printFont(kEstimatePoints, true);
        sum.align = report::HAlign::Right;
        sum.framed = true;
        sum.toBandBottom = true;
        footer.add(sum);
    }
    return footer;
}

} // namespace estimates
