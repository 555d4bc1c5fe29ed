/*
 * Lays out and previews the yearly individual estimate from the rows of ZdbriTmp.dbf.
 * ShowR_ikoshtPr2 shows the progress line and hands the preview a function that calls
 * layOutR_ikoshtPr2; this sets the query, has ikoshtForm assemble the bands and lets the report
 * engine run the rows through them. What an amount cell shows depends on the row's KEKVR code as
 * well as on the amount, by a separate rule for each of the three columns. The elements of the
 * title are chained by name, each placed under an earlier one, so renaming one means changing
 * those that refer to it.
 */
#include "estimates/prints/ikoshtprint.h"

#include "estimates/prints/estimatebands.h"
#include "estimates/prints/specialfund.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

#include <QScopeGuard>

namespace estimates {

namespace {

constexpr double kIkoshtCaptionRow = 3.5; // mm: the small captions under a value
// The columns fill the page width exactly: 87 + 20 + 3 × 30 = 197 mm, which is kEstimatePageWidth.
// Widening one has to be paid for by another.
constexpr double kIkoshtNameWidth = 87;   // mm
constexpr double kIkoshtCodeWidth = 20;   // mm
constexpr double kIkoshtAmountWidth = 30; // mm
constexpr double kIkoshtPoints = 8;

// The amounts of the form as its masks show them: "#,##0.00" with kopecks,
// "#,##0" without, grouped by a blank as every sum of the program is. Zero
// is what the mask shows as zero, decided on the amount itself.
class IkoshtAmounts {
public:
    // The settings are copied, so an object captured in a cell's function does not depend on the
    // caller's settings during layout. Any SumK other than "коп." means whole hryvnias.
    explicit IkoshtAmounts(const common::Settings &settings)
        : m_settings(settings),
          m_kopecks(settings.SumK == u"коп.")
    {
    }

