/*
 * Builds the refined monthly plan of one spending unit, landscape, with totals by programme and
 * for the unit. The layout function prepares a query on the refined table of the kind and passes
 * it to layOutRefinedPlan together with a callback that builds the form for a row code. That code
 * decides the wording of the heading and the place of the date, which is why the form is not built
 * beforehand. Title and detail cells are functions of a row and run during layout, so what they
 * capture must still be valid then. The Show function wraps the same layout in a preview.
 */
#include "estimates/refined/iplanuzprint.h"

#include "estimates/prints/planbands.h"
#include "estimates/prints/specialfund.h"
#include "estimates/refined/refinedestimate.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>

namespace estimates {

namespace {

using namespace planbands;

// "Уточнений помісячний план ..." by the row code and the classifier.
QString iplanUzHeading(qint64 sk, bool stateBudget)
{
    const QString budgets = stateBudget ? QStringLiteral("державного бюджету") : QStringLiteral("місцевих бюджетів");
    // Codes 11, 22 and 24 name general fund plans; any other code falls through to the special
    // fund. For example, 22 with a local budget gives "Уточнений помісячний план надання кредитів
    // із загального фонду місцевих бюджетів".
    const QString kind = sk == 11 ? QStringLiteral("асигнувань загального фонду")
        : sk == 22 ? QStringLiteral("надання кредитів із загального фонду")
        : sk == 24 ? QStringLiteral("повернення кредитів із загального фонду")
                   : QStringLiteral("спеціального фонду");
    return QStringLiteral("Уточнений помісячний план %1 %2").arg(kind, budgets);
}

report::Band iplanUzTitle(common::Tdm &dm, qint64 sk)
{
    const common::Settings &settings = dm.settings;
    const bool stateBudget = settings.BudgetVidB == u"ДБ";
    const bool regionalOnly = settings.cxRiv == u"1";
    // The same three codes as in iplanUzHeading. A code added to one place and not the other would
    // put a general fund heading over the special fund's second line, or the reverse.
    const bool generalFund = sk == 11 || sk == 22 || sk == 24;
    const QString date = documents::dateLine(qz::today(), QStringLiteral("на "), QStringLiteral("р."));
    report::Band title(u"title", 42);
    title.add(report::Element::label(QStringLiteral("budget"), {0, 0, 120, 5}, budgetLine(dm)).points(9));
    title.add(report::Element::label(QStringLiteral("heading"), {0, 6, kPageWidth, 6}, iplanUzHeading(sk, stateBudget))
                  .points(11)
                  .bold()
                  .centred());
    // For the general fund the date stands here and the third line is empty. For the special fund
    // this line holds the note on excluded receipts and the date moves down to the third line.
    title.add(report::Element::label(
                  QStringLiteral("secondLine"), {0, 12, kPageWidth, 5},
                  generalFund
                      ? date
                      : QStringLiteral("(за винятком власних надходжень бюджетних установ та відповідних видатків)"))
                  .centred());
    title.add(
        report::Element::label(QStringLiteral("thirdLine"), {0, 17, kPageWidth, 5}, generalFund ? QString() : date)
            .centred());

    // The closure keeps only a view of the field name, so it must be given a literal, which lives
    // for the whole run; a view of a temporary string would dangle by the time of layout.
    const auto number = [](QStringView field) {
        return [field](const report::Row &row) { return QString::number(documents::codeOf(row, field)); };
    };
    title.add(report::Element::computed(QStringLiteral("kvk"), {0, 24, 15, 5}, number(u"KVK")).bold());
    // The name is looked up when the cell is computed, after this function has returned, so the
    // module must outlive the laying out of the form.
    common::Tdm *module = &dm;
    title.add(
        report::Element::computed(QStringLiteral("mainUnitName"), {15, 24, 220, 5}, [module](const report::Row &row) {
            return common::mainSpendingUnitName(*module, documents::codeOf(row, u"KVK"),
                                                {common::MainUnitNameRule::Field::Namek, false, true});
        }).bold());

    title.add(report::Element::computed(QStringLiteral("kpol"), {0, 30, 15, 5}, number(u"KPOL")).bold().italic());
    title.add(report::Element::computed(QStringLiteral("kpolName"), {15, 30, 220, 5},
                                        [](const report::Row &row) {
                                            return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol")));
                                        })
                  .bold()
                  .italic());

    title.add(
        report::Element::computed(QStringLiteral("office"), {0, 36, 15, 5}, [regionalOnly](const report::Row &row) {
            // With UTRV 5 and VTRV 12 this prints "5" when cxRiv is "1" and "5 12" otherwise.
            const QString utrv = QString::number(documents::codeOf(row, u"UTRV"));
            return regionalOnly ? utrv : utrv + QLatin1Char(' ') + QString::number(documents::codeOf(row, u"VTRV"));
        }));
    title.add(report::Element::computed(QStringLiteral("officeName"), {15, 36, 220, 5}, [](const report::Row &row) {
        return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv")));
    }));
    title.add(report::Element::label(QStringLiteral("currency"), {kPageWidth - 20, 36, 20, 5}, QStringLiteral("(грн.)"))
                  .points(9)
                  .rightAligned());
    return title;
}

report::Report iplanUzForm(common::Tdm &dm, qint64 sk)
{
    const common::Settings settings = dm.settings;
    const bool typical = settings.BudgetVidB == u"ТКВМБ";
    report::Report form;
    form.title = QStringLiteral("Уточнений помісячний план");
    form.page.orientation = report::Orientation::Landscape;
    form.page.margins = {5, 5, 5, 5};
    form.titleBand = iplanUzTitle(dm, sk);
    // There is no level column here, so the code column takes its width as well and the economic
    // code starts after both.
    const double codeWidth = kLevelWidth + kCodeWidth;
    form.columnHeader = columnHeader({{QStringLiteral("codeCaption"), QStringLiteral("КПК"), codeWidth},
                                      {QStringLiteral("kekvCaption"), QStringLiteral("КЕКВ/ КККБ"), kKekvWidth}},
                                     false);

    // Both groups open without a header; their footers carry the sums.
    const auto bracketed = [](QStringView field) {
        return [field](const report::Row &row) {
            return QLatin1Char('(') + QString::number(documents::codeOf(row, field)) + QLatin1Char(')');
        };
    };
    report::Group unit =
        documents::groupOn(QStringLiteral("unit"), [](const report::Row &row) { return row.value(u"KPOL"); });
    unit.header = report::Band(u"unitHeader", 0);
    unit.footer =
        footerBand(QStringLiteral("unitFooter"), QStringLiteral("Разом по розп. бюдж. коштів"), bracketed(u"KPOL"));
    report::Group programme =
        documents::groupOn(QStringLiteral("programme"), [](const report::Row &row) { return row.value(u"KPK"); });
    programme.header = report::Band(u"programmeHeader", 0);
    programme.footer =
        footerBand(QStringLiteral("programmeFooter"), QStringLiteral("Разом по КПК"),
                   [vidB = settings.BudgetVidB](const report::Row &row) {
                       return QLatin1Char('(') + documents::programmeCodeOf(row, u"KPK", vidB) + QLatin1Char(')');
                   });
    // Asks the layout to keep a programme's total with the band after it; after the last programme
    // that is the unit's total.
    programme.footer->keepWithNext = true;

    // One list feeds both total rows and the detail cells, so each total stands under the amounts
    // it sums.
    const QStringList fields = amountFields(QString());
    addTotalCells(form, *programme.footer, programme.name, fields, settings, {}, true);
    addTotalCells(form, *unit.footer, unit.name, fields, settings, {}, true);
    // The unit is the outer group. The groups are copied into the form, so the total cells have to
    // be added to the footers before this line.
    form.groups = {unit, programme};

    report::Band detail(u"detail", kRow);
    detail.add(report::Element::computed(QStringLiteral("code"), {0, 0, codeWidth, kRow},
                                         [typical, vidB = settings.BudgetVidB](const report::Row &row) {
                                             return documents::programmeCodeOf(row, typical ? u"KFK" : u"KPK", vidB);
                                         })
                   .points(8)
                   .centred());
    detail.add(report::Element::computed(QStringLiteral("kekv"), {codeWidth, 0, kKekvWidth, kRow},
                                         [](const report::Row &row) { return documents::kekvText(row, u"KEKV"); })
                   .points(8)
                   .centred());
    // Runs while the band holds only the two code cells; the amount cells added below are not
    // touched by it.
    for (report::Element &element : detail.elements) {
        element.hasFrame = true;
        element.toBandBottom = true;
    }
    // An amount that shows as zero by its mask prints blank.
    addAmountCells(detail, fields, [settings](const report::Row &row, const QString &field) {
        return common::sumText(settings, amountOf(row, field), true);
    });
    form.detail = detail;
    form.pageFooter = report::pageNumberFooter(u"page", {kPageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return form;
}

} // namespace

report::LaidOutDocument layOutR_iplanUzPr(common::Tdm &dm, int kind, int fund)
{
    sql::Query qrUZvdb(&dm.ADOConnection2, QStringLiteral("qrUZvdb"));
    // The table name cannot be a query parameter, so it is quoted and put into the text. The
    // three-argument arg() fills all places in one pass, so a percent sign in an inserted text is
    // not taken for a place. The two inserted name columns supply N_kpol and N_utrv for the title.
    // The order by kpk first keeps each programme's rows adjacent, as its group needs; kpol is
    // absent because one unit is expected.
    qrUZvdb.setSql(
        QStringLiteral("SELECT zr.Budget, zr.Srk, zr.kvk, zr.kpol,\n"
                       "zr.Utrv, zr.Vtrv, zr.Kpk, zr.Kfk, zr.Kekv,\n"
                       "zr.Sk, zr.Sutvr, zr.Sutv1,\n"
                       "zr.Sutv2, zr.Sutv3, zr.Sutv4,\n"
                       "zr.Sutv5, zr.Sutv6, zr.Sutv7, zr.Sutv8,\n"
                       "zr.Sutv9, zr.Sutv10, zr.Sutv11, zr.Sutv12,\n"
                       "%1,\n%2\nfrom\n%3\nzr\nwhere Sk = :paSk\norder by kpk, kfk, Kekv")
            .arg(documents::unitNameColumn(QStringLiteral("Zr"), QStringLiteral("kpol"), QStringLiteral("utrv")),
                 documents::officeNameColumn(QStringLiteral("Zr"), QStringLiteral("utrv"), QStringLiteral("vtrv")),
                 sql::quoteTableName(refinedTableName(dm, kind))));
    // paSk is still unbound here. The callback receives the row code, so that heading and date
    // line follow the code being printed.
    return layOutRefinedPlan(qrUZvdb, kind, fund, [&dm](qint64 sk) { return iplanUzForm(dm, sk); });
}

void ShowR_iplanUzPr(common::Tdm &dm, int kind, int fund)
{
    // Set before the preview starts, so anything reading EditMode during layout sees the fund;
    // this function leaves it set afterwards.
    dm.EditMode = fund;
    previewWithOffices(
        dm, [&] { return layOutR_iplanUzPr(dm, kind, fund); },
        QStringLiteral("Виникли помилки при формуванні друкованої форми !!!"));
}

} // namespace estimates
