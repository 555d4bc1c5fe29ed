/*
 * Builds and previews a landscape register of changes to a monthly plan, with the year's change
 * and twelve monthly ones on each detail line. The show function hands the layout to the preview;
 * the layout gives a query name, amount fields, a table and a form builder to the shared
 * layOutRegister, which returns pages or nothing. Column header and detail are separate bands that
 * meet only through the shared width constants. Texts that depend on a row are lambdas run later,
 * during layout: they copy the settings but reach the data module by pointer, so the module must
 * outlive the layout.
 */
#include "estimate_change_editors/registerprints/individualplanregister.h"

#include "estimate_change_editors/registerprints/individualparts.h"

#include "estimate_change_registers/forming/registerrows.h"

#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

namespace estimate_change_editors {

namespace {

namespace parts = individualparts;
using report::Element;

constexpr double kIndividualPlanRegisterWidth = 287; // mm: A4 landscape inside the margins 5 and 5
constexpr double kIndividualPlanRegisterRow = 5;     // mm
constexpr parts::TitlePlace kIndividualPlanRegisterTitle{.width = kIndividualPlanRegisterWidth, .approvalX = 200};
constexpr double kIndividualPlanCodeWidth = 17;
constexpr double kIndividualPlanEconomicWidth = 14;
constexpr double kIndividualPlanYearWidth = 28;
constexpr double kIndividualPlanMonthWidth = 19;
// The year column starts at 17 + 14 = 31 mm and the months at 31 + 28 = 59; twelve months of 19
// take 228 and end exactly at the 287 mm of the page. Widening one column means taking as much
// from another.
constexpr double kIndividualPlanYearX = kIndividualPlanCodeWidth + kIndividualPlanEconomicWidth;
constexpr double kIndividualPlanMonthsX = kIndividualPlanYearX + kIndividualPlanYearWidth;

// The plan the register changes, by its row code and the budget kind.
QString planLine(qint64 skr, bool state)
{
    const QString budget = state ? QStringLiteral("державного бюджету") : QStringLiteral("місцевих бюджетів");
    // Codes other than these three fall to the special fund. generalFund lists the same three and
    // has to change together with this switch, or the title would name one fund and arrange its
    // lines for the other. Each prefix ends in a space because the budget's name is joined
    // straight on.
    switch (skr) {
    case 11:
        return QStringLiteral("плану асигнувань загального фонду ") + budget;
    case 22:
        return QStringLiteral("плану надання кредитів із загального фонду ") + budget;
    case 24:
        return QStringLiteral("плану повернення кредитів із загального фонду ") + budget;
    default:
        return QStringLiteral("плану спеціального фонду ") + budget;
    }
}

bool generalFund(qint64 skr)
{
    return skr == 11 || skr == 22 || skr == 24;
}

report::Band planRegisterTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    // The department's lambda captures this pointer and so reads the live module when its text is
    // computed, while the settings are captured by value and stay as they were when the title was
    // built.
    common::Tdm *module = &dm;
    const bool state = s.BudgetKind == u"ДБ";
    report::Band title(u"title", 102);
    parts::addApproval(title, dm, kIndividualPlanRegisterTitle, QStringLiteral("( підпис, ініціали, прізвище )"));
    const auto centred = [&title](const QString &name, double y, report::RowText text) {
        title.add(Element::computed(name, {0, y, kIndividualPlanRegisterWidth, 6}, std::move(text))
                      .points(11)
                      .bold()
                      .centred());
    };
    centred(QStringLiteral("register"), 54, [](const report::Row &row) {
        return common::changeRegisterLine(documents::numberText(row.value(u"NR")), qz::today(), QStringLiteral("р."));
    });
    centred(QStringLiteral("plan"), 60,
            [state](const report::Row &row) { return planLine(documents::codeOf(row, u"SKR"), state); });
    // The general fund's year stands in the second line, the working year as the rest of the run prints it.
    const QString year = common::workingYearLine(s);
    // Just one of this line and the next carries the year. With SKR 22 the year stands here at 66
    // mm and the line at 72 is empty; with a code outside the general fund the note on own
    // revenues stands here and the year moves down to 72.
    centred(QStringLiteral("second"), 66, [year](const report::Row &row) {
        return generalFund(documents::codeOf(row, u"SKR"))
            ? year
            : QStringLiteral("(за винятком власних надходжень бюджетних установ та відповідних видатків)");
    });
    centred(QStringLiteral("year"), 72,
            [year](const report::Row &row) { return generalFund(documents::codeOf(row, u"SKR")) ? QString() : year; });
    centred(QStringLiteral("certificate"), 78, [](const report::Row &row) {
        return parts::certificateLine(row, QStringLiteral("довідка № "), false, QStringLiteral("р."));
    });
    parts::addCodeAndName(
        title, kIndividualPlanRegisterWidth, QStringLiteral("department"), 86,
        [s](const report::Row &row) { return parts::departmentCode(s, row); },
        [module](const report::Row &row) { return parts::departmentName(*module, row, parts::StateBudget::ByKind); });
    parts::addCodeAndName(
        title, kIndividualPlanRegisterWidth, QStringLiteral("unit"), 91,
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6); },
        parts::unitName);
    // These two elements are added by the call just above under the prefix "unit", so the loop has
    // to come after it and follow any change of that prefix.
    for (const QString &name : {QStringLiteral("unitCode"), QStringLiteral("unitName")})
        title.element(name).font.italic = true;
    parts::addCodeAndName(
        title, kIndividualPlanRegisterWidth, QStringLiteral("office"), 96,
        [s](const report::Row &row) { return parts::officeCode(s, row); }, parts::officeName);
    // Shares the office's line in the last 20 mm of the width and ends at 101 mm, just inside the
    // band's 102.
    title.add(Element::label(QStringLiteral("hryvnias"),
                             {kIndividualPlanRegisterWidth - 20, 96, 20, kIndividualPlanRegisterRow},
                             QStringLiteral("(грн.)"))
                  .rightAligned());
    return title;
}

