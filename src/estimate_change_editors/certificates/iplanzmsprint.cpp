#include "estimate_change_editors/certificates/iplanzmsprint.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

namespace estimate_change_editors {

namespace {

constexpr double kSheetWidth = 287; // mm: A4 landscape inside the margins 5 and 5
constexpr double kPlanLine = 5;     // mm
constexpr double kTextPoints = 9;
constexpr double kCodeColumnWidth = 14;
constexpr double kNameColumnWidth = 52;
constexpr double kMonthWidth = 17;
constexpr double kMonthsX = kCodeColumnWidth + kNameColumnWidth;
constexpr double kYearX = kMonthsX + 12 * kMonthWidth;
constexpr double kYearWidth = kSheetWidth - kYearX;
constexpr double kApprovalX = 200; // mm: the approval block
constexpr common::HeadingPlace kPlanHeading{.width = kSheetWidth};

// The columns whose size the fit rule sets.
const QString kMonthsColumn = QStringLiteral("months");
const QString kYearColumn = QStringLiteral("year");

// The headings and totals of the form's parts print no code.
bool codelessPlanRow(qint64 kod)
{
    return kod == 10 || (kod >= 13 && kod <= 19);
}

report::Band planTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    common::Tdm *module = &dm;
    report::Band title(u"title", 20);
    common::addApprovalBlock(title, s, kApprovalX, 0, kSheetWidth,
                             QStringLiteral("(підпис)                     М.П.*"));

    const auto centred = [&title](const QString &name, const QString &below, const QString &text) {
        report::Element line = report::Element::label(name, {0, 0, kSheetWidth, 6}, text).points(11).bold().centred();
        line.below = below;
        title.add(line);
    };
    centred(QStringLiteral("heading"), QStringLiteral("sign"), QStringLiteral("ДОВІДКА"));
    centred(QStringLiteral("subject"), QStringLiteral("heading"),
            QStringLiteral("про зміни до плану спеціального фонду бюджету (за винятком власних надходжень бюджетних "
                           "установ та відповідних видатків)"));
    centred(QStringLiteral("year"), QStringLiteral("subject"),
            QStringLiteral("на ") + s.OnYear + QStringLiteral(" рік"));
    for (const auto &[name, x] :
         {std::pair{QStringLiteral("date"), 215.0}, std::pair{QStringLiteral("number"), 252.0}}) {
        report::Element caption =
            report::Element::label(name, {x, 0, 12, kPlanLine},
                                   name == u"date" ? QStringLiteral("Дата") : QStringLiteral("Номер"));
        caption.below = QStringLiteral("year");
        title.add(caption);
        report::Element box = report::Element::frame(name + QStringLiteral("Box"), {x + 12, 0, 22, kPlanLine});
        box.below = QStringLiteral("year");
        title.add(box);
    }

    const bool state = s.BudgetVidB == u"ДБ";
    common::addHeadingLine(
        title, kPlanHeading, QStringLiteral("budgetKind"), QStringLiteral("Вид бюджету"), QStringLiteral("year"),
        [state](const report::Row &) {
            return state ? QStringLiteral("державний бюджет") : QStringLiteral("місцевий");
        },
        4);
    common::addHeadingLine(title, kPlanHeading, QStringLiteral("unit"),
                           QStringLiteral("код за ЄДРПОУ та найменування бюджетної установи"),
                           QStringLiteral("budgetKind"), [](const report::Row &row) {
                               return documents::trimmedValue(row.value(u"N_kokpo")) + u' '
                                   + common::FixUkrLetters(documents::textOf(row.value(u"N_kpol")));
                           });

