/*
 * Builds the printed register of changes from a ConsolidatedRegisterKind: the kind brings widths,
 * captions and callbacks, and the helpers here turn them into title, groups, rows, totals and
 * signature. consolidatedRegisterForm returns the report without its rows;
 * layOutConsolidatedRegister adds them from the kind's work table and lays out the pages. One
 * callback, `counted`, decides both which detail rows print and which rows enter the footers'
 * totals, so the two agree. The report keeps its own copies of the kind's callbacks, but reads
 * `dm` while it prints.
 */
#include "estimate_change_editors/registerprints/consolidatedform.h"

#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/report/queryrows.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"

#include <QDate>
#include <QScopeGuard>

namespace estimate_change_editors {

namespace {

constexpr double kConsolidatedRow = 5;       // mm
constexpr double kConsolidatedCaption = 3.5; // mm: the small captions under a value
constexpr double kConsolidatedPoints = 8;
constexpr double kConsolidatedCellPoints = 7;

// The centred lines are chained by name: each goes under the element named in `above`, beginning
// with "stamp", so the order of the calls is the order on the page.
report::Band consolidatedTitle(common::Tdm &dm, const ConsolidatedRegisterKind &kind, int mode)
{
    const common::Settings &s = dm.settings;
    const bool state = s.BudgetVidB == u"ДБ";
    const double w = kind.pageWidth;
    report::Band title(u"title", 40);
    common::addRegisterApproval(title, s, kind.approval);

    documents::addCaptioned(
        title, QStringLiteral("budgetCode"), {0, 8, 40, kConsolidatedRow},
        [](const report::Row &row) { return documents::trimmedValue(row.value(u"BUDGETR")); },
        QStringLiteral("(код бюджету)"));
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // The name is read once, while the form is built, from the current row of the budget table. It
    // stays empty under "ДБ" and when the table is closed or has no current row.
    const QString budgetName =
        !state && budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"Name").toString() : QString();
    documents::addCaptioned(
        title, QStringLiteral("budgetName"), {0, 18, w - 90, kConsolidatedRow},
        [budgetName](const report::Row &) { return budgetName; }, QStringLiteral("(назва бюджету)"));
    // Each captioned value has three elements: the value, its "Rule" and its "Caption". All three
    // are hidden under "ДБ", or a rule and a caption would stay over an empty place.
    if (state) {
        for (const char *name : {"budgetCode", "budgetName"}) {
            const QString element = QLatin1String(name);
            title.element(element).visible = false;
            title.element(element + QStringLiteral("Rule")).visible = false;
            title.element(element + QStringLiteral("Caption")).visible = false;
        }
    }

    const auto centred = [&title, w](const QString &name, const QString &above, report::RowText text) {
        title.add(
            report::Element::computed(name, {0, 0, w, 6}, std::move(text)).points(11).bold().centred().under(above));
    };
    // Copied into a local for the lambda to capture by value: `kind` may be a temporary that is
    // gone before the report is laid out. The same holds for `ministry` below.
    const QString suffix = kind.registerSuffix;
    centred(QStringLiteral("register"), QStringLiteral("stamp"), [suffix](const report::Row &row) {
        return common::changeRegisterLine(documents::numberText(row.value(u"NR")), qz::today(), suffix);
    });
    // `above` moves down with each subject line, so the certificate's line lands under the last of
    // them, or under the register's line when the kind gives none.
    QString above = QStringLiteral("register");
    for (const RegisterTitleLine &line : kind.subjectLines) {
        centred(line.name, above, line.text);
        above = line.name;
    }
    const bool certificate = kind.certificateAlways || state;
    const QString ministry = kind.ministry;
    centred(QStringLiteral("certificate"), above, [certificate, mode, ministry](const report::Row &row) {
        // The line is left blank, not left out: the department line below is placed by the name
        // "certificate" and needs the element to be there.
        if (!certificate)
            return QString();
        return common::certificateLine(mode, ministry, documents::textOf(row.value(u"NOM")),
                                       documents::dateOr(row.value(u"DAT"), QDate()));
    });

