/*
 * Lays out the certificate of changes to the yearly plan from the lines in "ZmvriTmp.Dbf" and
 * previews it. It follows the same path as a plan form: read the lines, stop if there are none,
 * assemble the bands, attach the rows and page them. The title also depends on state in dm, namely
 * the edit mode and the basis text, so both have to be set before the preview is opened.
 */
#include "period_plans/prints/iplanvrzmprint.h"

#include "period_plans/prints/planamounts.h"
#include "period_plans/prints/planforms.h"
#include "period_plans/prints/planlines.h"

#include "common/certificateprint.h"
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

const QString kDateLine = QStringLiteral("____________________ 20___ р.");

// Builds the title band, with the approval on PKeru and Keru and the agreement on PKer and Ker.
// The number and date of the heading are left empty, while those of the certificate appear in the
// basis line.
report::Band yearlyChangeTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    planforms::Title title(planforms::kPortraitWidth);
    title.approvedBy(QStringLiteral("ЗАТВЕРДЖУЮ"), s.PKeru.trimmed(), s.Keru.trimmed(), QStringLiteral("(посада)"),
                     QString());
    title.agreement(s.PKer.trimmed(), s.Ker.trimmed(), kDateLine, QStringLiteral("(посада)"));
    title.heading({QStringLiteral("ДОВІДКА"), QStringLiteral("про зміни до плану використання бюджетних коштів"),
                   QStringLiteral("на ") + s.OnYear.left(4) + QStringLiteral(" рік")});
    title.numberAndDate();
    // Mode and text are read once, while the title is built, and the callback keeps the copies.
    // Changing dm afterwards has no effect on a form already being laid out.
    const int mode = dm.EditMode;
    const QString basis = dm.BasisText;
    // The edit mode takes part in choosing the wording here, together with the DefaultOnly naming.
    // A row without a date passes a null QDate.
    title.basis([mode, basis](const report::Row &row) {
        return common::basisLine(common::BasisNaming::DefaultOnly, mode, basis,
                                 documents::trimmedValue(row.value(u"NOMR")),
                                 documents::dateOr(row.value(u"DATR"), QDate()));
    });
    title.changeCertificateLines(&dm);
    title.economicCode(QStringLiteral("Код економічної класифікації видатків бюджету/ код класифікації "
                                      "кредитування бюджету "),
                       false);
    return title.take();
}

// Builds the closing band. The signers carry the marks of the second and third footnotes, so a
// note that is added or moved requires new marks.
report::Band yearlyChangeSummary(const common::Settings &s)
{
    report::Band summary = planforms::signers(s, QStringLiteral(" **"), QStringLiteral("М.П.***"),
                                              QStringLiteral("______________________ 20___ р."));
    planforms::addFootnotes(
        summary, planforms::kPortraitWidth,
        {QStringLiteral("* Форма довідки про зміни до плану використання бюджетних коштів заповнюється за кодами "
                        "економічної класифікації видатків бюджету / класифікації кредитування бюджету, за якими "
                        "передбачені бюджетні асигнування."),
         QStringLiteral("** Довідка про зміни до плану використання бюджетних коштів затверджується керівником "
                        "установи та погоджується керівником установи вищого рівня."),
         QStringLiteral("*** Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та "
                        "національних закладів вищої освіти, яким безпосередньо встановлені призначення у "
                        "державному бюджеті.")});
    return summary;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iPlanVrZmPr(common::Tdm &dm)
{
    sql::Query qrZmvriTmp(&dm.ADOConnection2, QStringLiteral("qrZmvriTmp"));
    // The total of a line is the sum of its changes in both funds, so +500 in the general and -200
    // in the special fund give +300. The IS NOT NULL test states outright that lines without a
    // KVKR are dropped along with those holding 0.
    qrZmvriTmp.setSql(
        QStringLiteral("SELECT zr.*, zr.SUTVGR + zr.SUTVSGR as SUTVTGR,\n%1\n"
                       "from \"ZmvriTmp.Dbf\" zr\nwhere zr.KVKR IS NOT NULL AND zr.KVKR <> 0\norder by zr.rowid")
            .arg(planforms::unitColumns(QStringLiteral("zr"))));
    qrZmvriTmp.open();
    // No lines means no document, and the preview then shows its text instead of an empty
    // certificate.
    if (qrZmvriTmp.isEmpty())
        return std::nullopt;
    report::Report form;
    form.title = QStringLiteral("ДОВІДКА про зміни до плану використання бюджетних коштів");
    form.page.margins = {10, 5, 10, 5};
    form.page.zoom = 140;
    form.font.pointSize = planforms::kPoints;
    form.titleBand = yearlyChangeTitle(dm);
    // The extra caption puts the heading about the sum of changes, with its signs and unit, over
    // the fund columns. The plan form calls the same function without it.
    form.columnHeader = planlines::yearlyHeader({QStringLiteral("загальний фонд"), QStringLiteral("спеціальний фонд"),
                                                 QStringLiteral("разом")},
                                                QStringLiteral("Сума змін (+, -), грн"));
    // Captured by value for the detail callback. All three amounts of a line are passed through
    // the certificate's formatter, as the detail has only this one.
    const common::Settings settings = dm.settings;
    form.detail = planlines::yearlyDetail(
        [settings](const data::Money &amount) { return changeCertificateAmount(settings, amount); });
    form.summary = yearlyChangeSummary(dm.settings);
    form.pageFooter =
        report::pageNumberFooter(u"page", {planforms::kPortraitWidth - 40, 0, 40, 5}, report::HAlign::Right, 8);
    // The rows are attached after the bands are complete, and layOut returns before the query
    // leaves scope.
    form.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(qrZmvriTmp)));
    return report::layOut(form);
}

void ShowR_iPlanVrZmPr(common::Tdm &dm, qint64 kpk, qint64 kfk)
{
    // dm is captured by reference, so the callback is good only while this call lasts. The lines
    // come from whatever the last forming left in the table, and kpk and kfk merely name the
    // combination in the messages.
    ui::previewForm([&dm] { return layOutR_iPlanVrZmPr(dm); }, planforms::formTexts(kpk, kfk));
}

} // namespace period_plans
