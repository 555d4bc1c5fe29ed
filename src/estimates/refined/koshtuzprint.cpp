#include "estimates/refined/koshtuzprint.h"

#include "estimates/prints/estimatebands.h"
#include "estimates/refined/refinedrows.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

namespace estimates {

namespace {

report::Report koshtUzForm(common::Tdm &dm)
{
    const common::Settings s = dm.settings;
    const bool byRegion = s.cxRiv == u"1";
    const bool byFunction = s.BudgetVidB == u"ТКВМБ";
    report::Report r;
    r.title = QStringLiteral("Уточнений розподіл показників зведених кошторисів");
    r.page.margins = {10, 5, 3, 5};
    r.titleBand = refinedEstimateTitle(dm, r.title, false);
    r.columnHeader =
        estimateColumnHeader({QStringLiteral("Рівень розпорядника бюджетних коштів"), QStringLiteral("КПК"),
                              QStringLiteral("КЕКВ/ КККБ"), QStringLiteral("Усього на рік, у т.ч.")});

    report::Group office = documents::groupOn(QStringLiteral("office"), [byRegion](const report::Row &row) {
        const qint64 region = documents::codeOf(row, u"UTRV");
        return QVariant(byRegion ? region : region * 100 + documents::codeOf(row, u"VTRV"));
    });
    office.header = report::Band(u"officeHeader", 10);
    documents::addCaptioned(
        *office.header, QStringLiteral("officeCode"), {0, 0, 25, kEstimateRow},
        [byRegion](const report::Row &row) { return estimateOfficeCode(byRegion, row); },
        QStringLiteral("(код орг.ТРВ)"));
    documents::addCaptioned(
        *office.header, QStringLiteral("officeName"), {30, 0, 160, kEstimateRow},
        [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv"))); },
        QStringLiteral("(найменування органу ТРВ)"), true);

    report::Group unit = documents::groupOn(QStringLiteral("unit"), [](const report::Row &row) {
        return QVariant(documents::codeOf(row, u"KPOL"));
    });
    unit.header = report::Band(u"unitHeader", 10);
    documents::addCaptioned(
        *unit.header, QStringLiteral("unitCode"), {0, 0, 25, kEstimateRow},
        [](const report::Row &row) { return QString::number(documents::codeOf(row, u"KPOL")); },
        QStringLiteral("(код розп.)"));
    documents::addCaptioned(
        *unit.header, QStringLiteral("unitName"), {30, 0, 160, kEstimateRow},
        [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol"))); },
        QStringLiteral("(найменування розпорядника) "), true);

    const report::Formatter totals = common::sumFormatter(s);
    unit.footer = estimateFooter(
        unit.name, QStringLiteral("Разом щодо розпорядника бюджетних коштів"),
        [](const report::Row &row) { return u'(' + QString::number(documents::codeOf(row, u"KPOL")) + u')'; }, totals);
    office.footer = estimateFooter(
        office.name, QStringLiteral("Разом по органу ТРВ"),
        [byRegion](const report::Row &row) { return u'(' + estimateOfficeCode(byRegion, row) + u')'; }, totals);
    addEstimateSums(r, unit.name, kRefinedFunds);
    addEstimateSums(r, office.name, kRefinedFunds);
    r.groups = {office, unit};

    report::Band detail(u"detail", kEstimateRow);
    addEstimateIdCell(detail, QStringLiteral("dLevel"), 0, 20,
                      [](const report::Row &row) { return QString::number(documents::codeOf(row, u"SRK")); });
    addEstimateIdCell(detail, QStringLiteral("dCode"), 20, 22, [byFunction](const report::Row &row) {
        return QString::number(documents::codeOf(row, byFunction ? u"KFK" : u"KPK"));
    });
    addEstimateIdCell(detail, QStringLiteral("dKekv"), 42, 15,
                      [](const report::Row &row) { return QString::number(documents::codeOf(row, u"KEKV")); });
    // Kopecks show only under "коп."; a fund of zero prints blank, their sum
    // always.
    const data::NumberFormat mask =
        data::NumberFormat::parse(s.SumK == u"коп." ? common::SumMask(s) : QStringLiteral("#,##0"));
    addEstimateAmounts(detail, QStringLiteral("d"), kRefinedFunds,
                       [mask](const report::Row &, const data::Money &amount, bool both) {
                           return both || !amount.isZero() ? mask.apply(amount) : QString();
                       });
    r.detail = detail;
    r.pageFooter = report::pageNumberFooter(u"page", {kEstimatePageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_koshtUzPr(common::Tdm &dm, int kind)
{
    // A spending unit is named from the network of its own office: the same
    // code may name another unit elsewhere.
    const QString statement = QStringLiteral(
        "SELECT zr.Budget, zr.Srk, zr.kvk, zr.kpol,\n"
        "zr.Utrv, zr.Vtrv, zr.Kpk, zr.Kfk, zr.Kekv,\n"
        "zr.Sk, zr.Sutvg, zr.Sutvsg,\n"
        "(select fp.Npop from \"fpo.dbf\" fp where Zr.kpol = fp.kpol and Zr.utrv = fp.utrv) as N_kpol,\n"
        "(select ud.Namek from \"utrv.dbf\" ud where Zr.utrv = ud.utrv and Zr.vtrv = ud.vtrv) as N_utrv\n"
        "from\n"
        "\"UZvdb_gg.dbf\"\n"
        "zr\n"
        "where Sk = :paSk\n"
        "order by Utrv, Vtrv, kpol, kpk, kfk, Kekv");
    return layOutRefinedRows(dm, kind, statement, koshtUzForm(dm));
}

void ShowR_koshtUzPr(common::Tdm &dm, int kind)
{
    ui::previewForm([&] { return layOutR_koshtUzPr(dm, kind); },
                    {QStringLiteral("Інформація відсутня !"),
                     QStringLiteral("Виникли помилки при формуванні друкованої форми !!!")});
}

} // namespace estimates
