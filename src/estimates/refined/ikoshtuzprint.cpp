/*
 * Builds the refined yearly estimate of one spending unit and lays it out or previews it. The form
 * is a set of bands whose cells are functions of a row: detail lines by programme and economic
 * code, then totals of the programme and of the unit. It is completed first and then handed with a
 * sort order to layOutRefinedEstimate, which supplies the pages. The sort order and the groups
 * depend on each other and must be changed together.
 */
#include "estimates/refined/ikoshtuzprint.h"

#include "estimates/prints/estimatebands.h"
#include "estimates/refined/refinedrows.h"

#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

namespace estimates {

namespace {

report::Report ikoshtUzForm(common::Tdm &dm)
{
    // A copy, so the formatters that capture it do not depend on later changes of dm.settings.
    const common::Settings s = dm.settings;
    report::Report r;
    r.title = QStringLiteral("Уточнений кошторис");
    r.page.margins = {10, 5, 3, 5};
    r.titleBand = refinedEstimateTitle(dm, r.title, true);
    r.columnHeader = estimateColumnHeader(
        {QString(), QStringLiteral("КПК"), QStringLiteral("КЕКВ/ КККБ"), QStringLiteral("Усього на рік, у т.ч.")});

    // Functional codes key the programmes of "ТКВМБ", whose KPK is 0.
    const QString code = s.BudgetVidB == u"ТКВМБ" ? QStringLiteral("KFK") : QStringLiteral("KPK");
    // Captures by value, because the cells call it during layout, after this function has
    // returned.
    const auto codeText = [code, vidB = s.BudgetVidB](const report::Row &row) {
        return documents::programmeCodeOf(row, code, vidB);
    };
    report::Group unit = documents::groupOn(QStringLiteral("unit"), [](const report::Row &row) {
        return QVariant(documents::codeOf(row, u"KPOL"));
    });
    // The group key is the bare number of the same field that codeText prints, so each total
    // covers the rows showing one code.
    report::Group programme = documents::groupOn(QStringLiteral("programme"), [code](const report::Row &row) {
        return QVariant(documents::codeOf(row, code));
    });
    const report::Formatter totals = common::sumFormatter(s);
    unit.footer = estimateFooter(
        unit.name, QStringLiteral("Разом по розп. бюдж. коштів"),
        [](const report::Row &row) { return u'(' + QString::number(documents::codeOf(row, u"KPOL")) + u')'; }, totals);
    programme.footer = estimateFooter(
        programme.name, QStringLiteral("Разом по КПК"),
        [codeText](const report::Row &row) { return u'(' + codeText(row) + u')'; }, totals);
    addEstimateSums(r, unit.name, kRefinedFunds);
    addEstimateSums(r, programme.name, kRefinedFunds);
    // Outermost group first. The groups are copied here, so their footers must be complete by now.
    r.groups = {unit, programme};

    report::Band detail(u"detail", kEstimateRow);
    // The form has no level column, hence the empty first caption above; the code takes the full
    // 42 mm before the economic code.
    addEstimateIdCell(detail, QStringLiteral("dCode"), 0, 42, codeText);
    addEstimateIdCell(detail, QStringLiteral("dKekv"), 42, 15,
                      [](const report::Row &row) { return QString::number(documents::codeOf(row, u"KEKV")); });
    // Zeros print: the form shows every amount by SumMask.
    addEstimateAmounts(detail, QStringLiteral("d"), kRefinedFunds,
                       [s](const report::Row &, const data::Money &amount, bool) {
                           return common::sumText(s, amount, false);
                       });
    r.detail = detail;
    r.pageFooter = report::pageNumberFooter(u"page", {kEstimatePageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_ikoshtUzPr(common::Tdm &dm, int kind)
{
    // Rows of one programme must be adjacent for its total to come once. Where KPK is 0
    // throughout, kfk decides the order and so keeps the KFK groups together. The unit is not in
    // the order, since the table is expected to hold just one.
    return layOutRefinedEstimate(dm, kind, false, QStringLiteral("kpk, kfk, Kekv"), ikoshtUzForm(dm));
}

void ShowR_ikoshtUzPr(common::Tdm &dm, int kind)
{
    ui::previewForm([&] { return layOutR_ikoshtUzPr(dm, kind); }, refinedFormTexts());
}

} // namespace estimates
