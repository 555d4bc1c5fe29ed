/*
 * Lays out two printed protocols that set the amounts of notices against those of the changes and
 * total the deviations, one by year and one by month. Each protocol function builds a report
 * description from the settings alone: page, title, captions, detail cells, a group footer and a
 * summary. layOutWorkTable then runs that description over the rows of a work table, and the Show
 * functions hand this step to the preview. The rows of a group must follow each other, so the
 * group key and the sort both start from meetingCodes.
 */
#include "estimate_change_editors/protocols/deviationprotocols.h"

#include "estimate_change_editors/protocols/deviationrules.h"

#include "common/documents/officialforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/queryrows.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/reportpreview.h"

#include <QDate>
#include <QStringList>

#include <numeric>
#include <vector>

namespace estimate_change_editors {

namespace {

using report::Element;

constexpr double kLine = 5; // mm, a line of figures
// Whole hryvnias, every group of three digits apart however many there are.
const QString kGrouped = QStringLiteral("#,##0");
const QString kKopecks = QStringLiteral("0.00");
// Links addSum to the group made in codeGroup; both have to use this one name for a sum to belong
// to the group.
const QString kCodeGroup = QStringLiteral("code");

bool localBudget(const common::Settings &settings)
{
    return settings.BudgetKind == u"МБ";
}

// With blankZero a zero amount leaves its cell empty; the sums keep the default and print their
// zeros.
report::Formatter protocolAmountText(const QString &mask, bool blankZero = false)
{
    return report::numberText(data::NumberFormat::parse(mask).setBlankZero(blankZero));
}

// The widths of a protocol's columns in mm, from the left margin.
class Columns {
public:
    explicit Columns(std::vector<double> widths)
        : m_widths(std::move(widths))
    {
    }