    bool kopecks() const { return m_kopecks; }
    // Rounds to as many decimals as are printed before comparing. An amount of 0.30 is zero when
    // kopecks are off, since it would show as 0, but not when they are on; 0.004 is zero either
    // way.
    bool shownAsZero(const data::Money &amount) const { return amount.rounded(m_kopecks ? 2 : 0).isZero(); }
    QString masked(const data::Money &amount) const { return m_kopecks ? text(u"#,##0.00", amount) : whole(amount); }
    static QString whole(const data::Money &amount) { return text(u"#,##0", amount); }
    static QString text(QStringView mask, const data::Money &amount)
    {
        return data::NumberFormat::parse(mask).apply(amount);
    }
    // Follows the program's general sum format, not the masks here; of the three columns only the
    // general fund uses it.
    QString formatSum(const data::Money &amount) const { return common::FormatSum(amount, m_settings); }

private:
    common::Settings m_settings;
    bool m_kopecks;
};

// The code cell: "x" for the revenues, the two sources and the expenditure,
// nothing for the other receipts and their kinds.
QString ikoshtCodeText(qint64 code)
{
    // Codes 10 to 18 mark lines of the form and are not printed as numbers, 11 excepted; the query
    // leaves rows with 11 out. Others print as they are, so 2111 gives "2111" and 25010000 its
    // eight digits.
    if (code == 10 || code == 12 || code == 13 || code == 18)
        return QStringLiteral("x");
    if (code >= 14 && code <= 17)
        return QString();
    return QString::number(code);
}

// A zero general fund is "x" but on the revenues, the receipts from the
// general fund and the economic codes.
QString ikoshtGeneralText(const IkoshtAmounts &amounts, qint64 code, const data::Money &amount)
{
    // Only four-digit codes count as economic. A zero on 2111 goes through formatSum, while a zero
    // on 25010000 falls outside the range and becomes "x".
    const bool economic = code >= 1000 && code <= 9999;
    if (amounts.shownAsZero(amount) && code != 10 && code != 12 && !economic)
        return QStringLiteral("x");
    return amounts.formatSum(amount);
}

// Credit repayment marks its special fund and total with "**" on a line of
// their own.
QString withRepaymentMark(qint64 code, QString text)
{
    // The two asterisks point to the first note printed by ikoshtSummary; the mark here and the
    // one there have to stay the same.
    if (code == 17)
        text += QStringLiteral("\r\n**");
    return text;
}

// Here the "x" is for a zero on code 12 alone, the reverse of the general fund column, where 12 is
// among the codes that keep their figure.
QString ikoshtSpecialText(const IkoshtAmounts &amounts, qint64 code, const data::Money &amount)
{
    const bool zero = amounts.shownAsZero(amount);
    if (zero && code == 12)
        return QStringLiteral("x");
    QString text = amounts.masked(amount);
    // With kopecks on, a zero prints as a whole number without decimals; other amounts keep their
    // two. Without kopecks the mask is the whole one already.
    if (amounts.kopecks() && zero)
        text = IkoshtAmounts::whole(amount);
    return withRepaymentMark(code, text);
}

// Never gives "x": the total shows a figure on every line. The masks used with kopecks end in a
// blank, which sets the figure off from the right edge of its cell; without kopecks there is none.
// The repayment mark is added last, so that it comes after that blank on its own line.
QString ikoshtTotalText(const IkoshtAmounts &amounts, qint64 code, const data::Money &amount)
{
    QString text = IkoshtAmounts::whole(amount);
    if (amounts.kopecks())
        text = amounts.shownAsZero(amount) ? IkoshtAmounts::text(u"#,##0 ", amount)
                                           : IkoshtAmounts::text(u"#,##0.00 ", amount);
    return withRepaymentMark(code, text);
}

// The approved sum: the first row's general and special fund in words and
// in figures.
QString approvedSumWords(const report::Row &row)
{
    // Adds the two fund fields and does not read SUTVTGR, which the total column prints. The query
    // sorts nothing, so which row comes first, and thus which sum is approved, is left to the
    // order of the table.
    const data::Money sum = amountOf(row, u"SUTVGR") + amountOf(row, u"SUTVSGR");
    // The figure always has two decimals and no grouping, whatever SumK says, unlike the amounts
    // in the table.
    return common::MoneyToWords(sum) + QString(7, u' ') + IkoshtAmounts::text(u"0.00", sum) + QStringLiteral(" грн");
}

// Takes the element by value and returns it, so that it can be wrapped around a builder chain
// inside add(). With `below` set, the element's place on the page follows from the one named, plus
// the gap in mm.
report::Element ikoshtBelow(report::Element element, const QString &above, double gap = 0)
{
    element.below = above;
    element.gap = gap;
    return element;
}

// A value over a rule and its small caption.
void addIkoshtCaptioned(report::Band &band, report::Element value, const QString &above, double gap,
                        const QString &caption)
{
    // Box and name are read before the value is moved into the band, as they are still needed for
    // the rule and the caption. These are named after the value, "pKer" giving "pKerRule" and
    // "pKerCaption", and the title hangs its next line from such a caption name.
    const QRectF box = value.box;
    const QString name = value.name;
    band.add(ikoshtBelow(std::move(value), above, gap));
    band.add(ikoshtBelow(report::Element::line(name + QStringLiteral("Rule"), {box.left(), 0, box.right(), 0}), name));
    band.add(ikoshtBelow(report::Element::label(name + QStringLiteral("Caption"),
                                                {box.left(), 0, box.width(), kIkoshtCaptionRow}, caption)
                             .points(6)
                             .centred(),
                         name));
}

// The approval at the top right, the heading, and the unit, budget and
// programme of the estimate.
report::Band ikoshtTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    const double w = kEstimatePageWidth;
    // The approval block takes the right part of the page, from 110 to 197 mm.
    const double x = 110;
    report::Band title(u"title", 60);
    title.add(report::Element::label(QStringLiteral("approve"), {x, 0, w - x, kEstimateRow},
                                     QStringLiteral("Затверджений у сумі"))
                  .points(kIkoshtPoints)
                  .bold()
                  .centred());
    // The only element added here that reads a row; the post, the name and the year come from the
    // settings when the band is built.
    addIkoshtCaptioned(title,
                       report::Element::computed(QStringLiteral("approvedSum"), {x, 0, w - x, kEstimateRow},
                                                 approvedSumWords)
                           .points(kIkoshtPoints)
                           .centred(),
                       QStringLiteral("approve"), 1, QStringLiteral("(сума словами і цифрами)"));
    addIkoshtCaptioned(title,
                       report::Element::label(QStringLiteral("pKer"), {x, 0, w - x, kEstimateRow}, s.PKer.trimmed())
                           .points(kIkoshtPoints)
                           .centred(),
                       QStringLiteral("approvedSumCaption"), 2, QStringLiteral("( посада )"));
    // An empty label: it holds 38 mm free over the rule for a signature by hand. The name beside
    // it starts at x + 40 and hangs from the same caption with the same gap, which puts both on
    // one line.
    addIkoshtCaptioned(
        title,
        report::Element::label(QStringLiteral("sign"), {x, 0, 38, kEstimateRow}, QString()).points(kIkoshtPoints),
        QStringLiteral("pKerCaption"), 3, QStringLiteral("(підпис)"));
    title.add(ikoshtBelow(report::Element::label(QStringLiteral("ker"), {x + 40, 0, w - x - 40, kEstimateRow},
                                                 s.Ker.trimmed())
                              .points(kIkoshtPoints),
                          QStringLiteral("pKerCaption"), 3));
    title.add(ikoshtBelow(report::Element::label(QStringLiteral("date"), {x, 0, 60, kEstimateRow},
                                                 QStringLiteral("\"____\" ______________ 20__ р."))
                              .points(kIkoshtPoints),
                          QStringLiteral("signCaption"), 2));
    title.add(ikoshtBelow(report::Element::label(QStringLiteral("stamp"), {x + 62, 0, w - x - 62, kEstimateRow},
                                                 QStringLiteral("М.П."))
                              .points(kIkoshtPoints),
                          QStringLiteral("signCaption"), 2));

