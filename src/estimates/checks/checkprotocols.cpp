/*
 * Builds three protocols that set estimates against plans or schedules, and previews them. A
 * builder first describes the report as bands of captions, fields and computed cells; the layOut
 * function then runs a grouped query over a work table and lays its rows out in those bands.
 * Nothing here fills the work tables, so they must be ready before a protocol is asked for. The
 * two halves meet by name: a sum the query calls SUTVRR_ is read by that name in the bands, so
 * both sides have to change together.
 */
#include "estimates/checks/checkprotocols.h"

#include "common/documents/officialforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/queryrows.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"

#include <QStringList>

#include <exception>

namespace estimates {

namespace {

using data::Money;

constexpr double kLine = 5; // mm, a line of figures

// A null amount (a blank sum) counts as 0.
Money amountOf(const QVariant &value)
{
    if (value.isNull())
        return Money();
    // A value already held as Money is taken as it is, without a detour through double; any other
    // type is converted, and text that is no number comes out as 0.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::fromDouble(value.toDouble());
}

// The one test behind the amount format, the programme caption and the field programmeCode reads,
// so the three go together.
bool stateBudget(const common::Tdm &dm)
{
    return dm.settings.BudgetKind == QStringLiteral("ДБ");
}

// Amounts of a local budget with kopecks, of the state budget whole, every
// group of three digits apart.
data::NumberFormat amountFormat(const common::Tdm &dm)
{
    return data::NumberFormat::parse(stateBudget(dm) ? QStringLiteral("#,##0") : QStringLiteral("0.00"));
}

report::Formatter amountText(const data::NumberFormat &format)
{
    // The format is copied into the function, which is called later, when rows are laid out and
    // the caller's variable is gone.
    return [format](const QVariant &value) { return format.apply(amountOf(value)); };
}

// The programme code the protocols show: KPK of the state budget, KFK of a
// local one, its leading zeros kept; a null code as 0.
QString programmeCaption(const common::Tdm &dm)
{
    return stateBudget(dm) ? QStringLiteral("КПК") : QStringLiteral("КФК");
}

report::RowText programmeCode(const common::Tdm &dm)
{
    // Chosen by the same test as the caption, so the column's heading and its codes match. The
    // field and the setting are copied into the returned function for the same reason as in
    // amountText.
    const QString field = stateBudget(dm) ? QStringLiteral("KPK") : QStringLiteral("KFK");
    return [field, vidB = dm.settings.BudgetVidB](const report::Row &row) {
        return documents::programmeCodeOf(row, field, vidB);
    };
}

// "(грн.)" at the right end of a title `width` mm wide, `top` mm down.
report::Element unitsLabel(double width, double top)
{
    // The box is 30 mm wide and ends at the title's right edge: for a width of 197 it starts at
    // 167.
    return report::Element::label(u"uah", {width - 30, top, 30, kLine}, QStringLiteral("(грн.)")).rightAligned();
}

// A column of a protocol's table: its caption and width in mm.
struct ProtocolColumn {
    QString caption;
    double width;
};

double widthOf(const std::vector<ProtocolColumn> &columns)
{
    double width = 0;
    for (const ProtocolColumn &column : columns)
        width += column.width;
    return width;
}

// The captions in framed boxes at `top`, and the band of the column numbers
// "1", "2", ... repeated on every page.
void addCaptions(report::Band &title, double top, double height, const std::vector<ProtocolColumn> &columns)
{
    // Callers make the title band exactly top + height high (24 + 22 = 46, 28 + 16 = 44), so the
    // boxes end at the band's edge and the row of numbers can follow directly.
    double x = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        title.add(report::Element::label(QStringLiteral("caption%1").arg(i + 1), {x, top, columns[i].width, height},
                                         columns[i].caption)
                      .centred()
                      .framedToBandBottom());
        x += columns[i].width;
    }
}

report::Band columnNumbers(const std::vector<ProtocolColumn> &columns)
{
    report::Band band(u"columnHeader", kLine);
    double x = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        band.add(report::Element::label(QStringLiteral("number%1").arg(i + 1), {x, 0, columns[i].width, kLine},
                                        QString::number(i + 1))
                     .centred()
                     .framedToBandBottom());
        x += columns[i].width;
    }
    return band;
}

