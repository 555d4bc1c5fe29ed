/*
 * Prints a table of a year and its twelve months from a temporary table, one landscape row per
 * code, with totals by unit, office and main unit. layOutR_planVmPr queries the rows, has
 * monthlyForm build the bands and groups, and lays the two out together. monthColumns gives one
 * list of columns that the detail and the group totals share, so the figures stay under each
 * other; the header counts its boxes from the same constants. ShowR_planVmPr wraps this in a
 * preview and first puts in place the dictionaries whose names the query joins, so they must exist
 * before the query opens.
 */
#include "period_plans/prints/monthlyplanprint.h"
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

constexpr double kLandscapeWidth = 287; // mm: A4 landscape inside the margins 5
constexpr double kMonthlyRow = 5;       // mm
constexpr double kMonthlyLevel = 12;
constexpr double kMonthlyCode = 16;
constexpr double kMonthlyName = 45;
// 12 + 16 + 45 = 73 mm. With the year (22) and twelve months of 16 the table ends at 73 + 22 + 192
// = 287, exactly kLandscapeWidth, so widening one column means narrowing another.
constexpr double kYearX = kMonthlyLevel + kMonthlyCode + kMonthlyName;
constexpr double kYearWidth = 22;
constexpr double kMonthWidth = 16;
constexpr double kMonthlyHeader = 20;
constexpr double kMonthCaptionTop = 8;

// In calendar order, since monthlyHeader takes the caption by index, 0 for January, while the
// month fields count from 1.
const char *const kMonths[] = {"січень", "лютий",   "березень", "квітень", "травень",  "червень",
                               "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};

// The year, then the months from January.
std::vector<AmountColumn> monthColumns()
{
    std::vector<AmountColumn> amounts;
    for (int index = 0; index <= 12; ++index) {
        // SUTVRR, then SUTV1R to SUTV12R: the same names layOutR_planVmPr selects, so a change to
        // one list must be made in the other.
        const QString field = index == 0 ? QStringLiteral("SUTVRR") : QStringLiteral("SUTV%1R").arg(index);
        // Each getter holds its own copy of the field name, because it is called for the rows long
        // after the loop has moved on. Index 3, March, starts at 73 + 22 + 2 * 16 = 127 mm.
        amounts.push_back(
            {index == 0 ? QStringLiteral("r") : QString::number(index),
             [field](const report::Row &row) { return QVariant::fromValue(documents::moneyOf(row.value(field))); },
             index == 0 ? kYearX : kYearX + kYearWidth + (index - 1) * kMonthWidth,
             index == 0 ? kYearWidth : kMonthWidth});
    }
    return amounts;
}

// Only a zero year fails, a negative one counts. The months are not looked at, so a row whose
// months cancel out over the year counts as having no amount.
bool hasYearAmount(const report::Row &row)
{
    return !documents::moneyOf(row.value(u"SUTVRR")).isZero();
}

report::Band monthlyHeader()
{
    report::Band header(u"columnHeader", kMonthlyHeader);
    // Every caption gets a frame, and neighbouring boxes share their edges, so the frames join
    // into one grid without separate lines.
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(report::Element::label(name, box, text).points(7).centred().framed());
    };
    cell(QStringLiteral("levelCaption"), {0, 0, kMonthlyLevel, kMonthlyHeader},
         QStringLiteral("Рівень розпорядника бюджетних коштів"));
    cell(QStringLiteral("codeCaption"), {kMonthlyLevel, 0, kMonthlyCode, kMonthlyHeader},
         QStringLiteral("Код програм. класифікації видатків та кредитування (КПКВК) "));
    cell(QStringLiteral("nameCaption"), {kMonthlyLevel + kMonthlyCode, 0, kMonthlyName, kMonthlyHeader},
         QStringLiteral("Показники помісячного плану використання бюджетних коштів"));
    cell(QStringLiteral("yearCaption"), {kYearX, 0, kYearWidth, kMonthlyHeader}, QStringLiteral("Усього на  рік"));
    // Spans the twelve months, 12 * 16 = 192 mm, in the upper 8 mm of the header; the names of the
    // months fill the 12 mm left under it.
    cell(QStringLiteral("monthsCaption"), {kYearX + kYearWidth, 0, 12 * kMonthWidth, kMonthCaptionTop},
         QStringLiteral("У тому числі за місяцями"));
    for (int month = 0; month < 12; ++month)
        cell(QStringLiteral("month%1").arg(month + 1),
             {kYearX + kYearWidth + month * kMonthWidth, kMonthCaptionTop, kMonthWidth,
              kMonthlyHeader - kMonthCaptionTop},
             QString::fromUtf8(kMonths[month]));
    return header;
}

