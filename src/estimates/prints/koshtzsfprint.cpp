/*
 * Lays out and previews the summary of the special fund, a landscape sheet with three identifying
 * columns and eleven amounts, from the rows of "ZdbrTmp.dbf" whose Sutvsgr is not zero. The query
 * feeds the report description built by koshtzsfForm, and report::layOutRows turns both into
 * pages. Column order, captions, numbering and footnotes follow the budget kind, while idColumns
 * keeps header, numbers and detail cells in step. Totals of the levels are tied to their footers
 * by name alone, so the names built in koshtzsfForm and consolidatedFooter have to agree.
 */
#include "estimates/prints/koshtzsfprint.h"

#include "estimates/prints/specialfund.h"

#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/ui/reportpreview.h"

namespace estimates {

namespace {

constexpr double kTextPoints = 8;
constexpr double kCellPoints = 7;
constexpr double kRow = 5;          // mm: a detail row
constexpr double kCaptionRow = 3.5; // mm: the small captions under a value
// Eleven of these and the identifying columns make 46 + 11 * 21.6 = 283.6 mm, which just fits the
// 284 mm of kPageWidth. A wider column would run past the right margin.
constexpr double kFundWidth = 21.6; // mm: a special-fund column
// 297 mm less the side margins of 5 and 8 mm set in koshtzsfForm; the two have to change together.
constexpr double kPageWidth = 284;  // mm: A4 landscape inside the margins

const QString kNoData = QStringLiteral("Інформація відсутня !");

// The head's approval at the top right and the heading of the consolidated
// summary, with the departmental code and the main spending unit's name.
report::Band consolidatedTitle(common::Tdm &dm)
{
    // The approval block takes the strip from 200 mm to the right edge; the caption under the post
    // is worded by budget kind.
    const common::Settings &s = dm.settings;
    const bool stateBudget = s.BudgetVidB == u"ДБ";
    report::Band title(u"title", 70);
    common::addRegisterApproval(title, s,
                                {.left = 200,
                                 .right = kPageWidth,
                                 .postCaption =
                                     stateBudget ? QStringLiteral("(найменування посади)") : QStringLiteral("(посада)"),
                                 .stamp = QStringLiteral("М.П.      \"____\" ______________ 20___ року"),
                                 .points = kTextPoints,
                                 .approve = QStringLiteral("\"ЗАТВЕРДЖУЮ\"")});
    addConsolidatedHeading(title, dm,
                           {QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ"),
                            kPageWidth,
                            100,
                            kRow,
                            {.trimmed = false, .ownNameAsStored = true}});
    return title;
}

// The three identifying columns of the consolidated summary, left to right.
struct IdColumn {
    // Completes the names of the cells ("h", "n" or "d" in front) and also tells detailBand which
    // text to compute, so a renamed column has to be renamed there as well.
    QString name;
    QString caption;
    // In mm. The three widths of a budget kind have to add up to kIdWidth.
    double width;
};

// Gives the identifying columns in printing order. The header, the column numbers and the detail
// row all walk this list and add up the widths, so a reordering here moves all three together.
std::vector<IdColumn> idColumns(const QString &budgetVidB)
{
    if (budgetVidB == u"ДБ")
        return {
            {QStringLiteral("Srkr"), QStringLiteral("Рівень розпорядника/ одержувача бюджетних коштів"), 15},
            {QStringLiteral("Code"), QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК)"),
             18},
            {QStringLiteral("Kekvr"), QStringLiteral("КЕКВ/ ККК"), 13},
        };
    // Other budgets print the KEKV first. The widths are the same in another order, 13 + 15 + 18 =
    // 46, so the amounts start at the same place.
    return {
        {QStringLiteral("Kekvr"), QStringLiteral("Показ-ники*"), 13},
        {QStringLiteral("Srkr"), QStringLiteral("Рівень розпорядника бюджетних коштів"), 15},
        {QStringLiteral("Code"), QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК)"), 18},
    };
}

// Stated apart from idColumns, where both lists add up to it: 15 + 18 + 13 and 13 + 15 + 18. The
// fund columns start here, and a mismatch would leave a gap or an overlap.
constexpr double kIdWidth = 46; // mm: the three identifying columns together

// Builds the captions and beneath them, as a child band, the line of column numbers.
report::Band consolidatedHeader(const QString &budgetVidB)
{
    const bool stateBudget = budgetVidB == u"ДБ";
    report::Band header(u"columnHeader", 30);
    double x = 0;
    for (const IdColumn &c : idColumns(budgetVidB)) {
        header.add(report::Element::label(QStringLiteral("h") + c.name, {x, 0, c.width, header.height}, c.caption)
                       .points(7)
                       .centred()
                       .framed());
        x += c.width;
    }
    // The asterisks after the code point to the notes under the table: the note "Плануються за
    // наявності підстави" is the first one for the state budget and the second for the others.
    common::addFundHeader(header, kIdWidth, kFundWidth, header.height,
                          {QStringLiteral(
                               "Надходження від плати за послуги, що надаються бюджетними установами згідно із "
                               "законодавством"),
                           QStringLiteral("Інші джерела власних надходжень бюджетних установ"),
                           QStringLiteral("25020300") + (stateBudget ? QStringLiteral("*") : QStringLiteral("**"))});

    report::Band numbers(u"columnNumbers", 4);
    // Built for either budget kind but printed for the state budget alone.
    numbers.enabled = stateBudget;
    // Back to the left edge: the numbers are placed by a second walk over the same columns.
    x = 0;
    int number = 1;
    for (const IdColumn &c : idColumns(budgetVidB)) {
        numbers.add(report::Element::label(QStringLiteral("n") + c.name, {x, 0, c.width, 4}, QString::number(number++))
                        .points(6)
                        .centred()
                        .framed());
        x += c.width;
    }
    for (const common::FundColumn &c : common::fundColumns()) {
        // The identifying columns take 1 to 3 and the first ten fund columns 4 to 13. The counter
        // then stands at 14 and is moved on, so the eleventh fund column is numbered 15.
        if (number == 14)
            ++number; // the form has no column 14
        numbers.add(
            report::Element::label(QStringLiteral("n") + c.field, {x, 0, kFundWidth, 4}, QString::number(number++))
                .points(6)
                .centred()
                .framed());
        x += kFundWidth;
    }
    header.addChild(numbers);
    return header;
}

// The eleven amounts of a row: zero blank except on the main unit's rows.
report::Band amountsBand(const QString &name, const common::Settings &settings, const QString &suffix)
{
    // Serves the detail rows and the header of the main unit alike, both of which print amounts
    // straight from the row. The callback copies the settings because it runs later, during the
    // layout.
    report::Band band(name, kRow);
    documents::addFundCells(band, kIdWidth, kFundWidth, kCellPoints, suffix,
                            [settings](const report::Row &row, const QString &field) {
                                return common::sumText(settings, amountOf(row, field), !documents::isMainUnitRow(row));
                            });
    return band;
}

// Starts from the band of amounts and adds the identifying cells to the left of them, in the order
// of idColumns.
report::Band detailBand(const common::Settings &settings)
{
    report::Band detail = amountsBand(QStringLiteral("detail"), settings, QStringLiteral("R"));
    const QString vidB = settings.BudgetVidB;
    double x = 0;
    for (const IdColumn &c : idColumns(vidB)) {
        report::RowText text;
        // The text is chosen by column name and not by position, because the position changes with
        // the budget kind. Whatever is neither "Srkr" nor "Code" is taken for the KEKV.
        if (c.name == u"Srkr")
            text = documents::consolidatedLevelText;
        else if (c.name == u"Code")
            text = [vidB](const report::Row &row) {
                return documents::programmeCodeText(vidB, documents::codeOf(row, u"KPKR"),
                                                    documents::codeOf(row, u"KFKR"));
            };
        else
            text = [](const report::Row &row) { return documents::kekvText(row, u"KEKVR"); };
        report::Element cell = report::Element::computed(QStringLiteral("d") + c.name, {x, 0, c.width, kRow}, text)
                                   .points(kCellPoints)
                                   .centred();
        cell.hasFrame = true;
        cell.toBandBottom = true;
        detail.add(cell);
        x += c.width;
    }
    // The same filter, by budget kind, as in the detail of the consolidated estimate.
    detail.beforePrint = documents::consolidatedRowFilter(vidB);
    return detail;
}

// A footer of a level: its caption, the code in brackets, the eleven totals.
report::Band consolidatedFooter(const QString &name, const common::Settings &settings, const QString &level,
                                const QString &caption, report::RowText code)
{
    // The level name with "_" in front and "R" behind a field spell the names of the totals,
    // exactly as koshtzsfForm declares them: level L and field F give "L_FR".
    return documents::fundFooter(name, kIdWidth, kFundWidth, caption, std::move(code), level + u'_',
                                 QStringLiteral("R"), common::sumFormatter(settings));
}

// The accountant's post, the rule for the signature and the name stand on one line, with the notes
// of the budget kind below a short rule.
report::Band signatureSummary(const common::Settings &settings, const QString &notes)
{
    report::Band summary(u"summary", 30);
    summary.add(
        report::Element::label(QStringLiteral("pBuh"), {0, 4, 90, kRow}, settings.PBuh.trimmed()).points(kTextPoints));
    summary.add(report::Element::line(QStringLiteral("buhRule"), {100, 9, 140, 9}));
    summary.add(report::Element::label(QStringLiteral("buhSign"), {100, 9, 40, kCaptionRow}, QStringLiteral("(підпис)"))
                    .points(6)
                    .centred());
    summary.add(
        report::Element::label(QStringLiteral("buh"), {150, 4, 100, kRow}, settings.Buh.trimmed()).points(kTextPoints));
    summary.add(report::Element::line(QStringLiteral("notesRule"), {0, 16, 40, 16}));
    report::Element text =
        report::Element::label(QStringLiteral("notes"), {0, 17, kPageWidth, kRow}, notes).points(kCellPoints);
    // The notes carry their own "\r\n" and are to break there and nowhere else.
    text.wordWrap = false;
    summary.add(text);
    return summary;
}

// Describes the whole report: page, title, column header, the four nested groups with their sums,
// detail, signatures and page number.
report::Report koshtzsfForm(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    const QString vidB = s.BudgetVidB;
    const bool stateBudget = vidB == u"ДБ";
    // Turns the header and footer of the region level on or off together; the sums of the level
    // are declared regardless.
    const bool byRegion = s.cxRiv == u"1";
    report::Report r;
    r.title = QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ");
    r.page.orientation = report::Orientation::Landscape;
    r.page.margins = {5, 5, 8, 5};
    r.titleBand = consolidatedTitle(dm);
    r.columnHeader = consolidatedHeader(vidB);

    report::Group kvk =
        documents::groupOn(QStringLiteral("kvk"), [](const report::Row &row) { return row.value(u"KVKR"); });
    // Prints the figures of the summary row itself. No sums are declared for kvk, so nothing is
    // added up at this level.
    kvk.header = amountsBand(QStringLiteral("kvkHeader"), s, QStringLiteral("R"));
    kvk.header->add(report::Element::label(QStringLiteral("kvkHeaderCaption"), {0, 0, kIdWidth, kRow},
                                           QStringLiteral("Разом щодо головного розпорядника бюджетних коштів"))
                        .points(kCellPoints)
                        .bold());
    documents::keepToMainUnitTotals(*kvk.header, vidB);

    report::Group region =
        documents::consolidatedRegionGroup(dm, 160, true, QStringLiteral("(найменування органу Тарвель)"));
    region.header->enabled = byRegion;
    // A footer takes its group's name as the level, which the loop of sums below uses too.
    region.footer =
        consolidatedFooter(QStringLiteral("regionFooter"), s, region.name, QStringLiteral("Разом по органу Тарвель"),
                           [](const report::Row &row) {
                               return u'(' + documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2) + u')';
                           });
    region.footer->enabled = byRegion;

