/*
 * Lays out the consolidated yearly plan of use with three amount columns and previews it.
 * ShowR_PlanVrPr gives the preview a callback that copies the dictionaries and calls
 * layOutR_PlanVrPr; that reads the rows with one query and passes them to layOutPlanVrRows, which
 * builds the form, attaches the rows and lays it out. One list of amount columns serves the grand
 * total, the group footers and the detail rows, which keeps their cells aligned. The groups rely
 * on the order of the rows, so another source must keep the query's order.
 */
#include "period_plans/prints/yearlyplanprint.h"
#include "period_plans/prints/planreportparts.h"

#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/loadfailure.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <memory>

namespace period_plans {

namespace {

using planreports::AmountColumn;

constexpr double kPageWidth = 195; // mm: A4 portrait inside the margins 10 and 5
constexpr double kRow = 5;         // mm
constexpr double kLevelWidth = 18;
constexpr double kCodeWidth = 22;
constexpr double kNameWidth = 80;
// The amounts start at 18 + 22 + 80 = 120 mm, and three columns of 25 mm end at 195, exactly
// kPageWidth. A column made wider has to take its width from another one.
constexpr double kAmountsX = kLevelWidth + kCodeWidth + kNameWidth;
constexpr double kAmountWidth = 25;
constexpr double kHeaderHeight = 16;

data::Money fund(const report::Row &row, QStringView field)
{
    return documents::moneyOf(row.value(field));
}

// The general fund, the special fund and both.
std::vector<AmountColumn> yearlyAmounts()
{
    // The closure keeps its own QString of the field name, since it is called long after the view
    // passed in has gone.
    const auto value = [](QStringView field) {
        return [field = field.toString()](const report::Row &row) { return QVariant::fromValue(fund(row, field)); };
    };
    // The third amount has no field of its own: it is added up from the two funds, so 100.00 and
    // 20.50 print 120.50. The names also end the names of the running totals, "Nrv" and "g" making
    // "Nrvg", so they must differ from one another.
    return {{QStringLiteral("g"), value(u"SUTVGR"), kAmountsX, kAmountWidth},
            {QStringLiteral("sg"), value(u"SUTVSGR"), kAmountsX + kAmountWidth, kAmountWidth},
            {QStringLiteral("S"),
             [](const report::Row &row) { return QVariant::fromValue(fund(row, u"SUTVGR") + fund(row, u"SUTVSGR")); },
             kAmountsX + 2 * kAmountWidth, kAmountWidth}};
}

report::Band columnHeader()
{
    report::Band header(u"columnHeader", kHeaderHeight);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(report::Element::label(name, box, text).points(7).centred().framed());
    };
    cell(QStringLiteral("levelCaption"), {0, 0, kLevelWidth, kHeaderHeight},
         QStringLiteral("Рівень розпорядника бюджетних коштів"));
    cell(QStringLiteral("codeCaption"), {kLevelWidth, 0, kCodeWidth, kHeaderHeight},
         QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "));
    cell(QStringLiteral("nameCaption"), {kLevelWidth + kCodeWidth, 0, kNameWidth, kHeaderHeight},
         QStringLiteral("Показники плану використання бюджетних коштів"));
    // Spans both fund columns, 50 mm from 120, in the upper 8 of the 16 mm; the two fund captions
    // below fill the lower 8. The captions beside them take the full height.
    cell(QStringLiteral("yearCaption"), {kAmountsX, 0, 2 * kAmountWidth, kHeaderHeight / 2},
         QStringLiteral("Усього на рік, у т.ч."));
    cell(QStringLiteral("generalCaption"), {kAmountsX, kHeaderHeight / 2, kAmountWidth, kHeaderHeight / 2},
         QStringLiteral("загальний фонд"));
    cell(QStringLiteral("specialCaption"),
         {kAmountsX + kAmountWidth, kHeaderHeight / 2, kAmountWidth, kHeaderHeight / 2},
         QStringLiteral("спеціальний фонд"));
    cell(QStringLiteral("totalCaption"), {kAmountsX + 2 * kAmountWidth, 0, kAmountWidth, kHeaderHeight},
         QStringLiteral("Разом на рік"));
    return header;
}

report::Report yearlyForm(common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    const std::vector<AmountColumn> amounts = yearlyAmounts();
    report::Report form;
    form.title = QStringLiteral("Розподіл показників зведених планів використання бюджетних коштів");
    form.page.margins = {10, 5, 5, 5};
    form.page.zoom = 120;
    form.font.pointSize = 8;
    form.titleBand =
        planreports::titleBand(dm,
                               {.pageWidth = kPageWidth,
                                .subject = QStringLiteral("показників зведених планів використання бюджетних коштів"),
                                .stampLine = QStringLiteral("М.П. \"____\" ________________20___р."),
                                .mainUnitCaption = QStringLiteral(
                                    "(найменування головного розпорядника (розпорядника нижчого рівня))"),
                                .kekvbCaption = QStringLiteral("Код економічної класифікації видатків бюджету"),
                                .kekvbInParentheses = true,
                                .currency = QStringLiteral("(грн)"),
                                .budgetBlock = true});
    form.columnHeader = columnHeader();
    form.groups.push_back(
        planreports::mainUnitGroup(settings, QStringLiteral("Разом щодо головного розпорядника бюджетних коштів"),
                                   amounts, kAmountsX));
    // The groups are made against this very form, before the rows are set. The empty last argument
    // is the null `counted`. The loop keeps the returned vector alive to its end, so its groups
    // can be moved out.
    for (report::Group &group :
         planreports::officeAndUnitGroups(form, settings,
                                          {.pageWidth = kPageWidth,
                                          .amountsX = kAmountsX,
                                          .territoryCaption = QStringLiteral("(код терит.)"),
                                          .unitCaption = QStringLiteral("(код розп.)"),
                                          .unitCodePadded = true,
                                          .officeFooterCaption = QStringLiteral("Разом по органу Тарвель"),
                                          .unitTotals = QStringLiteral("Nrv"),
                                          .officeTotals = QStringLiteral("Nuv")},
                                          amounts, {}))
        form.groups.push_back(std::move(group));
    // Every row counts in the running totals, printed or not.
    form.detail = planreports::detailBand(settings, {kLevelWidth, kCodeWidth, kNameWidth}, amounts,
                                          documents::consolidatedRowFilter(settings.BudgetVidB));
    form.summary = planreports::accountantSummary(settings);
    form.pageFooter = report::pageNumberFooter(u"page", {kPageWidth - 40, 1, 40, kRow}, report::HAlign::Right, 8);
    return form;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_PlanVrPr(common::Tdm &dm)
{
    // Sorting by office, district and spending unit keeps the rows of a group together; otherwise
    // a group would break, and its totals restart, more than once. Both names go in through a
    // single arg() call, so a "%2" inside the first text would not be replaced. An economic code
    // missing from "klstt.dbf" gives a null name but keeps its row.
    sql::Query qrZpvdrTmp(&dm.ADOConnection2, QStringLiteral("qrZpvdrTmp"));
    qrZpvdrTmp.setSql(
        QStringLiteral("SELECT zr.BUDGETR, zr.SRKR, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, zr.KFKR, "
                       "zr.KEKVBR, zr.KEKVR, zr.SKR, zr.SUTVGR, zr.SUTVSGR,\n%1,\n%2,\n"
                       "(select kl.Namek from \"klstt.dbf\" kl where kl.kekv = zr.KEKVR) as Nkekvr\n"
                       "from\n\"ZpvdrTmp.Dbf\"\nzr\nwhere zr.UTRVR <> 0\n"
                       "order by zr.UTRVR, zr.VTRVR, zr.KPOLR, zr.KPKR, zr.KFKR, zr.KEKVR")
            .arg(documents::unitNameColumn(QStringLiteral("zr"), QStringLiteral("KPOLR"), QStringLiteral("UTRVR")),
                 documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("UTRVR"), QStringLiteral("VTRVR"))));
    qrZpvdrTmp.open();
    // No rows means no document at all, not a form with empty bands; the check comes before the
    // form is built.
    if (qrZpvdrTmp.isEmpty())
        return std::nullopt;
    return layOutPlanVrRows(dm, sql::rowSourceOf(qrZpvdrTmp));
}

// Does not test for an empty source: that is left to the caller, as layOutR_PlanVrPr does. The
// form shares ownership of the rows while it is laid out.
report::LaidOutDocument layOutPlanVrRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows)
{
    report::Report form = yearlyForm(dm);
    form.setRows(std::move(rows));
    return report::layOut(form);
}

// `kekvb` goes into the "no information" text alone and filters nothing: the rows are those
// already in "ZpvdrTmp.Dbf".
void ShowR_PlanVrPr(common::Tdm &dm, int kekvb)
{
    ui::previewForm(
        [&dm] {
            // Both copies must exist before the query opens, because it reads the names from them.
            // As locals of the callback they are destroyed after the result is made, or when an
            // exception passes through.
            const documents::OfficeDictionaryCopy offices(dm, true);
            const documents::DictionaryCopy economicCodes(dm, QStringLiteral("Klstt.Dbf"), true);
            return layOutR_PlanVrPr(dm);
        },
        {QStringLiteral("По КЕКВ: ") + QString::number(kekvb) + QStringLiteral(" інформація відсутня !"),
         common::loadFailureText(), true});
}

} // namespace period_plans
