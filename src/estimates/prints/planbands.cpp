/*
 * Builds the bands shared by the monthly plan prints: column header, amount cells, group totals
 * and footers. A form lists its 13 fields with amountFields, and the same index, 0 for the year
 * and 1 to 12 for the months, then picks both the field and its box, so header, rows and totals
 * line up. Cell texts and sums are closures the report engine runs during layout. The last
 * functions drive a print: they run the query, lay the rows out and turn an empty document into a
 * notice in the preview.
 */
#include "estimates/prints/planbands.h"

#include "estimates/forming/planforming.h"
#include "estimates/prints/specialfund.h"

#include "common/amounts.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <memory>

namespace estimates::planbands {

namespace {

constexpr double kCaptionTop = 8; // mm: the month captions under the common one
constexpr double kHeaderHeight = 22;

report::FontSpec figuresFont()
{
    report::FontSpec font;
    font.family = QStringLiteral("Liberation Sans Narrow");
    font.pointSize = 7;
    return font;
}

// Uses the standard places, so columnHeader does not follow a form that hands its own AmountPlaces
// to the cell functions.
QRectF amountBox(int index, double top, double height)
{
    return AmountPlaces().box(index, top, height);
}

} // namespace

QRectF AmountPlaces::box(int index, double top, double height) const
{
    // With the standard places the year spans 46 to 71 mm; January starts at 71 and December at 71
    // + 11 * 18 = 269, ending at 287, the page width.
    return index == 0 ? QRectF(yearX, top, yearWidth, height)
                      : QRectF(monthsX + (index - 1) * monthWidth, top, monthWidth, height);
}

QStringList amountFields(const QString &suffix)
{
    // The year must stay first: a field's position in this list is the index given to
    // AmountPlaces::box.
    QStringList fields{QStringLiteral("SUTVR") + suffix};
    for (int month = 1; month <= 12; ++month)
        fields << QStringLiteral("SUTV%1").arg(month) + suffix;
    return fields;
}

std::vector<LeadingColumn> leadingColumns(const QString &levelCaption, const QString &codeCaption,
                                          const QString &kekvCaption)
{
    // The widths add up to 14 + 18 + 14 = 46 mm, which is kYearX; another set of columns has to
    // keep that sum or it overlaps the year or leaves a gap before it.
    return {{QStringLiteral("levelCaption"), levelCaption, kLevelWidth},
            {QStringLiteral("codeCaption"), codeCaption, kCodeWidth},
            {QStringLiteral("kekvCaption"), kekvCaption, kKekvWidth}};
}

report::Band columnHeader(const std::vector<LeadingColumn> &leading, bool numbered)
{
    static const char *const months[] = {"січень", "лютий",   "березень", "квітень", "травень",  "червень",
                                         "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};
    report::Band header(u"columnHeader", kHeaderHeight);
    double x = 0;
    for (const LeadingColumn &column : leading) {
        header.add(report::Element::label(column.name, {x, 0, column.width, kHeaderHeight}, column.caption)
                       .points(7)
                       .centred()
                       .framed());
        x += column.width;
    }
    header.add(report::Element::label(QStringLiteral("yearCaption"), {kYearX, 0, kYearWidth, kHeaderHeight},
                                      QStringLiteral("Усього на  рік"))
                   .points(7)
                   .centred()
                   .framed());
    header.add(report::Element::label(QStringLiteral("monthsCaption"), {kMonthsX, 0, 12 * kMonthWidth, kCaptionTop},
                                      QStringLiteral("У тому числі за місяцями"))
                   .points(7)
                   .centred()
                   .framed());
    // Index 0 is the year's box, hence month + 1; the captions start at 8 mm and are 22 - 8 = 14
    // mm high, ending level with the other columns.
    for (int month = 0; month < 12; ++month)
        header.add(report::Element::label(QStringLiteral("month%1").arg(month + 1),
                                          amountBox(month + 1, kCaptionTop, kHeaderHeight - kCaptionTop),
                                          QString::fromUtf8(months[month]))
                       .points(7)
                       .centred()
                       .framed());
    // The spans are gathered in the order of the captions above, so the three columns of
    // leadingColumns and the 13 amounts are numbered 1 to 16 from the left.
    if (numbered) {
        std::vector<report::ColumnSpan> columns;
        x = 0;
        for (const LeadingColumn &lead : leading) {
            columns.push_back({x, lead.width});
            x += lead.width;
        }
        for (int amount = 0; amount < 13; ++amount) {
            // Only the left edge and the width are used; the top and height passed here have no
            // effect.
            const QRectF box = amountBox(amount, 0, 4);
            columns.push_back({box.left(), box.width()});
        }
        header.addChild(report::columnNumbers(columns, 7, u"number"));
    }
    return header;
}

void addAmountCells(report::Band &band, const QStringList &fields,
                    const std::function<QString(const report::Row &row, const QString &field)> &amount,
                    const AmountPlaces &places)
{
    for (int i = 0; i < fields.size(); ++i) {
        // The closure below runs at layout time, after this function has returned, so it holds
        // copies of the field name and of the `amount` function.
        const QString field = fields[i];
        report::Element cell =
            report::Element::computed(QStringLiteral("amount_") + field, places.box(i, 0, kRow),
                                      [amount, field](const report::Row &row) { return amount(row, field); });
        cell.font = figuresFont();
        band.add(cell.rightAligned().framedToBandBottom());
    }
}

void addTotalCells(report::Report &form, report::Band &band, const QString &group, const QStringList &fields,
                   const common::Settings &settings, const AmountPlaces &places, bool blankZero)
{
    for (int i = 0; i < fields.size(); ++i) {
        // The group's name is part of the sum's name, so one form can total the same field at
        // several levels: "unit_SUTVRR" and "office_SUTVRR" stay separate sums.
        const QString sum = group + QLatin1Char('_') + fields[i];
        form.addSum(
            sum,
            [field = fields[i]](const report::Row &row) {
                return QVariant::fromValue(documents::moneyOf(row.value(field)));
            },
            group);
        report::Element cell = report::Element::sumField(QStringLiteral("total_") + fields[i], places.box(i, 0, kRow),
                                                         sum, [settings, blankZero](const QVariant &value) {
                                                             // The sum is kept as exact money and formatted only
                                                             // here, so texts already rounded are never added up.
                                                             // The blank test looks at the exact total: one of
                                                             // 0.40 is not zero and still goes to FormatSum.
                                                             const data::Money total = value.value<data::Money>();
                                                             return blankZero && total.isZero()
                                                                 ? QString()
                                                                 : common::FormatSum(total, settings);
                                                         });
        cell.font = figuresFont();
        band.add(cell.bold().rightAligned().framedToBandBottom());
    }
}

report::LaidOutDocument layOutRefinedPlan(sql::Query &query, int kind, int fund,
                                          const std::function<report::Report(qint64 sk)> &form)
{
    // Any fund other than 1 is taken as the special one. The same code selects the rows and is
    // passed to `form`, so the headings can agree with the data.
    const int sk = planRowCode(kind, fund == 1 ? QStringLiteral("ZF") : QStringLiteral("SF"));
    query.setParameter(u"paSk", sk);
    query.open();
    if (query.isEmpty())
        return {};
    // The form is built only once there is a row, and the layout is finished before returning,
    // while the caller's query is still open.
    report::Report plan = form(sk);
    plan.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(query)));
    return report::layOut(plan);
}

std::optional<report::LaidOutDocument> pagesIfAny(report::LaidOutDocument document)
{
    if (document.pages.empty())
        return std::nullopt;
    return document;
}

void previewWithOffices(common::Tdm &dm, const std::function<report::LaidOutDocument()> &layOut, const QString &failure)
{
    ui::previewForm(
        [&] {
            // The copy must be a named local: it lives until the layout is done and is released
            // even when the layout throws.
            const documents::OfficeDictionaryCopy offices(dm, true);
            return pagesIfAny(layOut());
        },
        {QStringLiteral("Інформація відсутня !"), failure, true});
}

report::Band footerBand(const QString &name, const QString &caption, report::RowText code)
{
    report::Band footer(name, kRow);
    // The caption takes the first 30 mm and the code the next 16, ending at the year's column,
    // where the totals begin.
    footer.add(report::Element::label(QStringLiteral("caption"), {0, 0, kYearX - 16, kRow}, caption).points(8).bold());
    footer.add(report::Element::computed(QStringLiteral("code"), {kYearX - 16, 0, 16, kRow}, std::move(code))
                   .points(8)
                   .bold());
    return footer;
}

} // namespace estimates::planbands