// A4 at zoom 80, 5 mm at top and bottom, 10 mm left, 3 mm right; texts of
// `size` points; the page number at the bottom left.
report::Report protocolReport(const QString &title, report::Orientation orientation, double size)
{
    report::Report r;
    r.title = title;
    r.page.orientation = orientation;
    r.page.margins = {10, 5, 3, 5};
    r.page.zoom = 80;
    r.font.pointSize = size;
    r.pageFooter = report::pageNumberFooter(u"page", {0, 1, 40, kLine});
    return r;
}

// The second line of the plan protocol's title by the row code of its first
// line.
QString planProtocolSubject(qint64 skr)
{
    // The codes in the twenties do not form ranges: 20, 22 and 23 mean credits granted, 21, 24 and
    // 25 credits returned, so they are listed singly.
    if (skr == 20 || skr == 22 || skr == 23)
        return QStringLiteral("річного кошторису від помісячного плану надання кредитів");
    if (skr == 21 || skr == 24 || skr == 25)
        return QStringLiteral("річного кошторису від помісячного плану повернення кредитів");
    if (skr >= 10 && skr <= 12)
        return QStringLiteral("річного кошторису від помісячного плану асигнувань");
    // Another code, or a null SKR_ read as 0, leaves the title's second line empty.
    return QString();
}

