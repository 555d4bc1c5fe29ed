#include "payment_documents/remainders/remaindersprint.h"

#include "payment_documents/remainders/remainders.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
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
constexpr double kGroupRow = 8;    // mm: the captions over several columns
constexpr double kCaptionRow = 14; // mm: the captions of the columns
constexpr double kDetailRow = 5;

std::optional<Money> amountOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::fromDouble(value.toDouble());
}

// A detail amount: one reading "0.00" prints as it is, any other by the mask.
report::Formatter detailAmount(const char *mask)
{
    const data::NumberFormat format = data::NumberFormat::parse(QString::fromLatin1(mask));
    return [format](const QVariant &value) -> QString {
        const std::optional<Money> amount = amountOf(value);
        if (!amount)
            return QString();
        const QString plain = amount->toString();
        return plain == u"0.00" ? plain : format.apply(*amount);
    };
}

// A column of the form: its field, caption, width and how its amounts print;
// `group` is the caption over it and its neighbours of the same group, if any.
struct Column {
    const char *field;
    QString caption;
    double width;
    const char *mask = nullptr; // an amount's; none: the value's own text
    bool date = false;
    QString group{};
};

report::FontSpec font(bool bold = false, double size = kFontSize)
{
    report::FontSpec spec;
    spec.pointSize = size;
    spec.bold = bold;
    return spec;
}

report::Element framedLabel(const QString &name, const QRectF &box, const QString &text)
{
    report::Element element = report::Element::label(name, box, text);
    element.hasFrame = true;
    element.align = report::HAlign::Center;
    element.font = font();
    return element;
}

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
    double width = 0;
    for (const Column &c : columns)
        width += c.width;

    report::Band title(u"title", 22);
    report::Element head = report::Element::label(u"heading", {0, 0, width, 6}, heading);
    head.font = font(true, 11);
    head.align = report::HAlign::Center;
    title.add(head);
    const QString date = QStringLiteral("на %1 %2 %3р.,")
                             .arg(finDa.day(), 2, 10, QLatin1Char('0'))
                             .arg(common::MonthNameGen(finDa.month()))
                             .arg(finDa.year());
    report::Element onDate = report::Element::computed(u"onDate", {0, 7, width, 5}, [date](const report::Row &row) {
        return date + QStringLiteral(" рахунок № ") + row.value(u"RRAX").toString();
    });
    onDate.font = font(false, 10);
    onDate.align = report::HAlign::Center;
    title.add(onDate);
    report::Element code = report::Element::label(u"kekvCaption", {0, 14, 12, 5}, QStringLiteral("КЕКВ"));
    code.font = font(true, 10);
    title.add(code);
    report::Element kekv = report::Element::dataField(u"kekv", {12, 14, 12, 5}, u"KEKV");
    kekv.font = font(true, 10);
    title.add(kekv);
    data::MemTable *codes = &dm.dxMemR_ZPK;
    report::Element name =
        report::Element::computed(u"kekvName", {25, 14, width - 25, 5}, [codes](const report::Row &row) {
            if (!codes->isActive())
                return QString();
            const int found = codes->find({QStringLiteral("Kekv")}, {row.value(u"KEKV")});
            return found < 0 ? QString() : common::FixUkrLetters(codes->value(found, u"Namek").toString());
        });
    name.font = font(false, 10);
    title.add(name);
    r.titleBand = title;

    report::Band header(u"columnHeader", kGroupRow + kCaptionRow);
    report::Band detail(u"detail", kDetailRow);
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const QString key = QString::fromLatin1(c.field);
        if (c.group.isEmpty()) {
            header.add(framedLabel(QStringLiteral("h") + key, {x, 0, c.width, kGroupRow + kCaptionRow}, c.caption));
        } else {
            header.add(framedLabel(QStringLiteral("h") + key, {x, kGroupRow, c.width, kCaptionRow}, c.caption));
            if (i == 0 || columns[i - 1].group != c.group) {
                double span = 0;
                for (size_t j = i; j < columns.size() && columns[j].group == c.group; ++j)
                    span += columns[j].width;
                header.add(framedLabel(QStringLiteral("g") + key, {x, 0, span, kGroupRow}, c.group));
            }
        }
        report::Element field = report::Element::dataField(QStringLiteral("d") + key, {x, 0, c.width, kDetailRow}, key,
                                                           c.mask       ? detailAmount(c.mask)
                                                               : c.date ? report::Formatter([](const QVariant &value) {
                                                                     return data::dottedDate(value.toDate());
                                                                 })
                                                                        : report::Formatter());
        field.hasFrame = true;
        field.toBandBottom = true;
        field.font = font();
        field.align = c.mask || key == u"NP" ? report::HAlign::Right : report::HAlign::Left;
        detail.add(field);
        x += c.width;
    }
    r.columnHeader = header;
    r.detail = detail;

    report::Band summary(u"summary", kDetailRow + 1);
    report::Element total = report::Element::label(u"total", {0, 1, 40, kDetailRow}, QStringLiteral("Усього"));
    total.font = font(true);
    summary.add(total);
    const report::Formatter sumText =
        report::numberText(data::NumberFormat::parse(QStringLiteral("### ### ### ##0.00")));
    x = 0;
    for (const Column &c : columns) {
        for (const char *s : sums) {
            if (qstrcmp(s, c.field) != 0)
                continue;
            const QString key = QString::fromLatin1(c.field);
            r.addSum(key, key);
            report::Element sum =
                report::Element::sumField(QStringLiteral("s") + key, {x, 1, c.width, kDetailRow}, key, sumText);
            sum.font = font(true);
            sum.align = report::HAlign::Right;
            summary.add(sum);
        }
        x += c.width;
    }
    r.summary = summary;

    report::Band footer(u"pageFooter", 6);
    report::Element page = report::Element::systemField(u"page", {0, 1, 40, 5}, report::SystemValue::PageNumber);
    page.font = font();
    footer.add(page);
    report::Element printed = report::Element::computed(u"printed", {width - 50, 1, 50, 5}, [](const report::Row &) {
        return QStringLiteral("Віддрук. ") + data::dottedDate(qz::now().date());
    });
    printed.font = font();
    printed.align = report::HAlign::Right;
    footer.add(printed);
    r.pageFooter = footer;
    return r;
}

