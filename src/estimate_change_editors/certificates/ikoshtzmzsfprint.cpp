/*
 * Prints the summary of the special fund's figures on a landscape page, one row for each line the
 * query lets through from ZmnriTmp.dbf. summaryForm joins the title, the shared fund header, the
 * detail and the signers; the detail takes its amount columns from common::summaryFundColumns, so
 * the fields the query selects must match that list. Cells are functions of the report row and are
 * worked out during layout. The codes in KEKVR steer three things at once: which lines are read,
 * what the code cell shows and how the row is styled. The public pair splits into laying out the
 * pages and previewing them.
 */
#include "estimate_change_editors/certificates/ikoshtzmzsfprint.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

namespace estimate_change_editors {

namespace {

// An A4 sheet is 297 mm wide on its side, and 297 - 5 - 8 leaves 284. The margins set in
// summaryForm have to agree with this.
constexpr double kSummaryPageWidth = 284; // mm: A4 landscape inside the margins 5 and 8
constexpr double kSummaryRow = 5;         // mm
constexpr double kSummaryCellPoints = 6.5;

// The line of the subgroups' filler: its code cell stays empty and the
// codes of the fees and of the other own revenues print "x".
constexpr qint64 kFillerLine = 16;

QString summaryRowCode(qint64 kekv)
{
    // Codes 10, 11 and 18 print "x" in place of a number and 16 prints nothing; 2111, for example,
    // prints as it is.
    if (kekv == 10 || kekv == 11 || kekv == 18)
        return QStringLiteral("x");
    return kekv == kFillerLine ? QString() : QString::number(kekv);
}

report::Band summaryTitle(common::Tdm &dm)
{
    report::Band title(u"title", 60);
    title.add(
        report::Element::label(QStringLiteral("topUnit"), {0, 0, 20, kSummaryRow}, QStringLiteral("(грн)")).points(8));
    const char *const approval[] = {"ЗАТВЕРДЖЕНО", "Наказ Міністерства фінансів України", "28.01.2002 № 57",
                                    "(у редакції наказу Міністерства фінансів України", "04.12.2015 № 1118)"};
    // Five lines of 3.5 mm in a block 75 mm wide at the right edge end at 17.5, clear of the
    // heading at 20.
    for (int i = 0; i < 5; ++i)
        title.add(report::Element::label(QStringLiteral("approval%1").arg(i + 1),
                                         {kSummaryPageWidth - 75, i * 3.5, 75, 3.5}, QString::fromUtf8(approval[i]))
                      .points(7));
    title.add(report::Element::label(QStringLiteral("heading"), {0, 20, kSummaryPageWidth, 6},
                                     QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ КОШТОРИСУ на ")
                                         + dm.settings.OnYear + QStringLiteral(" рік"))
                  .points(11)
                  .bold()
                  .centred());
    // The unit, department and programme lines hang below the element named "heading", so that
    // name must stay the same in both places.
    documents::addOfficialHeading(
        title, dm,
        {.above = QStringLiteral("heading"),
         .width = kSummaryPageWidth,
         .unitCaption = QStringLiteral("(код за ЄДРПОУ та найменування бюджетної установи, організації)"),
         .stateCaption =
             QStringLiteral("код та назва програмної класифікації видатків та кредитування  державного бюджету "),
         .kvkCaption = QStringLiteral("код та назва відомчої класифікації видатків та кредитування"),
         .unitRule = common::kSpecialFundSummaryUnitRule,
         .programmes = common::ProgrammeDictionary::CurrentBudget});
    return title;
}

report::Band summaryDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kSummaryRow);
    detail.add(report::Element::computed(QStringLiteral("dName"), {0, 0, common::kSummaryNameWidth, kSummaryRow},
                                         [](const report::Row &row) {
                                             return common::FixUkrLetters(
                                                 documents::trimmedValue(row.value(u"NKEKVR")));
                                         })
                   .points(kSummaryCellPoints)
                   .framedToBandBottom());
    detail.add(report::Element::computed(QStringLiteral("dCode"),
                                         {common::kSummaryNameWidth, 0, common::kSummaryCodeWidth, kSummaryRow},
                                         [](const report::Row &row) {
                                             return summaryRowCode(documents::codeOf(row, u"KEKVR"));
                                         })
                   .points(kSummaryCellPoints)
                   .centred()
                   .framedToBandBottom());
    // Computed once here and copied into each cell function together with the settings, since
    // those functions run after this one has returned.
    const QString mask = common::SumMask(settings);
    const std::vector<common::FundColumn> &columns = common::summaryFundColumns();
    // The amounts start where the name and code columns end; column i then lies i amount widths
    // further right.
    const double left = common::kSummaryNameWidth + common::kSummaryCodeWidth;
    for (size_t i = 0; i < columns.size(); ++i) {
        // The table's fields carry an R after the column's own name: a column S101 is read from
        // S101R. A column added to the shared list needs its field in the query too.
        const QString field = columns[i].field + u'R';
        // The codes under the total of their group print the filler; the
        // other receipts span the last three widths.
        const bool subgroup = i > 0 && columns[i].group != 0 && columns[i - 1].group == columns[i].group;
        // The tripled width works because this is the last column: positions are counted in single
        // widths, so a wide column anywhere else would cover its neighbours.
        const bool others = i + 1 == columns.size();
        const double width = others ? 3 * common::kSummaryAmountWidth : common::kSummaryAmountWidth;
        detail.add(report::Element::computed(QStringLiteral("d") + field,
                                             {left + double(i) * common::kSummaryAmountWidth, 0, width, kSummaryRow},
                                             [settings, mask, field, subgroup](const report::Row &row) {
                                                 if (subgroup && documents::codeOf(row, u"KEKVR") == kFillerLine)
                                                     return QStringLiteral("x");
                                                 return common::certificateAmount(settings, mask,
                                                                                  documents::moneyOf(row.value(field)));
                                             })
                       .points(kSummaryCellPoints)
                       .rightAligned()
                       .framedToBandBottom());
    }
    detail.beforePrint = documents::officialRowStyler({
        {{10, 16, 18, 2000, 2100}, {.bold = true, .centred = true}},
        {{2400, 2600, 2700, 2800}, {.bold = true, .italic = true}},
        {{2110, 2120, 2200, 3000, 3100, 3200, 4110, 4210}, {.bold = true}},
        {{2111, 2112, 2113, 2271, 2272, 2273, 2274, 2275, 2276, 2281, 2282,
          3121, 3122, 3131, 3132, 3141, 3142, 3143, 4111, 4112, 4113},
         {.italic = true}},
    });
    return detail;
}

