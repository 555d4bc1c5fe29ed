#include "period_plans/prints/iplanvrprint.h"

#include "period_plans/prints/planamounts.h"
#include "period_plans/prints/planforms.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <algorithm>
#include <memory>

namespace period_plans {

namespace {

constexpr double kNumberWidth = 12;
constexpr double kYearlyNameWidth = 88;
constexpr double kFundWidth = 30;
constexpr double kAmountsX = kNumberWidth + kYearlyNameWidth;
constexpr qint64 kTotalLine = 17;

const char *const kAmounts[] = {"SUTVGR", "SUTVSGR", "SUTVTGR"};

// The number column: the total line and the four headings.
QString lineNumber(qint64 kekv)
{
    switch (kekv) {
    case kTotalLine:
        return QStringLiteral("1");
    case 2000:
        return QStringLiteral("1.1");
    case 3000:
        return QStringLiteral("1.2");
    case 4110:
        return QStringLiteral("1.3");
    case 4210:
        return QStringLiteral("1.4");
    default:
        return QString();
    }
}

struct LineStyle {
    bool bold;
    bool italic;
};

// The style of a line's name by its code; none for a code the form does not
// list, which keeps the style of the line before.
std::optional<LineStyle> lineStyle(qint64 kekv)
{
    const auto in = [kekv](std::initializer_list<qint64> codes) {
        return std::find(codes.begin(), codes.end(), kekv) != codes.end();
    };
    const auto between = [kekv](qint64 from, qint64 to) { return kekv >= from && kekv <= to; };
    if (in({kTotalLine, 2000, 2700, 2800, 3000, 3100, 3200, 4110, 4210, 9000}))
        return LineStyle{true, false};
    if (in({2110, 2120, 2200, 2400, 2600}))
        return LineStyle{true, true};
    if (in({2111, 2112, 2281, 2282, 3121, 3122, 3131, 3132}) || between(2271, 2275) || between(3141, 3143)
        || between(4111, 4113))
        return LineStyle{false, true};
    if (in({2210, 2220, 2230, 2240, 2250, 2260, 2270, 2280, 2410, 2420, 2610, 2620, 2630, 2710,
            2720, 2730, 3110, 3120, 3130, 3140, 3150, 3160, 3210, 3220, 3230, 3240, 4220})
        || between(4121, 4123))
        return LineStyle{false, false};
    return std::nullopt;
}

report::Band yearlyTitle(common::Tdm &dm, const QString &approvedSum, const QString &approvedWords)
{
    const common::Settings &s = dm.settings;
    common::Tdm *module = &dm;
    const bool state = s.BudgetVidB == u"ДБ";
    planforms::Title title(planforms::kPortraitWidth);

    title.approval(QStringLiteral("Затверджений у сумі"), approvedSum, approvedWords,
                   QStringLiteral("(сума словами і цифрами)"), s.PKeru.trimmed(), s.Keru.trimmed(),
                   QStringLiteral("______________________ 20___ р."));
    title.agreement(s.PKer.trimmed(), s.Ker.trimmed(), QStringLiteral("______________________ 20___ р."));
    title.heading({QStringLiteral("ПЛАН"), QStringLiteral("використання бюджетних коштів"),
                   QStringLiteral("на ") + s.OnYear + QStringLiteral(" рік")});
    title.unit(QStringLiteral("(код за ЄДРПОУ та найменування одержувача / бюджетної установи)"));
    title.place(s.NReg.trimmed());
    title.budgetKind(state);
    title.department(module, QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету"));
    title.programmes(module,
                     QStringLiteral("код та назва програмної класифікації видатків та кредитування державного "
                                    "бюджету"),
                     QStringLiteral("код та назва програмної класифікації видатків та кредитування місцевих "
                                    "бюджетів (код та назва Типової програмної класифікації видатків та "
                                    "кредитування місцевих бюджетів) "),
                     s.BudgetKind != u"ДБ");
    title.economicCode(QStringLiteral("код економічної класифікації видатків бюджету/ код класифікації "
                                      "кредитування бюджету "));
    report::Band band = title.take();

    band.beforePrint = [module, state](report::PrintContext &context) {
        const report::Row &row = context.row();
        const QString name =
            common::getKKKName(*module, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
        const int lines = programmeNameLines(name.size(), state);
        context.element(u"localProgrammeName").heightLines = lines;
        context.element(u"localProgrammeCode").heightLines = lines;
    };
    return band;
}

report::Band yearlyHeader()
{
    report::Band header(u"columnHeader", 10);
    const double lefts[] = {0, kNumberWidth, kAmountsX, kAmountsX + kFundWidth, kAmountsX + 2 * kFundWidth};
    const double widths[] = {kNumberWidth, kYearlyNameWidth, kFundWidth, kFundWidth, kFundWidth};
    const char *const captions[] = {"№ з/п ", "Показники", "Загальний фонд", "Спеціальний фонд", "Разом"};
    report::Band numbers(u"columnNumbers", 4);
    for (int n = 0; n < 5; ++n) {
        header.add(report::Element::label(QStringLiteral("h%1").arg(n + 1), {lefts[n], 0, widths[n], 10},
                                          QString::fromUtf8(captions[n]))
                       .points(8)
                       .bold()
                       .centred()
                       .framed());
        numbers.add(report::Element::label(QStringLiteral("n%1").arg(n + 1), {lefts[n], 0, widths[n], 4},
                                           QString::number(n + 1))
                        .points(7)
                        .centred()
                        .framed());
    }
    header.addChild(numbers);
    return header;
}

report::Band yearlyDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", planforms::kRow);
    detail.add(
        report::Element::computed(QStringLiteral("dNumber"), {0, 0, kNumberWidth, planforms::kRow},
                                  [](const report::Row &row) { return lineNumber(documents::codeOf(row, u"KEKVR")); })
            .centred()
            .framedToBandBottom());
    detail.add(report::Element::computed(QStringLiteral("dName"), {kNumberWidth, 0, kYearlyNameWidth, planforms::kRow},
                                         [](const report::Row &row) {
                                             return common::FixUkrLetters(
                                                 documents::trimmedValue(row.value(u"NKEKVR")));
                                         })
                   .framedToBandBottom());
    for (int i = 0; i < 3; ++i) {
        const QString field = QLatin1String(kAmounts[i]);
        const bool general = i == 0;
        detail.add(report::Element::computed(QStringLiteral("d") + field,
                                             {kAmountsX + i * kFundWidth, 0, kFundWidth, planforms::kRow},
                                             [settings, field, general](const report::Row &row) {
                                                 const data::Money amount = documents::moneyOf(row.value(field));
                                                 if (general && amount.isZero()
                                                     && documents::codeOf(row, u"KEKVR") == kTotalLine)
                                                     return QStringLiteral("x");
                                                 return individualPlanAmount(settings, amount);
                                             })
                       .rightAligned()
                       .framedToBandBottom());
    }
    detail.beforePrint = [](report::PrintContext &context) {
        const std::optional<LineStyle> style = lineStyle(documents::codeOf(context.row(), u"KEKVR"));
        if (!style)
            return;
        report::Element &name = context.element(u"dName");
        name.font.bold = style->bold;
        name.font.italic = style->italic;
    };
    return detail;
}

report::Band yearlySummary(const common::Settings &s)
{
    report::Band summary = planforms::signers(s, QStringLiteral("**"), QStringLiteral("М.П.***"),
                                              QStringLiteral("______________________ 20___ р."));
    planforms::addFootnotes(
        summary, planforms::kPortraitWidth,
        {QStringLiteral("* Форма плану використання бюджетних коштів заповнюється за кодами економічної "
                        "класифікації видатків бюджету / класифікації кредитування бюджету, за якими "
                        "передбачені бюджетні асигнування."),
         QStringLiteral("** План використання бюджетних коштів затверджується керівником установи та "
                        "погоджується керівником установи вищого рівня."),
         QStringLiteral("*** Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та "
                        "національних закладів вищої освіти, яким безпосередньо встановлені призначення у "
                        "державному бюджеті.")});
    return summary;
}

} // namespace

int programmeNameLines(qsizetype length, bool stateBudget)
{
    const qsizetype lines = (length + 79) / 80;
    return int(std::clamp<qsizetype>(lines, 1, stateBudget ? 2 : 4));
}

std::optional<report::LaidOutDocument> layOutR_iPlanVrPr(common::Tdm &dm)
{
    sql::Query qrZpvriTmp(&dm.ADOConnection2, QStringLiteral("qrZpvriTmp"));
    qrZpvriTmp.setSql(
        QStringLiteral("SELECT zr.*, zr.SUTVGR + zr.SUTVSGR as SUTVTGR,\n%1,\n%2\n"
                       "from \"ZpvriTmp.Dbf\" zr\nwhere zr.KVKR <> 0\norder by zr.rowid")
            .arg(documents::unitNameColumn(QStringLiteral("zr"), QStringLiteral("KPOLR"), QStringLiteral("UTRVR")),
                 planforms::unitCodeColumn(QStringLiteral("zr"))));
    qrZpvriTmp.open();
    if (qrZpvriTmp.isEmpty())
        return std::nullopt;
    // The approval names the total line's sum, unrounded, in figures and in
    // words alike.
    const data::Money approved = documents::moneyOf(qrZpvriTmp.value(0, qrZpvriTmp.columnIndex(u"SUTVTGR")));
    report::Report form;
    form.title = QStringLiteral("ПЛАН використання бюджетних коштів");
    form.page.margins = {10, 5, 10, 5};
    form.page.zoom = 140;
    form.font.pointSize = planforms::kPoints;
    form.titleBand =
        yearlyTitle(dm, wholeOrFractional(approved) + QStringLiteral(" грн"), common::MoneyToWords(approved));
    form.columnHeader = yearlyHeader();
    form.detail = yearlyDetail(dm.settings);
    form.summary = yearlySummary(dm.settings);
    form.pageFooter =
        report::pageNumberFooter(u"page", {planforms::kPortraitWidth - 40, 0, 40, 5}, report::HAlign::Right, 8);
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZpvriTmp)));
    return report::layOut(form);
}

void ShowR_iPlanVrPr(common::Tdm &dm, qint64 kpk, qint64 kfk)
{
    ui::previewForm([&dm] { return layOutR_iPlanVrPr(dm); }, planforms::formTexts(kpk, kfk));
}

} // namespace period_plans