report::LaidOutDocument layOutOf(const char *table, const report::Report &form, sql::Query &query)
{
    query.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY NP").arg(sql::quoteTableName(QLatin1String(table))));
    query.open();
    report::Report r = form;
    r.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(query)));
    report::LaidOutDocument document = report::layOut(r);
    query.close();
    return document;
}

const QString kLegalData = QStringLiteral("Дані зобов'язання");
const QString kFinancialData = QStringLiteral("Дані фінансового зобов'язання");

} // namespace

report::LaidOutDocument layOutR_ZalZ(common::Tdm &dm, const QDate &finDa)
{
    const std::vector<Column> columns = {
        {"NP", QStringLiteral("№ з/п"), 8},
        {"DATEDOC", QStringLiteral("Дата до-кумента"), 16, nullptr, true, kLegalData},
        {"NDOC", QStringLiteral("Номер документа"), 22, nullptr, false, kLegalData},
        {"SU", QStringLiteral("Сума  (грн.)"), 22, "# ### ### ##0.00", false, kLegalData},
        {"SOU", QStringLiteral("у т.ч.:  попередня оплата"), 20, "### ### ##0.00", false, kLegalData},
        {"DATEDOCF", QStringLiteral("Дата"), 16, nullptr, true, kFinancialData},
        {"NDOCF", QStringLiteral("Номер документа"), 22, nullptr, false, kFinancialData},
        {"SF", QStringLiteral("Сума (грн.)"), 22, "# ### ### ##0.00", false, kFinancialData},
        {"SOF", QStringLiteral("у т.ч.:  поперед-ня оплата"), 20, "### ### ##0.00", false, kFinancialData},
        {"ZSU", QStringLiteral("Залишок суми зобов\"язань"), 22, "# ### ### ##0.00"},
    };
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
        {"SF", QStringLiteral("Сума  (грн.)"), 22, "# ### ### ##0.00", false, kFinancialData},
        {"SOF", QStringLiteral("у т.ч.:  попередня оплата"), 20, "### ### ##0.00", false, kFinancialData},
        {"DA", QStringLiteral("Дата плат.і-ії"), 17, nullptr, true, progress},
        {"ND", QStringLiteral("Номер плат.і-ії"), 18, nullptr, false, progress},
        {"SP", QStringLiteral("Сума плат.і-ії  (грн.)"), 22, "# ### ### ##0.00", false, progress},
        {"ZSF", QStringLiteral("Залишок суми фінансових зобов\"язань"), 26, "# ### ### ##0.00"},
    };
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
