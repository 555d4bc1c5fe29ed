/*
 * Prints the certificate of estimate changes by describing a form as bands and laying it out over
 * the lines of ZmnriTmp.dbf. certificateForm puts together the title, column header, detail and
 * signatures; their computed elements are functions that read a report row when the pages are laid
 * out, while the settings, dm.EditMode and dm.BasisText are taken when the form is built and so
 * must be set before. layOutCertificate runs the query and the layout for both public functions,
 * which differ in whether a progress window takes part. The header and the detail share the column
 * constants, so a width changed there moves both.
 */
#include "estimate_change_editors/certificates/ikoshtzmprint.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/dataaccess.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

#include <algorithm>

namespace estimate_change_editors {

namespace {

constexpr double kPageWidth = 195; // mm: A4 portrait inside the margins 5 and 10
constexpr double kRow = 5;         // mm
constexpr double kPoints = 9;
// The code, the name and the three amounts fill the page width exactly: 20 + 100 + 3 * 25 = 195. A
// wider column has to take its millimetres from another one.
constexpr double kCodeWidth = 20;
constexpr double kNameWidth = 100;
constexpr double kFundWidth = 25;
constexpr double kAmountsX = kCodeWidth + kNameWidth;
constexpr double kRightX = 120; // mm: the approval block and the small heading
constexpr common::HeadingPlace kHeading{.width = kPageWidth};

// The order is that of the header cells: general fund, special fund, total. The index of a field
// here gives its column in formDetail.
const char *const kAmounts[] = {"SUTVGR", "SUTVSGR", "SUTVTGR"};

// The rows of the form that print their name only.
bool captionRow(qint64 kind)
{
    static const qint64 kinds[] = {12, 14, 15, 17, 19, 20, 21};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// The headings of the form's parts that print no code.
bool codelessRow(qint64 kind)
{
    // Codes 10 and 18 lose their code but keep their amounts, while caption rows lose both. So 12
    // prints a name alone, 10 a name with amounts, and 2111 all its cells.
    return kind == 10 || kind == 18 || captionRow(kind);
}

// Trims twice, so that blanks left at the ends by the letter replacement go too and an empty field
// gives an empty string.
QString fixedName(const report::Row &row, QStringView field)
{
    return common::FixUkrLetters(documents::trimmedValue(row.value(field))).trimmed();
}

report::Band formTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    // The department's name is looked up while rows are laid out, after this function has
    // returned, so dm must live as long as the form is in use.
    common::Tdm *module = &dm;
    report::Band title(u"title", 20);
    const char *const appendix[] = {"Додаток 11", "до Інструкції про складання і виконання розпису",
                                    "Державного бюджету України"};
    // The three lines start at 0, 3.5 and 7 mm and end at 10.5, just above the approval block that
    // begins at 12.
    for (int i = 0; i < 3; ++i)
        title.add(report::Element::label(QStringLiteral("appendix%1").arg(i + 1), {kRightX, i * 3.5, 75, 3.5},
                                         QString::fromUtf8(appendix[i]))
                      .points(7));
    common::addApprovalBlock(title, s, kRightX, 12, kPageWidth, QStringLiteral("(підпис)                     М.П."));

    common::addCertificateHeading(title, s, kPageWidth, QStringLiteral("про зміни до кошторису"));
    // Each caption and its line to fill by hand at its own height under the
    // signature: a placed element takes its height from its gap.
    for (const auto &[name, y] : {std::pair{QStringLiteral("number"), 0.0}, std::pair{QStringLiteral("date"), 6.0}}) {
        // The caption covers 150 to 165 mm and its rule starts at 166, which leaves a gap of 1 mm.
        report::Element caption =
            report::Element::label(name, {150, 0, 15, kRow},
                                   name == u"number" ? QStringLiteral("Номер") : QStringLiteral("Дата"));
        caption.below = QStringLiteral("sign");
        caption.gap = y;
        title.add(caption);
        report::Element line = report::Element::line(name + QStringLiteral("Rule"), {166, 0, kPageWidth, 0});
        line.below = QStringLiteral("sign");
        // The rule lies one row height below the top of its caption: 5 mm under the signature for
        // the number and 11 mm for the date.
        line.gap = y + kRow;
        title.add(line);
    }

    // One setting decides both the budget kind line and the width of the department code, 3 digits
    // for ДБ and 2 otherwise.
    const bool state = s.BudgetVidB == u"ДБ";
    common::addBudgetKindLine(title, kHeading, QStringLiteral("year"), state);
    common::addHeadingLine(title, kHeading, QStringLiteral("unit"),
                           QStringLiteral("код за ЄДРПОУ та найменування бюджетної установи"),
                           QStringLiteral("budgetKind"), [](const report::Row &row) {
                               // The outer trim drops the joining space when either the code or
                               // the name is empty.
                               return (fixedName(row, u"N_kokpo") + u' ' + fixedName(row, u"N_kpol")).trimmed();
                           });

    common::addCodeLine(
        title, kHeading, QStringLiteral("department"), QStringLiteral("unit"),
        [state](const report::Row &row) {
            return documents::paddedCode(documents::codeOf(row, u"KVKR"), state ? 3 : 2);
        },
        [module](const report::Row &row) {
            return common::mainSpendingUnitName(*module, documents::codeOf(row, u"KVKR"),
                                                common::kEstimateCertificateUnitRule)
                .trimmed();
        },
        QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету"));
    common::addProgrammeLines(
        title, kHeading, dm, QStringLiteral("departmentCaption"), false,
        QStringLiteral("код  та  назва  програмної  класифікації  видатків  та кредитування  державного  бюджету  "));
    // Closes the bracket at the right edge, from 190 to 195 mm. Elements are tied together by name
    // through `below`, so an element renamed in the title or in a heading helper must be renamed
    // in its anchors as well.
    report::Element closing =
        report::Element::label(QStringLiteral("closing"), {kPageWidth - 5, 0, 5, 3.5}, QStringLiteral(")")).points(6);
    closing.below = QStringLiteral("localProgrammeName");
    title.add(closing);

    // Both values are copied into the function below, so a later change in dm does not reach a
    // form already built. The number and date of the basis come from the row instead; an empty
    // DATR is passed on as an invalid QDate.
    const int mode = dm.EditMode;
    const QString basis = dm.BasisText;
    common::addHeadingLine(
        title, kHeading, QStringLiteral("basis"), QStringLiteral("Підстава"), QStringLiteral("localProgrammeCaption"),
        [mode, basis](const report::Row &row) {
            return common::basisLine(common::BasisNaming::DefaultOnly, mode, basis,
                                     documents::trimmedValue(row.value(u"NOMR")),
                                     documents::dateOr(row.value(u"DATR"), QDate()));
        },
        3);
    report::Element unit =
        report::Element::label(QStringLiteral("hryvnias"), {kPageWidth - 20, 0, 20, kRow}, QStringLiteral("(грн)"))
            .rightAligned();
    unit.below = QStringLiteral("basis");
    title.add(unit);
    return title;
}

report::Band formHeader()
{
    // The band is 12 mm high, two levels of 6. The code and name cells span both; the caption of
    // the changes covers the upper level over 75 mm, and the three fund cells share the lower one.
    report::Band header(u"columnHeader", 12);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(report::Element::label(name, box, text).points(8).bold().centred().framed());
    };
    cell(QStringLiteral("hCode"), {0, 0, kCodeWidth, 12}, QStringLiteral("Код**"));
    cell(QStringLiteral("hName"), {kCodeWidth, 0, kNameWidth, 12}, QStringLiteral("Найменування"));
    cell(QStringLiteral("hChange"), {kAmountsX, 0, 3 * kFundWidth, 6}, QStringLiteral("Сума змін (+, -) "));
    cell(QStringLiteral("hGeneral"), {kAmountsX, 6, kFundWidth, 6}, QStringLiteral("загальний фонд"));
    cell(QStringLiteral("hSpecial"), {kAmountsX + kFundWidth, 6, kFundWidth, 6}, QStringLiteral("спеціальний фонд"));
    cell(QStringLiteral("hTotal"), {kAmountsX + 2 * kFundWidth, 6, kFundWidth, 6}, QStringLiteral("разом"));

    // The numbered strip repeats the edges of the five columns, so it has to follow any change to
    // the cells above. As a child band it belongs to the header.
    const report::Band numbers = report::columnNumbers({{0, kCodeWidth},
                                                        {kCodeWidth, kNameWidth},
                                                        {kAmountsX, kFundWidth},
                                                        {kAmountsX + kFundWidth, kFundWidth},
                                                        {kAmountsX + 2 * kFundWidth, kFundWidth}},
                                                       7);
    header.addChild(numbers);
    return header;
}

report::Band formDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kRow);
    detail.add(report::Element::computed(QStringLiteral("dCode"), {0, 0, kCodeWidth, kRow},
                                         [](const report::Row &row) {
                                             // An empty string keeps the framed cell in place, so
                                             // the grid stays whole on rows without a code.
                                             const qint64 kind = documents::codeOf(row, u"KEKVR");
                                             return codelessRow(kind) ? QString() : QString::number(kind);
                                         })
                   .centred()
                   .framedToBandBottom());
    detail.add(report::Element::computed(QStringLiteral("dName"), {kCodeWidth, 0, kNameWidth, kRow},
                                         [](const report::Row &row) { return fixedName(row, u"NKEKVR"); })
                   .framedToBandBottom());
    // The mask is worked out once for the form; the cell functions keep copies of it and of the
    // settings and do not depend on this call's locals.
    const QString mask = common::SumMask(settings);
    for (int i = 0; i < 3; ++i) {
        const QString field = QLatin1String(kAmounts[i]);
        detail.add(report::Element::computed(QStringLiteral("d") + field,
                                             {kAmountsX + i * kFundWidth, 0, kFundWidth, kRow},
                                             [settings, mask, field](const report::Row &row) {
                                                 // A caption row leaves its amounts blank before the
                                                 // field is read, so no formatted zero can appear
                                                 // there.
                                                 if (captionRow(documents::codeOf(row, u"KEKVR")))
                                                     return QString();
                                                 return common::certificateAmount(settings, mask,
                                                                                  documents::moneyOf(row.value(field)));
                                             })
                       .rightAligned()
                       .framedToBandBottom());
    }
    // Rows 10 and 18, the codeless ones that still carry amounts, stand out in bold.
    detail.beforePrint = documents::officialRowStyler({{{10, 18}, {.bold = true}}});
    return detail;
}

