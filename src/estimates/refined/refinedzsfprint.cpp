/*
 * Lays out and previews two landscape forms of special-fund sums, both read from one refined
 * table. The kind of summary, fixed by each public function, picks the ORDER BY of the statement,
 * the identifying columns and the groups. The statement and the report definition are built apart
 * and meet in layOutRefinedRows, and the preview gets that layout as a function to run. The sort
 * order and the nesting of the groups follow the same keys, so the two must be changed together.
 */
#include "estimates/refined/refinedzsfprint.h"

#include "estimates/prints/estimatebands.h"
#include "estimates/prints/specialfund.h"
#include "estimates/refined/refinedrows.h"

#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

namespace estimates {

namespace {

// The refined summaries: TfrmR_koshtzsfUzPr of every spending unit by office,
// TfrmR_ikoshtzsfUzPr of the one spending unit by programme.
enum class RefinedSummary { Consolidated, Individual };

// Type size of the detail and fund cells; the column headings set their own 7, so a change here
// leaves them as they are.
constexpr double kRefinedPoints = 7;
constexpr double kRefinedRow = 5;          // mm
// The consolidated form spends 15 + 15 + 13 = 43 mm on its identifying columns, which leaves 241
// mm of the page: room for 11 fund columns of this width (239.8 mm), not for 12.
constexpr double kRefinedFundWidth = 21.8; // mm
constexpr double kRefinedPageWidth = 284;  // mm: A4 landscape inside the margins

// Used twice, as the title of the report and as the heading printed in its title band.
const QString kRefinedTitle = QStringLiteral("Уточнені зведені показники спеціального фонду");

// The statement over the refined table of the kind: the rows of its annual
// code with a special-fund amount, each with its unit's name in the network
// of its office and the name of its regional office.
QString refinedStatement(RefinedSummary summary)
{
    // The name of a unit is looked up by kpol and utrv together, as a unit code alone does not
    // tell offices apart. The condition on Sutvsg keeps negative amounts but drops null ones,
    // since a comparison with NULL is not true. :paSk is still to be bound by whoever runs the
    // text.
    return QStringLiteral(
               "SELECT zr.Budget, zr.Srk, zr.kvk, zr.kpol,\n"
               "zr.Utrv, zr.Vtrv, zr.Kpk, zr.Kfk, zr.Kekv,\n"
               "zr.Sk, zr.Sutvg, zr.Sutvsg, zr.Sutvs, zr.S101, zr.S102, zr.S103, zr.S104,\n"
               "zr.Sutvd, zr.S201, zr.S202, zr.S203, zr.S204, zr.S205, zr.Sutvi,\n"
               "(select fp.Npop from \"fpo.dbf\" fp where Zr.kpol = fp.kpol and Zr.utrv = fp.utrv) as N_kpol,\n"
               "(select ud.Namek from \"utrv.dbf\" ud where Zr.utrv = ud.utrv and ud.vtrv=0) as N_utrv\n"
               "from\n"
               "\"UZvdb_gg.dbf\"\n"
               "zr\n"
               "where zr.Sk = :paSk and zr.Sutvsg <> 0\n")
        + (summary == RefinedSummary::Consolidated ? QStringLiteral("order by Utrv, Vtrv, kpol, kpk, kfk, Kekv")
                                                   : QStringLiteral("order by kpk, kfk, Kekv"));
}

// An identifying column to the left of the fund columns. The name, with "h" or "d" in front, names
// the heading and the detail cell; the width is in mm; the function works out the cell's text from
// a row.
struct RefinedIdColumn {
    QString name;
    QString caption;
    double width;
    report::RowText text;
};

// The order of the vector is the order on paper, left to right. The level column stands in the
// consolidated form only.
std::vector<RefinedIdColumn> refinedIdColumns(const common::Settings &settings, RefinedSummary summary)
{
    const bool byFunction = settings.BudgetVidB == u"ТКВМБ";
    std::vector<RefinedIdColumn> columns;
    if (summary == RefinedSummary::Consolidated)
        columns.push_back({QStringLiteral("Srk"), QStringLiteral("Рівень розпорядника бюджетних коштів"), 15,
                           [](const report::Row &row) { return documents::numberText(row.value(u"SRK")); }});
    // The budget kind is captured by value: the report keeps this function and runs it after the
    // settings reference has gone out of scope.
    columns.push_back({QStringLiteral("Code"), QStringLiteral("КПК"), 15,
                       [byFunction, vidB = settings.BudgetVidB](const report::Row &row) {
                           return documents::programmeCodeOf(row, byFunction ? u"KFK" : u"KPK", vidB);
                       }});
    columns.push_back({QStringLiteral("Kekv"), QStringLiteral("КЕКВ/ КККБ"), 13,
                       [](const report::Row &row) { return QString::number(documents::codeOf(row, u"KEKV")); }});
    return columns;
}

// Builds the form from the top down. The width of the identifying columns is summed first, because
// the heading, the detail row and the group footers all start their fund columns at that point.
report::Report refinedForm(common::Tdm &dm, RefinedSummary summary)
{
    const common::Settings s = dm.settings;
    const bool consolidated = summary == RefinedSummary::Consolidated;
    report::Report r;
    r.title = kRefinedTitle;
    r.page.orientation = report::Orientation::Landscape;
    r.page.margins = {10, 5, 3, 5};
    // The last value is true for the individual form, whose single unit is named here and not in a
    // group header.
    r.titleBand =
        refinedTitle(dm,
                     {kRefinedTitle, documents::dateLine(qz::today(), QStringLiteral("від "), QStringLiteral("р.")),
                      kRefinedPageWidth, 40, summary == RefinedSummary::Individual});

    const std::vector<RefinedIdColumn> ids = refinedIdColumns(s, summary);
    // Left edge of the next column in mm. The consolidated form steps through 0, 15 and 30 and
    // ends at 43; the individual one has no level column and ends at 28.
    double idWidth = 0;
    report::Band header(u"columnHeader", 26);
    report::Band detail(u"detail", kRefinedRow);
    for (const RefinedIdColumn &c : ids) {
        header.add(report::Element::label(QStringLiteral("h") + c.name, {idWidth, 0, c.width, header.height}, c.caption)
                       .points(7)
                       .centred()
                       .framed());
        report::Element cell =
            report::Element::computed(QStringLiteral("d") + c.name, {idWidth, 0, c.width, kRefinedRow}, c.text)
                .points(kRefinedPoints)
                .centred();
        cell.hasFrame = true;
        // Carries the frame down to the foot of the band, so that the cells of a row end level.
        cell.toBandBottom = true;
        detail.add(cell);
        idWidth += c.width;
    }
    common::addFundHeader(header, idWidth, kRefinedFundWidth, header.height,
                          {QStringLiteral("Плата за послуги, що надаються бюджетними установами"),
                           QStringLiteral("Інші джерела власних надходжень"), QStringLiteral("25020300")});
    r.columnHeader = header;
    // The consolidated summary leaves zeros blank but for the special fund.
    documents::addFundCells(detail, idWidth, kRefinedFundWidth, kRefinedPoints, QString(),
                            [s, consolidated](const report::Row &row, const QString &field) {
                                return common::sumText(s, amountOf(row, field), consolidated && field != u"SUTVSG");
                            });
    r.detail = detail;

    const report::Formatter totals = common::sumFormatter(s);
    // Registers a sum of each fund column for the group and returns the footer that prints them. A
    // sum is named group, underscore, field, and fundFooter gets the same "group_" prefix to find
    // it by, so both must keep one spelling. It reads idWidth by reference, hence is called only
    // after the columns are laid.
    const auto footer = [&](const QString &group, const QString &caption, report::RowText code) {
        for (const common::FundColumn &c : common::fundColumns())
            r.addSum(group + u'_' + c.field, c.field, group);
        return documents::fundFooter(group + QStringLiteral("Footer"), idWidth, kRefinedFundWidth, caption,
                                     std::move(code), group + u'_', QString(), totals);
    };
    const bool byFunction = s.BudgetVidB == u"ТКВМБ";
    const QString unitCaption =
        consolidated ? QStringLiteral("Разом щодо розпор.бюдж.коштів") : QStringLiteral("Разом по розп. бюдж. коштів");
    report::Group unit = documents::consolidatedUnitGroup(QStringLiteral("KPOL"), false, QStringLiteral("(код розп.)"),
                                                          190, QStringLiteral("(найменування розпорядника) "));
    if (!consolidated)
        unit.header.reset(); // the individual summary names its unit in the title
    unit.footer = footer(unit.name, unitCaption, [](const report::Row &row) {
        return u'(' + QString::number(documents::codeOf(row, u"KPOL")) + u')';
    });
    if (consolidated) {
        // One flag goes to both the office group and the code in its footer, so that the total is
        // labelled with the same level of office it was grouped by.
        const bool byRegion = s.cxRiv == u"1";
        report::Group office = refinedOfficeGroup(byRegion, 190);
        office.footer = footer(office.name, QStringLiteral("Разом по органу ТРВ"), [byRegion](const report::Row &row) {
            return u'(' + estimateOfficeCode(byRegion, row) + u')';
        });
        // Outermost group first, in step with the ORDER BY of Utrv, Vtrv, kpol.
        r.groups = {office, unit};
    } else {
        // Functional codes key the programmes of "ТКВМБ", whose KPK is 0.
        const QString code = byFunction ? QStringLiteral("KFK") : QStringLiteral("KPK");
        // With KPK 0 throughout, sorting by kpk, kfk comes down to sorting by kfk, so grouping on
        // KFK still finds the rows of a code side by side.
        report::Group programme = documents::groupOn(QStringLiteral("programme"), [code](const report::Row &row) {
            return QVariant(documents::codeOf(row, code));
        });
        programme.footer =
            footer(programme.name, QStringLiteral("Разом по КПК"), [code, vidB = s.BudgetVidB](const report::Row &row) {
                return u'(' + documents::programmeCodeOf(row, code, vidB) + u')';
            });
        r.groups = {unit, programme};
    }
    // The box starts at 284 - 40 = 244 mm and is 40 mm wide, so the right-aligned number ends at
    // the right edge of the page area.
    r.pageFooter = report::pageNumberFooter(u"page", {kRefinedPageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

// Takes the statement and the form for the same summary, so the sort order cannot part from the
// groups.
std::optional<report::LaidOutDocument> layOutRefinedSummary(common::Tdm &dm, int kind, RefinedSummary summary)
{
    return layOutRefinedRows(dm, kind, refinedStatement(summary), refinedForm(dm, summary));
}

void showRefinedSummary(common::Tdm &dm, int kind, RefinedSummary summary)
{
    // The layout is handed over as a function and not as a finished result, so what it throws
    // arises inside previewForm, which also holds the texts for the user.
    ui::previewForm([&] { return layOutRefinedSummary(dm, kind, summary); }, refinedFormTexts());
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_koshtzsfUzPr(common::Tdm &dm, int kind)
{
    return layOutRefinedSummary(dm, kind, RefinedSummary::Consolidated);
}

void ShowR_koshtzsfUzPr(common::Tdm &dm, int kind)
{
    showRefinedSummary(dm, kind, RefinedSummary::Consolidated);
}

std::optional<report::LaidOutDocument> layOutR_ikoshtzsfUzPr(common::Tdm &dm, int kind)
{
    return layOutRefinedSummary(dm, kind, RefinedSummary::Individual);
}

void ShowR_ikoshtzsfUzPr(common::Tdm &dm, int kind)
{
    showRefinedSummary(dm, kind, RefinedSummary::Individual);
}

} // namespace estimates