    const QString vidB = s.BudgetVidB;
    common::addCodeLine(
        title, kPlanHeading, QStringLiteral("department"), QStringLiteral("unit"),
        [state](const report::Row &row) {
            return documents::paddedCode(documents::codeOf(row, u"KVKR"), state ? 3 : 2);
        },
        [module](const report::Row &row) {
            return common::mainSpendingUnitName(*module, documents::codeOf(row, u"KVKR"),
                                                common::kSpecialFundPlanUnitRule);
        },
        QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету"));
    common::addCodeLine(
        title, kPlanHeading, QStringLiteral("stateProgramme"), QStringLiteral("departmentCaption"),
        [vidB](const report::Row &row) {
            return common::programmeCodes(vidB, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"), true)
                .state;
        },
        [module, vidB](const report::Row &row) {
            return common::programmeNames(*module, vidB, documents::codeOf(row, u"KPKR"),
                                          documents::codeOf(row, u"KFKR"))
                .state;
        },
        QStringLiteral("код та назва програмної класифікації видатків та кредитування державного бюджету (код та "
                       "назва тимчасової  класифікації видатків та кредитування місцевих бюджетів)"));
    common::addCodeLine(
        title, kPlanHeading, QStringLiteral("localProgramme"), QStringLiteral("stateProgrammeCaption"),
        [vidB](const report::Row &row) {
            return common::programmeCodes(vidB, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"), true)
                .local;
        },
        [module, vidB](const report::Row &row) {
            return common::programmeNames(*module, vidB, documents::codeOf(row, u"KPKR"),
                                          documents::codeOf(row, u"KFKR"))
                .local;
        },
        QStringLiteral("(код та назва програмної класифікації видатків та кредитування місцевих бюджетів (код та "
                       "назва Типової програмної класифікації видатків та кредитування місцевих бюджетів)"));

    const int mode = dm.EditMode;
    const QString basis = dm.BasisText;
    common::addHeadingLine(
        title, kPlanHeading, QStringLiteral("basis"), QStringLiteral("Підстава"),
        QStringLiteral("localProgrammeCaption"),
        [mode, basis](const report::Row &row) {
            return common::basisLine(common::BasisNaming::Always, mode, basis,
                                     documents::trimmedValue(row.value(u"NOMR")),
                                     documents::dateOr(row.value(u"DATR"), QDate()));
        },
        3);
    report::Element unit = report::Element::label(QStringLiteral("hryvnias"), {kSheetWidth - 20, 0, 20, kPlanLine},
                                                  QStringLiteral("(грн)"))
                               .rightAligned();
    unit.below = QStringLiteral("basis");
    title.add(unit);
    return title;
}

report::Band planColumnHeader()
{
    constexpr double kHeight = 16;
    report::Band header(u"columnHeader", kHeight);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(report::Element::label(name, box, text).points(8).bold().centred().framed());
    };
    cell(QStringLiteral("hCode"), {0, 0, kCodeColumnWidth, kHeight}, QStringLiteral("Код"));
    cell(QStringLiteral("hName"), {kCodeColumnWidth, 0, kNameColumnWidth, kHeight}, QStringLiteral("Найменування "));
    cell(QStringLiteral("hChange"), {kMonthsX, 0, kSheetWidth - kMonthsX, 5}, QStringLiteral("Сума змін (+, -)"));
    cell(QStringLiteral("hMonths"), {kMonthsX, 5, 12 * kMonthWidth, 5}, QStringLiteral("у тому числі за місяцями:"));
    const char *const months[] = {"січень", "лютий",   "березень", "квітень", "травень",  "червень",
                                  "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};
    for (int m = 0; m < 12; ++m)
        cell(QStringLiteral("hMonth%1").arg(m + 1), {kMonthsX + m * kMonthWidth, 10, kMonthWidth, 6},
             QString::fromUtf8(months[m]));
    cell(QStringLiteral("hYear"), {kYearX, 5, kYearWidth, 11}, QStringLiteral("Разом на  рік"));
    return header;
}

// The cell of an amount field in the figures' face, of the column `column`:
// the amount by the cell's mask (whole hryvnias unless the settings keep
// kopecks), then by FormatSum.
report::Element amountCell(const common::Settings &settings, const QString &field, const QRectF &box,
                           const QString &column)
{
    const QString mask = settings.SumK == u"коп." ? common::SumMask(settings) : QStringLiteral("### ### ### ##0");
    report::FontSpec figures;
    figures.family = QStringLiteral("Liberation Sans Narrow");
    figures.pointSize = 7;
    report::Element cell =
        report::Element::computed(QStringLiteral("d") + field, box,
                                  [settings, mask, field](const report::Row &row) {
                                      return common::certificateAmount(settings, mask,
                                                                       documents::moneyOf(row.value(field)));
                                  })
            .rightAligned()
            .framedToBandBottom();
    cell.font = figures;
    cell.column = column;
    return cell;
}

report::Band planDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kPlanLine);
    detail.add(report::Element::computed(QStringLiteral("dKODR"), {0, 0, kCodeColumnWidth, kPlanLine},
                                         [](const report::Row &row) {
                                             const qint64 kod = documents::codeOf(row, u"KODR");
                                             return codelessPlanRow(kod) ? QString() : QString::number(kod);
                                         })
                   .centred()
                   .framedToBandBottom());
    detail.add(report::Element::computed(
                   QStringLiteral("dNKODR"), {kCodeColumnWidth, 0, kNameColumnWidth, kPlanLine},
                   [](const report::Row &row) {
                       return common::FixUkrLetters(documents::trimmedValue(row.value(u"NKODR"))).trimmed();
                   })
                   .framedToBandBottom());
    for (int m = 1; m <= 12; ++m)
        detail.add(amountCell(settings, QStringLiteral("SUTVF%1R").arg(m),
                              {kMonthsX + (m - 1) * kMonthWidth, 0, kMonthWidth, kPlanLine}, kMonthsColumn));
    detail.add(amountCell(settings, QStringLiteral("SUTVFR"), {kYearX, 0, kYearWidth, kPlanLine}, kYearColumn));
    return detail;
}

report::Report planCertificate(common::Tdm &dm)
{
    report::Report r;
    r.title = QStringLiteral("Довідка про зміни до плану спеціального фонду");
    r.page.orientation = report::Orientation::Landscape;
    r.page.margins = {5, 5, 5, 5};
    r.font.pointSize = kTextPoints;
    r.titleBand = planTitle(dm);
    r.columnHeader = planColumnHeader();
    r.detail = planDetail(dm.settings);
    r.summary = common::certificateSignatures(
        dm.settings,
        {QStringLiteral("М.П.**"), QStringLiteral("   \"____\" ___________________20___р."),
         QStringLiteral("* Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та національних "
                        "закладів вищої освіти, яким безпосередньо встановлені призначення у державному бюджеті."),
         QStringLiteral("** Заповнюється розпорядниками бюджетних коштів за відповідними кодами класифікації, "
                        "тільки за якими вносяться зміни")},
        kSheetWidth);
    r.pageFooter = report::pageNumberFooter(u"page", {kSheetWidth - 40, 0, 40, 4}, report::HAlign::Right, 7);
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iplanZmPr2S(common::Tdm &dm)
{
    common::CopyFromNdiIfPossible(dm.folders, QStringLiteral("Klstt.Dbf"), common::NdiCopy::Always);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZmmsiTmp"));
    query.setSql(QStringLiteral(
        "SELECT zr.BUDGETR, zr.SRKR, zr.NRR, zr.NOMR, zr.DATR, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR,\n"
        "zr.KFKR, zr.KODR, zr.SKR, zr.SUTVFR, zr.SUTVF1R, zr.SUTVF2R, zr.SUTVF3R, zr.SUTVF4R, zr.SUTVF5R,\n"
        "zr.SUTVF6R, zr.SUTVF7R, zr.SUTVF8R, zr.SUTVF9R, zr.SUTVF10R, zr.SUTVF11R, zr.SUTVF12R, zr.NKODR,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kpol,\n"
        "(select fp.Kokpo from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kokpo\n"
        "from\n"
        "\"ZmmsiTmp.dbf\"\n"
        "zr\n"
        "where zr.KVKR IS NOT NULL AND zr.KVKR <> 0\n"
        "order by zr.rowid"));
    query.open();
    if (query.rowCount() == 0)
        return std::nullopt;
    report::Report form = planCertificate(dm);
    std::shared_ptr<sql::RowSource> rows(sql::rowSourceOf(query));
    const common::AmountColumnSizes sizes =
        common::fitAmountColumns(*rows, QStringLiteral("SUTVF%1R"), QStringLiteral("SUTVFR"));
    form.setColumnFontSize(kMonthsColumn, sizes.months);
    form.setColumnFontSize(kYearColumn, sizes.year);
    form.setRows(rows);
    report::LaidOutDocument document = report::layOut(form);
    query.close();
    return document;
}

void ShowR_iplanZmPr2S(common::Tdm &dm, qint64 kpk, qint64 kfk)
{
    ui::previewForm([&] { return layOutR_iplanZmPr2S(dm); },
                    {QStringLiteral("По КПК: ") + QString::number(kpk) + QStringLiteral("; КФК: ")
                         + QString::number(kfk) + QStringLiteral(" інформація відсутня !"),
                     QStringLiteral("Неможливо загрузити файл\r помилкова структура або невірні дані!"), true});
}

} // namespace estimate_change_editors