    report::Group office = documents::consolidatedOfficeGroup(160);
    office.footer =
        consolidatedFooter(QStringLiteral("officeFooter"), s, office.name, QStringLiteral("Разом по органу Тарвель"),
                           [](const report::Row &row) { return u'(' + documents::consolidatedOfficeCode(row) + u')'; });

    report::Group unit = documents::consolidatedUnitGroup(
        QStringLiteral("KPOLR"), true,
        stateBudget ? QStringLiteral("(код розпорядника / одержувача бюджетних коштів)")
                    : QStringLiteral("(код розпорядника бюджетних коштів)"),
        190,
        stateBudget ? QStringLiteral("(найменування розпорядника / одержувача бюджетних коштів)**")
                    : QStringLiteral("(найменування розпорядника бюджетних коштів)"));
    // The caption names recipients beside spending units for the state budget alone, as the
    // captions of the unit's header do.
    unit.footer =
        consolidatedFooter(QStringLiteral("unitFooter"), s, unit.name,
                           stateBudget ? QStringLiteral("Разом щодо розпорядника/одержувача бюджетних коштів")
                                       : QStringLiteral("Разом щодо розпорядника бюджетних коштів"),
                           [](const report::Row &row) {
                               return u'(' + documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6) + u')';
                           });

    // Needs the footers in place, so it comes after them, and before the groups are copied into
    // the report.
    documents::suppressBandsOutsideUnits(region, office, unit);

    // From the outermost to the innermost level, matching the sort order of the query. These are
    // copies: later changes to the local groups would have no effect.
    r.groups = {kvk, region, office, unit};
    // One total for every field at each of the three levels, under the name consolidatedFooter
    // looks for. A level with a footer but missing here would have no totals to print.
    for (const QString &level : {unit.name, office.name, region.name}) {
        for (const QString &field : fundTotalFields())
            r.addSum(level + u'_' + field + u'R', field + u'R', level);
    }
    r.detail = detailBand(s);
    // The order of the two notes has to match the asterisks in the captions: in the state budget
    // "**" marks the unit's name, in the others "*" marks the "Показ-ники" column.
    r.summary = signatureSummary(
        s,
        stateBudget ? QStringLiteral("* Плануються за наявності підстави.\r\n** Якщо одержувачем є фізична особа - "
                                     "підприємець, зазначаються прізвище, власне ім’я фізичної особи - підприємця.")
                    : QStringLiteral("* Показники розписуються за кодами економічної класифікації видатків та "
                                     "кодами класифікації кредитування.\r\n** Плануються за наявності підстави."));
    // The last 40 mm of the width, from 244 to 284, aligned to the right edge of the table.
    r.pageFooter = report::pageNumberFooter(u"page", {kPageWidth - 40, 0, 40, 5}, report::HAlign::Right, 7);
    return r;
}

} // namespace

