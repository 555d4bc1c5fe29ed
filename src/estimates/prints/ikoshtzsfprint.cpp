/*
 * Lays out the special-fund summary of one programme from the rows in "ZdbriTmp.dbf" and previews
 * it. layOutOfficialSummary does the work for both public functions: it builds the bands, runs the
 * query, attaches its rows to the form and turns the form into pages. The bands hold functions
 * that read the row by column name while the pages are laid out, so the query's column names and
 * the names used in the bands have to agree. The gauge is optional: the preview passes the
 * progress window to be hidden, the plain layout passes null.
 */
#include "estimates/prints/ikoshtzsfprint.h"

#include "estimates/prints/specialfund.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

namespace estimates {

namespace {

constexpr double kFormPoints = 8;
constexpr double kFormCellPoints = 6.5;
constexpr double kFormRow = 5;         // mm
constexpr double kFormPageWidth = 284; // mm: A4 landscape inside the margins
constexpr double kNameWidth = common::kSummaryNameWidth;
constexpr double kCodeWidth = common::kSummaryCodeWidth;
constexpr double kAmountWidth = common::kSummaryAmountWidth;

// The form's own rows whose code cell prints "x": revenues, receipts to the
// special fund, expenditure, financing.
bool technicalRow(qint64 code)
{
    return code == 10 || code == 11 || code == 18 || code == 26;
}

report::Band formTitle(common::Tdm &dm)
{
    report::Band title(u"title", 60);
    title.add(report::Element::label(QStringLiteral("heading"), {0, 0, kFormPageWidth, 6},
                                     QStringLiteral("Зведення показників спеціального фонду кошторису")
                                         + QStringLiteral(" на ") + dm.settings.OnYear + QStringLiteral(" рік"))
                  .points(11)
                  .bold()
                  .centred());
    // The heading block is given the name of the element added just above, "heading", so renaming
    // that label means changing it here too.
    documents::addOfficialHeading(
        title, dm,
        {QStringLiteral("heading"), kFormPageWidth,
         QStringLiteral("(код за ЄДРПОУ та найменування бюджетної установи, органіізації)"),
         QStringLiteral("код та назва програмної класифікації видатків та кредитування  державного бюджету ")});
    return title;
}

report::Band formDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kFormRow);
    detail.add(report::Element::computed(QStringLiteral("dName"), {0, 0, kNameWidth, kFormRow},
                                         [](const report::Row &row) {
                                             return common::FixUkrLetters(
                                                 documents::trimmedValue(row.value(u"NKEKVR")));
                                         })
                   .points(kFormCellPoints)
                   .framedToBandBottom());
    detail.add(report::Element::computed(QStringLiteral("dCode"), {kNameWidth, 0, kCodeWidth, kFormRow},
                                         [](const report::Row &row) {
                                             const qint64 code = documents::codeOf(row, u"KEKVR");
                                             return technicalRow(code) ? QStringLiteral("x") : QString::number(code);
                                         })
                   .points(kFormCellPoints)
                   .centred()
                   .framedToBandBottom());
    // The other receipts print in the last of their three columns.
    const std::vector<common::FundColumn> &columns = common::summaryFundColumns();
    // The amounts start right of the name and code columns. Each x below is this edge plus a whole
    // number of amount widths.
    const double left = kNameWidth + kCodeWidth;
    for (size_t i = 0; i < columns.size(); ++i) {
        // The query's amount columns carry a trailing r, so a field such as SUTVS is read as
        // SUTVSR. A column added to the shared list needs its counterpart in the SELECT below.
        const QString field = columns[i].field + u'R';
        const bool summed = i == 0 || i + 1 == columns.size(); // the special fund and the other receipts
        // The last field is moved two columns right, to leave room for the blank cells d14 and d15
        // at offsets 11 and 12. That fits a list of twelve fields: the eleventh (i = 10) stands at
        // offset 10 and the twelfth (i = 11) at 11 + 2 = 13.
        const double x =
            i + 1 == columns.size() ? left + double(i + 2) * kAmountWidth : left + double(i) * kAmountWidth;
        // The settings are captured by value, because the function runs during layout, after
        // formDetail has returned.
        detail.add(report::Element::computed(QStringLiteral("d") + field, {x, 0, kAmountWidth, kFormRow},
                                             [settings, field, summed](const report::Row &row) {
                                                 // In the row of code 26 just the first and the last
                                                 // field print a figure; the columns between them
                                                 // print "x".
                                                 if (!summed && documents::codeOf(row, u"KEKVR") == 26)
                                                     return QStringLiteral("x");
                                                 return common::FormatSum(amountOf(row, field), settings);
                                             })
                       .points(kFormCellPoints)
                       .rightAligned()
                       .framedToBandBottom());
    }
    // The number n counts the form's columns from the name as 1 and the code as 2, so the first
    // amount is column 3 and n - 3 is the offset: 14 gives 11 and 15 gives 12. The cells stay
    // empty but are framed, which keeps the grid unbroken.
    for (int n = 14; n <= 15; ++n)
        detail.add(report::Element::label(QStringLiteral("d%1").arg(n),
                                          {left + (n - 3) * kAmountWidth, 0, kAmountWidth, kFormRow}, QString())
                       .points(kFormCellPoints)
                       .framedToBandBottom());