    common::addDepartmentLine(title, dm,
                              {70, 2 * kConsolidatedRow, w, common::kChangeRegisterUnitRule,
                               QStringLiteral("certificate")});
    if (kind.nameLinesByLength) {
        // The name takes a second line when it is over 130 characters.
        common::Tdm *module = &dm;
        // The height is set in both cases, so a short name printed after a long one gets its
        // single line back: 131 characters give 10 mm, 130 give 5 mm. The callback keeps a pointer
        // to `dm`, which has to live until the layout is done.
        title.beforePrint = [module](report::PrintContext &context) {
            const QString name = common::mainSpendingUnitName(*module, documents::codeOf(context.row(), u"KVKR"),
                                                              common::kChangeRegisterUnitRule);
            context.element(u"mainUnit").box.setHeight(name.size() > 130 ? 2 * kConsolidatedRow : kConsolidatedRow);
        };
    }
    return title;
}

// The identifying cells of a row: the level, the programme code and the
// economic code.
void addIdCells(report::Band &band, const QString &budgetVidB, const RegisterIdColumns &columns)
{
    // The cells take their height from the band as it is now, so the band must have its height
    // before addIdCells is called.
    const auto cell = [&band](const QString &name, double x, double width, report::RowText text) {
        band.add(report::Element::computed(name, {x, 0, width, band.height}, std::move(text))
                     .points(kConsolidatedCellPoints)
                     .centred()
                     .framedToBandBottom());
    };
    cell(QStringLiteral("dLevel"), columns.levelX, columns.levelWidth, documents::consolidatedLevelText);
    cell(QStringLiteral("dCode"), columns.codeX, columns.codeWidth, [budgetVidB](const report::Row &row) {
        return documents::programmeCodeText(budgetVidB, documents::codeOf(row, u"KPKR"),
                                            documents::codeOf(row, u"KFKR"));
    });
    cell(QStringLiteral("dKekv"), columns.kekvX, columns.kekvWidth,
         [](const report::Row &row) { return documents::kekvText(row, u"KEKVR"); });
}

// The amounts of a row in a band named `name`.
report::Band amountsBand(const QString &name, const ConsolidatedRegisterKind &kind, bool bold)
{
    // Columns are set side by side from `amountsX`, each starting where the one before ends. With
    // `amountsX` 47.5 and widths 20, 18, 18 they start at 47.5, 67.5 and 85.5. The detail band and
    // the head-unit header both come from here, which keeps their columns aligned.
    report::Band band(name, kConsolidatedRow);
    double x = kind.columns.amountsX;
    for (const RegisterAmount &amount : kind.amounts) {
        band.add(report::Element::computed(QStringLiteral("d") + amount.name, {x, 0, amount.width, kConsolidatedRow},
                                           [text = kind.amountText, value = amount.value](const report::Row &row) {
                                               return text(row, value(row));
                                           })
                     .points(kConsolidatedCellPoints)
                     .bold(bold)
                     .rightAligned()
                     .framedToBandBottom());
        x += amount.width;
    }
    return band;
}

report::Band consolidatedDetail(const common::Settings &settings, const ConsolidatedRegisterKind &kind)
{
    report::Band detail = amountsBand(QStringLiteral("detail"), kind, false);
    addIdCells(detail, settings.BudgetVidB, kind.columns);
    // A row not counted loses only its detail band. It stays among the report's rows, so it still
    // takes part in the grouping, and the head-unit header can take its amounts from such a row.
    detail.beforePrint = [counted = kind.counted](report::PrintContext &context) {
        if (!counted(context.row()))
            context.suppress();
    };
    return detail;
}

// A footer of a level: its caption and code, then the level's totals; kept
// on the page of the band after it.
report::Band consolidatedFooter(const common::Settings &settings, const ConsolidatedRegisterKind &kind,
                                const QString &level, const QString &caption, report::RowText code)
{
    // The footer is two rows high: the caption fills the upper 5 mm, the code goes under it, and
    // the totals take the full 10 mm beside them.
    const QString name = level + QStringLiteral("Footer");
    const double idWidth = kind.columns.amountsX;
    report::Band footer(name, 2 * kConsolidatedRow);
    footer.keepWithNext = true;
    footer.add(report::Element::label(name + QStringLiteral("Caption"), {0, 0, idWidth, kConsolidatedRow}, caption)
                   .points(kConsolidatedCellPoints)
                   .bold());
    footer.add(
        report::Element::computed(name + QStringLiteral("Code"), {0, 0, idWidth, kConsolidatedRow}, std::move(code))
            .points(kConsolidatedCellPoints)
            .bold()
            .under(name + QStringLiteral("Caption")));
    double x = idWidth;
    for (const RegisterAmount &amount : kind.amounts) {
        // The total is found by its name, level + "_" + amount name, which must be spelled as in
        // addLevelSums; a footer made for a level without that call would have no sums to show.
        footer.add(report::Element::sumField(QStringLiteral("s") + amount.name, {x, 0, amount.width, footer.height},
                                             level + u'_' + amount.name, common::sumFormatter(settings))
                       .points(kConsolidatedCellPoints)
                       .bold()
                       .rightAligned()
                       .framedToBandBottom());
        x += amount.width;
    }
    return footer;
}

// The totals of a level, of the rows counted.
void addLevelSums(report::Report &r, const ConsolidatedRegisterKind &kind, const QString &level)
{
    for (const RegisterAmount &amount : kind.amounts) {
        r.addSum(
            level + u'_' + amount.name,
            [counted = kind.counted, value = amount.value](const report::Row &row) {
                // A row not counted gives an empty QVariant in place of its amount, so removed
                // lines and group totals among the rows don't add to the level.
                return counted(row) ? QVariant::fromValue(value(row)) : QVariant();
            },
            level);
    }
}

// The signature's parts reach down to 12.5 mm (9 + 3.5), so a `summaryHeight` of 14 is enough
// without a note. A note starts at 15 mm and is 10 mm high, so a kind that has one needs at least
// 25.
report::Band consolidatedSummary(const common::Settings &settings, const ConsolidatedRegisterKind &kind)
{
    report::Band summary(u"summary", kind.summaryHeight);
    summary.add(report::Element::line(QStringLiteral("summaryRule"), {0, 1, kind.pageWidth, 1}));
    summary.add(report::Element::label(QStringLiteral("pBuh"), {0, 4, 80, kConsolidatedRow}, settings.PBuh.trimmed())
                    .points(kConsolidatedPoints));
    summary.add(report::Element::line(QStringLiteral("buhRule"), {85, 9, 125, 9}));
    summary.add(
        report::Element::label(QStringLiteral("buhSign"), {85, 9, 40, kConsolidatedCaption}, QStringLiteral("(підпис)"))
            .points(6)
            .centred());
    summary.add(report::Element::label(QStringLiteral("buh"), {130, 4, 65, kConsolidatedRow}, settings.Buh.trimmed())
                    .points(kConsolidatedPoints));
    if (!kind.summaryNote.isEmpty())
        summary.add(report::Element::label(QStringLiteral("note"), {0, 15, kind.pageWidth, 2 * kConsolidatedRow},
                                           kind.summaryNote)
                        .points(7));
    return summary;
}

} // namespace

