/*
 * Lays out and previews the consolidated estimate kept in the work table "ZdbrTmp.dbf". A query
 * supplies the rows with the names of offices and units joined in, koshtForm describes the report
 * from the settings, and report::layOutRows runs the one over the other. The row callbacks take
 * their values from the row handed to them, so a field used in a callback has to be in the select
 * list. BudgetVidB chooses captions, column numbers and the footnote, and cxRiv switches the
 * region level. Group keys, level sums and the sort order of the query depend on one another and
 * have to change together.
 */
#include "estimates/prints/koshtprint.h"

#include "estimates/prints/estimatebands.h"
#include "estimates/prints/specialfund.h"

#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

#include <QScopeGuard>

namespace estimates {

namespace {

// The pair feeds both the amounts of a row and the sums of the levels, so that a footer adds up
// the same fields the rows above it print.
const EstimateFunds kConsolidatedFunds{QStringLiteral("SUTVGR"), QStringLiteral("SUTVSGR")};
constexpr double kKoshtCaptionRow = 3.5; // mm: the small captions under a value

// The head's approval at the top right, the heading, and the departmental
// code with the main spending unit's name, its rule and caption moved under
// the name as it stretches.
report::Band koshtTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    const double w = kEstimatePageWidth;
    const double x = 120;
    report::Band title(u"title", 60);
    common::addRegisterApproval(title, s,
                                {.left = x,
                                 .right = w,
                                 .postCaption = QStringLiteral("(найменування  посади)"),
                                 .stamp = QStringLiteral("М.П.      \"____\" ______________ 20__ року"),
                                 .points = kEstimatePoints});
    addConsolidatedHeading(title, dm,
                           {QStringLiteral("РОЗПОДІЛ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ"), w, 60, 2 * kEstimateRow, {}});
    return title;
}

// The state budget ("ДБ") and the others share the columns and differ in two captions and in the
// line of column numbers.
report::Band koshtHeader(bool stateBudget)
{
    report::Band header = estimateColumnHeader(
        {stateBudget ? QStringLiteral("Рівень розпорядника / одержувача бюджетних коштів")
                     : QStringLiteral("Рівень розпорядника бюджетних коштів"),
         QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "), QStringLiteral("КЕКВ/ ККК"),
         stateBudget ? QStringLiteral("Усього на рік, у тому числі") : QStringLiteral("Усього на рік, у т.ч.")});
    // The identifying columns take 20 + 22 + 15 = 57 mm, and koshtDetail repeats these offsets by
    // hand: a width changed here has to change there too, and in kEstimateIdWidth, where the
    // amounts begin.
    report::Band numbers = report::columnNumbers({{0, 20},
                                                  {20, 22},
                                                  {42, 15},
                                                  {kEstimateIdWidth, kEstimateAmountWidth},
                                                  {kEstimateIdWidth + kEstimateAmountWidth, kEstimateAmountWidth},
                                                  {kEstimateIdWidth + 2 * kEstimateAmountWidth, kEstimateAmountWidth}},
                                                 6);
    // The numbers band is attached in either case and merely disabled outside the state budget.
    numbers.enabled = stateBudget;
    header.addChild(numbers);
    return header;
}

// The amounts of a row: zero blank except on the main unit's rows.
void addKoshtAmounts(report::Band &band, const common::Settings &settings)
{
    // The callback holds its own copy of the settings because it runs later, while the rows are
    // laid out, when this function has long returned. It leaves the last argument unused.
    addEstimateAmounts(band, QStringLiteral("d"), kConsolidatedFunds,
                       [settings](const report::Row &row, const data::Money &amount, bool) {
                           return common::sumText(settings, amount, !documents::isMainUnitRow(row));
                       });
}

// One row of the table: level, programme code and KEKV from callbacks, then the amounts. The
// programme code gets both KPKR and KFKR, and the budget kind decides what is made of them.
report::Band koshtDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kEstimateRow);
    // A copy, since the programme code callback outlives this function.
    const QString vidB = settings.BudgetVidB;
    addEstimateIdCell(detail, QStringLiteral("dLevel"), 0, 20, documents::consolidatedLevelText);
    addEstimateIdCell(detail, QStringLiteral("dCode"), 20, 22, [vidB](const report::Row &row) {
        return documents::programmeCodeText(vidB, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
    });
    addEstimateIdCell(detail, QStringLiteral("dKekv"), 42, 15,
                      [](const report::Row &row) { return documents::kekvText(row, u"KEKVR"); });
    addKoshtAmounts(detail, settings);
    detail.beforePrint = documents::consolidatedRowFilter(vidB);
    return detail;
}