    // Styles go by row code, with the name and the code cell set separately: 2110 is bold in both,
    // 2100 sets bold without codeBold, and 2111 is italic in both.
    detail.beforePrint = documents::officialRowStyler({
        {{10, 18, 2000}, {.bold = true, .centred = true, .codeBold = true}},
        {{2110, 2120, 2200, 3000, 3100, 3200, 4110, 9000}, {.bold = true, .codeBold = true}},
        {{2100, 4210}, {.bold = true}},
        {{2400, 2600, 2700}, {.bold = true, .italic = true, .codeBold = true, .codeItalic = true}},
        {{2111, 2112, 2271, 2272, 2273, 2274, 2275, 2281, 2282, 3121, 3122, 3131, 3132, 3141, 3142, 3143, 4111, 4112,
          4113},
         {.italic = true, .codeItalic = true}},
    });
    return detail;
}

report::Band formSummary(const common::Settings &settings)
{
    report::Band summary(u"summary", 50);
    const common::SignerPlace place{110, 120, 40, 170, 110, kFormPoints};
    // The head's post is cut to 125 characters after trimming; the accountant's below is printed
    // at full length.
    common::addSigner(summary, place, QStringLiteral("keru"), 3, settings.PKeru.trimmed().left(125),
                      settings.Keru.trimmed());
    common::addSigner(summary, place, QStringLiteral("buh"), 13, settings.PBuh.trimmed(), settings.Buh.trimmed());
    summary.add(report::Element::label(QStringLiteral("stamp"), {0, 23, 150, kFormRow},
                                       QStringLiteral("М.П.      \"____\" ______________ 20___р."))
                    .points(kFormPoints));
    report::Element notes =
        report::Element::label(QStringLiteral("notes"), {0, 30, kFormPageWidth, kFormRow},
                               QStringLiteral(
                                   "** Плануються за наявності підстав.\r\n"
                                   "*** Заповнюється за відповідними видами інших надходжень згідно з кошторисом.\r\n"
                                   "**** Проставляється сума залишків грошових коштів, на яку внесено зміни до "
                                   "кошторису."))
            .points(6.5);
    // Without wrapping, the notes break just at their own \r\n, which gives three lines.
    notes.wordWrap = false;
    summary.add(notes);
    return summary;
}

report::Report ikoshtzsfForm(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("Зведення показників спеціального фонду кошторису");
    r.page.orientation = report::Orientation::Landscape;
    // The horizontal margins of 5 and 8 mm leave 297 - 5 - 8 = 284 mm of the landscape sheet,
    // which is kFormPageWidth. Change the two together.
    r.page.margins = {5, 5, 8, 5};
    r.titleBand = formTitle(dm);
    r.columnHeader = common::summaryFundHeader();
    r.detail = formDetail(dm.settings);
    r.summary = formSummary(dm.settings);
    r.pageFooter = report::pageNumberFooter(u"page", {kFormPageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

// Hides the progress window when the statement has run, whatever it gave.
class GaugeHider {
public:
    // A null gauge is allowed and makes the object do nothing.
    explicit GaugeHider(common::GaugeService *gauge)
        : m_gauge(gauge)
    {
    }
    // Runs when the statement throws as well, so a failure does not leave the progress window
    // standing.
    ~GaugeHider()
    {
        if (m_gauge)
            m_gauge->HideGauge();
    }
    // A copy would hide the window a second time at its own end.
    GaugeHider(const GaugeHider &) = delete;
    GaugeHider &operator=(const GaugeHider &) = delete;

private:
    // Not owned; it has to outlive this object.
    common::GaugeService *m_gauge;
};

std::optional<report::LaidOutDocument> layOutOfficialSummary(common::Tdm &dm, common::GaugeService *gauge)
{
    // The unit is named from the network of its own office: the same code
    // may name another unit elsewhere.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZdbrZsfiTmp"));
    // There is no ORDER BY, so the rows come in table order. The LIKE patterns keep codes of
    // exactly two or four digits: 10 and 2110 pass, a three-digit code does not, and 12 to 17 and
    // 9000 are left out by the list. The unit is matched by both kpol and utrv.
    query.setSql(QStringLiteral(
        "SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr, zr.Utrvr, zr.Vtrvr, zr.Kpkr, zr.Kfkr, zr.Kekvr, zr.Skr,\n"
        "zr.Sutvsgr, zr.Sutvsr, zr.S101r, zr.S102r, zr.S103r, zr.S104r, zr.Sutvdr,\n"
        "zr.S201r, zr.S202r, zr.S203r, zr.S204r, zr.S205r, zr.Sutvir, zr.Nkekvr,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kpol,\n"
        "(select fp.Kokpo from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kokpo\n"
        "from\n"
        "\"ZdbriTmp.dbf\"\n"
        "zr\n"
        "where (Zr.kvkr <> 0) and (Zr.kekvr not in (12,13,14,15,16,17,9000)) and\n"
        " ((alltrim(str(Zr.kekvr)) like '__') or (alltrim(str(Zr.kekvr)) like '____'))"));
    report::Report form = ikoshtzsfForm(dm);
    bool rows = false;
    {
        // The inner block ends the hider's life right after the statement, so the window is gone
        // before the layout and the preview begin.
        const GaugeHider hider(gauge);
        rows = report::openRows(query, form);
    }
    if (!rows)
        return std::nullopt;
    // The form has its rows from the query, so the query is closed after the layout and not
    // before.
    report::LaidOutDocument document = report::layOut(form);
    query.close();
    return document;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_ikoshtzsfPr2(common::Tdm &dm)
{
    return layOutOfficialSummary(dm, nullptr);
}

void ShowR_ikoshtzsfPr2(common::Tdm &dm, common::GaugeService &gauge)
{
    // The layout runs inside the function handed over, so what it throws arises within the preview
    // call, where the failure text is at hand. No pages brings the first text instead.
    ui::previewForm([&] { return layOutOfficialSummary(dm, &gauge); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText()});
}

} // namespace estimates
