/*
 * Builds a fixed document for tests out of two reports with literal rows. samplePages() gets the
 * common body of each from table(), which puts the rows in a memory table and sets columns, rules
 * and a page footer over it; it then gives the first report a title and the second a total, and
 * lays both out as one document. Column positions follow from the width passed to table(), so that
 * width has to suit the orientation and margins set afterwards.
 */
#include "support/samplepages.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/sql/rowsource.h"

#include <memory>

namespace testsupport {

namespace {

using data::MemFieldKind;
using report::Element;
using report::FontSpec;
using report::HAlign;

const FontSpec kTitle{QStringLiteral("Liberation Serif"), 12, true, false};
const FontSpec kText{QStringLiteral("Liberation Serif"), 10, false, false};
const FontSpec kCaption{QStringLiteral("Liberation Sans"), 8, false, true};
const FontSpec kFooter{QStringLiteral("Liberation Sans"), 8, false, false};
const FontSpec kAmount{QStringLiteral("Liberation Sans Narrow"), 9, false, false};
const FontSpec kTotal{QStringLiteral("Liberation Sans Narrow"), 9, true, false};

struct Row {
    const char *code;
    const char *name; // empty: the long name
    const char *amount;
};

// A row source over a table the source keeps alive.
std::shared_ptr<sql::RowSource> rowsOf(const std::vector<Row> &rows)
{
    std::vector<std::vector<QVariant>> values;
    for (const Row &row : rows) {
        // The values stand in the order of the fields declared below: KEKV, NAME, SUMA.
        values.push_back({QString::fromLatin1(row.code), *row.name ? QString::fromUtf8(row.name) : sampleLongName(),
                          QVariant::fromValue(data::Money::parse(QString::fromLatin1(row.amount)))});
    }
    auto table = std::make_shared<data::MemTable>(QStringLiteral("rows"));
    table->replaceContent({{QStringLiteral("KEKV"), MemFieldKind::Text},
                           {QStringLiteral("NAME"), MemFieldKind::Text},
                           {QStringLiteral("SUMA"), MemFieldKind::Money}},
                          std::move(values));
    std::unique_ptr<sql::RowSource> source = sql::rowSourceOf(*table);
    // The deleter holds a copy of the table pointer, so the table is not released before the
    // source that reads it has been deleted.
    return std::shared_ptr<sql::RowSource>(source.release(), [table](sql::RowSource *s) { delete s; });
}

// "1 234 567.89"
QString amount(const QVariant &value)
{
    QString text = value.value<data::Money>().toString(2);
    // Blanks go in from right to left, so the positions still to come do not shift. In 1234567.89
    // the dot is at 7, which gives inserts at 4 and 1, and -2 ends the loop; in 123.45 the first
    // position is 0, so no leading blank appears.
    for (qsizetype at = text.indexOf(u'.') - 3; at > 0; at -= 3)
        text.insert(at, u' ');
    return text;
}

// Takes and returns the element by value, so a freshly made one can get its font and alignment
// inside the call that adds it to a band.
Element styled(Element element, const FontSpec &font, HAlign align)
{
    element.font = font;
    element.align = align;
    return element;
}

// A table of number, code, name and amount `width` mm wide, the name taking
// what the others leave; each row under a rule, "Стор. N" at every foot.
report::Report table(const std::vector<Row> &rows, double width)
{
    report::Report r;
    r.setRows(rowsOf(rows));
    // The other columns take 10 + 20 + 35 = 65 mm: a width of 190 gives the name 125 mm and starts
    // the amount at 155, a width of 265 gives 200 and 230.
    const double name = width - 65;
    const struct {
        double left, width;
        const char *caption;
    } cells[] = {{0, 10, "№ з/п"}, {10, 20, "КЕКВ"}, {30, name, "Найменування"}, {30 + name, 35, "Сума, грн"}};
    r.columnHeader = report::Band(u"ColumnHeader", 8);
    for (const auto &cell : cells) {
        const QString caption = QString::fromUtf8(cell.caption);
        r.columnHeader->add(
            Element::frame(caption + QStringLiteral(" frame"), QRectF(cell.left, 0, cell.width, 8), 0.3));
        r.columnHeader->add(
            styled(Element::label(caption, QRectF(cell.left, 2, cell.width, 4), caption), kCaption, HAlign::Center));
    }
    r.detail = report::Band(u"Detail", 5);
    r.detail.add(styled(Element::systemField(u"Number", QRectF(0, 0.5, 9, 4), report::SystemValue::RecordNumber),
                        kAmount, HAlign::Right));
    // The code, name and amount fields stay 1 mm inside their header cells on both sides: at width
    // 190 the amount cell spans 155 to 190 and its field 156 to 189. A changed column has to be
    // changed in both places.
    r.detail.add(styled(Element::dataField(u"Code", QRectF(11, 0.5, 18, 4), u"KEKV"), kAmount, HAlign::Center));
    r.detail.add(styled(Element::dataField(u"Name", QRectF(31, 0.5, name - 2, 4), u"NAME"), kText, HAlign::Left));
    r.detail.add(
        styled(Element::dataField(u"Amount", QRectF(width - 34, 0.5, 33, 4), u"SUMA", amount), kAmount, HAlign::Right));
    report::Band rule(u"RowRule", 0.5);
    rule.add(Element::line(u"Rule", QLineF(0, 0, width, 0)));
    r.detail.addChild(rule);
    r.pageFooter = report::Band(u"PageFooter", 5);
    r.pageFooter->add(
        styled(Element::systemField(u"PageNumber", QRectF(0, 0, width, 4), report::SystemValue::PageNumber), kFooter,
               HAlign::Right));
    return r;
}

} // namespace

QString sampleLongName()
{
    return QStringLiteral("Оплата послуг (крім комунальних) за договором про технічне обслуговування "
                          "ліфтів і систем диспетчеризації житлового фонду комунальної власності "
                          "територіальної громади");
}

report::LaidOutDocument samplePages()
{
    report::Report first = table({{"2210", "Предмети, матеріали, обладнання та інвентар", "1234567.89"},
                                  {"2240", "", "98765.40"},
                                  {"2271", "Оплата теплопостачання", "0.05"},
                                  {"2272", "Оплата водопостачання та водовідведення", "12000.00"}},
                                 190);
    first.title = QStringLiteral("Залишки зобов'язань за КЕКВ");
    first.page.zoom = 80;
    // Side margins of 10 leave 190 of the 210 mm of A4 portrait, the width given to table().
    first.page.margins = {10, 15, 10, 10};
    first.titleBand = report::Band(u"Title", 14);
    first.titleBand->add(styled(Element::label(u"Heading", QRectF(0, 0, 190, 5), first.title), kTitle, HAlign::Center));
    first.titleBand->add(
        styled(Element::label(u"Date", QRectF(0, 5, 190, 5), QStringLiteral("станом на 01.07.2024 р.")), kText,
               HAlign::Center));

    report::Report second = table({{"2273", "Оплата електроенергії", "45678.90"},
                                   {"2274", "Оплата природного газу", "3210.00"},
                                   {"2282", "Окремі заходи по реалізації державних (регіональних) програм", "150.75"}},
                                  265);
    second.page.orientation = report::Orientation::Landscape;
    second.page.margins = {15, 12, 15, 10};
    // The summary's field finds the sum by this name. The rows give 45678.90 + 3210.00 + 150.75 =
    // 49039.65, which amount() turns into 49 039.65.
    second.addSum(u"Total", u"SUMA");
    second.summary = report::Band(u"Summary", 6);
    second.summary->add(
        styled(Element::label(u"Caption", QRectF(0, 1, 225, 4), QStringLiteral("Разом")), kTotal, HAlign::Right));
    // Placed and sized like the Amount field of the rows (265 - 34 = 231, 33 wide), so the total
    // lines up with its column.
    second.summary->add(
        styled(Element::sumField(u"Total", QRectF(231, 1, 33, 4), u"Total", amount), kTotal, HAlign::Right));

    return report::layOut({&first, &second});
}

} // namespace testsupport
