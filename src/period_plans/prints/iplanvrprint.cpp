/*
 * Lays out the yearly plan of use from the lines in "ZpvriTmp.Dbf" and previews it. The query adds
 * the two funds of each line into a joint total, and the first line's total becomes the approved
 * sum in the title. The report needs no totals group, because the total is itself a line of the
 * table. Just before the title prints, a hook sizes the local programme's block to the length of
 * its name. The lines must have been formed before the preview is called.
 */
#include "period_plans/prints/iplanvrprint.h"

#include "period_plans/prints/planamounts.h"
#include "period_plans/prints/planforms.h"
#include "period_plans/prints/planlines.h"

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

// Builds the title band with the approval and the agreement blocks. The approval is signed with
// PKeru and Keru and the agreement with PKer and Ker, so the two pairs must not be swapped.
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

    // The length of the programme's name depends on the row, so the height cannot be fixed while
    // the band is being built. The hook is attached to the finished band and keeps a pointer to
    // dm, which therefore has to outlive the layout.
    band.beforePrint = [module, state](report::PrintContext &context) {
        const report::Row &row = context.row();
        const QString name =
            common::getKKKName(*module, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
        const int lines = programmeNameLines(name.size(), state);
        // Name and code get the same number of lines, so both elements stay equally high when the
        // name wraps.
        context.element(u"localProgrammeName").heightLines = lines;
        context.element(u"localProgrammeCode").heightLines = lines;
    };
    return band;
}

// Builds the closing band. The "**" and "***" marks passed to the signers point to the second and
// third footnotes, so the order of the notes matters.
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
    // Adding 79 before the division rounds up: 80 characters give 159 / 80 = 1 line and 81 give
    // 160 / 80 = 2. An empty name gives 0 and is raised to 1, while 400 characters give 5 and are
    // cut to 4, or to 2 for a state budget.
    const qsizetype lines = (length + 79) / 80;
    return int(std::clamp<qsizetype>(lines, 1, stateBudget ? 2 : 4));
}

std::optional<report::LaidOutDocument> layOutR_iPlanVrPr(common::Tdm &dm)
{
    sql::Query qrZpvriTmp(&dm.ADOConnection2, QStringLiteral("qrZpvriTmp"));
    // SUTVTGR is the sum of both funds of the line, for example 1000 and 250 give 1250. The order
    // by rowid is more than cosmetic: the first row is taken below as the total line, so another
    // order would put a different sum into the approval.
    qrZpvriTmp.setSql(QStringLiteral("SELECT zr.*, zr.SUTVGR + zr.SUTVSGR as SUTVTGR,\n%1\n"
                                     "from \"ZpvriTmp.Dbf\" zr\nwhere zr.KVKR <> 0\norder by zr.rowid")
                          .arg(planforms::unitColumns(QStringLiteral("zr"))));
    qrZpvriTmp.open();
    // Must stay ahead of the reading of row 0 below, which needs at least one line.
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
    form.columnHeader = planlines::yearlyHeader(
        {QStringLiteral("Загальний фонд"), QStringLiteral("Спеціальний фонд"), QStringLiteral("Разом")});
    // A copy for the detail callback, so that the formatter does not refer back to dm. It rounds
    // or formats the table amounts only; the approval texts are made from the unchanged sum.
    const common::Settings settings = dm.settings;
    form.detail = planlines::yearlyDetail(
        [settings](const data::Money &amount) { return individualPlanAmount(settings, amount); });
    form.summary = yearlySummary(dm.settings);
    form.pageFooter =
        report::pageNumberFooter(u"page", {planforms::kPortraitWidth - 40, 0, 40, 5}, report::HAlign::Right, 8);
    // The same query that supplied the approved sum also feeds the detail, so the title and the
    // table show one reading of the data.
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZpvriTmp)));
    return report::layOut(form);
}

void ShowR_iPlanVrPr(common::Tdm &dm, qint64 kpk, qint64 kfk)
{
    // The layout runs inside the callback, so that previewForm can answer both a missing document
    // and an exception with its message. The two codes are used for the texts alone and select no
    // rows.
    ui::previewForm([&dm] { return layOutR_iPlanVrPr(dm); }, planforms::formTexts(kpk, kfk));
}

} // namespace period_plans