    // Adds up the widths before the column, so x(0) is 0 and in the annual protocol x(3) is 22 +
    // 14 + 14 = 50. The column is not checked against the number of widths.
    double x(std::size_t column) const { return std::accumulate(m_widths.begin(), m_widths.begin() + column, 0.0); }
    double width(std::size_t column) const { return m_widths[column]; }
    // From the left of `first` to the right of `last`.
    double span(std::size_t first, std::size_t last) const { return x(last) + m_widths[last] - x(first); }
    double total() const { return span(0, m_widths.size() - 1); }
    QRectF cell(std::size_t column, double top, double height) const { return {x(column), top, width(column), height}; }

private:
    std::vector<double> m_widths;
};

// The columns both protocols open with: the unit, its offices, the
// programme code, the economic code and the row's kind.
enum ProtocolColumn : std::size_t {
    // The values index the widths of Columns directly, so their order has to match that of the
    // widths and captions in both protocols. FirstAmountColumn comes out as 6.
    UnitColumn,
    OfficeColumn,
    DistrictColumn,
    ProgrammeColumn,
    EconomicColumn,
    KindColumn,
    FirstAmountColumn
};

QString programmeCaption(const common::Settings &settings)
{
    return documents::programmeField(settings.BudgetVidB) == u"KFK" ? QStringLiteral("КФК") : QStringLiteral("КПК");
}

// The codes a notice and its changes meet on, as stored. Notices are keyed
// by the budget's kind (KFK in a local budget), change rows by its
// classification (KFK under "ТКВМБ"); where the two differ (a local budget
// under "ПКВМБ") the notice's rows carry no programme code of the changes,
// and a group is the economic code alone, the one code both carry.
QStringList meetingCodes(const common::Settings &settings)
{
    const bool noticesByFunction = settings.BudgetKind != u"ДБ";
    const bool changesByFunction = settings.BudgetVidB == u"ТКВМБ";
    // Both tests have to agree for the programme codes to count. "МБ" with "ТКВМБ" gives true and
    // true, hence three codes; "ДБ" with "ТКВМБ" gives false and true, hence KEKV alone.
    if (noticesByFunction != changesByFunction)
        return {QStringLiteral("KEKV")};
    return {QStringLiteral("KPK"), QStringLiteral("KFK"), QStringLiteral("KEKV")};
}

// A4 at zoom 80, 5 mm margins and 10 mm on the left; "Стор. N" at the
// bottom right of every page.
report::Report protocolReport(const QString &title, report::Orientation orientation, double width)
{
    report::Report r;
    r.title = title;
    r.page.orientation = orientation;
    r.page.margins = {10, 5, 5, 5};
    r.page.zoom = 80;
    r.font.pointSize = 8;
    r.pageFooter = report::pageNumberFooter(u"page", {width - 40, 1, 40, kLine}, report::HAlign::Right);
    return r;
}

// The title's lines over the captions: the heading, the lines of `texts`
// (centred, one a line), and the line of "КВК" with the departmental code
// and "(грн.)", whose top it returns.
double addTitleLines(report::Band &title, double width, const QString &heading,
                     const std::vector<report::RowText> &texts)
{
    title.add(Element::label(u"heading", {0, 0, width, 6}, heading).points(11).bold().centred());
    double top = 6;
    int line = 0;
    for (const report::RowText &text : texts) {
        title.add(
            Element::computed(QStringLiteral("line%1").arg(++line), {0, top, width, kLine}, text).points(10).centred());
        top += kLine;
    }
    // A gap before the code line. One line of text gives 6 + 5 + 1 = 12 as the returned top, two
    // give 17, and captionsTop adds 6 to either.
    top += 1;
    title.add(Element::label(u"kvkCaption", {0, top, 12, kLine}, QStringLiteral("КВК")).points(10).bold());
    title.add(Element::dataField(u"kvk", {12, top, 20, kLine}, u"KVK").points(10));
    title.add(Element::label(u"uah", {width - 30, top, 30, kLine}, QStringLiteral("(грн.)")).rightAligned());
    return top;
}

// The captions' top, under the line of "КВК".
double captionsTop(double codeLine)
{
    return codeLine + kLine + 1;
}

report::RowText noticeLineOfRow()
{
    return [](const report::Row &row) { return noticeLine(row.value(u"NOM"), row.value(u"DAT").toDate()); };
}

// A caption of the title or a number of the column header, framed.
Element captionCell(const QString &name, const QRectF &box, const QString &text)
{
    return Element::label(name, box, text).centred().framedToBandBottom();
}

// The detail's first six cells, each `height` mm: the codes, 0 printed
// blank but the programme code's (its leading zeros kept, a blank one as
// 0), and the kind text.
void addRowCells(report::Band &detail, const Columns &columns, double height, const common::Settings &settings)
{
    const report::Formatter code = report::numberText(data::NumberFormat::parse(u"0").setBlankZero(true));
    const char *const codes[] = {"KPOL", "UTRV", "VTRV"};
    // The column number is also the index into codes, which works because UnitColumn is 0 and the
    // three columns follow each other. A notice's row has KPOL 0, so its unit cell stays blank.
    for (std::size_t column = UnitColumn; column <= DistrictColumn; ++column) {
        const QString field = QString::fromLatin1(codes[column]);
        detail.add(Element::dataField(field.toLower(), columns.cell(column, 0, height), field, code)
                       .centred()
                       .framedToBandBottom());
    }
    const QString programme = documents::programmeField(settings.BudgetVidB);
    // The lambda keeps its own copies of the field name and the classification, because it runs
    // when rows are laid out, after this function has returned.
    detail.add(Element::computed(u"programme", columns.cell(ProgrammeColumn, 0, height),
                                 [programme, vidB = settings.BudgetVidB](const report::Row &row) {
                                     return documents::programmeCodeOf(row, programme, vidB);
                                 })
                   .centred()
                   .framedToBandBottom());
    detail.add(
        Element::dataField(u"kekv", columns.cell(EconomicColumn, 0, height), u"KEKV").centred().framedToBandBottom());
    detail.add(Element::computed(u"kind", columns.cell(KindColumn, 0, height), [](const report::Row &row) {
                   return rowKindText(row.value(u"KPOL"));
               }).framedToBandBottom());
}

// A group per meeting codes; its footer "Відхилення:" with the group's
// KEKV, `height` mm.
report::Group codeGroup(const common::Settings &settings, const Columns &columns, double height)
{
    report::Group group;
    group.name = kCodeGroup;
    // The key is the list of the codes' values, so rows belong together when every one of these
    // values is equal. The code names are held by value, as the report outlives this call.
    group.key = [codes = meetingCodes(settings)](const report::Row &row) {
        QVariantList key;
        for (const QString &code : codes)
            key << row.value(code);
        return QVariant(key);
    };
    report::Band footer(u"groupFooter", height);
    footer.add(Element::label(u"deviation", {0, 0, columns.span(UnitColumn, ProgrammeColumn), height},
                              QStringLiteral("Відхилення:"))
                   .bold()
                   .framedToBandBottom());
    footer.add(Element::dataField(u"kekv", columns.cell(EconomicColumn, 0, height), u"KEKV")
                   .bold()
                   .centred()
                   .framedToBandBottom());
    // An empty cell that carries the frame on under the kind column.
    footer.add(Element::label(u"kind", columns.cell(KindColumn, 0, height), QString()).framedToBandBottom());
    // The callers add their sum cells through group.footer, so it has to be set before the group
    // is returned.
    group.footer = footer;
    return group;
}

// The label covers the six leading columns, 125 mm in the annual protocol and 104 mm in the
// monthly one; the callers add the sums to its right.
report::Band summaryBand(const Columns &columns, double height)
{
    report::Band summary(u"summary", height);
    summary.add(Element::label(u"total", {0, 0, columns.span(UnitColumn, KindColumn), height},
                               QStringLiteral("Всього відхилення:"))
                    .bold()
                    .framedToBandBottom());
    return summary;
}

// A deviation of `field`: the sum of the group (`group`) and of the whole
// protocol (`total`).
void addDeviationSums(report::Report &r, const QString &field, const QString &group, const QString &total)
{
    // One function feeds both sums, so the protocol's total agrees with its group footers. It
    // passes KPOL along with the amount, so that the row's kind can bear on how the amount counts.
    const auto part = [field](const report::Row &row) {
        return QVariant::fromValue(deviationPart(row.value(u"KPOL"), row.value(field)));
    };
    r.addSum(group, part, kCodeGroup);
    r.addSum(total, part);
}

// The sum's name serves both as the element's name and as the key to its value, so it has to be
// one that addDeviationSums registered.
Element sumCell(const QString &sum, const QRectF &box, const QString &mask)
{
    return Element::sumField(sum, box, sum, protocolAmountText(mask)).bold().rightAligned().framedToBandBottom();
}

// The rows of the work table, laid out; nothing for none. The rows of a
// group follow each other, the notice's (KPOL 0) first.
std::optional<report::LaidOutDocument> layOutWorkTable(common::Tdm &dm, report::Report r, const QString &name,
                                                       const QString &table, const QStringList &amounts)
{
    // The meeting codes lead the sort, which keeps the rows of a group together; the codes not
    // among them follow. With KEKV alone the order is KEKV, KPK, KFK, Utrv, kpol, otherwise KPK,
    // KFK, KEKV, Utrv, kpol.
    QStringList order = meetingCodes(dm.settings);
    for (const QString &code : {QStringLiteral("KPK"), QStringLiteral("KFK"), QStringLiteral("KEKV")}) {
        if (!order.contains(code))
            order << code;
    }
    order << QStringLiteral("Utrv") << QStringLiteral("kpol");
    sql::Query query(&dm.ADOConnection2, name);
    // The three texts go into one arg call, which fills the places in a single pass, so a percent
    // sign in the table's name is not taken for a place marker.
    query.setSql(
        QStringLiteral("SELECT Budget, Nom, Dat, kvk, kpol, Utrv, Vtrv, Kpk, Kfk, Kekv, Sk, %1 from\n%2\n"
                       "order by %3")
            .arg(amounts.join(QStringLiteral(", ")), sql::quoteTableName(table), order.join(QStringLiteral(", "))));
    return report::layOutRows(query, r);
}

// The position is the month, with the year at 0, and monthlyDeviationProtocol indexes the list
// that way. The same list names the query's columns, so cells and query stay in step.
QStringList monthlyAmounts()
{
    QStringList amounts{QStringLiteral("Sutvrr")};
    for (int month = 1; month <= 12; ++month)
        amounts << QStringLiteral("Sutv%1r").arg(month);
    return amounts;
}

const ui::FormTexts kTexts{QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true};

} // namespace

// Prints a row on one line, with a column for each fund. The title and the column header are
// copied into the report, so their elements and heights have to be complete before the assignment.
report::Report annualDeviationProtocol(const common::Settings &settings)
{
    const bool local = localBudget(settings);
    // The widths come to 195 mm, which with side margins of 10 and 5 fills the 210 mm of a
    // portrait A4 page: a wider column has to take its width from another.
    const Columns columns({22, 14, 14, 20, 18, 37, 35, 35});
    const double width = columns.total();
    const QString heading =
        QStringLiteral("Протокол відхилень сум змін річного кошторису від відповідних сум довідок Мінфіну");
    report::Report r = protocolReport(heading, report::Orientation::Portrait, width);

    report::Band title(u"title", 0);
    const double top = captionsTop(addTitleLines(title, width, heading, {noticeLineOfRow()}));
    const QString captions[] = {QStringLiteral("Код розп. бюджетних коштів"),
                                QStringLiteral("ГУТРВ"),
                                QStringLiteral("УТРВ"),
                                programmeCaption(settings),
                                QStringLiteral("КЕКВ/ КККБ"),
                                QStringLiteral("Довідка/зміни"),
                                QStringLiteral("загальний фонд"),
                                QStringLiteral("спеціальний фонд")};
    report::Band numbers(u"columnHeader", kLine);
    for (std::size_t column = 0; column < std::size(captions); ++column) {
        title.add(
            captionCell(QStringLiteral("caption%1").arg(column + 1), columns.cell(column, top, 12), captions[column]));
        numbers.add(captionCell(QStringLiteral("number%1").arg(column + 1), columns.cell(column, 0, kLine),
                                QString::number(column + 1)));
    }
    title.height = top + 12;
    r.titleBand = title;
    r.columnHeader = numbers;

    const QString mask = local ? kKopecks : kGrouped;
    addRowCells(r.detail, columns, kLine, settings);
    r.detail.height = kLine;
    report::Group group = codeGroup(settings, columns, kLine);
    report::Band summary = summaryBand(columns, kLine);
    // A work table field with the suffix of its sums: SUTVGR goes into Nrvg for the group and Nuvg
    // for the protocol, SUTVSGR into Nrvsg and Nuvsg.
    const std::pair<const char *, const char *> funds[] = {{"SUTVGR", "vg"}, {"SUTVSGR", "vsg"}};
    std::size_t column = FirstAmountColumn;
    for (const auto &[field, fund] : funds) {
        const QString name = QString::fromLatin1(field);
        const QString groupSum = QStringLiteral("Nr") + QLatin1String(fund);
        const QString totalSum = QStringLiteral("Nu") + QLatin1String(fund);
        r.detail.add(
            Element::dataField(name.toLower(), columns.cell(column, 0, kLine), name, protocolAmountText(mask, true))
                .rightAligned()
                .framedToBandBottom());
        addDeviationSums(r, name, groupSum, totalSum);
        group.footer->add(sumCell(groupSum, columns.cell(column, 0, kLine), mask));
        summary.add(sumCell(totalSum, columns.cell(column, 0, kLine), mask));
        ++column;
    }
    // Moved in after the loop, which still adds the sum cells to its footer.
    r.groups.push_back(std::move(group));
    r.summary = summary;
    return r;
}

// Gives a row two lines of 5 mm: the codes and the year take the full height and a month half of
// it, so six columns hold twelve months. The widths come to 280 mm of the 282 that the margins
// leave on a landscape A4 page.
report::Report monthlyDeviationProtocol(const common::Settings &settings)
{
    const bool local = localBudget(settings);
    // Six month columns, each an odd month above the even one after it.
    const Columns columns({18, 12, 12, 17, 15, 30, 26, 25, 25, 25, 25, 25, 25});
    // The year's sum takes the first amount column, 6, so the months start at 7.
    constexpr std::size_t firstMonths = FirstAmountColumn + 1;
    const double width = columns.total();
    const QString heading =
        QStringLiteral("Протокол відхилень сум змін помісячного плану від відповідних сум довідок Мінфіну");
    report::Report r = protocolReport(heading, report::Orientation::Landscape, width);
    // The box of month 1 … 12 in a band of two lines.
    const auto monthBox = [&columns](int month, double line) {
        return columns.cell(firstMonths + std::size_t(month - 1) / 2, (month - 1) % 2 * line, line);
    };

    report::Band title(u"title", 0);
    const double codeLine =
        addTitleLines(title, width, heading,
                      {[](const report::Row &row) { return fundLine(row.value(u"SK").toLongLong()); },
                       noticeLineOfRow()});
    title.add(
        Element::label(u"skCaption", {40, codeLine, 30, kLine}, QStringLiteral("Код виду розпису")).points(10).bold());
    title.add(Element::dataField(u"sk", {70, codeLine, 15, kLine}, u"SK").points(10));
    const double top = captionsTop(codeLine);
    const QString captions[] = {QStringLiteral("Код розп. бюдж. коштів"),
                                QStringLiteral("ГУТРВ"),
                                QStringLiteral("УТРВ"),
                                programmeCaption(settings),
                                QStringLiteral("КЕКВ/ КККБ"),
                                QStringLiteral("Довідка/зміни"),
                                QStringLiteral("Річна сума змін")};
    const QString months[] = {QStringLiteral("січень"),  QStringLiteral("лютий"),    QStringLiteral("березень"),
                              QStringLiteral("квітень"), QStringLiteral("травень"),  QStringLiteral("червень"),
                              QStringLiteral("липень"),  QStringLiteral("серпень"),  QStringLiteral("вересень"),
                              QStringLiteral("жовтень"), QStringLiteral("листопад"), QStringLiteral("грудень")};
    constexpr double captionHeight = 14;
    report::Band numbers(u"columnHeader", 2 * kLine);
    for (std::size_t column = 0; column < std::size(captions); ++column) {
        title.add(captionCell(QStringLiteral("caption%1").arg(column + 1), columns.cell(column, top, captionHeight),
                              captions[column]));
        numbers.add(captionCell(QStringLiteral("number%1").arg(column + 1), columns.cell(column, 0, 2 * kLine),
                                QString::number(column + 1)));
    }
    for (int month = 1; month <= 12; ++month) {
        // monthBox counts from the top of a band, so the captions are shifted down below the title
        // lines; the numbers sit in a band of their own and need no shift.
        const QRectF caption = monthBox(month, captionHeight / 2).translated(0, top);
        // Goes on from the seven columns before it: January is 8 and December 19.
        const QString number = QString::number(firstMonths + std::size_t(month));
        title.add(captionCell(QStringLiteral("caption") + number, caption, months[month - 1]));
        numbers.add(captionCell(QStringLiteral("number") + number, monthBox(month, kLine), number));
    }
    title.height = top + captionHeight;
    r.titleBand = title;
    r.columnHeader = numbers;

    const QString mask = local ? kKopecks : kGrouped;
    const QString summaryMask = local ? kKopecks : QStringLiteral("0");
    const auto footerMask = [local](int month) {
        if (local)
            return kKopecks;
        return month == 0 || month == 3 ? kGrouped : QStringLiteral("0");
    };
    addRowCells(r.detail, columns, 2 * kLine, settings);
    r.detail.height = 2 * kLine;
    report::Group group = codeGroup(settings, columns, 2 * kLine);
    report::Band summary = summaryBand(columns, 2 * kLine);
    const QStringList amounts = monthlyAmounts();
    // Month 0 is the year, with the suffix r and a box of full height. For month 3 the field is
    // Sutv3r, the sums are Nrv3 and Nuv3, and the box is the upper one in column 8.
    for (int month = 0; month <= 12; ++month) {
        const QString &field = amounts[month];
        const QString suffix = month == 0 ? QStringLiteral("r") : QString::number(month);
        const QRectF box = month == 0 ? columns.cell(FirstAmountColumn, 0, 2 * kLine) : monthBox(month, kLine);
        // The year prints also when 0.
        r.detail.add(Element::dataField(field.toLower(), box, field, protocolAmountText(mask, month > 0))
                         .rightAligned()
                         .framedToBandBottom());
        addDeviationSums(r, field, QStringLiteral("Nrv") + suffix, QStringLiteral("Nuv") + suffix);
        group.footer->add(sumCell(QStringLiteral("Nrv") + suffix, box, footerMask(month)));
        summary.add(sumCell(QStringLiteral("Nuv") + suffix, box, summaryMask));
    }
    r.groups.push_back(std::move(group));
    r.summary = summary;
    return r;
}

// The amounts listed have to cover the fields the protocol prints. The description and the sort
// both read dm.settings, which makes the group key agree with the order of the rows.
std::optional<report::LaidOutDocument> layOutChZmDovRPr(common::Tdm &dm)
{
    return layOutWorkTable(dm, annualDeviationProtocol(dm.settings), QStringLiteral("qrZmChRTmp"),
                           QStringLiteral("ZmChRTmp.dbf"), {QStringLiteral("Sutvgr"), QStringLiteral("Sutvsgr")});
}

std::optional<report::LaidOutDocument> layOutChZmDovMPr(common::Tdm &dm)
{
    return layOutWorkTable(dm, monthlyDeviationProtocol(dm.settings), QStringLiteral("qrZmChMTmp"),
                           QStringLiteral("ZmChMTmp.dbf"), monthlyAmounts());
}

// The layout is passed as a callable, so the table is read inside previewForm and not before it.
// The lambda refers to dm, which has to stay alive while the preview may call it.
void ShowChZmDovRPr(common::Tdm &dm)
{
    ui::previewForm([&dm] { return layOutChZmDovRPr(dm); }, kTexts);
}

void ShowChZmDovMPr(common::Tdm &dm)
{
    ui::previewForm([&dm] { return layOutChZmDovMPr(dm); }, kTexts);
}

} // namespace estimate_change_editors