report::Report planProtocol(const common::Tdm &dm, CheckFund fund)
{
    constexpr double size = 8;
    // The query brings the sums of both funds; this name picks the one compared with the plan,
    // whose field SUTVRR_ is the same for either.
    const QString estimateField = fund == CheckFund::General ? QStringLiteral("SUTVGR_") : QStringLiteral("SUTVSGR_");
    // The order counts: below, entries 0 to 3 are the codes of the loop, 4 the programme, 5 KEKVR
    // and 6 to 8 the amounts. The three amounts must keep one width, as the totals use that of
    // entry 6 for each.
    const std::vector<ProtocolColumn> columns = {
        {QStringLiteral("КВК"), 10},
        {QStringLiteral("Код розпорядника бюджетних коштів"), 20},
        {QStringLiteral("ГУТРВ"), 12},
        {QStringLiteral("УТРВ"), 12},
        {programmeCaption(dm), 16},
        {QStringLiteral("КЕКВ/ КККБ"), 16},
        {QStringLiteral("Зведений кошторис"), 37},
        {QStringLiteral("План асигнувань"), 37},
        {QStringLiteral("Відхилення"), 37},
    };
    // 86 mm of codes and 3 * 37 mm of amounts make 197, which is the 210 mm of A4 less the side
    // margins of 10 and 3.
    const double width = widthOf(columns);
    report::Report r = protocolReport(QStringLiteral("ПРОТОКОЛ відхилень"), report::Orientation::Portrait, size);

    report::Band title(u"title", 46);
    title.add(report::Element::label(u"heading", {0, 0, width, 7}, QStringLiteral("ПРОТОКОЛ відхилень"))
                  .points(12)
                  .bold()
                  .centred());
    // Computed and not a fixed label, because the row code is known once the query has run; SKR_
    // is the lowest code within the row's group.
    title.add(report::Element::computed(u"subject", {0, 7, width, kLine},
                                        [](const report::Row &row) {
                                            return planProtocolSubject(row.value(u"SKR_").toLongLong());
                                        })
                  .points(10)
                  .centred());
    title.add(report::Element::label(u"fund", {0, 12, width, kLine},
                                     fund == CheckFund::General ? QStringLiteral("( загальний фонд )")
                                                                : QStringLiteral("( спеціальний фонд )"))
                  .points(10)
                  .bold()
                  .centred());
    title.add(unitsLabel(width, 18));
    addCaptions(title, 24, 22, columns);
    r.titleBand = title;
    r.columnHeader = columnNumbers(columns);

    const data::NumberFormat format = amountFormat(dm);
    // Estimate less plan: 100.00 against 80.00 gives 20.00, and a blank plan gives the whole
    // estimate. The printed cell, the test for leaving a line out and the total share this one
    // function, so they cannot differ.
    const auto deviation = [estimateField](const report::Row &row) {
        return amountOf(row.value(estimateField)) - amountOf(row.value(u"SUTVRR_"));
    };
    report::Band detail(u"detail", kLine);
    // Element name and query field, in the order of the first four columns, because the loop takes
    // the width by the same index.
    const std::pair<const char *, const char *> codes[] = {{"kvk", "KVKR_"},
                                                           {"kpol", "KPOL"},
                                                           {"utrv", "UTRV"},
                                                           {"vtrv", "VTRV_"}};
    double x = 0;
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        detail.add(report::Element::dataField(QString::fromLatin1(codes[i].first), {x, 0, columns[i].width, kLine},
                                              QString::fromLatin1(codes[i].second))
                       .centred()
                       .framedToBandBottom());
        x += columns[i].width;
    }
    detail.add(report::Element::computed(u"programme", {x, 0, columns[4].width, kLine}, programmeCode(dm))
                   .centred()
                   .framedToBandBottom());
    x += columns[4].width;
    detail.add(
        report::Element::dataField(u"kekv", {x, 0, columns[5].width, kLine}, u"KEKVR").centred().framedToBandBottom());
    x += columns[5].width;
    // Where the amounts begin, 10 + 20 + 12 + 12 + 16 + 16 = 86 mm; the label of the total spans
    // the columns before it.
    const double amounts = x;
    detail.add(
        report::Element::dataField(u"estimate", {x, 0, columns[6].width, kLine}, estimateField, amountText(format))
            .rightAligned()
            .framedToBandBottom());
    x += columns[6].width;
    detail.add(report::Element::dataField(u"plan", {x, 0, columns[7].width, kLine}, u"SUTVRR_", amountText(format))
                   .rightAligned()
                   .framedToBandBottom());
    x += columns[7].width;
    detail.add(
        report::Element::computed(u"deviation", {x, 0, columns[8].width, kLine},
                                  [format, deviation](const report::Row &row) { return format.apply(deviation(row)); })
            .rightAligned()
            .framedToBandBottom());
    // Lines that agree are left out: 500.00 in both sums gives a deviation of zero and the line is
    // suppressed.
    detail.beforePrint = [deviation](report::PrintContext &context) {
        if (deviation(context.row()).isZero())
            context.suppress();
    };
    r.detail = detail;

    r.addSum(u"estimate", estimateField);
    r.addSum(u"plan", u"SUTVRR_");
    r.addSum(u"deviation", [deviation](const report::Row &row) { return QVariant::fromValue(deviation(row)); });
    report::Band summary(u"summary", kLine);
    summary.add(report::Element::label(u"total", {0, 0, amounts, kLine}, QStringLiteral("Всього:"))
                    .bold()
                    .framedToBandBottom());
    x = amounts;
    for (const char *sum : {"estimate", "plan", "deviation"}) {
        summary.add(report::Element::sumField(QStringLiteral("sum") + QLatin1String(sum),
                                              {x, 0, columns[6].width, kLine}, QString::fromLatin1(sum),
                                              amountText(format))
                        .bold()
                        .rightAligned()
                        .framedToBandBottom());
        x += columns[6].width;
    }
    r.summary = summary;
    return r;
}

// The income codes of the special-fund protocol and their sums.
const std::pair<const char *, const char *> kProtocolIncomes[] = {
    {"25010100", "S101"}, {"25010200", "S102"}, {"25010300", "S103"},
    {"25010400", "S104"}, {"25020100", "S201"}, {"25020200", "S202"},
};

