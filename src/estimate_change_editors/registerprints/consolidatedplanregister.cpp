/*
 * Describes the register of changes to the monthly plan for the shared consolidated form: a year
 * amount and twelve month amounts a row, with title lines worded by the row's SKR. planKind
 * gathers the widths, texts and callbacks, and the form's code does the building. The pages come
 * either from the work table ZminmTmp, with a progress line, or from a row source handed in.
 * planAmounts is the one list behind the columns, the totals and the fields of the query, while
 * planHeader draws its cells from the same width constants.
 */
#include "estimate_change_editors/registerprints/consolidatedplanregister.h"

#include "estimate_change_editors/registerprints/consolidatedform.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <vector>

namespace estimate_change_editors {

namespace {

constexpr double kPlanWidth = 284; // mm: A4 landscape inside the margins
constexpr double kPlanLevelWidth = 18;
constexpr double kPlanCodeWidth = 18.5;
constexpr double kPlanKekvWidth = 11;
constexpr double kPlanAmountsX = kPlanLevelWidth + kPlanCodeWidth + kPlanKekvWidth;
constexpr double kPlanYearWidth = 20;
constexpr double kPlanMonthWidth = 18;

// The year and its twelve months.
std::vector<RegisterAmount> planAmounts()
{
    // Each name serves as the field of the work table and as the stem of the element and total
    // names. Months carry no leading zero: 1 gives SUTV1R, 12 gives SUTV12R.
    std::vector<RegisterAmount> amounts;
    amounts.push_back({QStringLiteral("SUTVRR"),
                       [](const report::Row &row) { return documents::moneyOf(row.value(u"SUTVRR")); },
                       kPlanYearWidth});
    for (int month = 1; month <= 12; ++month) {
        const QString field = QStringLiteral("SUTV%1R").arg(month);
        amounts.push_back(
            {field, [field](const report::Row &row) { return documents::moneyOf(row.value(field)); }, kPlanMonthWidth});
    }
    return amounts;
}

// An amount of a row: by SumMask under "коп.", else whole by the cell's own
// mask, then by FormatSum; a zero blank on the change rows, shown on the
// consolidated ones.
QString planAmountText(const common::Settings &settings, const report::Row &row, const data::Money &amount)
{
    const QString mask = settings.SumK == u"коп." ? common::SumMask(settings) : QStringLiteral("###########0");
    // The zero test formats the amount with the blank-zero form of the mask and looks for an empty
    // text; the text printed is made separately below, by the same mask. A consolidated row skips
    // the test, so its zero is shown.
    if (!documents::isMainUnitRow(row) && data::NumberFormat::parse(mask).setBlankZero(true).apply(amount).isEmpty())
        return QString();
    return common::certificateAmount(settings, mask, amount);
}

report::Band planHeader()
{
    // Three tiers: the caption over all amounts at 0 to 5 mm, the months' caption at 5 to 10, the
    // month names at 10 to 16. The year has no parts, so its cell runs from 5 to 16.
    const double h = 16;
    const double changeRow = 5;
    report::Band header(u"columnHeader", h);
    addRegisterHeaderCell(header, QStringLiteral("hLevel"), {0, 0, kPlanLevelWidth, h},
                          QStringLiteral("Рівень розпорядника бюджетних коштів"));
    addRegisterHeaderCell(header, QStringLiteral("hCode"), {kPlanLevelWidth, 0, kPlanCodeWidth, h},
                          QStringLiteral("Код програм. класифікації видатків та кредитування (КПКВК) "));
    addRegisterHeaderCell(header, QStringLiteral("hKekv"), {kPlanLevelWidth + kPlanCodeWidth, 0, kPlanKekvWidth, h},
                          QStringLiteral("КЕКВ/ ККК"));
    addRegisterHeaderCell(header, QStringLiteral("hChange"), {kPlanAmountsX, 0, kPlanWidth - kPlanAmountsX, changeRow},
                          QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    addRegisterHeaderCell(header, QStringLiteral("hYear"), {kPlanAmountsX, changeRow, kPlanYearWidth, h - changeRow},
                          QStringLiteral("Разом на рік"));
    const double monthsX = kPlanAmountsX + kPlanYearWidth;
    addRegisterHeaderCell(header, QStringLiteral("hMonths"), {monthsX, changeRow, 12 * kPlanMonthWidth, changeRow},
                          QStringLiteral("У  тому числі за місяцями"));
    // `m` counts from 0 for the position and the list of names, and from 1 in the element's name.
    // The first month starts at 67.5 mm, the last at 67.5 + 11 * 18 = 265.5. MonthNames must hold
    // twelve entries, as `at` does not allow an index past the end.
    for (int m = 0; m < 12; ++m)
        addRegisterHeaderCell(header, QStringLiteral("hMonth%1").arg(m + 1),
                              {monthsX + m * kPlanMonthWidth, 2 * changeRow, kPlanMonthWidth, h - 2 * changeRow},
                              common::MonthNames().at(m));
    return header;
}

bool isStateBudget(const common::Settings &settings)
{
    return settings.BudgetVidB == u"ДБ";
}

// The two codes planLine words as the granting and the return of credits. secondLine and yearLine
// both ask here, which keeps them in step.
bool isCredit(qint64 skr)
{
    return skr == 22 || skr == 24;
}

QString onYearLine(const common::Settings &settings)
{
    return QStringLiteral("на ") + settings.OnYear + QStringLiteral(" рік");
}

// The plan a row code changes, of the state budget or of the local ones.
QString planLine(const common::Settings &settings, qint64 skr)
{
    // Every code other than 11, 22 and 24 is worded as the special fund, and there the state
    // budget's text goes without "асигнувань".
    const bool state = isStateBudget(settings);
    const QString budget = state ? QStringLiteral("державного бюджету") : QStringLiteral("місцевих бюджетів");
    const QString plans = QStringLiteral("розподілу показників зведених планів ");
    switch (skr) {
    case 11:
        return plans + QStringLiteral("асигнувань загального фонду ") + budget;
    case 22:
        return plans + QStringLiteral("надання кредитів із загального фонду ") + budget;
    case 24:
        return plans + QStringLiteral("повернення кредитів із загального фонду ") + budget;
    default:
        return plans
            + (state ? QStringLiteral("спеціального фонду ") : QStringLiteral("асигнувань спеціального фонду "))
            + budget;
    }
}

// What the plan leaves out; the credits' year.
QString secondLine(const common::Settings &settings, qint64 skr)
{
    // Credits have no exception to name, so their year moves up into this line. With OnYear
    // "2024", SKR 22 gives "на 2024 рік" here and nothing in the third line; SKR 11 gives the
    // exception here and the year in the third.
    if (skr == 11)
        return isStateBudget(settings) ? QStringLiteral("(за винятком надання кредитів з державного бюджету)")
                                       : QStringLiteral("(за винятком надання кредитів з місцевих бюджетів)");
    if (isCredit(skr))
        return onYearLine(settings);
    return QStringLiteral("(за винятком власних надходжень бюджетних установ та відповідних видатків)");
}

QString yearLine(const common::Settings &settings, qint64 skr)
{
    // The opposite case to secondLine: blank for the credits, so the year is printed once whatever
    // the SKR.
    return isCredit(skr) ? QString() : onYearLine(settings);
}

ConsolidatedRegisterKind planKind(const common::Settings &settings)
{
    const QString vidB = settings.BudgetVidB;
    // Makes a title line of a function of settings and SKR. The code is read from the row when the
    // line prints, while the settings are copied now, so a built kind does not follow later
    // changes to them.
    const auto bySkr = [settings](QString (*line)(const common::Settings &, qint64)) -> report::RowText {
        return [settings, line](const report::Row &row) { return line(settings, documents::codeOf(row, u"SKR")); };
    };
    QString amountFields;
    // Each field ends with a comma, the last one too, because the shared query goes on with
    // another column right after them.
    for (const RegisterAmount &amount : planAmounts())
        amountFields += QStringLiteral("zr.") + amount.name + QStringLiteral(", ");
    // The fields stand in the order the struct declares them, as C++ requires of designated
    // initializers. `order` sorts by Utrvr, Vtrvr and kpolr first, matching the region, office and
    // unit groups; another order would split a unit and print its footer several times.
    return {.page = {.orientation = report::Orientation::Landscape, .margins = {5, 5, 8, 5}},
            .pageWidth = kPlanWidth,
            .approval = {.left = kPlanWidth - 80,
                         .right = kPlanWidth,
                         .postCaption = QStringLiteral("( посада )"),
                         .stamp = QStringLiteral("М.П. \"____\" _________________20__ року"),
                         .points = 8,
                         .approve = QStringLiteral("\"ЗАТВЕРДЖУЮ\""),
                         .signCaption = QStringLiteral("( підпис )")},
            .registerSuffix = QStringLiteral("р."),
            .subjectLines = {{QStringLiteral("plan"), bySkr(planLine)},
                             {QStringLiteral("second"), bySkr(secondLine)},
                             {QStringLiteral("year"), bySkr(yearLine)}},
            .ministry = QStringLiteral(" МФУ"),
            .certificateAlways = false,
            .nameLinesByLength = true,
            .columnHeader = planHeader(),
            .kvkCaption = QStringLiteral("Разом щодо голов. розпор. бюдж. коштів"),
            .kvkHeaderPerChange = true,
            .regionCodePadded = true,
            .regionCaption = QStringLiteral("(найменування органу Тарвель)"),
            .regionFooterCode =
                [](const report::Row &row) {
                    return u'(' + documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2) + u')';
                },
            .officeFooterCode =
                [](const report::Row &row) {
                    // The regional number goes without padding here, unlike in the region's
                    // footer: UTRVR 7 begins the code with a plain 7, and VTRVR follows it through
                    // paddedCode with a width of 2.
                    return u'(' + QString::number(documents::codeOf(row, u"UTRVR"))
                        + documents::paddedCode(documents::codeOf(row, u"VTRVR"), 2) + u')';
                },
            .unitCaption = QStringLiteral("(найменування  розпорядника бюджетних коштів)"),
            .unitFooter = QStringLiteral("Разом щодо розпор.бюдж.коштів"),
            .columns = {0, kPlanLevelWidth, kPlanLevelWidth, kPlanCodeWidth, kPlanLevelWidth + kPlanCodeWidth,
                        kPlanKekvWidth, kPlanAmountsX},
            .amounts = planAmounts(),
            .amountText = [settings](const report::Row &row,
                                     const data::Money &amount) { return planAmountText(settings, row, amount); },
            .counted = [vidB](const report::Row &row) { return liveAndPrintedByKind(vidB, row); },
            .summaryHeight = 14,
            .summaryNote = QString(),
            .table = QStringLiteral("ZminmTmp"),
            .amountFields = amountFields + u'\n',
            .order = QStringLiteral("order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr")};
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_PlanZmPr(common::Tdm &dm, common::GaugeService &gauge, int mode)
{
    // Gives nothing when the work table has no rows, which is how the preview learns that there is
    // nothing to show.
    return layOutConsolidatedRegister(dm, planKind(dm.settings), mode, &gauge,
                                      QStringLiteral(
                                          "Формування звіту про зміни розподілу показників звед. поміс. плану ..."));
}

void ShowR_PlanZmPr(common::Tdm &dm, common::GaugeService &gauge, int mode)
{
    // Set before the preview starts, as the layout runs inside the callback, and not put back
    // afterwards: `dm` keeps this mode after the call.
    dm.EditMode = mode;
    ui::previewForm([&dm, &gauge, mode] { return layOutR_PlanZmPr(dm, gauge, mode); }, consolidatedRegisterTexts());
}

report::LaidOutDocument layOutPlanZmRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows, int mode)
{
    // The kind is a temporary that ends with this statement, before the layout; the form works
    // because it has copied the callbacks it needs. No query runs and no office dictionary is
    // copied in, so the rows must already carry every field the form reads, the looked-up names
    // included.
    report::Report form = consolidatedRegisterForm(dm, planKind(dm.settings), mode);
    // The form takes over this share of the row source. Unlike the layout over the work table,
    // this one has no separate result for an empty set of rows.
    form.setRows(std::move(rows));
    return report::layOut(form);
}

} // namespace estimate_change_editors
