/*
 * Lays out and previews a portrait register of estimate changes, with the general fund, the
 * special fund and their sum on each line. The show function wraps the layout function in a
 * callback for the preview; the layout function names the query and its two amount fields and
 * leaves reading and paging to the shared layOutRegister, which gets the form through a callback
 * as well. Header and detail are separate bands kept in line by common column constants. The row
 * lambdas hold copies of the settings, but the department's name is read through a pointer to the
 * data module, which has to stay alive until layout ends.
 */
#include "estimate_change_editors/registerprints/individualregister.h"

#include "estimate_change_editors/registerprints/individualparts.h"

#include "estimate_change_registers/forming/registerrows.h"

#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

namespace estimate_change_editors {

namespace {

namespace parts = individualparts;
using report::Element;

constexpr double kRegisterWidth = 195; // mm: A4 portrait inside the margins 5 and 10
constexpr double kRegisterRow = 5;     // mm
constexpr parts::TitlePlace kRegisterTitle{.width = kRegisterWidth, .approvalX = 120};
constexpr double kRegisterCodeWidth = 35;
constexpr double kRegisterEconomicWidth = 30;
constexpr double kRegisterFundWidth = 43;
// The amounts start at 35 + 30 = 65 mm; three columns of 43 stand at 65, 108 and 151 and end at
// 194, within the page's 195.
constexpr double kRegisterAmountsX = kRegisterCodeWidth + kRegisterEconomicWidth;

report::Band registerTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    common::Tdm *module = &dm;
    report::Band title(u"title", 90);
    parts::addApproval(title, dm, kRegisterTitle, QStringLiteral("(підпис)"));
    const auto centred = [&title](const QString &name, double y, report::RowText text) {
        title.add(Element::computed(name, {0, y, kRegisterWidth, 6}, std::move(text)).points(11).bold().centred());
    };
    centred(QStringLiteral("register"), 54, parts::registerLine);
    // The year comes from the settings and not from the table, so the line is made once here and
    // the lambda ignores the row it is given.
    const QString year = common::estimateYearLine(QStringLiteral("кошторису"), s);
    centred(QStringLiteral("year"), 60, [year](const report::Row &) { return year; });
    centred(QStringLiteral("certificate"), 66, [](const report::Row &row) {
        return parts::certificateLine(row, QStringLiteral("довідка № "), true, QStringLiteral(" р."));
    });
    // The three code and name lines stand 5 mm apart at 74, 79 and 84, starting 2 mm below the
    // certificate's line, which takes 66 to 72. Another line here needs more than the band's 90
    // mm.
    parts::addCodeAndName(
        title, kRegisterWidth, QStringLiteral("department"), 74,
        [s](const report::Row &row) { return parts::departmentCode(s, row); },
        [module](const report::Row &row) { return parts::departmentName(*module, row); });
    parts::addCodeAndName(
        title, kRegisterWidth, QStringLiteral("unit"), 79,
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6); },
        parts::unitName);
    parts::addCodeAndName(
        title, kRegisterWidth, QStringLiteral("office"), 84,
        [s](const report::Row &row) { return parts::officeCode(s, row); }, parts::officeName);
    title.add(Element::label(QStringLiteral("hryvnias"), {kRegisterWidth - 20, 84, 20, kRegisterRow},
                             QStringLiteral("(грн.)"))
                  .rightAligned());
    return title;
}

report::Band registerHeader()
{
    report::Band header(u"columnHeader", 12);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(Element::label(name, box, text).points(8).bold().centred().framed());
    };
    cell(QStringLiteral("hCode"), {0, 0, kRegisterCodeWidth, 12}, QStringLiteral("КПК"));
    cell(QStringLiteral("hEconomic"), {kRegisterCodeWidth, 0, kRegisterEconomicWidth, 12},
         QStringLiteral("КЕКВ/ КККБ"));
    // One caption of 129 mm spans the three amount columns. It and the captions under it take 6 mm
    // each, so together they end level with the 12 mm cells of the two codes.
    cell(QStringLiteral("hChange"), {kRegisterAmountsX, 0, 3 * kRegisterFundWidth, 6},
         QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    cell(QStringLiteral("hGeneral"), {kRegisterAmountsX, 6, kRegisterFundWidth, 6}, QStringLiteral("загальний фонд"));
    cell(QStringLiteral("hSpecial"), {kRegisterAmountsX + kRegisterFundWidth, 6, kRegisterFundWidth, 6},
         QStringLiteral("спеціальний фонд"));
    cell(QStringLiteral("hTotal"), {kRegisterAmountsX + 2 * kRegisterFundWidth, 6, kRegisterFundWidth, 6},
         QStringLiteral("Усього"));
    return header;
}