report::Report monthlyForm(common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    // BudgetKind chooses the wording and the office totals, while the rows to print are chosen
    // further down by another setting, BudgetVidB.
    const bool local = settings.BudgetKind == u"МБ";
    const std::vector<AmountColumn> amounts = monthColumns();
    report::Report form;
    form.title = QStringLiteral("Розподіл показників зведених помісячних планів використання бюджетних коштів");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {5, 5, 5, 5};
    form.page.zoom = 120;
    form.font.pointSize = 7;
    form.titleBand = planreports::titleBand(
        dm,
        {.pageWidth = kLandscapeWidth,
         .subject = QStringLiteral("показників зведених помісячних планів використання бюджетних коштів"),
         .stampLine = local ? QStringLiteral("М.П. \"____\" ________________20___року")
                            : QStringLiteral("М.П. \"____\" ________________20___р."),
         .mainUnitCaption = QStringLiteral("(найменування головного розпорядника (розпорядника нижчого рівня)"),
         .kekvbCaption = local ? QStringLiteral("Код економічної класифікації видатків ")
                               : QStringLiteral("Код економічної класифікації видатків бюджету"),
         .kekvbInParentheses = false,
         .currency = local ? QStringLiteral("(грн.)") : QStringLiteral("(грн)"),
         .budgetBlock = false,
         .nameLinesByLength = true});
    form.columnHeader = monthlyHeader();
    // The groups go from the widest to the narrowest: the main unit, the office, the unit. The
    // statement's order by UTRVR, VTRVR and KPOLR keeps the rows of one office and unit together,
    // as the groups need.
    form.groups.push_back(planreports::mainUnitGroup(settings, QStringLiteral("Разом щодо голов. розпор. бюдж. коштів"),
                                                     amounts, kYearX));
    // Kept apart from the form first, because the office group, the front one, is still changed
    // before the groups are moved in. The front group must exist and have a footer, as it is
    // dereferenced without a test.
    std::vector<report::Group> groups =
        planreports::officeAndUnitGroups(form, settings,
                                         {.pageWidth = kLandscapeWidth,
                                          .amountsX = kYearX,
                                          .territoryCaption = QStringLiteral("(код території)"),
                                          .unitCaption = QStringLiteral("(код розп.)"),
                                          .unitCodePadded = false,
                                          .officeFooterCaption = QStringLiteral("Разом по органу Тарвель"),
                                          .unitTotals = QStringLiteral("Nrv"),
                                          .officeTotals = QStringLiteral("Nuv")},
                                         amounts, hasYearAmount);
    // A local budget keeps no office totals, though they start again after
    // each office all the same.
    groups.front().footer->enabled = !local;
    for (report::Group &group : groups)
        form.groups.push_back(std::move(group));
    // Only the rows with a year amount count; under the local classifiers
    // the code alone decides which rows print.
    const QString classifier = settings.BudgetVidB;
    // With "ТКВМБ" a row prints if KFKR is not 0; with "ПКВМБ" if the last five digits of KPKR are
    // not all 0, so 1200000 is left out (remainder 0) and 1210160 prints (remainder 10160). With
    // another classifier the year amount decides, as it does for the totals.
    form.detail =
        planreports::detailBand(settings, {kMonthlyLevel, kMonthlyCode, kMonthlyName}, amounts,
                                [classifier](report::PrintContext &context) {
                                    const report::Row &row = context.row();
                                    const bool printed = classifier == u"ТКВМБ" ? documents::codeOf(row, u"KFKR") != 0
                                        : classifier == u"ПКВМБ" ? documents::codeOf(row, u"KPKR") % 100000 != 0
                                                                 : hasYearAmount(row);
                                    if (!printed)
                                        context.suppress();
                                });
    form.summary = planreports::accountantSummary(settings);
    // The box takes the last 40 mm of the width, from 247 to 287, so that the number ends at the
    // table's right edge.
    form.pageFooter =
        report::pageNumberFooter(u"page", {kLandscapeWidth - 40, 1, 40, kMonthlyRow}, report::HAlign::Right, 8);
    return form;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_planVmPr(common::Tdm &dm)
{
    // The year and the months under the names monthColumns reads back from the row.
    QStringList amounts{QStringLiteral("zr.SUTVRR")};
    for (int month = 1; month <= 12; ++month)
        amounts << QStringLiteral("zr.SUTV%1R").arg(month);
    sql::Query qrZpvdmTmp(&dm.ADOConnection2, QStringLiteral("qrZpvdmTmp"));
    // The three texts are put in by one call of arg, which does not search a text already inserted
    // for further markers. KEKVR comes last in the order, so within a unit the rows run by
    // programme and then by economic code.
    qrZpvdmTmp.setSql(
        QStringLiteral("SELECT zr.BUDGETR, zr.SRKR, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, zr.KFKR, "
                       "zr.KEKVBR, zr.KEKVR, zr.SKR, %1,\n%2,\n%3,\n"
                       "(select kl.Namek from \"klstt.dbf\" kl where kl.kekv = zr.KEKVR) as Nkekvr\n"
                       "from\n\"ZpvdmTmp.Dbf\"\nzr\n"
                       "order by zr.UTRVR, zr.VTRVR, zr.KPOLR, zr.KPKR, zr.KFKR, zr.KEKVR")
            .arg(amounts.join(QStringLiteral(", ")),
                 documents::unitNameColumn(QStringLiteral("zr"), QStringLiteral("KPOLR"), QStringLiteral("UTRVR")),
                 documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("UTRVR"), QStringLiteral("VTRVR"))));
    qrZpvdmTmp.open();
    // Tested before the form is built: no value here is what lets the preview tell an empty table
    // from a failure, which arrives as an exception.
    if (qrZpvdmTmp.isEmpty())
        return std::nullopt;
    report::Report form = monthlyForm(dm);
    // The form reads its rows from the open query, so the layout is finished here, while
    // qrZpvdmTmp is still in scope.
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZpvdmTmp)));
    return report::layOut(form);
}

void ShowR_planVmPr(common::Tdm &dm)
{
    ui::previewForm(
        [&dm] {
            // Both copies need a name: an unnamed one would be destroyed at the end of its own
            // line, before the query opens. As locals they last until the layout is returned or an
            // exception leaves the lambda.
            const documents::OfficeDictionaryCopy offices(dm, true);
            const documents::DictionaryCopy economicCodes(dm, QStringLiteral("Klstt.Dbf"), true);
            return layOutR_planVmPr(dm);
        },
        {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

} // namespace period_plans
