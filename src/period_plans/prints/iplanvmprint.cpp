/*
 * Lays out the monthly plan of use from the lines waiting in "ZpvmiTmp.Dbf" and previews it. One
 * query reads the lines with their names and a second one sums their year totals for the approval
 * block. The title, column header, totals, detail, summary and footer are then put into one
 * report, which is paged over the rows of the first query. The table has to be filled before the
 * preview is called, since nothing here forms the lines.
 */
#include "period_plans/prints/iplanvmprint.h"

#include "period_plans/prints/planamounts.h"
#include "period_plans/prints/planforms.h"
#include "period_plans/prints/planlines.h"

#include "common/amounts.h"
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

#include <memory>

namespace period_plans {

namespace {

// Builds the title band. The approved sum arrives as two finished texts, figures and words, which
// the caller makes from the same amount so that they cannot disagree.
report::Band monthlyTitle(common::Tdm &dm, const QString &approvedSum, const QString &approvedWords)
{
    const common::Settings &s = dm.settings;
    planforms::Title title(planforms::kLandscapeWidth);
    title.approval(QStringLiteral("Затверджений у сумі"), approvedSum, approvedWords,
                   QStringLiteral("(сума літерами і цифрами)"), s.PKer.trimmed(), s.Ker.trimmed(),
                   QStringLiteral("_________________20___р."));
    title.heading({QStringLiteral("ПОМІСЯЧНИЙ ПЛАН"), QStringLiteral("використання бюджетних коштів"),
                   QStringLiteral("на ") + s.OnYear + QStringLiteral(" рік")});
    // The fund is named from the SKR of the row given to the callback, not from an argument of the
    // layout. A code other than 11 or 12 leaves the name empty above its caption.
    title.captionedValue(
        QStringLiteral("fund"),
        [](const report::Row &row) {
            switch (documents::codeOf(row, u"SKR")) {
            case 11:
                return QStringLiteral("загальний фонд");
            case 12:
                return QStringLiteral("спеціальний фонд");
            default:
                return QString();
            }
        },
        QStringLiteral("назва фонду бюджету"));
    title.unit(QStringLiteral("(код та назва бюджетної установи)"));
    title.place(s.NReg.trimmed());
    title.budgetKind(s.BudgetVidB == u"ДБ");
    title.department(&dm, QStringLiteral("код та назва відомчої класифікації видатків та кредитування"));
    title.programmes(&dm,
                     QStringLiteral("код та назва програмної класифікації видатків та кредитування державного "
                                    "бюджету"),
                     QStringLiteral("(код та назва програмної класифікації видатків такредитування місцевих "
                                    "бюджетів (код та назва Типовоїпрограмної класифікації видатків та "
                                    "кредитування місцевих бюджетів) )"),
                     true);
    title.economicCode(QStringLiteral("код економічної класифікації видатків"));
    return title.take();
}

// qrSumSutvrr: the year totals of every line of the table.
data::Money approvedYearTotals(common::Tdm &dm)
{
    sql::Query qrSumSutvrr(&dm.ADOConnection2, QStringLiteral("qrSumSutvrr"));
    // An aggregate without GROUP BY returns a single row, so reading the first row is enough. Year
    // totals of 100, 250.50 and 49.50 give 400.
    qrSumSutvrr.setSql(QStringLiteral("SELECT SUM(SUTVRR) as SUTVRRf FROM \"ZpvmiTmp.Dbf\""));
    qrSumSutvrr.openFirstRow();
    return documents::moneyOf(qrSumSutvrr.value(0));
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iPlanVmPr(common::Tdm &dm, const documents::LeftOutCodes &leftOut)
{
    // The copy must be in place before the query below opens, because its subselect takes the line
    // names from this table.
    common::CopyFromNdi(dm.folders, QStringLiteral("Klstt.Dbf"), common::NdiCopy::Always);
    sql::Query qrZpvmiTmp(&dm.ADOConnection2, QStringLiteral("qrZpvmiTmp"));
    // The name is fetched by a subselect and not by a join, so a line whose KEKVR has no match in
    // the dictionary still prints, with a null name. Ordering by rowid keeps the lines in the
    // order in which they were written.
    qrZpvmiTmp.setSql(QStringLiteral("SELECT zr.*,\n%1,\n"
                                     "(select kl.Na from \"klstt.dbf\" kl where zr.KEKVR = kl.Kekv) as Nkekvr\n"
                                     "from \"ZpvmiTmp.Dbf\" zr\nwhere zr.KVKR <> 0\norder by zr.rowid")
                          .arg(planforms::unitColumns(QStringLiteral("zr"))));
    qrZpvmiTmp.open();
    // An empty result is returned before the sum is read and the title is built. It is no error:
    // the preview answers it with the text that there is no information.
    if (qrZpvmiTmp.isEmpty())
        return std::nullopt;
    const data::Money approved = approvedYearTotals(dm);
    report::Report form;
    form.title = QStringLiteral("ПОМІСЯЧНИЙ ПЛАН використання бюджетних коштів");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {10, 5, 10, 5};
    form.page.zoom = 120;
    form.font.pointSize = planforms::kPoints;
    form.titleBand =
        monthlyTitle(dm, wholeOrFractional(approved) + QStringLiteral(" грн."), common::MoneyToWords(approved));
    // The callback holds its own copy of the settings, so it does not depend on the lifetime of
    // this function's variables. Totals and detail lines share it and thus show amounts by one
    // rule, while the approved sum above is formatted separately.
    const common::Settings settings = dm.settings;
    const planlines::LineAmount amount = [settings](const data::Money &value) {
        return individualPlanAmount(settings, value);
    };
    form.columnHeader = planlines::monthlyHeader(QStringLiteral("Разом на  рік"));
    form.groups = {planlines::totalGroup(form, amount)};
    form.detail = planlines::monthlyDetail(amount);
    report::Band summary = planforms::signers(dm.settings, QString(), QStringLiteral("М.П.**"),
                                              QStringLiteral("_______________ 20___ р."));
    planforms::addFootnotes(summary, planforms::kLandscapeWidth,
                            {QStringLiteral("** Заповнюється розпорядниками нижчого рівня, крім головних "
                                            "розпорядників та національних закладів вищої освіти, яким "
                                            "безпосередньо встановлені призначення у державному бюджеті.")});
    // The note about left-out codes is added after this assignment. Assigning the summary later
    // would discard anything the note had put into it.
    form.summary = summary;
    documents::addLeftOutNote(form, leftOut, planforms::kLandscapeWidth);
    // The number box starts 40 short of the form width and is 40 wide, so it ends exactly at the
    // right edge.
    form.pageFooter =
        report::pageNumberFooter(u"page", {planforms::kLandscapeWidth - 40, 0, 40, 5}, report::HAlign::Right, 8);
    // The query object stays in scope until layOut has returned, so the row source is read while
    // its query is still alive.
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZpvmiTmp)));
    return report::layOut(form);
}

void ShowR_iPlanVmPr(common::Tdm &dm, qint64 kpk, qint64 kfk, const documents::LeftOutCodes &leftOut)
{
    // dm and leftOut are captured by reference, so the callback must not be kept beyond this call.
    // The kpk and kfk serve only the preview's texts and do not filter the lines.
    ui::previewForm([&dm, &leftOut] { return layOutR_iPlanVmPr(dm, leftOut); }, planforms::formTexts(kpk, kfk));
}

} // namespace period_plans
