/*
 * Builds the parts that estimate forms have in common: the column header, the framed identifying
 * and amount cells, the group totals with their footer, the office group and the title of the
 * refined forms. No row is read while a band is built; cells receive functions that are called
 * with a row during layout, so what these capture is copied or must still be alive then. Header,
 * cells and totals take their places from one set of width constants. A group gets its printed
 * totals from addEstimateSums and estimateFooter together, called with the same group name.
 */
#include "estimates/prints/estimatebands.h"

#include "estimates/prints/specialfund.h"

#include "common/codenames.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/core/clock.h"
#include "platform/data/money.h"
#include "platform/report/row.h"

#include <QDate>

namespace estimates {

namespace {

// These names tie two functions together: addEstimateSums registers a total as the group, an
// underscore and this name, and estimateFooter looks it up by the same spelling. A group "kpk"
// gives "kpk_General". Spelling one of them out by hand elsewhere would break the link without a
// compile error.
const QString kGeneralCell = QStringLiteral("General");
const QString kSpecialCell = QStringLiteral("Special");
const QString kBothCell = QStringLiteral("Both");

// With kEstimateIdWidth these split the identifying area: level 0 to 20 mm, programme code 20 to
// 42, economic code 42 to 57. Cells added through addEstimateIdCell get their place from the
// caller, which has to keep to the same edges to stand under the captions.
constexpr double kEstimateLevelWidth = 20; // mm
constexpr double kEstimateKekvLeft = 42;   // mm: the economic code after the programme code

// Adds the two fund fields of the row instead of reading a third field. Both the printed cell and
// the group total go through here, so the "Both" column agrees with the two beside it.
data::Money bothFunds(const report::Row &row, const EstimateFunds &funds)
{
    return amountOf(row, funds.general) + amountOf(row, funds.special);
}

// Columns count from 0: they start at 57, 103 and 149 mm, and the last ends at 195, inside the 197
// mm page width. The top is 0, so an element that uses the box sits at the top of its band.
QRectF amountBox(int column)
{
    return {kEstimateIdWidth + column * kEstimateAmountWidth, 0, kEstimateAmountWidth, kEstimateRow};
}

} // namespace

report::Band estimateColumnHeader(const EstimateHeaderCaptions &captions)
{
    const double height = 24;
    const double top = 10; // mm: the caption over the two funds
    report::Band header(u"columnHeader", height);
    // An empty level caption drops the level cell and moves the code to the left edge: the code
    // cell is then 42 mm wide, otherwise it starts at 20 mm and is 22 mm wide. The economic code
    // and the amounts stay where they are in both cases.
    const double codeLeft = captions.level.isEmpty() ? 0 : kEstimateLevelWidth;
    if (codeLeft > 0)
        header.add(report::Element::label(QStringLiteral("hLevel"), {0, 0, codeLeft, height}, captions.level)
                       .points(7)
                       .centred()
                       .framed());
    header.add(report::Element::label(QStringLiteral("hCode"), {codeLeft, 0, kEstimateKekvLeft - codeLeft, height},
                                      captions.code)
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hKekv"),
                                      {kEstimateKekvLeft, 0, kEstimateIdWidth - kEstimateKekvLeft, height},
                                      captions.kekv)
                   .points(7)
                   .centred()
                   .framed());
    // Spans the first two amount columns, 92 mm, and only the upper 10 mm; the two fund captions
    // fill the 14 mm left under it.
    header.add(report::Element::label(QStringLiteral("hTotal"), {kEstimateIdWidth, 0, 2 * kEstimateAmountWidth, top},
                                      captions.total)
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("hGeneral"),
                                      {kEstimateIdWidth, top, kEstimateAmountWidth, height - top},
                                      QStringLiteral("загальний фонд"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(
        report::Element::label(QStringLiteral("hSpecial"),
                               {kEstimateIdWidth + kEstimateAmountWidth, top, kEstimateAmountWidth, height - top},
                               QStringLiteral("спеціальний фонд"))
            .points(7)
            .centred()
            .framed());
    // The column of both funds has no caption over it, so its cell takes the full 24 mm.
    header.add(report::Element::label(QStringLiteral("hBoth"),
                                      {kEstimateIdWidth + 2 * kEstimateAmountWidth, 0, kEstimateAmountWidth, height},
                                      QStringLiteral("Разом на рік"))
                   .points(7)
                   .centred()
                   .framed());
    return header;
}

void addEstimateIdCell(report::Band &band, const QString &name, double left, double width, report::RowText text)
{
    report::Element cell = report::Element::computed(name, {left, 0, width, kEstimateRow}, std::move(text))
                               .points(kEstimatePoints)
                               .centred();
    cell.hasFrame = true;
    cell.toBandBottom = true;
    band.add(cell);
}

// The cells are evaluated after this function has returned. That is why funds and text are copied
// into the lambdas, while the helper itself may capture by reference, being called only within
// this body.
void addEstimateAmounts(report::Band &band, const QString &prefix, const EstimateFunds &funds,
                        const EstimateAmountText &text)
{
    const auto add = [&](int column, const QString &name, std::function<data::Money(const report::Row &)> amount) {
        // Column 2 is the sum of the funds; the flag lets the caller's text function format it
        // differently from a single fund.
        const bool both = column == 2;
        report::Element cell = report::Element::computed(prefix + name, amountBox(column),
                                                         [text, amount, both](const report::Row &row) {
                                                             return text(row, amount(row), both);
                                                         })
                                   .points(kEstimatePoints)
                                   .rightAligned();
        cell.hasFrame = true;
        cell.toBandBottom = true;
        band.add(cell);
    };
    add(0, kGeneralCell, [funds](const report::Row &row) { return amountOf(row, funds.general); });
    add(1, kSpecialCell, [funds](const report::Row &row) { return amountOf(row, funds.special); });
    add(2, kBothCell, [funds](const report::Row &row) { return bothFunds(row, funds); });
}

// Must be called for a group whose footer comes from estimateFooter, as that footer prints these
// totals by name and adds up nothing itself. The third total is a function of the row, wrapped in
// a QVariant, because no single field holds the sum of both funds.
void addEstimateSums(report::Report &report, const QString &group, const EstimateFunds &funds)
{
    report.addSum(group + u'_' + kGeneralCell, funds.general, group);
    report.addSum(group + u'_' + kSpecialCell, funds.special, group);
    report.addSum(
        group + u'_' + kBothCell,
        [funds](const report::Row &row) { return QVariant::fromValue(bothFunds(row, funds)); }, group);
}

// The group name makes up the band and caption names as well as the names of the totals, so it has
// to be the one given to addEstimateSums.
report::Band estimateFooter(const QString &group, const QString &caption, report::RowText code,
                            const report::Formatter &format)
{
    const QString name = group + QStringLiteral("Footer");
    report::Band footer(name, 10);
    footer.keepWithNext = true;
    footer.add(report::Element::label(name + QStringLiteral("Caption"), {0, 0, kEstimateIdWidth, kEstimateRow}, caption)
                   .points(7)
                   .bold());
    report::Element codeText = report::Element::computed(name + QStringLiteral("Code"),
                                                         {0, 0, kEstimateIdWidth, kEstimateRow}, std::move(code))
                                   .points(7)
                                   .bold();
    // Caption and code have the same box, starting at 0; this link is what puts the code under the
    // caption instead of on top of it.
    codeText.below = name + QStringLiteral("Caption");
    footer.add(codeText);
    int column = 0;
    // The order of this list is the order of the columns: the counter moves on by one for each
    // cell, giving boxes 0, 1 and 2. It has to match the order in addEstimateAmounts, or totals
    // would stand under the wrong fund.
    for (const QString &cell : {kGeneralCell, kSpecialCell, kBothCell}) {
        report::Element sum =
            report::Element::sumField(QString(u's' + cell), amountBox(column++), QString(group + u'_' + cell), format);
        sum.font.pointSize = kEstimatePoints;
        sum.font.bold = true;
        sum.align = report::HAlign::Right;
        sum.hasFrame = true;
        sum.toBandBottom = true;
        footer.add(sum);
    }
    return footer;
}

// Region 5 and district 12 give "5 12", or just "5" by region. The codes are plain numbers,
// without leading zeros.
QString estimateOfficeCode(bool byRegion, const report::Row &row)
{
    const QString region = QString::number(documents::codeOf(row, u"UTRV"));
    return byRegion ? region : region + u' ' + QString::number(documents::codeOf(row, u"VTRV"));
}

report::Group refinedOfficeGroup(bool byRegion, double nameWidth)
{
    report::Group office = documents::groupOn(QStringLiteral("office"), [byRegion](const report::Row &row) {
        const qint64 region = documents::codeOf(row, u"UTRV");
        // The key joins both codes in one number: region 5 and district 12 give 512. This tells
        // offices apart as long as district codes stay below 100, since 5 and 112 would give 612,
        // the same as 6 and 12.
        return QVariant(byRegion ? region : region * 100 + documents::codeOf(row, u"VTRV"));
    });
    office.header = report::Band(u"officeHeader", 10);
    documents::addCaptioned(
        *office.header, QStringLiteral("officeCode"), {0, 0, 25, kEstimateRow},
        [byRegion](const report::Row &row) { return estimateOfficeCode(byRegion, row); },
        QStringLiteral("(код орг.ТРВ)"));
    documents::addCaptioned(
        *office.header, QStringLiteral("officeName"), {30, 0, nameWidth, kEstimateRow},
        [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv"))); },
        QStringLiteral("(найменування органу ТРВ)"), true);
    return office;
}

report::Band refinedEstimateTitle(common::Tdm &dm, const QString &heading, bool namesUnit)
{
    // The date is read once, so day, month and year belong to the same day even if midnight passes
    // meanwhile. The day is padded to two digits: the 5th prints as "05".
    const QDate today = qz::today();
    const QString date = QStringLiteral("на %1 %2 %3р.")
                             .arg(today.day(), 2, 10, QLatin1Char('0'))
                             .arg(common::MonthNameGen(today.month()))
                             .arg(today.year());
    return refinedTitle(dm, {heading, date, kEstimatePageWidth, 30, namesUnit});
}

report::Band refinedTitle(common::Tdm &dm, const RefinedTitle &place)
{
    const double w = place.width;
    const QString &heading = place.heading;
    const QString &date = place.date;
    const bool namesUnit = place.namesUnit;
    report::Band title(u"title", place.height);
    // The budget line is worked out now, from dm, whereas KVK and the unit names below are taken
    // from a row during layout.
    title.add(report::Element::label(QStringLiteral("budget"), {0, 0, 150, kEstimateRow}, budgetLine(dm))
                  .points(kEstimatePoints));
    title.add(report::Element::label(QStringLiteral("heading"), {0, 6, w, 6}, heading).points(11).bold().centred());
    title.add(report::Element::label(QStringLiteral("date"), {0, 12, w, kEstimateRow}, date).points(9).centred());
    title.add(report::Element::computed(QStringLiteral("kvk"), {0, 19, 15, kEstimateRow},
                                        [](const report::Row &row) {
                                            return QString::number(documents::codeOf(row, u"KVK"));
                                        })
                  .points(kEstimatePoints)
                  .bold());
    // The lambda keeps only this pointer and uses it during layout, so the Tdm has to outlive the
    // report built from this title.
    common::Tdm *module = &dm;
    title.add(
        report::Element::computed(QStringLiteral("mainUnit"), {15, 19, w - 15, kEstimateRow},
                                  [module](const report::Row &row) {
                                      return common::mainSpendingUnitName(*module, documents::codeOf(row, u"KVK"),
                                                                          {.programmeField =
                                                                               common::MainUnitNameRule::Field::Namek,
                                                                           .trimmed = false,
                                                                           .ownNameAsStored = true});
                                  })
            .points(kEstimatePoints)
            .bold());
    // Name of the lowest element so far, from which "(грн.)" hangs: the main unit, or the office
    // name once the unit lines are added.
    QString last = QStringLiteral("mainUnit");
    if (namesUnit) {
        // These cells have a top of 0 and get their height on the page from the element named in
        // `under`. Two cells of one line name the same element, which makes them start level: the
        // code and name of the unit under "mainUnit", those of the office under "unitName".
        const auto add = [&](const QString &name, double left, double width, report::RowText text, bool emphasised,
                             const QString &under) {
            report::Element cell = report::Element::computed(name, {left, 0, width, kEstimateRow}, std::move(text))
                                       .points(kEstimatePoints)
                                       .bold(emphasised);
            cell.font.italic = emphasised;
            cell.below = under;
            title.add(cell);
        };
        add(
            QStringLiteral("kpol"), 0, 15,
            [](const report::Row &row) { return QString::number(documents::codeOf(row, u"KPOL")); }, true, last);
        add(
            QStringLiteral("unitName"), 15, w - 15,
            [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol"))); },
            true, last);
        // Read while building and captured by value, so a later change of the setting does not
        // alter a title already made.
        const bool byRegion = dm.settings.cxRiv == u"1";
        add(
            QStringLiteral("office"), 0, 15,
            [byRegion](const report::Row &row) { return estimateOfficeCode(byRegion, row); }, false,
            QStringLiteral("unitName"));
        add(
            QStringLiteral("officeName"), 15, w - 15,
            [](const report::Row &row) { return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv"))); },
            false, QStringLiteral("unitName"));
        last = QStringLiteral("officeName");
    }
    report::Element unit =
        report::Element::label(QStringLiteral("unit"), {w - 20, 0, 20, kEstimateRow}, QStringLiteral("(грн.)"))
            .points(kEstimatePoints)
            .rightAligned();
    unit.below = last;
    title.add(unit);
    return title;
}

} // namespace estimates
