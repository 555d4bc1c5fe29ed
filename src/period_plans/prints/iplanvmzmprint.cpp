/*
 * Lays out the certificate of changes to the monthly plan from the lines in "ZmvmiTmp.Dbf" and
 * previews it. The dictionary of line names is copied in for the time of the layout, the lines are
 * read with their names, and the report is assembled from a title, a monthly table with totals,
 * signers and footnotes. The basis line combines text held in dm with the number and date stored
 * in the rows, so dm.BasisText has to be set before the layout starts.
 */
#include "period_plans/prints/iplanvmzmprint.h"

#include "period_plans/prints/planamounts.h"
#include "period_plans/prints/planforms.h"
#include "period_plans/prints/planlines.h"

#include "common/certificateprint.h"
#include "common/documents/leftoutcodes.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

#include <memory>

namespace period_plans {

namespace {

const QString kMonthlyLineNames = QStringLiteral("Klstt.Dbf");

report::Band monthlyChangeTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    planforms::Title title(planforms::kLandscapeWidth);
    title.approvedBy(QString(), s.PKeru.trimmed(), s.Keru.trimmed(), QStringLiteral("( посада )"), QString());
    // Only the first four characters of OnYear are used, so a value such as "2024 р" still prints
    // as "на 2024 рік".
    title.heading({QStringLiteral("ДОВІДКА"),
                   QStringLiteral("про зміни до помісячного плану використання бюджетних коштів"),
                   QStringLiteral("на ") + s.OnYear.left(4) + QStringLiteral(" рік")});
    title.numberAndDate();
    // Copied so that the callback below owns its text and a later change of dm.BasisText cannot
    // alter this form.
    const QString basis = dm.BasisText;
    // The certificate's number and date come from the row. When DATR holds no date, the fallback
    // is a null QDate. The mode is a fixed 0 here, so dm.EditMode has no influence on this line.
    title.basis([basis](const report::Row &row) {
        return common::basisLine(common::BasisNaming::AfterBasis, 0, basis, documents::trimmedValue(row.value(u"NOMR")),
                                 documents::dateOr(row.value(u"DATR"), QDate()));
    });
    title.changeCertificateLines(&dm);
    title.economicCode(QStringLiteral("Код економічної класифікації видатків бюджету"));
    title.captionedValue(
        QStringLiteral("fund"),
        [](const report::Row &row) {
            // Only 11 is tested, so any other row code is printed as the special fund.
            return documents::codeOf(row, u"SKR") == 11 ? QStringLiteral("загальний") : QStringLiteral("спеціальний");
        },
        QStringLiteral("назва фонду бюджету "));
    return title.take();
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iPlanVmZmPr(common::Tdm &dm, const documents::LeftOutCodes &leftOut)
{
    // Declared before the query on purpose: locals are destroyed in reverse order, so the query
    // goes first and the copied dictionary is deleted after it. This holds for the early return
    // and for an exception too.
    const documents::DictionaryCopy lineNames(dm, kMonthlyLineNames, true);
    sql::Query qrZmvmiTmp(&dm.ADOConnection2, QStringLiteral("qrZmvmiTmp"));
    // Lines with a null or zero KVKR are kept off the form. If no others are left, the function
    // returns no document.
    qrZmvmiTmp.setSql(
        QStringLiteral("SELECT zr.*,\n%1,\n"
                       "(select kl.Na from \"klstt.dbf\" kl where zr.KEKVR = kl.Kekv) as Nkekvr\n"
                       "from \"ZmvmiTmp.Dbf\" zr\nwhere zr.KVKR IS NOT NULL AND zr.KVKR <> 0\norder by zr.rowid")
            .arg(planforms::unitColumns(QStringLiteral("zr"))));
    qrZmvmiTmp.open();
    if (qrZmvmiTmp.isEmpty())
        return std::nullopt;
    report::Report form;
    form.title = QStringLiteral("ДОВІДКА про зміни до помісячного плану використання бюджетних коштів");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {10, 5, 10, 5};
    form.page.zoom = 120;
    form.font.pointSize = planforms::kPoints;
    form.titleBand = monthlyChangeTitle(dm);
    const common::Settings settings = dm.settings;
    // Changes can be negative, so the amounts go through the certificate's own formatter and not
    // through the one of the plan forms. The settings are captured by value.
    const planlines::LineAmount amount = [settings](const data::Money &value) {
        return changeCertificateAmount(settings, value);
    };
    form.columnHeader =
        planlines::monthlyHeader(QStringLiteral("разом на  рік"),
                                 {QStringLiteral("Сума змін (+, -)"), QStringLiteral("у тому числі за місяцями:")});
    form.groups = {planlines::totalGroup(form, amount)};
    form.detail = planlines::monthlyDetail(amount);
    // The marks "*" and "**" given to the signers refer to the two footnotes added next, so marks
    // and notes must be changed together.
    report::Band summary = planforms::signers(dm.settings, QStringLiteral("*"), QStringLiteral("М.П.**"), QString());
    planforms::addFootnotes(
        summary, planforms::kLandscapeWidth,
        {QStringLiteral("* Для закладів фахової передвищої та вищої освіти та наукових установ, що отримують "
                        "бюджетні кошти, - керівник установи."),
         QStringLiteral("** Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та "
                        "національних закладів вищої освіти, яким безпосередньо встановлені призначення у "
                        "державному бюджеті.")});
    form.summary = summary;
    // Needs the summary already assigned, because a later assignment would replace what the note
    // may have added there.
    documents::addLeftOutNote(form, leftOut, planforms::kLandscapeWidth);
    form.pageFooter =
        report::pageNumberFooter(u"page", {planforms::kLandscapeWidth - 40, 0, 40, 5}, report::HAlign::Right, 8);
    // Set last, just before the layout, while the query that feeds the row source is still open in
    // this scope.
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZmvmiTmp)));
    return report::layOut(form);
}

void ShowR_iPlanVmZmPr(common::Tdm &dm, qint64 kpk, qint64 kfk, const documents::LeftOutCodes &leftOut)
{
    // The references to dm and leftOut are valid only during this call, so the layout has to run
    // before it returns.
    ui::previewForm([&dm, &leftOut] { return layOutR_iPlanVmZmPr(dm, leftOut); }, planforms::formTexts(kpk, kfk));
}

} // namespace period_plans
