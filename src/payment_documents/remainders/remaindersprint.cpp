/*
 * Lays out the two remainder sheets as printed forms and hands them to the preview. Each sheet is
 * described by a list of columns; remaindersForm turns that list into the bands of a form, and
 * layOutOf runs the form over the rows of the sheet's temporary table. The account and the
 * economic code in the title come from those rows, while the name of the code is looked up in
 * dxMemR_ZPK of the Tdm passed in. The computation must have filled the table beforehand, since
 * nothing here computes a remainder.
 */
#include "payment_documents/remainders/remaindersprint.h"

#include "payment_documents/remainders/remainders.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/dates.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/reportpreview.h"

#include <QDate>
#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

namespace payment_documents {

namespace {

using data::Money;

constexpr double kFontSize = 8;
// The two heights work together: a column outside any group gets one cell of 8 + 14 = 22 mm, a
// grouped one a cell of 14 mm below the 8 mm of its group caption.
constexpr double kGroupRow = 8;    // mm: the captions over several columns
constexpr double kCaptionRow = 14; // mm: the captions of the columns
constexpr double kDetailRow = 5;

// Null gives nothing, so that the cell can stay blank instead of showing a zero amount.
std::optional<Money> amountOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // Tested before the conversion below, so that an amount already held as Money does not pass
    // through a floating number.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::fromDouble(value.toDouble());
}

// A detail amount: one reading "0.00" prints as it is, any other by the mask.
report::Formatter detailAmount(const char *mask)
{
    // Parsed once and captured by value: the formatter is called after this function has returned.
    const data::NumberFormat format = data::NumberFormat::parse(QString::fromLatin1(mask));
    return [format](const QVariant &value) -> QString {
        const std::optional<Money> amount = amountOf(value);
        if (!amount)
            return QString();
        const QString plain = amount->toString();
        // The text is compared, not the value, so whatever toString() renders as "0.00" bypasses
        // the mask.
        return plain == u"0.00" ? plain : format.apply(*amount);
    };
}

// A column of the form: its field, caption, width and how its amounts print;
// `group` is the caption over it and its neighbours of the same group, if any.
struct Column {
    const char *field;
    QString caption;
    double width;
    // A mask also aligns the detail cell to the right and takes precedence over `date`.
    const char *mask = nullptr; // an amount's; none: the value's own text
    bool date = false;
    // Neighbours are recognised by equal text, so the columns of a group have to stand side by
    // side; split apart, they would get the caption twice.
    QString group{};
};

// The heading, the date and account line, and the code line over the first
// row; the column header with the group captions; the detail; "Усього" with
// the sums of `sums` (field names); the page footer.
report::Report remaindersForm(common::Tdm &dm, const QDate &finDa, const QString &heading,
                              const std::vector<Column> &columns, const std::vector<const char *> &sums)
{
    report::Report r;
    r.title = heading;
    r.page.orientation = report::Orientation::Portrait;
    r.page.margins = {10, 10, 10, 10};
    r.font.pointSize = kFontSize;
    // The title lines and the right end of the footer depend on this sum. The legal columns give
    // 190 mm, just what A4 portrait leaves between margins of 10 mm; the financial ones give 178
    // mm.
    double width = 0;
    for (const Column &c : columns)
        width += c.width;

    report::Band title(u"title", 22);
    title.add(report::Element::label(u"heading", {0, 0, width, 6}, heading).points(11).bold().centred());
    const QString date = documents::dateLine(finDa, QStringLiteral("на "), QStringLiteral("р.,"));
    // The account is known once there is a row, so this line is composed during layout. The date
    // is captured by value because the form outlives this function.
    title.add(report::Element::computed(u"onDate", {0, 7, width, 5},
                                        [date](const report::Row &row) {
                                            return date + QStringLiteral(" рахунок № ") + row.value(u"RRAX").toString();
                                        })
                  .points(10)
                  .centred());
    title.add(report::Element::label(u"kekvCaption", {0, 14, 12, 5}, QStringLiteral("КЕКВ")).points(10).bold());
    title.add(report::Element::dataField(u"kekv", {12, 14, 12, 5}, u"KEKV").points(10).bold());
    // The lambda below keeps this pointer and not a copy of the table, so `dm` has to live until
    // the form has been laid out.
    data::MemTable *codes = &dm.dxMemR_ZPK;
    report::Element name =
        report::Element::computed(u"kekvName", {25, 14, width - 25, 5}, [codes](const report::Row &row) {
            if (!codes->isActive())
                return QString();
            // A code missing from the table leaves the name blank; the code itself still prints,
            // as it comes from the row.
            const int found = codes->find({QStringLiteral("Kekv")}, {row.value(u"KEKV")});
            return found < 0 ? QString() : common::FixUkrLetters(codes->value(found, u"Namek").toString());
        });
    title.add(name.points(10));
    r.titleBand = title;

    report::Band header(u"columnHeader", kGroupRow + kCaptionRow);
    report::Band detail(u"detail", kDetailRow);
    // Header and detail cells share this running left edge and the same widths, which keeps the
    // captions over their values.
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const QString key = QString::fromLatin1(c.field);
        if (c.group.isEmpty()) {
            header.add(
                report::Element::label(QStringLiteral("h") + key, {x, 0, c.width, kGroupRow + kCaptionRow}, c.caption)
                    .centred()
                    .framed());
        } else {
            header.add(
                report::Element::label(QStringLiteral("h") + key, {x, kGroupRow, c.width, kCaptionRow}, c.caption)
                    .centred()
                    .framed());
            // Only the first column of a run draws the group caption, as wide as the run. In the
            // legal sheet the first group starts at x = 8 and spans 16 + 22 + 22 + 20 = 80 mm.
            if (i == 0 || columns[i - 1].group != c.group) {
                double span = 0;
                for (size_t j = i; j < columns.size() && columns[j].group == c.group; ++j)
                    span += columns[j].width;
                header.add(report::Element::label(QStringLiteral("g") + key, {x, 0, span, kGroupRow}, c.group)
                               .centred()
                               .framed());
            }
        }
        // A mask decides first, then the date flag; with neither, the empty formatter leaves the
        // value's own text.
        report::Element field = report::Element::dataField(QStringLiteral("d") + key, {x, 0, c.width, kDetailRow}, key,
                                                           c.mask       ? detailAmount(c.mask)
                                                               : c.date ? report::Formatter([](const QVariant &value) {
                                                                     return data::dottedDate(value.toDate());
                                                                 })
                                                                        : report::Formatter());
        detail.add(
            field.aligned(c.mask || key == u"NP" ? report::HAlign::Right : report::HAlign::Left).framedToBandBottom());
        x += c.width;
    }
    r.columnHeader = header;
    r.detail = detail;