// Returns the pages, or nothing when the query gives no row. The dictionary copy is declared ahead
// of the query and so outlives it while "utrv.dbf" is being read.
std::optional<report::LaidOutDocument> layOutR_koshtzsfPr(common::Tdm &dm)
{
    const documents::OfficeDictionaryCopy offices(dm, false);
    // A spending unit's name is looked up in the network of its own office:
    // the same code may name another unit elsewhere.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrZdbrTmp"));
    // Rows with a zero or null Sutvsgr are left out, so a table holding general fund amounts alone
    // counts as empty. Utrvr, Vtrvr and kpolr lead the sort order to keep the rows of a group
    // together. Within a unit the KEKV comes before the programme codes, unlike in the
    // consolidated estimate, where it comes last.
    query.setSql(QStringLiteral(
        "SELECT zr.Budgetr, zr.Srkr, zr.kvkr, zr.kpolr,\n"
        "zr.Utrvr, zr.Vtrvr, zr.Kpkr, zr.Kfkr, zr.Kekvr,\n"
        "zr.Skr, zr.Sutvgr, zr.Sutvsgr,\n"
        "zr.Sutvsr, zr.S100r, zr.S101r, zr.S102r,\n"
        "zr.S103r, zr.S104r, zr.Sutvdr,\n"
        "zr.S200r, zr.S201r, zr.S202r, zr.S203r, zr.S204r, zr.S205r, zr.Sutvir,\n"
        "(select distinct fp.Npop from \"fpo.dbf\" fp where Zr.kpolr = fp.kpol and Zr.utrvr = fp.utrv) as N_kpol,\n"
        "(select ud.Namek from \"utrv.dbf\" ud where Zr.utrvr = ud.utrv and Zr.vtrvr =ud.vtrv) as N_utrv\n"
        "from\n"
        "\"ZdbrTmp.dbf\"\n"
        "zr\n"
        "where zr.Sutvsgr <> 0\n"
        "order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.Kekvr, zr.kpkr, zr.kfkr"));
    report::Report form = koshtzsfForm(dm);
    return report::layOutRows(query, form);
}

// Works without a progress window. What layOutR_koshtzsfPr throws leaves the lambda and reaches
// previewForm, which holds the text for a failure beside the one for no rows.
void ShowR_koshtzsfPr(common::Tdm &dm)
{
    ui::previewForm([&] { return layOutR_koshtzsfPr(dm); },
                    {kNoData, common::loadFailureText() + QStringLiteral(" (#clR_koshtzsfPr_001)")});
}

} // namespace estimates