report::Band registerDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kRegisterRow);
    detail.add(Element::computed(QStringLiteral("dCode"), {0, 0, kRegisterCodeWidth, kRegisterRow},
                                 [settings](const report::Row &row) { return parts::programmeCell(settings, row); })
                   .centred()
                   .framedToBandBottom());
    detail.add(Element::computed(QStringLiteral("dEconomic"),
                                 {kRegisterCodeWidth, 0, kRegisterEconomicWidth, kRegisterRow}, parts::economicCell)
                   .centred()
                   .framedToBandBottom());
    // The column is an index from 0 that becomes a place only here. Header and detail agree only
    // while both keep the order general, special, total.
    const auto amount = [&detail](const QString &name, int column, report::RowText text) {
        detail.add(
            Element::computed(name,
                              {kRegisterAmountsX + column * kRegisterFundWidth, 0, kRegisterFundWidth, kRegisterRow},
                              std::move(text))
                .rightAligned()
                .framedToBandBottom());
    };
    amount(QStringLiteral("dGeneral"), 0,
           [settings](const report::Row &row) { return parts::amountCell(settings, row, u"SUTVGR"); });
    amount(QStringLiteral("dSpecial"), 1,
           [settings](const report::Row &row) { return parts::amountCell(settings, row, u"SUTVSGR"); });
    // The total is not among the amounts asked of the query: the two changes are added first and
    // only the sum is turned into text. Changes of 150.00 and -40.00 give 110.00, and equal
    // changes of opposite sign cancel to zero though both funds have changed.
    amount(QStringLiteral("dTotal"), 2, [settings](const report::Row &row) {
        return common::sumText(settings,
                               documents::moneyOf(row.value(u"SUTVGR")) + documents::moneyOf(row.value(u"SUTVSGR")),
                               true);
    });
    return detail;
}

report::Report registerForm(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("Реєстр змін кошторису");
    // The first and third margins are the sides: 210 - 5 - 10 leaves the 195 mm of kRegisterWidth,
    // so the constant has to follow a change made here. The orientation is not set and keeps the
    // report's default.
    r.page.margins = {5, 3, 10, 5};
    r.font.pointSize = 9;
    r.titleBand = registerTitle(dm);
    r.columnHeader = registerHeader();
    r.detail = registerDetail(dm.settings);
    r.summary = parts::signersSummary(dm.settings, kRegisterWidth);
    r.pageFooter = report::pageNumberFooter(u"page", {kRegisterWidth - 30, 0, 30, kRegisterRow}, report::HAlign::Right);
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_ikoshtZmPr(common::Tdm &dm, common::GaugeService &gauge)
{
    gauge.AddGaugeLine(QStringLiteral("Формування звіту про зміни показників звед. кошторисів ..."));
    // Two amounts are enough, as the detail band works out the third column. No table is named, so
    // that member keeps its default, unlike in the monthly plan's register, which names its own.
    return parts::layOutRegister(dm,
                                 {.queryName = QStringLiteral("qrZminrTmp"),
                                  .amounts = {QStringLiteral("SUTVGR"), QStringLiteral("SUTVSGR")},
                                  .form = [&dm] { return registerForm(dm); }},
                                 [&gauge] { gauge.HideGauge(); });
}

void ShowR_ikoshtZmPr(common::Tdm &dm, common::GaugeService &gauge)
{
    ui::previewForm([&] { return layOutR_ikoshtZmPr(dm, gauge); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

} // namespace estimate_change_editors