bool printedByKind(const QString &budgetVidB, const report::Row &row)
{
    // Budget kinds other than the two tested here print every row. Under "ПКВМБ" a KPKR of 1200000
    // leaves 0 after the division and is held back, 1210160 leaves 10160 and prints; a KPKR of 0
    // is held back too.
    if (budgetVidB == u"ТКВМБ")
        return documents::codeOf(row, u"KFKR") != 0;
    if (budgetVidB == u"ПКВМБ")
        return documents::codeOf(row, u"KPKR") % 100000 != 0;
    return true;
}

bool liveAndPrintedByKind(const QString &budgetVidB, const report::Row &row)
{
    // The KVKR test applies to every budget kind, also to those for which printedByKind lets all
    // rows through.
    return documents::codeOf(row, u"KVKR") != 0 && printedByKind(budgetVidB, row);
}

QString registerAmountText(const common::Settings &settings, const report::Row &row, const data::Money &amount)
{
    // The last argument asks for a blank zero, hence the negation: the consolidated rows keep
    // their zeros.
    return common::sumText(settings, amount, !documents::isMainUnitRow(row));
}

void addRegisterHeaderCell(report::Band &header, const QString &name, const QRectF &box, const QString &text)
{
    header.add(report::Element::label(name, box, text).points(kConsolidatedCellPoints).centred().framed());
}