// The signature line and the footnote under the last row. The caption "(підпис)" starts at 9 mm,
// the height of the rule, and so sits right beneath it.
report::Band koshtSummary(const common::Settings &settings)
{
    report::Band summary(u"summary", 26);
    summary.add(report::Element::label(QStringLiteral("pBuh"), {0, 4, 70, kEstimateRow}, settings.PBuh.trimmed())
                    .points(kEstimatePoints));
    summary.add(report::Element::line(QStringLiteral("buhRule"), {75, 9, 115, 9}));
    summary.add(
        report::Element::label(QStringLiteral("buhSign"), {75, 9, 40, kKoshtCaptionRow}, QStringLiteral("(підпис)"))
            .points(6)
            .centred());
    summary.add(report::Element::label(QStringLiteral("buh"), {120, 4, kEstimatePageWidth - 120, kEstimateRow},
                                       settings.Buh.trimmed())
                    .points(kEstimatePoints));
    summary.add(report::Element::line(QStringLiteral("notesRule"), {0, 16, 40, 16}));
    // Outside the state budget the label stays in the band with an empty text; the short rule
    // above it is drawn either way.
    summary.add(report::Element::label(QStringLiteral("notes"), {0, 17, kEstimatePageWidth, 2 * kEstimateRow},
                                       settings.BudgetVidB == u"ДБ" ? QStringLiteral(
                                           "* Якщо одержувачем бюджетних коштів є фізична особа - підприємець, "
                                           "зазначаються прізвище, власне ім’я фізичної особи - підприємця.")
                                                                    : QString())
                    .points(7));
    return summary;
}

// Puts the form together from the outermost level inwards: the main unit (kvk), region, office and
// spending unit, with the detail rows inside. The groups are local values until they are handed to
// the report near the end.
report::Report koshtForm(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    const QString vidB = s.BudgetVidB;
    const bool stateBudget = vidB == u"ДБ";
    // Header and footer of the region level are both switched by this flag. The group itself stays
    // in the report, so its sums are still declared when its bands are off.
    const bool byRegion = s.cxRiv == u"1";
    report::Report r;
    r.title = QStringLiteral("РОЗПОДІЛ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ");
    r.page.margins = {10, 5, 3, 5};
    r.titleBand = koshtTitle(dm);
    r.columnHeader = koshtHeader(stateBudget);

    report::Group kvk =
        documents::groupOn(QStringLiteral("kvk"), [](const report::Row &row) { return row.value(u"KVKR"); });
    kvk.header = report::Band(u"kvkHeader", kEstimateRow);
    kvk.header->add(report::Element::label(QStringLiteral("kvkHeaderCaption"), {0, 0, kEstimateIdWidth, kEstimateRow},
                                           QStringLiteral("Разом щодо головного розпорядника бюджетних коштів"))
                        .points(7)
                        .bold());
    // These amounts are read from the row at hand and not summed: kvk is absent from the loop of
    // level sums below, and its totals come from summary rows the table already holds.
    addKoshtAmounts(*kvk.header, s);
    documents::keepToMainUnitTotals(*kvk.header, vidB);

    report::Group region = documents::consolidatedRegionGroup(dm, kEstimatePageWidth - 60, false,
                                                              QStringLiteral("(найменування органу Тарвель)"));
    region.header->enabled = byRegion;
    // The footer is given the name of its group, and addEstimateSums below declares the sums under
    // that same name. With different names the footer would not find its totals.
    region.footer = estimateFooter(
        region.name, QStringLiteral("Разом щодо органу Тарвель"),
        [](const report::Row &row) { return u'(' + documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2) + u')'; },
        common::sumFormatter(s));
    region.footer->enabled = byRegion;

    report::Group office = documents::consolidatedOfficeGroup(kEstimatePageWidth - 60);
    office.footer = estimateFooter(
        office.name, QStringLiteral("Разом щодо органу Тарвель"),
        [](const report::Row &row) { return u'(' + documents::consolidatedOfficeCode(row) + u')'; },
        common::sumFormatter(s));

    report::Group unit = documents::consolidatedUnitGroup(
        QStringLiteral("KPOLR"), true,
        stateBudget ? QStringLiteral("(код розпорядника / одержувача бюджетних коштів)")
                    : QStringLiteral("(код розпорядника бюджетних коштів)"),
        kEstimatePageWidth - 30,
        stateBudget ? QStringLiteral("(найменування розпорядника / одержувача бюджетних коштів)*")
                    : QStringLiteral("(найменування розпорядника бюджетних коштів)"));
    unit.footer = estimateFooter(
        unit.name, QStringLiteral("Разом щодо розпорядника/одержувача бюджетних коштів"),
        [](const report::Row &row) { return u'(' + documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6) + u')'; },
        common::sumFormatter(s));

    // Has to follow the creation of the footers, as it works on the finished groups, and to come
    // before they are copied into the report.
    documents::suppressBandsOutsideUnits(region, office, unit);

    // Sums for the three levels that have a footer, from the innermost outwards.
    for (const QString &level : {unit.name, office.name, region.name})
        addEstimateSums(r, level, kConsolidatedFunds);
    // Outermost first, in step with the query's sort order. The list copies the groups, so a
    // change made to kvk, region, office or unit after this line does not reach the report.
    r.groups = {kvk, region, office, unit};
    r.detail = koshtDetail(s);
    r.summary = koshtSummary(s);
    return r;
}

} // namespace

