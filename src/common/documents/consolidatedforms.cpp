/*
 * Builds the parts from which the consolidated and fund forms assemble a report: bands, groups and
 * framed cells. Nothing is read while building; the callbacks stored in the elements and bands
 * take their values from the row being printed. The group builders set a key and a header, and the
 * form adds the footer, for which fundFooter gives a band. Once all three groups have both bands,
 * suppressBandsOutsideUnits decides on which rows they print. Elements stacked in a band refer to
 * one another by name, so a name must be unique within its band.
 */
#include "common/documents/consolidatedforms.h"

#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "platform/report/row.h"

namespace documents {

namespace {

constexpr double kOfficeHeaderRow = 5; // mm: a value over its caption

} // namespace

// Cell i starts at `left` + i * `width`, so with 60 and 20 the third one starts at 100 mm. The
// field with its suffix serves both as the key handed to `text` and, after a "d", as the element's
// name; addFundSums puts an "s" there, which keeps the two sets apart.
void addFundCells(report::Band &band, double left, double width, double points, const QString &suffix,
                  const FundCellText &text)
{
    const std::vector<common::FundColumn> &columns = common::fundColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString field = columns[i].field + suffix;
        // The callback holds copies of `text` and `field`, because it runs at print time, when
        // this loop's variables are gone.
        report::Element cell =
            report::Element::computed(QStringLiteral("d") + field, {left + double(i) * width, 0, width, band.height},
                                      [text, field](const report::Row &row) { return text(row, field); })
                .points(points)
                .rightAligned();
        cell.hasFrame = true;
        cell.toBandBottom = true;
        band.add(cell);
    }
}

void addFundSums(report::Band &band, double left, double width, double points, const QString &sumPrefix,
                 const QString &suffix, const report::Formatter &format)
{
    const std::vector<common::FundColumn> &columns = common::fundColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString field = columns[i].field + suffix;
        // The element refers to its sum by name only, so the report must define a sum called
        // `sumPrefix` + field + suffix for each column.
        report::Element cell =
            report::Element::sumField(QStringLiteral("s") + field, {left + double(i) * width, 0, width, band.height},
                                      sumPrefix + field, format);
        cell.align = report::HAlign::Right;
        cell.font.pointSize = points;
        cell.font.bold = true;
        cell.hasFrame = true;
        cell.toBandBottom = true;
        band.add(cell);
    }
}

report::Band fundFooter(const QString &name, double idWidth, double fundWidth, const QString &caption,
                        report::RowText code, const QString &sumPrefix, const QString &suffix,
                        const report::Formatter &format)
{
    // The height of 10 holds the caption and the code, 5 mm each. It must be given before
    // addFundSums is called, which makes its cells as high as the band is at that moment.
    report::Band footer(name, 10);
    footer.keepWithNext = true;
    footer.add(report::Element::label(name + QStringLiteral("Caption"), {0, 0, idWidth, 5}, caption).points(7).bold());
    report::Element codeText =
        report::Element::computed(name + QStringLiteral("Code"), {0, 0, idWidth, 5}, std::move(code)).points(7).bold();
    // Both texts are declared at the top of the band; this link is what puts the code under the
    // caption instead of over it.
    codeText.below = name + QStringLiteral("Caption");
    footer.add(codeText);
    addFundSums(footer, idWidth, fundWidth, 7, sumPrefix, suffix, format);
    return footer;
}

report::Group groupOn(const QString &name, report::RowValue key)
{
    report::Group group;
    group.name = name;
    group.key = std::move(key);
    return group;
}

report::Group consolidatedRegionGroup(const common::Tdm &dm, double nameWidth, bool padCode, const QString &nameCaption)
{
    // Rows stay in one group while UTRVR is the same, so the rows must come ordered by it, or an
    // office's header would print again.
    report::Group region =
        groupOn(QStringLiteral("region"), [](const report::Row &row) { return QVariant(codeOf(row, u"UTRVR")); });
    region.header = report::Band(u"regionHeader", 10);
    addCaptioned(
        *region.header, QStringLiteral("regionTerritory"), {0, 0, 20, kOfficeHeaderRow},
        [](const report::Row &row) { return paddedCode(codeOf(row, u"UTRVR"), 2); }, QStringLiteral("(код території)"));
    addCaptioned(
        *region.header, QStringLiteral("regionCode"), {25, 0, 30, kOfficeHeaderRow},
        [padCode](const report::Row &row) {
            const qint64 utrv = codeOf(row, u"UTRVR");
            return padCode ? paddedCode(utrv, 2) : QString::number(utrv);
        },
        QStringLiteral("(код органу Тарвель)"));
    // The name is looked up while the report prints, through this pointer, so `dm` must outlive
    // the returned group.
    const common::Tdm *module = &dm;
    addCaptioned(
        *region.header, QStringLiteral("regionName"), {60, 0, nameWidth, kOfficeHeaderRow},
        [module](const report::Row &row) { return common::regionalOfficeName(*module, codeOf(row, u"UTRVR")); },
        nameCaption, true);
    return region;
}

