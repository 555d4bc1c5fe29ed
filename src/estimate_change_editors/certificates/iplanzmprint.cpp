/*
 * Prints the certificate of changes to the general-fund plan from the rows of the plan register's
 * table. The layout function readies the query, takes the shared report from
 * plancertificate::certificateReport, adds thirteen sums and a total line, and hands report and
 * query to layOutCertificate, which opens the query. The Form ties the steps together: its field
 * names must be columns of the SELECT, as the cells, the sums and the font fitting are derived
 * from them.
 */
#include "estimate_change_editors/certificates/iplanzmprint.h"

#include "estimate_change_editors/certificates/plancertificateform.h"

#include "estimate_change_registers/forming/registerrows.h"

#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/reportpreview.h"

#include <QScopeGuard>

namespace estimate_change_editors {

namespace {

constexpr double kTotalLine = 5; // mm

// The technical code that stands for every economic code not given a line
// of its own; the footnote explains the asterisk.
constexpr qint64 kTechnicalCode = 5000;

const plancertificate::Form &generalFundForm()
{
    // Built once, on the first call, so the reference returned stays valid. The month entry is a
    // pattern: arg(3) makes it SUTV3R. The year's SUTVRR does not fit it and is named apart.
    static const plancertificate::Form form{
        .title = QStringLiteral("Довідка про зміни до плану асигнувань загального фонду"),
        .subject = QStringLiteral(
            "про зміни до плану асигнувань (за винятком надання кредитів з бюджету)  загального фонду бюджету"),
        .signCaption = QStringLiteral("(підпис)                     М.П."),
        .stateCaption = QStringLiteral("код  та  назва  програмної  класифікації  видатків  та кредитування  "
                                       "державного  бюджету  "),
        .codeCaption = QStringLiteral("КЕКВ"),
        .changeCaption = QStringLiteral("Сума змін (+,-)"),
        .yearCaption = QStringLiteral("разом на  рік"),
        .number = QStringLiteral("NOM"),
        .date = QStringLiteral("DAT"),
        .code = QStringLiteral("KEKVR"),
        .name = QStringLiteral("Nkekvr"),
        .month = QStringLiteral("SUTV%1R"),
        .year = QStringLiteral("SUTVRR"),
        .codeText =
            [](const report::Row &row) {
                // Code 5000 gets an asterisk that points to the first footnote among the
                // signatures below; another code, such as 2111, prints as plain digits.
                const qint64 kekv = documents::codeOf(row, u"KEKVR");
                return kekv == kTechnicalCode ? QStringLiteral(" 5000*") : QString::number(kekv);
            },
        .signatures = {QStringLiteral("М.П.**"), QStringLiteral("   \"____\" ___________________20___р."),
                       QStringLiteral("* Технічний код, який включає в себе всі коди економічної класифікації "
                                      "видатків бюджету, крім тих, що виділені окремо."),
                       QStringLiteral("**  Заповнюється розпорядниками нижчого рівня, крім головних розпорядників "
                                      "та національних закладів вищої освіти, яким безпосередньо встановлені "
                                      "призначення у державному бюджеті.")},
        .margins = {5, 3, 8, 3},
    };
    return form;
}

// "УСЬОГО" and the sums of the lines, bold; the signatures after it on its
// page.
report::Band totalLine(const common::Settings &settings, const plancertificate::Form &form, report::Band signatures)
{
    report::Band total(u"total", kTotalLine);
    total.add(report::Element::label(QStringLiteral("tName"), {0, 0, plancertificate::amountsLeft(form), kTotalLine},
                                     QStringLiteral("УСЬОГО"))
                  .bold()
                  .framedToBandBottom());
    // The shared helper places the cells, so the totals stand under the amounts of the detail
    // lines. A cell shows the sum called "t" plus its field, for instance tSUTV1R, and
    // layOutR_iplanZmPr2 must add the sums under the same names. The settings are captured by
    // value because the formatter runs later, during layout.
    plancertificate::addAmountCells(total, form, [settings](const QString &field, const QRectF &box) {
        return report::Element::sumField(QStringLiteral("t") + field, box, QStringLiteral("t") + field,
                                         [settings](const QVariant &sum) {
                                             return common::maskedAmount(settings, documents::moneyOf(sum));
                                         })
            .bold();
    });
    // Without this flag a page break could part the total from the signatures added as its child.
    total.keepWithNext = true;
    total.addChild(std::move(signatures));
    return total;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iplanZmPr2(common::Tdm &dm, common::GaugeService &gauge)
{
    gauge.AddGaugeLine(QStringLiteral(
        "Формування даних для довідки про зміни індивідуального плану асигнувань загального фонду бюджету ..."));
    // Runs on every way out, an exception or an empty result included, so the progress window does
    // not stay up. It lives to the end of the function, so the window is still there during the
    // layout.
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    sql::Query qrZminmTmp(&dm.ADOConnection2, QStringLiteral("qrZminmTmp"));
    // The names come from scalar subqueries, so a line whose unit or economic code is missing from
    // the lookup tables stays on the certificate with a null name, where an inner join would drop
    // it.
    qrZminmTmp.setSql(
        QStringLiteral(
            "SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR, zr.KPKR,\n"
            "zr.KFKR, zr.KEKVR, zr.SKR, zr.SUTVRR, zr.SUTV1R, zr.SUTV2R, zr.SUTV3R, zr.SUTV4R, zr.SUTV5R, zr.SUTV6R,\n"
            "zr.SUTV7R, zr.SUTV8R, zr.SUTV9R, zr.SUTV10R, zr.SUTV11R, zr.SUTV12R,\n"
            "(select fp.Npop from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kpol,\n"
            "(select fp.Kokpo from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR and fp.kvk = zr.KVKR) as N_kokpo,\n"
            "(select kl.Na from \"klstt.dbf\" kl where kl.kekv = zr.KEKVR) as Nkekvr\n"
            "from %1 zr\n"
            "where zr.KVKR IS NOT NULL AND zr.KVKR <> 0\n"
            "order by zr.rowid")
            .arg(sql::quoteTableName(estimate_change_registers::planRegister().name)));
    const plancertificate::Form &form = generalFundForm();
    report::Report certificate = plancertificate::certificateReport(dm, form);
    // Passes 1 to 12 take SUTV1R to SUTV12R and pass 13 the year's SUTVRR, giving the sums tSUTV1R
    // to tSUTVRR that totalLine refers to.
    for (int m = 1; m <= 13; ++m) {
        const QString field = m <= 12 ? form.month.arg(m) : form.year;
        certificate.addSum(QStringLiteral("t") + field, field);
    }
    // The summary made by certificateReport holds the signatures. It is moved out, put under the
    // total, and the new band takes its place, so the signatures print once.
    certificate.summary = totalLine(dm.settings, form, *std::move(certificate.summary));
    return plancertificate::layOutCertificate(std::move(certificate), qrZminmTmp, form);
}

void ShowR_iplanZmPr2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk)
{
    // The two codes go into the message alone and do not filter the rows, so the table must
    // already hold the lines of that programme.
    ui::previewForm([&] { return layOutR_iplanZmPr2(dm, gauge); },
                    {QStringLiteral("По КПК: ") + QString::number(kpk) + QStringLiteral("; КФК: ")
                         + QString::number(kfk) + QStringLiteral(" інформація відсутня !"),
                     common::loadFailureText(), true});
}

} // namespace estimate_change_editors