    report::Band summary(u"summary", kDetailRow + 1);
    summary.add(report::Element::label(u"total", {0, 1, 40, kDetailRow}, QStringLiteral("Усього")).bold());
    const report::Formatter sumText = report::numberText(data::NumberFormat::parse(QStringLiteral("#,##0.00")));
    // Starts again from the left, and moves on past columns without a sum too, so that each total
    // lands under its column: SU of the legal sheet at 8 + 16 + 22 = 46 mm.
    x = 0;
    for (const Column &c : columns) {
        for (const char *s : sums) {
            // Compared by content, since equal literals need not share one address.
            if (qstrcmp(s, c.field) != 0)
                continue;
            const QString key = QString::fromLatin1(c.field);
            // The sum is registered under the field's own name, and the element below refers to it
            // by that name.
            r.addSum(key, key);
            summary.add(report::Element::sumField(QStringLiteral("s") + key, {x, 1, c.width, kDetailRow}, key, sumText)
                            .bold()
                            .rightAligned());
        }
        x += c.width;
    }
    r.summary = summary;

    r.pageFooter = report::pageNumberFooter(u"page", {0, 1, 40, 5});
    // The current day at the time of layout, unlike the date in the title, which is `finDa`.
    r.pageFooter->add(report::Element::computed(u"printed", {width - 50, 1, 50, 5}, [](const report::Row &) {
                          return QStringLiteral("Віддрук. ") + data::dottedDate(qz::now().date());
                      }).rightAligned());
    return r;
}