report::Report specialFundProtocol(const common::Tdm &dm)
{
    constexpr double size = 8;
    constexpr double first = 46; // mm, the programme column
    constexpr double income = 25;
    std::vector<ProtocolColumn> columns = {{QStringLiteral("Код програми"), first}};
    for (const auto &[code, sum] : kProtocolIncomes)
        columns.push_back({QLatin1String(code), income});
    const double width = widthOf(columns);
    report::Report r = protocolReport(QStringLiteral("Протокол відхилення"), report::Orientation::Portrait, size);

    report::Band title(u"title", 38);
    title.add(report::Element::label(u"heading", {0, 0, width, 6}, QStringLiteral("Протокол відхилення"))
                  .points(12)
                  .bold()
                  .centred());
    title.add(report::Element::label(
                  u"subject", {0, 6, width, 6},
                  QStringLiteral("кошторису спеціального фонду від розпису витрат головного розпорядника коштів"))
                  .points(10)
                  .bold()
                  .centred());
    report::Element kvkCaption = report::Element::label(u"kvkCaption", {0, 13, 12, kLine}, QStringLiteral("КВК"));
    kvkCaption.font.pointSize = 10;
    kvkCaption.font.bold = true;
    title.add(kvkCaption);
    report::Element kvk = report::Element::dataField(u"kvk", {12, 13, 20, kLine}, u"KVK");
    kvk.font.pointSize = 10;
    kvk.font.bold = true;
    title.add(kvk);
    title.add(unitsLabel(width, 13));
    // The heading has two tiers, so addCaptions does not fit: this caption takes 19 to 38 mm,
    // while the income side is split into a common caption from 19 to 28 and the codes from 28 to
    // 38, the foot of the band.
    title.add(
        report::Element::label(u"caption1", {0, 19, first, 19}, columns[0].caption).centred().framedToBandBottom());
    title.add(report::Element::label(u"incomes", {first, 19, width - first, 9},
                                     QStringLiteral("К о д и  н а д х о д ж е н ь"))
                  .centred()
                  .framedToBandBottom());
    for (std::size_t i = 1; i < columns.size(); ++i) {
        title.add(report::Element::label(QStringLiteral("caption%1").arg(i + 1),
                                         {first + income * double(i - 1), 28, income, 10}, columns[i].caption)
                      .centred()
                      .framedToBandBottom());
    }
    r.titleBand = title;
    r.columnHeader = columnNumbers(columns);

    const data::NumberFormat sumFormat = amountFormat(dm);
    // Deviations and their totals use a whole-number pattern for either budget, while the two sums
    // above them follow amountFormat.
    const data::NumberFormat difference = data::NumberFormat::parse(QStringLiteral("#,##0"));
    report::Band detail(u"detail", 4 * kLine);
    // Reads KPK whatever the budget, since the query groups by that field; programmeCode would
    // turn to KFK for a local one, which this query does not return under that name.
    detail.add(report::Element::computed(u"kpk", {0, 0, first, kLine},
                                         [vidB = dm.settings.BudgetVidB](const report::Row &row) {
                                             return documents::programmeCodeOf(row, u"KPK", vidB);
                                         }));
    const char *const lines[] = {"Розпис витрат", "Кошторис", "Відхилення"};
    for (int line = 0; line < 3; ++line) {
        const bool bold = line == 2;
        const QRectF box(0, kLine * (line + 1), first, kLine);
        report::Element label =
            report::Element::label(QStringLiteral("line%1").arg(line + 1), box, QString::fromUtf8(lines[line]));
        label.font.bold = bold;
        label.hasFrame = true;
        detail.add(label);
    }
    report::Band summary(u"summary", kLine);
    summary.add(report::Element::label(u"total", {0, 0, first, kLine}, QStringLiteral("Всього відхилення"))
                    .bold()
                    .framedToBandBottom());
    double x = first;
    for (const auto &[code, sum] : kProtocolIncomes) {
        // S101 becomes S101RR_ for the schedule and S101R_ for the estimate, the names
        // layOutRvSfCheckPr gives its sums.
        const QString schedule = QLatin1String(sum) + QStringLiteral("RR_");
        const QString estimate = QLatin1String(sum) + QStringLiteral("R_");
        // Schedule less estimate, the other way round from the plan protocol: 300 scheduled
        // against 250 estimated gives 50.
        const auto deviation = [schedule, estimate](const report::Row &row) {
            return amountOf(row.value(schedule)) - amountOf(row.value(estimate));
        };
        const QString key = QString::fromLatin1(code);
        // Finishes a cell made with an empty name and box. x is captured by value, which works
        // because the lambda is made anew in each pass, before x moves on.
        const auto amount = [&detail, x](const QString &name, int line, report::Element element) {
            element.name = name;
            element.box = {x, kLine * line, income, kLine};
            element.font.bold = line == 3;
            element.align = report::HAlign::Right;
            element.hasFrame = true;
            detail.add(element);
        };
        amount(QStringLiteral("schedule") + key, 1,
               report::Element::dataField(u"", {}, schedule, amountText(sumFormat)));
        amount(QStringLiteral("estimate") + key, 2,
               report::Element::dataField(u"", {}, estimate, amountText(sumFormat)));
        amount(QStringLiteral("deviation") + key, 3,
               report::Element::computed(u"", {}, [difference, deviation](const report::Row &row) {
                   return difference.apply(deviation(row));
               }));
        r.addSum(key, [deviation](const report::Row &row) { return QVariant::fromValue(deviation(row)); });
        summary.add(
            report::Element::sumField(QStringLiteral("sum") + key, {x, 0, income, kLine}, key, amountText(difference))
                .bold()
                .rightAligned()
                .framedToBandBottom());
        x += income;
    }
    r.detail = detail;
    r.summary = summary;
    return r;
}