report::Band planRegisterHeader()
{
    report::Band header(u"columnHeader", 12);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(Element::label(name, box, text).points(8).bold().centred().framed());
    };
    cell(QStringLiteral("hCode"), {0, 0, kIndividualPlanCodeWidth, 12}, QStringLiteral("КПК"));
    cell(QStringLiteral("hEconomic"), {kIndividualPlanCodeWidth, 0, kIndividualPlanEconomicWidth, 12},
         QStringLiteral("КЕКВ/ КККБ"));
    cell(QStringLiteral("hYear"), {kIndividualPlanYearX, 0, kIndividualPlanYearWidth, 12},
         QStringLiteral("Разом на рік"));
    cell(QStringLiteral("hMonths"), {kIndividualPlanMonthsX, 0, 12 * kIndividualPlanMonthWidth, 5},
         QStringLiteral("У  тому числі за місяцями"));
    const char *const months[] = {"січень", "лютий",   "березень", "квітень", "травень",  "червень",
                                  "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};
    // The 5 mm of the joint caption and the 7 of a month fill the band's 12. January starts at 59
    // mm and December at 59 + 11 * 19 = 268, which ends at 287.
    for (int m = 0; m < 12; ++m)
        cell(QStringLiteral("hMonth%1").arg(m + 1),
             {kIndividualPlanMonthsX + m * kIndividualPlanMonthWidth, 5, kIndividualPlanMonthWidth, 7},
             QString::fromUtf8(months[m]));
    return header;
}

report::Band planRegisterDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kIndividualPlanRegisterRow);
    detail.add(Element::computed(QStringLiteral("dCode"), {0, 0, kIndividualPlanCodeWidth, kIndividualPlanRegisterRow},
                                 [settings](const report::Row &row) { return parts::programmeCell(settings, row); })
                   .centred()
                   .framedToBandBottom());
    detail.add(
        Element::computed(QStringLiteral("dEconomic"),
                          {kIndividualPlanCodeWidth, 0, kIndividualPlanEconomicWidth, kIndividualPlanRegisterRow},
                          parts::economicCell)
            .centred()
            .framedToBandBottom());
    // The field name serves twice: after a "d" it names the element, and by itself it is the key
    // into the row. It and the settings are copied into the inner lambda, since that runs after
    // this function has returned.
    const auto amount = [&detail, settings](const QString &field, double x, double width) {
        detail.add(Element::computed(QStringLiteral("d") + field, {x, 0, width, kIndividualPlanRegisterRow},
                                     [settings, field](const report::Row &row) {
                                         return common::maskedAmount(settings, documents::moneyOf(row.value(field)));
                                     })
                       .points(8)
                       .rightAligned()
                       .framedToBandBottom());
    };
    amount(QStringLiteral("SUTVRR"), kIndividualPlanYearX, kIndividualPlanYearWidth);
    for (int m = 1; m <= 12; ++m)
        amount(QStringLiteral("SUTV%1R").arg(m), kIndividualPlanMonthsX + (m - 1) * kIndividualPlanMonthWidth,
               kIndividualPlanMonthWidth);
    return detail;
}

report::Report planRegisterForm(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("Реєстр змін помісячного плану");
    r.page.orientation = report::Orientation::Landscape;
    r.page.margins = {5, 3, 5, 5};
    r.font.pointSize = 9;
    r.titleBand = planRegisterTitle(dm);
    r.columnHeader = planRegisterHeader();
    r.detail = planRegisterDetail(dm.settings);
    r.summary = parts::signersSummary(dm.settings, kIndividualPlanRegisterWidth);
    // Has to follow the assignment above, as the arrow reaches into the value just set. It keeps
    // the signers from standing on a page without any line of the register.
    r.summary->keepWithPrevious = true;
    r.pageFooter =
        report::pageNumberFooter(u"page", {kIndividualPlanRegisterWidth - 30, 0, 30, kIndividualPlanRegisterRow},
                                 report::HAlign::Right);
    return r;
}

// Gives SUTVRR and SUTV1R to SUTV12R, the same thirteen names that planRegisterDetail puts
// together for its cells. The two lists are built apart, so a renamed field has to be changed in
// both.
QStringList individualPlanAmounts()
{
    QStringList amounts{QStringLiteral("SUTVRR")};
    for (int m = 1; m <= 12; ++m)
        amounts << QStringLiteral("SUTV%1R").arg(m);
    return amounts;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iPlanZmPr(common::Tdm &dm, common::GaugeService &gauge)
{
    gauge.AddGaugeLine(QStringLiteral("Формування звіту про зміни розподілу показників звед. поміс. плану ..."));
    // The form goes in as a function, so the moment of building it is left to layOutRegister. The
    // gauge is hidden through the last callback rather than after the call, so it can go before
    // the pages are finished.
    return parts::layOutRegister(dm,
                                 {.queryName = QStringLiteral("qrZminmTmp"),
                                  .amounts = individualPlanAmounts(),
                                  .table = estimate_change_registers::planRegister().name,
                                  .form = [&dm] { return planRegisterForm(dm); }},
                                 [&gauge] { gauge.HideGauge(); });
}

void ShowR_iPlanZmPr(common::Tdm &dm, common::GaugeService &gauge)
{
    ui::previewForm([&] { return layOutR_iPlanZmPr(dm, gauge); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

} // namespace estimate_change_editors
