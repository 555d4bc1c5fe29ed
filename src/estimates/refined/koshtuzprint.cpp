/*
 * Builds the refined distribution of the consolidated estimates: detail lines by level, programme
 * and economic code, grouped by spending unit within treasury office, with totals of both. As in
 * the one-unit estimate, the complete form and a sort order go to layOutRefinedEstimate, which
 * supplies the pages. The form prints no programme totals. Zeros and kopecks follow a rule of this
 * form's own in the detail lines, while the totals use the common sum formatter.
 */
#include "estimates/refined/koshtuzprint.h"

#include "estimates/prints/estimatebands.h"
#include "estimates/refined/refinedrows.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

namespace estimates {

namespace {

report::Report koshtUzForm(common::Tdm &dm)
{
    const common::Settings s = dm.settings;
    const bool byRegion = s.cxRiv == u"1";
    const bool byFunction = s.BudgetVidB == u"ТКВМБ";
    report::Report r;
    r.title = QStringLiteral("Уточнений розподіл показників зведених кошторисів");
    r.page.margins = {10, 5, 3, 5};
    r.titleBand = refinedEstimateTitle(dm, r.title, false);
    r.columnHeader =
        estimateColumnHeader({QStringLiteral("Рівень розпорядника бюджетних коштів"), QStringLiteral("КПК"),
                              QStringLiteral("КЕКВ/ КККБ"), QStringLiteral("Усього на рік, у т.ч.")});

    // The same byRegion flag goes to the group and to the code in its footer, so the two treat the
    // office code alike.
    report::Group office = refinedOfficeGroup(byRegion, 160);

    report::Group unit = documents::consolidatedUnitGroup(QStringLiteral("KPOL"), false, QStringLiteral("(код розп.)"),
                                                          160, QStringLiteral("(найменування розпорядника) "));

    const report::Formatter totals = common::sumFormatter(s);
    unit.footer = estimateFooter(
        unit.name, QStringLiteral("Разом щодо розпорядника бюджетних коштів"),
        [](const report::Row &row) { return u'(' + QString::number(documents::codeOf(row, u"KPOL")) + u')'; }, totals);
    office.footer = estimateFooter(
        office.name, QStringLiteral("Разом по органу ТРВ"),
        [byRegion](const report::Row &row) { return u'(' + estimateOfficeCode(byRegion, row) + u')'; }, totals);
    // The sums are registered under the same group names the footers were built with; a renamed
    // group must change in both places, which passing the name member ensures.
    addEstimateSums(r, unit.name, kRefinedFunds);
    addEstimateSums(r, office.name, kRefinedFunds);
    // The office is the outer group and the unit the inner one, matching the start of the sort
    // order: Utrv, Vtrv, kpol.
    r.groups = {office, unit};

    report::Band detail(u"detail", kEstimateRow);
    // Level, code and economic code fill 0 to 20, 20 to 42 and 42 to 57 mm without gaps; a change
    // of one width must be carried over to its neighbours.
    addEstimateIdCell(detail, QStringLiteral("dLevel"), 0, 20,
                      [](const report::Row &row) { return QString::number(documents::codeOf(row, u"SRK")); });
    addEstimateIdCell(detail, QStringLiteral("dCode"), 20, 22,
                      [byFunction, vidB = s.BudgetVidB](const report::Row &row) {
                          return documents::programmeCodeOf(row, byFunction ? u"KFK" : u"KPK", vidB);
                      });
    addEstimateIdCell(detail, QStringLiteral("dKekv"), 42, 15,
                      [](const report::Row &row) { return QString::number(documents::codeOf(row, u"KEKV")); });
    // Kopecks show only under "коп."; a fund of zero prints blank, their sum
    // always.
    const data::NumberFormat mask =
        data::NumberFormat::parse(s.SumK == u"коп." ? common::SumMask(s) : QStringLiteral("#,##0"));
    addEstimateAmounts(detail, QStringLiteral("d"), kRefinedFunds,
                       [mask](const report::Row &, const data::Money &amount, bool both) {
                           // The test is on the amount, not on its printed text: under "#,##0" a
                           // fund of 0.40 prints "0", while an exact zero prints blank. In the
                           // column of both funds an exact zero prints too.
                           return both || !amount.isZero() ? mask.apply(amount) : QString();
                       });
    r.detail = detail;
    r.pageFooter = report::pageNumberFooter(u"page", {kEstimatePageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_koshtUzPr(common::Tdm &dm, int kind)
{
    // The order must begin with the office and then the unit. Otherwise one office or unit would
    // come in several runs, each with its own partial total.
    return layOutRefinedEstimate(dm, kind, true, QStringLiteral("Utrv, Vtrv, kpol, kpk, kfk, Kekv"), koshtUzForm(dm));
}

void ShowR_koshtUzPr(common::Tdm &dm, int kind)
{
    // The layout is passed as a function, so it runs within the preview, and an error while
    // reading the tables arises there and not before it.
    ui::previewForm([&] { return layOutR_koshtUzPr(dm, kind); }, refinedFormTexts());
}

} // namespace estimates