// Runs the query against the form and returns the pages. The dictionary copy is declared first and
// so lives until the query that reads "utrv.dbf" is gone.
std::optional<report::LaidOutDocument> layOutR_koshtPr(common::Tdm &dm)
{
    const documents::OfficeDictionaryCopy offices(dm, false);
    // A spending unit is named from the network of its own office: the same
    // code may name another unit elsewhere.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZdbrTmp"));
    // Sorted by Utrvr, Vtrvr and kpolr first, since a group needs its rows next to each other; the
    // codes after them just order the rows within a unit. The uvtrv column joins both parts of the
    // office code in one number: 12 and 3 give 12 * 100 + 3 = 1203, unique as long as Vtrvr stays
    // below 100.
    query.setSql(QStringLiteral(
        "SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr,\n"
        "zr.Utrvr, zr.Vtrvr, zr.Kpkr, zr.Kfkr, zr.Kekvr,\n"
        "zr.Skr, zr.Sutvgr, zr.Sutvsgr,\n"
        "(select distinct fp.Npop from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kpol,\n"
        "(select ud.Namek from \"utrv.dbf\" ud where Zr.utrvr = ud.utrv and Zr.vtrvr =ud.vtrv) as N_utrv\n"
        ", zr.Utrvr*100+ zr.Vtrvr as uvtrv\n"
        "from\n"
        "\"ZdbrTmp.dbf\"\n"
        "zr\n"
        "order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr"));
    report::Report form = koshtForm(dm);
    return report::layOutRows(query, form);
}

void ShowR_koshtPr(common::Tdm &dm, common::GaugeService &gauge)
{
    const auto layOut = [&] {
        // Set before the line is added, and local to the lambda: the progress window is hidden
        // when the pages are ready or when an exception leaves, in both cases before control
        // returns to previewForm.
        const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
        gauge.AddGaugeLine(QStringLiteral("Формування звіту про розподіл показників звед. річного кошторису ..."));
        return layOutR_koshtPr(dm);
    };
    // The first text is for a table without rows, the second for a failure; its tag tells which
    // form failed.
    ui::previewForm(layOut,
                    {QStringLiteral("Інформація відсутня !"),
                     common::loadFailureText() + QStringLiteral(" (#clR_koshtPr_001)")});
}

} // namespace estimates