report::LaidOutDocument layOutOf(const char *table, const report::Report &form, sql::Query &query)
{
    // The remainder in each row continues from the row before, so the sheet makes sense only in
    // the order of NP.
    query.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY NP").arg(sql::quoteTableName(QLatin1String(table))));
    query.open();
    // The form is copied because the row source belongs to this one run.
    report::Report r = form;
    r.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(query)));
    // Has to come before close(), as the row source draws on the open query.
    report::LaidOutDocument document = report::layOut(r);
    query.close();
    return document;
}

const QString kLegalData = QStringLiteral("Дані зобов'язання");
const QString kFinancialData = QStringLiteral("Дані фінансового зобов'язання");

} // namespace

report::LaidOutDocument layOutR_ZalZ(common::Tdm &dm, const QDate &finDa)
{
    // NP and ZSU name no group and therefore get captions of the full header height.
    const std::vector<Column> columns = {
        {"NP", QStringLiteral("№ з/п"), 8},
        {"DATEDOC", QStringLiteral("Дата до-кумента"), 16, nullptr, true, kLegalData},
        {"NDOC", QStringLiteral("Номер документа"), 22, nullptr, false, kLegalData},
        {"SU", QStringLiteral("Сума  (грн.)"), 22, "#,##0.00", false, kLegalData},
        {"SOU", QStringLiteral("у т.ч.:  попередня оплата"), 20, "#,##0.00", false, kLegalData},
        {"DATEDOCF", QStringLiteral("Дата"), 16, nullptr, true, kFinancialData},
        {"NDOCF", QStringLiteral("Номер документа"), 22, nullptr, false, kFinancialData},
        {"SF", QStringLiteral("Сума (грн.)"), 22, "#,##0.00", false, kFinancialData},
        {"SOF", QStringLiteral("у т.ч.:  поперед-ня оплата"), 20, "#,##0.00", false, kFinancialData},
        {"ZSU", QStringLiteral("Залишок суми зобов\"язань"), 22, "#,##0.00"},
    };
    // ZSU has no total: it is a running remainder, and adding its rows up would count the same
    // money repeatedly.
    const report::Report form =
        remaindersForm(dm, finDa, QStringLiteral("Інформація про залишки юридичних зобов\"язань"), columns,
                       {"SU", "SF"});
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrR_ZalZ"));
    return layOutOf(kLegalRemaindersTable, form, query);
}

report::LaidOutDocument layOutR_ZalZF(common::Tdm &dm, const QDate &finDa)
{
    const QString progress = QStringLiteral("Хід виконання фінансового зобов'язання");
    const std::vector<Column> columns = {
        {"NP", QStringLiteral("№ з/п"), 8},
        {"DATEDOCF", QStringLiteral("Дата до-кумента"), 17, nullptr, true, kFinancialData},
        {"NDOCF", QStringLiteral("Номер документа"), 28, nullptr, false, kFinancialData},
        {"SF", QStringLiteral("Сума  (грн.)"), 22, "#,##0.00", false, kFinancialData},
        {"SOF", QStringLiteral("у т.ч.:  попередня оплата"), 20, "#,##0.00", false, kFinancialData},
        {"DA", QStringLiteral("Дата плат.і-ії"), 17, nullptr, true, progress},
        {"ND", QStringLiteral("Номер плат.і-ії"), 18, nullptr, false, progress},
        {"SP", QStringLiteral("Сума плат.і-ії  (грн.)"), 22, "#,##0.00", false, progress},
        {"ZSF", QStringLiteral("Залишок суми фінансових зобов\"язань"), 26, "#,##0.00"},
    };
    // As in the legal sheet, the running remainder, here ZSF, is left out of the totals.
    const report::Report form =
        remaindersForm(dm, finDa, QStringLiteral("Інформація про залишки фінансових зобов\"язань"), columns,
                       {"SF", "SP"});
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrR_ZalZF"));
    return layOutOf(kFinancialRemaindersTable, form, query);
}

void PrintR_ZalZ(common::Tdm &dm, const QDate &finDa)
{
    ui::showReportPreview(layOutR_ZalZ(dm, finDa));
}

void PrintR_ZalZF(common::Tdm &dm, const QDate &finDa)
{
    ui::showReportPreview(layOutR_ZalZF(dm, finDa));
}

} // namespace payment_documents