// The groups are made complete first and only then put into the report, which is returned without
// rows; the caller opens a query on it or sets a row source.
report::Report consolidatedRegisterForm(common::Tdm &dm, const ConsolidatedRegisterKind &kind, int mode)
{
    const common::Settings &s = dm.settings;
    const bool byRegion = s.cxRiv == u"1";
    report::Report r;
    r.title = QStringLiteral("РЕЄСТР ЗМІН");
    r.font.pointSize = kConsolidatedPoints;
    r.page = kind.page;
    r.titleBand = consolidatedTitle(dm, kind, mode);
    r.columnHeader = kind.columnHeader;

    // A head-unit header at each department of the consolidated rows comes
    // only from those rows; the change rows make one group, so that a
    // removed line (KVK 0) breaks no unit or office.
    report::Group kvk =
        documents::groupOn(QStringLiteral("kvk"), [perChange = kind.kvkHeaderPerChange](const report::Row &row) {
            // An empty value for every row makes a single group, so its header comes once. With
            // `perChange`, consolidated rows with KVKR 10, 10, 20 followed by change rows make
            // three groups: 10, 20 and the empty one.
            return perChange && documents::isMainUnitRow(row) ? row.value(u"KVKR") : QVariant();
        });
    // The header's amounts are those of the row it prints with, not a sum over the group: the work
    // table already holds the head unit's totals as rows.
    kvk.header = amountsBand(QStringLiteral("kvkHeader"), kind, true);
    kvk.header->add(report::Element::label(QStringLiteral("kvkHeaderCaption"),
                                           {0, 0, kind.columns.amountsX, kConsolidatedRow}, kind.kvkCaption)
                        .points(kConsolidatedCellPoints)
                        .bold());
    documents::keepToMainUnitTotals(*kvk.header, s.BudgetVidB);

    const double nameWidth = kind.pageWidth - 60;
    report::Group region = documents::consolidatedRegionGroup(dm, nameWidth, kind.regionCodePadded, kind.regionCaption);
    // Without `byRegion` only the region's header and footer are switched off. The group itself
    // stays in the list, and its sums are still declared below.
    region.header->enabled = byRegion;
    region.footer =
        consolidatedFooter(s, kind, region.name, QStringLiteral("Разом по органу Тарвель"), kind.regionFooterCode);
    region.footer->enabled = byRegion;

    report::Group office = documents::consolidatedOfficeGroup(nameWidth);
    office.footer =
        consolidatedFooter(s, kind, office.name, QStringLiteral("Разом по органу Тарвель"), kind.officeFooterCode);

    report::Group unit = documents::consolidatedUnitGroup(QStringLiteral("KPOLR"), true, QStringLiteral("(код розп.)"),
                                                          kind.pageWidth - 30, kind.unitCaption);
    unit.footer = consolidatedFooter(s, kind, unit.name, kind.unitFooter, [](const report::Row &row) {
        return u'(' + documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6) + u')';
    });

    // This has to come after the footers are assigned and before the next line, which copies the
    // groups into the report; a change made to them later would not reach it.
    documents::suppressBandsOutsideUnits(region, office, unit);
    // Outermost group first. A group breaks when its value changes, so the kind's `order` has to
    // bring the rows of one region, office and unit together in this same order.
    r.groups = {kvk, region, office, unit};
    for (const QString &level : {unit.name, office.name, region.name})
        addLevelSums(r, kind, level);
    r.detail = consolidatedDetail(s, kind);
    r.summary = consolidatedSummary(s, kind);
    r.pageFooter = report::pageNumberFooter(u"page", {kind.pageWidth - 40, 0, 40, 4}, report::HAlign::Right, 7);
    return r;
}

std::optional<report::LaidOutDocument> layOutConsolidatedRegister(common::Tdm &dm, const ConsolidatedRegisterKind &kind,
                                                                  int mode, common::GaugeService *gauge,
                                                                  const QString &gaugeLine)
{
    // Declared before the query so that it is destroyed after it: the copied dictionary stays in
    // place while the rows are read and the pages laid out.
    const documents::OfficeDictionaryCopy offices(dm, true);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qr") + kind.table);
    // Table, amount fields and order go into the text as they stand. `amountFields` is followed at
    // once by the N_kpol subquery, so it must end with a comma or the statement does not parse.
    query.setSql(QStringLiteral("SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, "
                                "zr.VTRVR, zr.KPKR, zr.KFKR, zr.KEKVR, zr.SKR,\n")
                 + kind.amountFields
                 + QStringLiteral("(select fp.Npop from \"fpo.dbf\" fp where fp.kpol = zr.KPOLR) as N_kpol,\n")
                 + documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("UTRVR"), QStringLiteral("VTRVR"))
                 + QStringLiteral("\nfrom\n\"") + kind.table + QStringLiteral(".dbf\"\nzr\n") + kind.order);
    report::Report form = consolidatedRegisterForm(dm, kind, mode);
    if (!gauge)
        return report::layOutRows(query, form);
    gauge->AddGaugeLine(gaugeLine);
    {
        // The guard closes the progress window on each way out of the block: rows found, no rows,
        // or an exception from the reading. The block ends before layOut, so the window is gone
        // while the pages are made.
        const auto hide = qScopeGuard([gauge] { gauge->HideGauge(); });
        if (!report::openRows(query, form))
            return std::nullopt;
    }
    return report::layOut(form);
}

const ui::FormTexts &consolidatedRegisterTexts()
{
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    static const ui::FormTexts texts{QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true};
    return texts;
}

} // namespace estimate_change_editors