// The budget code and KVK the schedule protocol's title shows: those of the
// first line of the work table by BUDGET, KPK, KEKV, SK.
std::pair<QString, QString> scheduleProtocolHolder(common::Tdm &dm)
{
    // A query of its own, because the protocol's rows come ordered by SK first and their first row
    // may belong to another budget than the first one by BUDGET.
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrSelRvdb1"));
    query.setSql(QStringLiteral("SELECT Budget, MAX(Kvkr) as Kvkr_, Kpk, MAX(Kfk) as Kfk_, Kekv, Sk\n"
                                "  from\n"
                                "\"ZdbATmp.dbf\"\n"
                                " group by Budget, Kpk, Kekv, Sk\n"
                                " order by Budget, Kpk, Kekv, Sk"));
    query.open();
    std::pair<QString, QString> holder;
    // An empty table leaves both texts empty, and the title then shows no budget code and no KVK.
    if (query.rowCount() > 0) {
        query.first();
        holder = {query.value(u"BUDGET").toString(), query.value(u"KVKR_").toString()};
    }
    query.close();
    return holder;
}

// The sums of the schedule protocol: the work table's field and the name
// the protocol's query gives its sum.
std::vector<std::pair<QString, QString>> scheduleProtocolSums()
{
    // The order is that of the report's columns from the fourth on: general fund, special fund,
    // year, then January to December. SUTVRR is summed as SUTVR_, with one R less, while the
    // others just gain an underscore.
    std::vector<std::pair<QString, QString>> sums = {{QStringLiteral("SUTVGR"), QStringLiteral("SUTVGR_")},
                                                     {QStringLiteral("SUTVSGR"), QStringLiteral("SUTVSGR_")},
                                                     {QStringLiteral("SUTVRR"), QStringLiteral("SUTVR_")}};
    for (int month = 1; month <= 12; ++month)
        sums.emplace_back(QStringLiteral("SUTV%1R").arg(month), QStringLiteral("SUTV%1R_").arg(month));
    return sums;
}