// The signers, the stamp with the date to fill by hand and, at the right,
// the notes in the narrow lines of the form.
report::Band summarySigners(const common::Settings &settings)
{
    report::Band summary(u"summary", 36);
    const common::SignerPlace place{110, 115, 35, 155, 50};
    // Both signers share one set of column positions and differ in height, 3 and 13 mm; the stamp
    // line follows at 23.
    common::addSigner(summary, place, QStringLiteral("keru"), 3, settings.PKeru.trimmed(), settings.Keru.trimmed());
    common::addSigner(summary, place, QStringLiteral("buh"), 13, settings.PBuh.trimmed(), settings.Buh.trimmed());
    summary.add(report::Element::label(QStringLiteral("stamp"), {0, 23, 20, kSummaryRow}, QStringLiteral("М.П.")));
    summary.add(report::Element::label(QStringLiteral("signedOn"), {20, 23, 90, kSummaryRow},
                                       QStringLiteral("   \"____\" ___________________20___р.")));
    // The notes take the right 62 mm, from 222 to 284, beside the signers.
    report::Element notes =
        report::Element::label(QStringLiteral("notes"), {kSummaryPageWidth - 62, 0, 62, kSummaryRow},
                               QStringLiteral("** Плануються за наявності \r\n"
                                              "підстав.\r\n"
                                              "*** Заповнюється за \r\n"
                                              "відповідними видами інших \r\n"
                                              "надходжень згідно з \r\n"
                                              "кошторисом.\r\n"
                                              "**** Проставляється сума \r\n"
                                              "залишків грошових коштів, на яку \r\n"
                                              "внесено зміни до кошторису."))
            .points(6.5);
    // The text carries its own line breaks, and wrapping could split its nine lines again.
    notes.wordWrap = false;
    summary.add(notes);
    return summary;
}

report::Report summaryForm(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("Зведення показників спеціального фонду кошторису");
    r.page.orientation = report::Orientation::Landscape;
    // The left and right margins are the 5 and 8 that the page width was reckoned from.
    r.page.margins = {5, 5, 8, 5};
    r.font.pointSize = 8;
    r.titleBand = summaryTitle(dm);
    r.columnHeader = common::summaryFundHeader();
    r.detail = summaryDetail(dm.settings);
    r.summary = summarySigners(dm.settings);
    r.pageFooter = common::productPageFooter(kSummaryPageWidth);
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_ikoshtZMzsfPr2(common::Tdm &dm)
{
    // Only the lines of two- and four-digit codes print; the recipient is
    // named from the network of its own department.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZdbrZsfiTmp"));
    query.setSql(QStringLiteral(
        "SELECT zr.BUDGETR, zr.SRKR, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR, zr.KFKR, zr.KEKVR, zr.SKR,\n"
        "zr.SUTVGR, zr.SUTVSGR, zr.SUTVSR, zr.S100R, zr.S101R, zr.S102R, zr.S103R, zr.S104R, zr.SUTVDR,\n"
        "zr.S200R, zr.S201R, zr.S202R, zr.S203R, zr.S204R, zr.S205R, zr.SUTVIR, zr.NKEKVR,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kpol,\n"
        "(select fp.Kokpo from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kokpo\n"
        "from\n"
        "\"ZmnriTmp.Dbf\"\n"
        "zr\n"
        "where (zr.KVKR <> 0) and (zr.KEKVR not in (12, 14, 15, 17, 19, 20, 21)) and\n"
        "(zr.KEKVR between 10 and 99 or zr.KEKVR between 1000 and 9999)\n"
        "order by zr.rowid"));
    // No progress window takes part here, so reading the rows and laying them out is left to a
    // single call.
    report::Report form = summaryForm(dm);
    return report::layOutRows(query, form);
}

void ShowR_ikoshtZMzsfPr2(common::Tdm &dm)
{
    // The first text is for a form without lines, the second for a failure while it is being made.
    ui::previewForm([&] { return layOutR_ikoshtZMzsfPr2(dm); },
                    {QStringLiteral("Дані відсутні"), common::loadFailureText()});
}

} // namespace estimate_change_editors