report::Report certificateForm(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("Довідка про зміни до кошторису");
    r.page.margins = {5, 5, 10, 5};
    r.font.pointSize = kPoints;
    r.titleBand = formTitle(dm);
    r.columnHeader = formHeader();
    r.detail = formDetail(dm.settings);
    r.summary = common::certificateSignatures(
        dm.settings,
        {QStringLiteral("М.П.*"), QStringLiteral("\" \"  20___р."),
         QStringLiteral("* Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та національних "
                        "закладів вищої освіти, яким безпосередньо встановлені призначення у державному бюджеті."),
         QStringLiteral("** Заповнюється  розпорядниками бюджетних коштів за відповідними кодами класифікації, "
                        "тільки за якими вносяться зміни.")},
        kPageWidth);
    r.pageFooter = common::productPageFooter(kPageWidth);
    return r;
}

std::optional<report::LaidOutDocument> layOutCertificate(common::Tdm &dm, common::GaugeService *gauge)
{
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZminriTmp"));
    // The unit's name and code come from fpo.dbf by recipient and department together. Without a
    // match the subselects give null and the line still prints. Ordering by rowid keeps the lines
    // as they were written, which the form needs because its headings are rows among the others.
    query.setSql(QStringLiteral(
        "SELECT zr.BUDGETR, zr.SRKR, zr.NRR, zr.NOMR, zr.DATR, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR,\n"
        "zr.KFKR, zr.KEKVR, zr.SKR, zr.SUTVGR, zr.SUTVSGR, zr.SUTVTGR, zr.NKEKVR,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kpol,\n"
        "(select fp.Kokpo from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kokpo\n"
        "from\n"
        "\"ZmnriTmp.dbf\"\n"
        "zr\n"
        "where zr.KEKVR not in (11, 16)\n"
        "order by zr.rowid"));
    // Built before the query is opened: the bands hold functions, and row values are first needed
    // at layout.
    report::Report form = certificateForm(dm);
    if (gauge)
        gauge->AddGaugeLine(QStringLiteral("Формування даних для довідки про зміни індивідуального кошторису ..."));
    // Hides the progress window in its destructor, so that it goes away after a normal read, on
    // the early return without rows and when opening throws.
    struct Hider {
        common::GaugeService *gauge;
        ~Hider()
        {
            if (gauge)
                gauge->HideGauge();
        }
    };
    {
        // The inner block ends the hider's life before the layout starts; without it the progress
        // line would stay up until the function returns.
        const Hider hider{gauge};
        if (!report::openRows(query, form))
            return std::nullopt;
    }
    // The layout runs while the query is still open, and the finished document is handed out after
    // the close.
    report::LaidOutDocument document = report::layOut(form);
    query.close();
    return document;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_ikoshtZmPr2(common::Tdm &dm)
{
    // A null gauge skips both the progress line and its hiding.
    return layOutCertificate(dm, nullptr);
}

void ShowR_ikoshtZmPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk)
{
    // The kpk and kfk go into the message for an empty form and do not filter the query, so
    // ZmnriTmp.dbf must already hold the lines of that programme.
    ui::previewForm([&] { return layOutCertificate(dm, &gauge); },
                    {QStringLiteral("По КПК: ") + QString::number(kpk) + QStringLiteral("; КФК: ")
                         + QString::number(kfk) + QStringLiteral(" інформація відсутня !"),
                     QStringLiteral("Виникла помилка при формуування друкованої фории \"Довідка про зміни до "
                                    "кошторису на рік за довідкою ГРК\"")});
}

} // namespace estimate_change_editors