report::Report scheduleProtocol(common::Tdm &dm)
{
    constexpr double size = 7;
    constexpr double sumWidth = 19;
    // Twelve months share 187 mm, about 15.58 each; 187.0 keeps the division from being done in
    // integers, which would give 15.
    constexpr double monthWidth = 187.0 / 12;
    std::vector<ProtocolColumn> columns = {
        {programmeCaption(dm), 16},
        {QStringLiteral("КЕКВ/ КККБ"), 14},
        {QStringLiteral("Вид розпису"), 10},
        {QStringLiteral("Загальний фонд"), sumWidth},
        {QStringLiteral("Спеціальний фонд"), sumWidth},
        {QStringLiteral("Усього на  рік (помісячн.)"), sumWidth},
    };
    for (const char *month : {"січень", "лютий", "березень", "квітень", "травень", "червень", "липень", "серпень",
                              "вересень", "жовтень", "листопад", "грудень"})
        columns.push_back({QString::fromUtf8(month), monthWidth});
    // 40 mm of codes, 57 of annual sums and 187 of months make 284, the 297 mm of A4 laid sideways
    // less the margins of 13.
    const double width = widthOf(columns);
    const QString heading = QStringLiteral("Протокол відхилень кошторису від розпису");
    report::Report r = protocolReport(heading, report::Orientation::Landscape, size);

    // Runs its query while the report is being built, because the labels below take finished text.
    // The connection must be ready by then.
    const auto [budget, kvk] = scheduleProtocolHolder(dm);
    report::Band title(u"title", 44);
    const auto titleText = [&title](QStringView name, const QRectF &box, const QString &text, bool bold) {
        report::Element element = report::Element::label(name, box, text);
        element.font.pointSize = 10;
        element.font.bold = bold;
        title.add(element);
    };
    titleText(u"budgetCaption", {0, 0, 16, kLine}, QStringLiteral("Бюджет"), true);
    titleText(u"budget", {16, 0, 30, kLine}, budget, false);
    titleText(u"kvk", {0, 6, 16, kLine}, kvk, false);
    titleText(u"nameR", {16, 6, 150, kLine}, dm.settings.NameR, true);
    title.add(report::Element::label(u"heading", {0, 12, width, 6}, heading).points(12).bold().centred());
    title.add(report::Element::label(u"note", {0, 18, width, kLine},
                                     QStringLiteral("( Сума відхилень (не введено \"-\", введено зайве \"+\") )"))
                  .points(10)
                  .centred());
    title.add(unitsLabel(width, 23));
    addCaptions(title, 28, 16, columns);
    r.titleBand = title;
    r.columnHeader = columnNumbers(columns);

    const data::NumberFormat format = amountFormat(dm);
    report::Band detail(u"detail", kLine);
    detail.add(report::Element::computed(u"programme", {0, 0, columns[0].width, kLine}, programmeCode(dm))
                   .centred()
                   .framedToBandBottom());
    double x = columns[0].width;
    detail.add(
        report::Element::dataField(u"kekv", {x, 0, columns[1].width, kLine}, u"KEKV").centred().framedToBandBottom());
    x += columns[1].width;
    detail.add(
        report::Element::dataField(u"sk", {x, 0, columns[2].width, kLine}, u"SK").centred().framedToBandBottom());
    x += columns[2].width;
    QStringList sums;
    // The work table's figures are taken as deviations already: they are summed by the query and
    // printed here with no subtraction.
    for (const auto &[field, sum] : scheduleProtocolSums()) {
        // sums grows by one per pass, so it counts the columns done: 0 + 3 is the general fund, 14
        // + 3 = 17 is December.
        const double w = columns[std::size_t(sums.size()) + 3].width;
        detail.add(report::Element::dataField(sum.toLower(), {x, 0, w, kLine}, sum, amountText(format))
                       .rightAligned()
                       .framedToBandBottom());
        sums << sum;
        x += w;
    }
    // A line is kept if any one of its sums is not zero. Testing their total would not do, as +50
    // in January and -50 in February cancel out and the line would vanish.
    detail.beforePrint = [sums](report::PrintContext &context) {
        for (const QString &sum : sums) {
            if (!amountOf(context.row().value(sum)).isZero())
                return;
        }
        context.suppress();
    };
    r.detail = detail;
    return r;
}

} // namespace

std::optional<report::LaidOutDocument> layOutKoshtZfCheckPr(common::Tdm &dm, CheckFund fund)
{
    report::Report r = planProtocol(dm, fund);
    sql::Query qrSelChKekv(&dm.ADOConnection2, QStringLiteral("qrSelChKekv"));
    // KVKR, VTRV and SKR are not grouped by, so MAX or MIN reduces each to one value per group;
    // the aliases with an underscore are the names the bands read.
    qrSelChKekv.setSql(QStringLiteral("SELECT Budget, MAX(Kvkr) as Kvkr_, kpol, Utrv, MAX(Vtrv) as Vtrv_, Kpk,\n"
                                      "  Kfk, Kekvr, MIN(Skr) as Skr_, SUM(Sutvgr) as Sutvgr_,\n"
                                      "  SUM(Sutvsgr) as Sutvsgr_, SUM(Sutvrr) as Sutvrr_\n"
                                      "  from\n"
                                      "\"ZzdbchTm.dbf\"\n"
                                      " group by Budget, Utrv, Kpol, Kpk, Kfk, Kekvr\n"
                                      " order by Budget, Utrv, Kpol, Kpk, Kfk, Kekvr"));
    return report::layOutRows(qrSelChKekv, r);
}

