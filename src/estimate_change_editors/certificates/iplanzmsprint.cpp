/*
 * Prints the certificate of changes to the special-fund plan from the rows of ZmmsiTmp.dbf.
 * Klstt.Dbf is refreshed first, then the query is set up and given, with the special fund's Form,
 * to the shared code in plancertificate, which builds the report, opens the query and lays out the
 * pages. Unlike the general-fund certificate it adds no sums, as the table carries its total lines
 * as rows.
 */
#include "estimate_change_editors/certificates/iplanzmsprint.h"

#include "estimate_change_editors/certificates/plancertificateform.h"

#include "common/documents/officialforms.h"
#include "common/loadfailure.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

namespace estimate_change_editors {

namespace {

// The headings and totals of the form's parts print no code.
bool codelessPlanRow(qint64 kod)
{
    // The range has a gap: 10 and 13 to 19 are left blank, while 11 and 12 still print. So 12
    // gives false and shows its code, 13 gives true and does not.
    return kod == 10 || (kod >= 13 && kod <= 19);
}

const plancertificate::Form &specialFundForm()
{
    // The month pattern gives SUTVF1R to SUTVF12R and the year is SUTVFR; the query must select
    // all thirteen under these names, since the cells and the font fitting look them up by name.
    static const plancertificate::Form form{
        .title = QStringLiteral("Довідка про зміни до плану спеціального фонду"),
        .subject = QStringLiteral("про зміни до плану спеціального фонду бюджету (за винятком власних надходжень "
                                  "бюджетних установ та відповідних видатків)"),
        .signCaption = QStringLiteral("(підпис)                     М.П.*"),
        .stateCaption = QStringLiteral("код та назва програмної класифікації видатків та кредитування державного "
                                       "бюджету (код та назва тимчасової  класифікації видатків та кредитування "
                                       "місцевих бюджетів)"),
        .codeCaption = QStringLiteral("Код"),
        .changeCaption = QStringLiteral("Сума змін (+, -)"),
        .yearCaption = QStringLiteral("Разом на  рік"),
        .number = QStringLiteral("NOMR"),
        .date = QStringLiteral("DATR"),
        .code = QStringLiteral("KODR"),
        .name = QStringLiteral("NKODR"),
        .month = QStringLiteral("SUTVF%1R"),
        .year = QStringLiteral("SUTVFR"),
        .codeText =
            [](const report::Row &row) {
                const qint64 kod = documents::codeOf(row, u"KODR");
                return codelessPlanRow(kod) ? QString() : QString::number(kod);
            },
        .signatures = {QStringLiteral("М.П.**"), QStringLiteral("   \"____\" ___________________20___р."),
                       QStringLiteral("* Заповнюється розпорядниками нижчого рівня, крім головних розпорядників та "
                                      "національних закладів вищої освіти, яким безпосередньо встановлені "
                                      "призначення у державному бюджеті."),
                       QStringLiteral("** Заповнюється розпорядниками бюджетних коштів за відповідними кодами "
                                      "класифікації, тільки за якими вносяться зміни")},
        .margins = {5, 5, 5, 5},
    };
    return form;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_iplanZmPr2S(common::Tdm &dm)
{
    common::CopyFromNdiIfPossible(dm.folders, QStringLiteral("Klstt.Dbf"), common::NdiCopy::Always);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZmmsiTmp"));
    // A line's name is read from the table's own NKODR, with no lookup by code. The unit's name
    // and code come from subqueries on fpo.dbf, null when no unit matches, so such a line is still
    // printed.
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
    const plancertificate::Form &form = specialFundForm();
    // The summary stays as certificateReport made it, the signatures alone, so they follow the
    // last table line directly.
    return plancertificate::layOutCertificate(plancertificate::certificateReport(dm, form), query, form);
}

void ShowR_iplanZmPr2S(common::Tdm &dm, qint64 kpk, qint64 kfk)
{
    // An empty layout result leads to the text with the two codes; they play no part in choosing
    // the rows.
    ui::previewForm([&] { return layOutR_iplanZmPr2S(dm); },
                    {QStringLiteral("По КПК: ") + QString::number(kpk) + QStringLiteral("; КФК: ")
                         + QString::number(kfk) + QStringLiteral(" інформація відсутня !"),
                     common::loadFailureText(), true});
}

} // namespace estimate_change_editors
