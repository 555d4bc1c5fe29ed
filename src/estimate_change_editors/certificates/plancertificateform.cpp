/*
 * Builds the report that both plan certificates print, on a landscape A4 sheet. certificateReport
 * assembles the bands from a Form and the settings without touching the query; layOutCertificate
 * then opens the query, fits the font of the amount columns to the rows and lays out the pages.
 * Many cells hold callbacks that run during layout, so the Tdm given must outlive the report.
 * Header, detail and a caller's total line share one set of column widths, which keeps their edges
 * in line.
 */
#include "estimate_change_editors/certificates/plancertificateform.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"

#include <QDate>

namespace estimate_change_editors::plancertificate {

namespace {

constexpr double kPlanLine = 5; // mm
constexpr double kTextPoints = 9;
constexpr double kCodeColumnWidth = 14;
// Twelve months and the year take 13 times 17, or 221 mm, in either form; the name column gets
// what the sheet has left.
constexpr double kMonthWidth = 17;
constexpr double kYearWidth = 17;
constexpr double kApprovalWidth = 87; // mm: the approval block at the right

// The columns whose size the fit rule sets.
const QString kMonthsColumn = QStringLiteral("months");
const QString kYearColumn = QStringLiteral("year");

double nameWidth(const Form &form)
{
    // With side margins of 5 mm the sheet is 287 mm wide, which leaves 287 - 14 - 204 - 17 = 52 mm
    // for the name. Wider margins or amount columns are taken out of this column.
    return sheetWidth(form) - kCodeColumnWidth - 12 * kMonthWidth - kYearWidth;
}

report::Band certificateTitle(common::Tdm &dm, const Form &form)
{
    const common::Settings &s = dm.settings;
    // Held as a pointer for the department callback, which runs after this function has returned.
    common::Tdm *module = &dm;
    const double width = sheetWidth(form);
    const common::HeadingPlace heading{.width = width};
    report::Band title(u"title", 20);
    common::addApprovalBlock(title, s, width - kApprovalWidth, 0, width, form.signCaption);

    common::addCertificateHeading(title, s, width, form.subject);
    // On a 287 mm sheet the date's caption starts at 215 and its box spans 227 to 249; the
    // number's caption starts at 252 and its box spans 264 to 286. Both pairs hang under the same
    // element and so share one line.
    for (const auto &[name, x] :
         {std::pair{QStringLiteral("date"), width - 72}, std::pair{QStringLiteral("number"), width - 35}}) {
        report::Element caption =
            report::Element::label(name, {x, 0, 12, kPlanLine},
                                   name == u"date" ? QStringLiteral("Дата") : QStringLiteral("Номер"));
        caption.below = QStringLiteral("year");
        title.add(caption);
        report::Element box = report::Element::frame(name + QStringLiteral("Box"), {x + 12, 0, 22, kPlanLine});
        box.below = QStringLiteral("year");
        title.add(box);
    }

    // The lines from here on are stacked by name: a line gives the element it goes under, so
    // renaming one means changing the line that follows it too. The flag also sets the width of
    // the department's code, 3 for ДБ and 2 otherwise.
    const bool state = s.BudgetVidB == u"ДБ";
    common::addBudgetKindLine(title, heading, QStringLiteral("year"), state);
    common::addHeadingLine(title, heading, QStringLiteral("unit"),
                           QStringLiteral("код за ЄДРПОУ та найменування бюджетної установи"),
                           QStringLiteral("budgetKind"), [](const report::Row &row) {
                               return documents::trimmedValue(row.value(u"N_kokpo")) + u' '
                                   + common::FixUkrLetters(documents::textOf(row.value(u"N_kpol")));
                           });

    common::addCodeLine(
        title, heading, QStringLiteral("department"), QStringLiteral("unit"),
        [state](const report::Row &row) {
            return documents::paddedCode(documents::codeOf(row, u"KVKR"), state ? 3 : 2);
        },
        [module](const report::Row &row) {
            return common::mainSpendingUnitName(*module, documents::codeOf(row, u"KVKR"),
                                                common::kSpecialFundPlanUnitRule);
        },
        QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету"));
    common::addProgrammeLines(title, heading, dm, QStringLiteral("departmentCaption"), true, form.stateCaption);

    // Mode and basis are copied now, so the basis must be stored in dm before the report is built;
    // a later change does not reach this line. The form is captured by value too, so the callback
    // does not depend on the caller's reference.
    const int mode = dm.EditMode;
    const QString basis = dm.BasisText;
    common::addHeadingLine(
        title, heading, QStringLiteral("basis"), QStringLiteral("Підстава"), QStringLiteral("localProgrammeCaption"),
        [mode, basis, form](const report::Row &row) {
            return common::basisLine(common::BasisNaming::Always, mode, basis,
                                     documents::trimmedValue(row.value(form.number)),
                                     documents::dateOr(row.value(form.date), QDate()));
        },
        3);
    report::Element unit =
        report::Element::label(QStringLiteral("hryvnias"), {width - 20, 0, 20, kPlanLine}, QStringLiteral("(грн)"))
            .rightAligned();
    unit.below = QStringLiteral("basis");
    title.add(unit);
    return title;
}

report::Band certificateColumnHeader(const Form &form)
{
    constexpr double kHeight = 16;
    const double months = amountsLeft(form);
    const double name = nameWidth(form);
    report::Band header(u"columnHeader", kHeight);
    const auto cell = [&header](const QString &element, const QRectF &box, const QString &text) {
        header.add(report::Element::label(element, box, text).points(8).bold().centred().framed());
    };
    cell(QStringLiteral("hCode"), {0, 0, kCodeColumnWidth, kHeight}, form.codeCaption);
    cell(QStringLiteral("hName"), {kCodeColumnWidth, 0, name, kHeight}, QStringLiteral("Найменування "));
    // Three tiers fill the 16 mm: the change caption 5, the months' caption 5, the month names 6.
    // The year cell spans the lower two, 5 + 6 = 11.
    cell(QStringLiteral("hChange"), {months, 0, 12 * kMonthWidth + kYearWidth, 5}, form.changeCaption);
    cell(QStringLiteral("hMonths"), {months, 5, 12 * kMonthWidth, 5}, QStringLiteral("у тому числі за місяцями:"));
    const char *const monthNames[] = {"січень", "лютий",   "березень", "квітень", "травень",  "червень",
                                      "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};
    // Here m counts from 0: with the amounts starting at 66 mm, March (m = 2) stands at 66 + 34 =
    // 100, where addAmountCells puts its figures with m = 3.
    for (int m = 0; m < 12; ++m)
        cell(QStringLiteral("hMonth%1").arg(m + 1), {months + m * kMonthWidth, 10, kMonthWidth, 6},
             QString::fromUtf8(monthNames[m]));
    cell(QStringLiteral("hYear"), {months + 12 * kMonthWidth, 5, kYearWidth, 11}, form.yearCaption);
    return header;
}

report::Band certificateDetail(const common::Settings &settings, const Form &form)
{
    report::Band detail(u"detail", kPlanLine);
    detail.add(
        report::Element::computed(QStringLiteral("d") + form.code, {0, 0, kCodeColumnWidth, kPlanLine}, form.codeText)
            .centred()
            .framedToBandBottom());
    const QString nameField = form.name;
    detail.add(report::Element::computed(
                   QStringLiteral("d") + form.name, {kCodeColumnWidth, 0, nameWidth(form), kPlanLine},
                   [nameField](const report::Row &row) {
                       return common::FixUkrLetters(documents::trimmedValue(row.value(nameField))).trimmed();
                   })
                   .framedToBandBottom());
    addAmountCells(detail, form, [settings](const QString &field, const QRectF &box) {
        return report::Element::computed(QStringLiteral("d") + field, box, [settings, field](const report::Row &row) {
            return common::maskedAmount(settings, documents::moneyOf(row.value(field)));
        });
    });
    return detail;
}

} // namespace

double sheetWidth(const Form &form)
{
    // 297 mm is the long side of A4, so this holds for the landscape page that certificateReport
    // sets.
    return 297 - form.margins.left - form.margins.right;
}

double amountsLeft(const Form &form)
{
    return kCodeColumnWidth + nameWidth(form);
}

void addAmountCells(report::Band &band, const Form &form, const AmountCell &cell)
{
    const double left = amountsLeft(form);
    const auto add = [&](const QString &field, double x, double width, const QString &column) {
        // The caller's cell brings its name and content; size, alignment, frame and face are set
        // here, after it, so that detail and total lines look alike. Bold is left alone, which
        // lets the general-fund total keep it.
        report::Element element = cell(field, {x, 0, width, band.height}).points(7).rightAligned().framedToBandBottom();
        element.font.family = QStringLiteral("Liberation Sans Narrow");
        // layOutCertificate addresses the cells by this column name when it replaces the 7 points
        // with the fitted size.
        element.column = column;
        band.add(element);
    };
    for (int m = 1; m <= 12; ++m)
        add(form.month.arg(m), left + (m - 1) * kMonthWidth, kMonthWidth, kMonthsColumn);
    add(form.year, left + 12 * kMonthWidth, kYearWidth, kYearColumn);
}

report::Report certificateReport(common::Tdm &dm, const Form &form)
{
    report::Report r;
    r.title = form.title;
    r.page.orientation = report::Orientation::Landscape;
    r.page.margins = form.margins;
    r.font.pointSize = kTextPoints;
    r.titleBand = certificateTitle(dm, form);
    r.columnHeader = certificateColumnHeader(form);
    r.detail = certificateDetail(dm.settings, form);
    r.summary = common::certificateSignatures(dm.settings, form.signatures, sheetWidth(form));
    r.pageFooter = report::pageNumberFooter(u"page", {sheetWidth(form) - 40, 0, 40, 4}, report::HAlign::Right, 7);
    return r;
}

std::optional<report::LaidOutDocument> layOutCertificate(report::Report report, sql::Query &query, const Form &form)
{
    // The rows must be open before the fitting below dereferences them; with no rows the function
    // ends here.
    if (!report::openRows(query, report))
        return std::nullopt;
    const common::AmountColumnSizes sizes = common::fitAmountColumns(*report.rows(), form.month, form.year);
    // The twelve months share one size and the year has its own. Both must be set before layOut,
    // which works from the report as it then stands.
    report.setColumnFontSize(kMonthsColumn, sizes.months);
    report.setColumnFontSize(kYearColumn, sizes.year);
    return report::layOut(report);
}

} // namespace estimate_change_editors::plancertificate