std::optional<report::LaidOutDocument> layOutRvSfCheckPr(common::Tdm &dm)
{
    report::Report r = specialFundProtocol(dm);
    sql::Query qrSelRvsf(&dm.ADOConnection2, QStringLiteral("qrSelRvsf"));
    // Twelve of the sums go in pairs, two for each entry of kProtocolIncomes; a new income needs
    // its pair here as well as its entry there.
    qrSelRvsf.setSql(QStringLiteral("SELECT Kvk, Kpk, Max(Kfkr) as Kfkr_,\n"
                                    "  MAX(Skr) as Skr_, SUM(S101r) as S101r_, SUM(S102r) as S102r_,\n"
                                    "  SUM(S103r) as S103r_, SUM(S104r) as S104r_, SUM(S201r) as S201r_,\n"
                                    "  SUM(S202r) as S202r_, SUM(S101rr) as S101rr_, SUM(S102rr) as S102rr_,\n"
                                    "  SUM(S103rr) as S103rr_, SUM(S104rr) as S104rr_, SUM(S201rr) as S201rr_,\n"
                                    "  SUM(S202rr) as S202rr_ from\n"
                                    "\"ZzRvsfTm.dbf\"\n"
                                    "group by  Kvk, Kpk\n"
                                    "order by Kvk, Kpk"));
    return report::layOutRows(qrSelRvsf, r);
}

std::optional<report::LaidOutDocument> layOutRvdbCheckPr(common::Tdm &dm)
{
    report::Report r = scheduleProtocol(dm);
    QStringList sums;
    // Built from the list the report's columns use, so query and columns cannot drift apart;
    // January becomes SUM(SUTV1R) as SUTV1R_.
    for (const auto &[field, sum] : scheduleProtocolSums())
        sums << QStringLiteral("SUM(%1) as %2").arg(field, sum);
    sql::Query qrSelRvdb(&dm.ADOConnection2, QStringLiteral("qrSelRvdb"));
    // KFK is grouped by as well as KPK because programmeCode reads one or the other by the budget.
    // SK leads the order, which keeps the lines of one schedule kind together.
    qrSelRvdb.setSql(QStringLiteral("SELECT Budget, MAX(Kvkr) as Kvkr_, Kpk, Kfk, Kekv, Sk,\n"
                                    "  %1\n"
                                    "  from\n"
                                    "\"ZdbATmp.dbf\"\n"
                                    " group by Budget, Kpk, Kfk, Kekv, Sk\n"
                                    " order by Sk, Budget, Kpk, Kfk, Kekv")
                         .arg(sums.join(QStringLiteral(", "))));
    return report::layOutRows(qrSelRvdb, r);
}

void ShowKoshtZfCheckPr(common::Tdm &dm, CheckFund fund)
{
    // The layout is passed as a function, so that previewForm can run it, together with the texts
    // for an empty result and for a failed load.
    ui::previewForm([&] { return layOutKoshtZfCheckPr(dm, fund); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

void ShowRvSfCheckPr(common::Tdm &dm)
{
    // Laid out here and not through previewForm: an exception from the layout goes on to the
    // caller, and an absent document is answered with the message.
    const std::optional<report::LaidOutDocument> document = layOutRvSfCheckPr(dm);
    if (!document) {
        ui::messages().message(QStringLiteral("Інформація відсутня !"));
        return;
    }
    ui::showReportPreview(*document);
}

void ShowRvdbCheckPr(common::Tdm &dm)
{
    // Both queries of this protocol, the title's and the rows', belong to the function handed
    // over; none runs before it.
    ui::previewForm([&] { return layOutRvdbCheckPr(dm); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

} // namespace estimates