report::Group consolidatedOfficeGroup(double nameWidth)
{
    // Joins two codes into one key: UTRVR 5 with VTRVR 12 gives 512. Keys stay distinct while
    // VTRVR is below 100; 5 with 100 would give 600, the same as 6 with 0. Including UTRVR also
    // starts a new office when only the region changes.
    report::Group office = groupOn(QStringLiteral("office"), [](const report::Row &row) {
        return QVariant(codeOf(row, u"UTRVR") * 100 + codeOf(row, u"VTRVR"));
    });
    office.header = report::Band(u"officeHeader", 10);
    addCaptioned(
        *office.header, QStringLiteral("officeTerritory"), {0, 0, 20, kOfficeHeaderRow},
        [](const report::Row &row) { return paddedCode(codeOf(row, u"UTRVR"), 2); }, QStringLiteral("(код території)"));
    addCaptioned(*office.header, QStringLiteral("officeCode"), {25, 0, 30, kOfficeHeaderRow}, consolidatedOfficeCode,
                 QStringLiteral("(код органу Тарвель)"));
    // Unlike the region's name, this one comes from the row itself, so the report's query must
    // supply N_utrv.
    addCaptioned(
        *office.header, QStringLiteral("officeName"), {60, 0, nameWidth, kOfficeHeaderRow},
        [](const report::Row &row) { return common::FixUkrLetters(trimmedValue(row.value(u"N_utrv"))); },
        QStringLiteral("(найменування органу Тарвель)"), true);
    return office;
}

report::Group consolidatedUnitGroup(const QString &field, bool padCode, const QString &codeCaption, double nameWidth,
                                    const QString &nameCaption)
{
    // `field` is copied into the key and the code callback, so the group keeps working after the
    // caller's string is gone. The header prints the same code the group breaks on.
    report::Group unit =
        groupOn(QStringLiteral("unit"), [field](const report::Row &row) { return QVariant(codeOf(row, field)); });
    unit.header = report::Band(u"unitHeader", 10);
    addCaptioned(
        *unit.header, QStringLiteral("unitCode"), {0, 0, 25, kOfficeHeaderRow},
        [field, padCode](const report::Row &row) {
            // With `padCode` the code 1234 prints as 001234, otherwise as 1234.
            const qint64 code = codeOf(row, field);
            return padCode ? paddedCode(code, 6) : QString::number(code);
        },
        codeCaption);
    addCaptioned(
        *unit.header, QStringLiteral("unitName"), {30, 0, nameWidth, kOfficeHeaderRow},
        [](const report::Row &row) { return common::FixUkrLetters(trimmedValue(row.value(u"N_kpol"))); }, nameCaption,
        true);
    return unit;
}

// There are two gates: the classification is fixed once, when the form is built, while the
// functional code is tested each time the header is about to print. The handler set here replaces
// one the header already had.
void keepToMainUnitTotals(report::Band &header, const QString &budgetVidB)
{
    header.enabled = budgetVidB == u"ТКВМБ";
    header.beforePrint = [](report::PrintContext &context) {
        if (codeOf(context.row(), u"KFKR") != 0)
            context.suppress();
    };
}

// Call this after the form has given each of the three groups its footer: the bands are used
// without a check, and the group builders above set only headers. Handlers already set on these
// six bands are replaced.
void suppressBandsOutsideUnits(report::Group &region, report::Group &office, report::Group &unit)
{
    const report::BeforePrint outsideMainUnit = [](report::PrintContext &context) {
        if (isMainUnitRow(context.row()))
            context.suppress();
    };
    // A row with KPOLR 0 belongs to no spending unit, so a unit header or footer there would show
    // a zero code.
    const report::BeforePrint ownUnit = [](report::PrintContext &context) {
        if (codeOf(context.row(), u"KPOLR") == 0)
            context.suppress();
    };
    region.header->beforePrint = outsideMainUnit;
    region.footer->beforePrint = outsideMainUnit;
    office.header->beforePrint = outsideMainUnit;
    office.footer->beforePrint = outsideMainUnit;
    unit.header->beforePrint = ownUnit;
    unit.footer->beforePrint = ownUnit;
}

// Only the value uses the box's top and height; the rule and the caption take its left and right
// edges and hang under the value by its name. For a box at 25 mm, 30 mm wide, the rule runs from
// 25 to 55 mm.
void addCaptioned(report::Band &band, const QString &name, const QRectF &box, report::RowText value,
                  const QString &caption, bool bold)
{
    band.add(report::Element::computed(name, box, std::move(value)).points(8).bold(bold).centred());
    // A line is given by its two ends, so the third number is the right edge, not the width as in
    // the caption's box.
    report::Element rule = report::Element::line(name + QStringLiteral("Rule"), {box.left(), 0, box.right(), 0});
    rule.below = name;
    band.add(rule);
    report::Element under =
        report::Element::label(name + QStringLiteral("Caption"), {box.left(), 0, box.width(), 3.5}, caption)
            .points(6)
            .centred();
    under.below = name;
    band.add(under);
}

QString kekvText(const report::Row &row, QStringView field)
{
    // Zero stands for no code, so it prints as an empty text rather than "0".
    const qint64 kekv = codeOf(row, field);
    return kekv == 0 ? QString() : QString::number(kekv);
}

} // namespace documents