    // Hangs from the date, the left part of the last approval line, so the heading starts below
    // the whole approval block although it spans the full page width.
    title.add(ikoshtBelow(report::Element::label(QStringLiteral("heading"), {0, 0, w, 6}, QStringLiteral("КОШТОРИС"))
                              .points(12)
                              .bold()
                              .centred(),
                          QStringLiteral("date"), 4));
    title.add(ikoshtBelow(report::Element::label(QStringLiteral("year"), {0, 0, w, 6},
                                                 QStringLiteral("на ") + s.OnYear + QStringLiteral(" рік"))
                              .bold()
                              .centred(),
                          QStringLiteral("heading")));
    documents::addOfficialHeading(
        title, dm,
        {QStringLiteral("year"), w, QStringLiteral("(код за ЄДРПОУ та найменування бюджетної установи)"),
         QStringLiteral("код  та  назва  програмної  класифікації  видатків  та кредитування  "
                        "державного  бюджету  ")});
    return title;
}

// The name, code and total cells take the full 14 mm; over the two funds the first 6 mm hold the
// common caption and the other 8 mm their own.
report::Band ikoshtHeader()
{
    const double height = 14;
    const double top = 6; // mm: "Усього на рік" over the two funds
    const double left = kIkoshtNameWidth + kIkoshtCodeWidth;
    report::Band header(u"columnHeader", height);
    header.add(report::Element::label(QStringLiteral("hName"), {0, 0, kIkoshtNameWidth, height},
                                      QStringLiteral("Найменування"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hCode"), {kIkoshtNameWidth, 0, kIkoshtCodeWidth, height},
                                      QStringLiteral("Код"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hYear"), {left, 0, 2 * kIkoshtAmountWidth, top},
                                      QStringLiteral("Усього на рік"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hGeneral"), {left, top, kIkoshtAmountWidth, height - top},
                                      QStringLiteral("загальний фонд"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hSpecial"),
                                      {left + kIkoshtAmountWidth, top, kIkoshtAmountWidth, height - top},
                                      QStringLiteral("спеціальний фонд"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hTotal"),
                                      {left + 2 * kIkoshtAmountWidth, 0, kIkoshtAmountWidth, height},
                                      QStringLiteral("Разом"))
                   .points(7)
                   .centred()
                   .framed());

    // Repeats the five column boxes of the captions above, since the numbers stand in a band of
    // their own; a change of a column's place has to be made in both.
    const report::Band numbers = report::columnNumbers({{0, kIkoshtNameWidth},
                                                        {kIkoshtNameWidth, kIkoshtCodeWidth},
                                                        {left, kIkoshtAmountWidth},
                                                        {left + kIkoshtAmountWidth, kIkoshtAmountWidth},
                                                        {left + 2 * kIkoshtAmountWidth, kIkoshtAmountWidth}},
                                                       6);
    header.addChild(numbers);
    return header;
}

report::Band ikoshtDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kEstimateRow);
    detail.add(report::Element::computed(QStringLiteral("dName"), {0, 0, kIkoshtNameWidth, kEstimateRow},
                                         [](const report::Row &row) {
                                             return common::FixUkrLetters(
                                                 documents::trimmedValue(row.value(u"NKEKVR")));
                                         })
                   .points(kIkoshtPoints)
                   .framedToBandBottom());
    detail.add(report::Element::computed(QStringLiteral("dCode"), {kIkoshtNameWidth, 0, kIkoshtCodeWidth, kEstimateRow},
                                         [](const report::Row &row) {
                                             return ikoshtCodeText(documents::codeOf(row, u"KEKVR"));
                                         })
                   .points(kIkoshtPoints)
                   .centred()
                   .framedToBandBottom());

    using AmountText = QString (*)(const IkoshtAmounts &, qint64, const data::Money &);
    // Pairs each amount field with the rule for its text. The order is the order of the columns
    // from left to right, and it has to match the captions in ikoshtHeader.
    const struct {
        const char16_t *field;
        AmountText text;
    } columns[] = {
        {u"SUTVGR", ikoshtGeneralText},
        {u"SUTVSGR", ikoshtSpecialText},
        {u"SUTVTGR", ikoshtTotalText},
    };
    // Built once, then copied into the function of each cell together with the field name and the
    // rule, because those functions run after this one has returned.
    const IkoshtAmounts amounts(settings);
    double x = kIkoshtNameWidth + kIkoshtCodeWidth;
    for (const auto &column : columns) {
        const QString field = QString::fromUtf16(column.field);
        const AmountText text = column.text;
        detail.add(report::Element::computed(QStringLiteral("d") + field, {x, 0, kIkoshtAmountWidth, kEstimateRow},
                                             [amounts, field, text](const report::Row &row) {
                                                 return text(amounts, documents::codeOf(row, u"KEKVR"),
                                                             amountOf(row, field));
                                             })
                       .points(kIkoshtPoints)
                       .rightAligned()
                       .framedToBandBottom());
        // The cells start at 107, 137 and 167 mm, and the last one ends at 197, the page edge.
        x += kIkoshtAmountWidth;
    }

    // Chooses the look of a row from its code, with separate flags for the name and the code cell.
    // 2110 is bold and italic in both, 4110 has a code that is only bold, 2100 leaves its code
    // plain and 2276 changes nothing but the code. Each code stands in one list only; one in none,
    // such as 12 or 13, is given no style here.
    detail.beforePrint = documents::officialRowStyler({
        {{10, 18, 2000}, {.bold = true, .centred = true, .codeBold = true}},
        {{2700, 2800, 3000, 3100, 3200, 9000}, {.bold = true, .codeBold = true}},
        {{2110, 2120, 2200, 2400, 2600}, {.bold = true, .italic = true, .codeBold = true, .codeItalic = true}},
        {{4110}, {.bold = true, .italic = true, .codeBold = true}},
        {{2100, 4210}, {.bold = true, .italic = true}},
        {{14,   15,   16,   17,   2111, 2112, 2271, 2272, 2273, 2274, 2275,     2281,    2282,
          3121, 3122, 3131, 3132, 3141, 3142, 3143, 4111, 4112, 4113, 25010000, 25020000},
         {.italic = true, .codeItalic = true}},
        {{2276}, {.codeItalic = true}},
    });
    return detail;
}

// Where the signers' lines go.
const common::SignerPlace kIkoshtSigner{90, 95, 40, 140, kEstimatePageWidth - 140, kIkoshtPoints, kIkoshtCaptionRow};

// The head of the institution, then the chief accountant, the stamp and the
// notes, kept on one page.
report::Band ikoshtSummary(const common::Settings &settings)
{
    report::Band summary(u"summary", 10);
    common::addSigner(summary, kIkoshtSigner, QStringLiteral("keru"), 3, settings.PKeru.trimmed(),
                      settings.Keru.trimmed());

    report::Band accountant(u"accountant", 10);
    // The accountant and the notes are bands of their own under the summary, so each needs this
    // flag; without it a page break could part it from the signature before it.
    accountant.keepWithPrevious = true;
    common::addSigner(accountant, kIkoshtSigner, QStringLiteral("buh"), 1, settings.PBuh.trimmed(),
                      settings.Buh.trimmed());
    summary.addChild(accountant);

    report::Band notes(u"notes", 20);
    notes.keepWithPrevious = true;
    // The three asterisks refer to the second note below, while the two of the first note stand in
    // the table, on the credit repayment line.
    notes.add(report::Element::label(QStringLiteral("stamp"), {0, 1, 30, kEstimateRow}, QStringLiteral("М.П. ***"))
                  .points(kIkoshtPoints));
    notes.add(report::Element::label(QStringLiteral("date"), {30, 1, 80, kEstimateRow},
                                     QStringLiteral("\"____\" ______________ 20___р."))
                  .points(kIkoshtPoints));
    notes.add(report::Element::line(QStringLiteral("notesRule"), {0, 8, 40, 8}));
    notes.add(report::Element::label(QStringLiteral("notes"), {0, 9, kEstimatePageWidth, 2 * kEstimateRow},
                                     QStringLiteral(
                                         "** Сума проставляється за кодом відповідно до класифікації кредитування "
                                         "бюджету та не враховується у рядку \"НАДХОДЖЕННЯ - усього\".\r\n"
                                         "*** Заповнюється розпорядниками нижчого рівня,  крім головних розпорядників "
                                         "та національних закладів вищої оствіти, яким безпосередньо встановлені "
                                         "призначення у державному бюджеті."))
                  .points(7));
    summary.addChild(notes);
    return summary;
}

// Puts the bands together without running the query; the title and the cells hold functions that
// wait for rows.
report::Report ikoshtForm(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("КОШТОРИС");
    // Margins in mm: the 10 and the 3 at the sides leave 197 of the 210 mm of an A4 sheet, the
    // width the bands are laid out for. A change here has to go along with kEstimatePageWidth.
    r.page.margins = {10, 5, 3, 3};
    r.titleBand = ikoshtTitle(dm);
    r.columnHeader = ikoshtHeader();
    r.detail = ikoshtDetail(dm.settings);
    r.summary = ikoshtSummary(dm.settings);
    r.pageFooter = report::pageNumberFooter(u"page", {kEstimatePageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

} // namespace

// Kept apart from the preview, so the document can be laid out without a window or progress line.
// What layOutRows gives is passed on as it is.
std::optional<report::LaidOutDocument> layOutR_ikoshtPr2(common::Tdm &dm)
{
    // The unit is named from the network of its own office: the same code
    // may name another unit elsewhere.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZdbriTmp"));
    // The name and the code of the unit come from subselects, not from a join: a row whose unit is
    // not found in fpo.dbf stays in the form with both empty, where an inner join would drop it.
    // The unit is matched by code and region, and each subselect may find one record at most. Rows
    // with no KVK and those with KEKVR 11 or 26 are not printed.
    query.setSql(QStringLiteral(
        "SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr,\n"
        "zr.Utrvr, zr.Vtrvr, zr.Kpkr, zr.Kfkr, zr.Kekvr,\n"
        "zr.Skr, zr.Sutvgr, zr.Sutvsgr, zr.Sutvtgr, zr.Nkekvr,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kpol,\n"
        "(select fp.Kokpo from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kokpo\n"
        "from\n"
        "\"ZdbriTmp.dbf\"\n"
        "zr\n"
        " where Zr.kvkr <> 0 and Zr.kekvr <>11  and Zr.kekvr <>26"));
    report::Report form = ikoshtForm(dm);
    return report::layOutRows(query, form);
}

// The kpk and kfk given here only go into the message about missing data; the query does not
// filter by them. ZdbriTmp.dbf must therefore already hold the estimate wanted, and nothing else,
// when this is called.
void ShowR_ikoshtPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk)
{
    const auto layOut = [&] {
        // The guard is set up before the progress line is added, so the gauge is hidden on every
        // way out of the function, an exception included.
        const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
        gauge.AddGaugeLine(
            QStringLiteral("Формування звіту про розподіл показників річного індивідуального кошторису ..."));
        return layOutR_ikoshtPr2(dm);
    };
    // The preview gets the function and not a finished document, together with two texts: one for
    // a form without data, naming the codes, as in "По КПК: 1000; КФК: 20 інформація відсутня !",
    // and the common one for a failed load.
    ui::previewForm(layOut,
                    {QStringLiteral("По КПК: ") + QString::number(kpk) + QStringLiteral("; КФК: ")
                         + QString::number(kfk) + QStringLiteral(" інформація відсутня !"),
                     common::loadFailureText()});
}

} // namespace estimates
