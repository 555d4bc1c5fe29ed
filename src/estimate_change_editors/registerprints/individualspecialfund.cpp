/*
 * Lays out and previews the summary of the special fund's changes in two variants, one for the
 * state budget and one for the local. The public functions of a variant differ in the flag they
 * pass down and in whether a progress window is used; from there both go through
 * layOutFundRegister to the shared layOutRegister, which gets the form through a callback.
 * fundReport picks the title, the column captions and the signers by the flag, while the detail
 * band is common to both. Header and detail rest on the same column constants, so the two variants
 * keep one grid.
 */
#include "estimate_change_editors/registerprints/individualspecialfund.h"

#include "estimate_change_editors/registerprints/individualparts.h"

#include "estimate_change_registers/forming/registerrows.h"

#include "common/certificateprint.h"
#include "common/documents/consolidatedforms.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

#include <functional>
#include <optional>

namespace estimate_change_editors {

namespace {

namespace parts = individualparts;
using report::Element;

constexpr double kSummaryWidth = 287; // mm: A4 landscape inside the margins 5 and 5
constexpr double kFundRow = 5;        // mm
constexpr double kFundApprovalX = 200;
constexpr double kFundLevelWidth = 14;
constexpr double kProgrammeWidth = 24;
constexpr double kEconomicCodeWidth = 16;
constexpr double kFundColumnWidth = 21;
constexpr double kFirstAmountX = kFundLevelWidth + kProgrammeWidth + kEconomicCodeWidth;

// Gives the left edge of an amount column counted from 0. The code columns take 14 + 24 + 16 = 54
// mm, so column 0 starts at 54 and column 10 at 54 + 210 = 264, which ends at 285, within the
// page's 287.
double amountX(int column)
{
    return kFirstAmountX + column * kFundColumnWidth;
}

// What tells the state budget's form from the local one's.
struct FundForm {
    // True selects the local title, captions, column numbers and signers; the detail band does not
    // depend on it.
    bool local;
};

QString budgetNameOf(const common::Tdm &dm)
{
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // The field is read only once the table is known to be open and to have a current row;
    // otherwise the name is empty and the title shows a bare rule over the caption. The row taken
    // is the one current while the title is being built, because the name goes into a fixed label
    // and not into a row text.
    return budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"Name").toString().trimmed() : QString();
}

QString officeCodeText(const common::Settings &settings, const report::Row &row)
{
    const QString office = QString::number(documents::codeOf(row, u"UTRVR"));
    // With cxRiv at "1" the first code stands alone; with another value the second follows after a
    // space, so UTRVR 12 and VTRVR 3 print as "12 3". Both are plain numbers without padding.
    return settings.cxRiv == u"1" ? office : office + u' ' + QString::number(documents::codeOf(row, u"VTRVR"));
}

// A text at the right of the title over a rule and its caption.
void addApprovalLine(report::Band &band, const QString &name, double y, const QString &text, const QString &caption)
{
    const double w = kSummaryWidth - kFundApprovalX;
    band.add(Element::label(name, {kFundApprovalX, y, w, kFundRow}, text).centred());
    // Unlike the boxes around it, the line takes its two end points: from 200 to 287 mm, both 5 mm
    // below `y`. Text, rule and caption need 8.5 mm together, so entries that follow one another
    // step by 9, as from 5 to 14.
    band.add(Element::line(name + QStringLiteral("Rule"), {kFundApprovalX, y + kFundRow, kSummaryWidth, y + kFundRow}));
    band.add(Element::label(name + QStringLiteral("Caption"), {kFundApprovalX, y + kFundRow, w, 3.5}, caption)
                 .points(6)
                 .centred());
}

void addCentred(report::Band &band, const QString &name, double y, report::RowText text, double points = 11)
{
    // The box is as wide as the page and so passes under the approval block at the right; a line
    // set this way has to start below that block.
    band.add(Element::computed(name, {0, y, kSummaryWidth, 6}, std::move(text)).points(points).bold().centred());
}

// A code in a frame at `y`, its name after it and a caption under the name.
void addCoded(report::Band &band, const QString &name, double y, report::RowText code, report::RowText text,
              const QString &caption = {})
{
    band.add(Element::computed(name + QStringLiteral("Code"), {0, y, 25, kFundRow}, std::move(code))
                 .bold()
                 .centred()
                 .framed());
    // The code's frame ends at 25 mm and the name runs from 28 to 198, just short of the approval
    // block at 200, which stands beside the department in the state title.
    band.add(Element::computed(name + QStringLiteral("Name"), {28, y, 170, kFundRow}, std::move(text)).bold());
    if (!caption.isEmpty())
        band.add(Element::label(name + QStringLiteral("Caption"), {28, y + kFundRow, 170, 3.5}, caption).points(6));
}

void addDepartment(report::Band &band, common::Tdm &dm, double y)
{
    // The module is only pointed at and must still exist when the rows are laid out, while the
    // settings travel as a copy. The label and the code line under it take 10 mm from `y`.
    common::Tdm *module = &dm;
    const common::Settings settings = dm.settings;
    band.add(Element::label(QStringLiteral("departmentLabel"), {0, y, 170, kFundRow},
                            QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)"))
                 .points(8));
    addCoded(
        band, QStringLiteral("department"), y + kFundRow,
        [settings](const report::Row &row) { return parts::departmentCode(settings, row); },
        [module](const report::Row &row) { return parts::departmentName(*module, row); });
}

void addUnitAndOffice(report::Band &band, const common::Settings &settings, double y)
{
    addCoded(
        band, QStringLiteral("unit"), y,
        [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"KPOLR"), 6); },
        parts::unitName, QStringLiteral("(найменування розпорядника бюджетних коштів)"));
    // The step of 10 mm clears the unit's caption, which ends at 8.5. The code comes from
    // officeCodeText here, where the other two registers call parts::officeCode.
    addCoded(
        band, QStringLiteral("office"), y + 10,
        [settings](const report::Row &row) { return officeCodeText(settings, row); }, parts::officeName);
}

report::Band stateTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    report::Band title(u"title", 84);
    addDepartment(title, dm, 0);
    title.add(Element::label(QStringLiteral("approve"), {kFundApprovalX, 0, kSummaryWidth - kFundApprovalX, kFundRow},
                             QStringLiteral("\"ЗАТВЕРДЖУЮ\""))
                  .bold()
                  .centred());
    // The approval block is stacked by hand: entries at 5 and 14 end at 13.5 and 22.5, the head's
    // name follows at 23 and the stamp at 29. It ends at 34, so the headings across the whole
    // width can begin at 36.
    addApprovalLine(title, QStringLiteral("post"), 5, s.PKer.trimmed(), QStringLiteral("( найменування посади )"));
    // The empty text leaves room over the rule for a signature by hand.
    addApprovalLine(title, QStringLiteral("sign"), 14, QString(), QStringLiteral("(підпис)"));
    title.add(Element::label(QStringLiteral("head"), {kFundApprovalX, 23, kSummaryWidth - kFundApprovalX, kFundRow},
                             s.Ker.trimmed())
                  .centred());
    title.add(Element::label(QStringLiteral("stamp"), {kFundApprovalX, 29, kSummaryWidth - kFundApprovalX, kFundRow},
                             QStringLiteral("М.П. \"____\" _________________20___ року")));
    addCentred(title, QStringLiteral("heading"), 36,
               [](const report::Row &) { return QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ"); });
    // The year is joined as it stands in the settings, so "2030" gives "на 2030 рік". It is made
    // once, and the lambda below does not look at the row.
    const QString year = QStringLiteral("на ") + s.OnYear + QStringLiteral(" рік");
    addCentred(title, QStringLiteral("year"), 42, [year](const report::Row &) { return year; });
    addCentred(title, QStringLiteral("register"), 48, parts::registerLine);
    addCentred(title, QStringLiteral("certificate"), 54, [](const report::Row &row) {
        return parts::certificateLine(row, QStringLiteral("довідка № "), false, QStringLiteral(" р."));
    });
    addUnitAndOffice(title, s, 62);
    title.add(
        Element::label(QStringLiteral("hryvnias"), {kSummaryWidth - 20, 72, 20, kFundRow}, QStringLiteral("(грн)"))
            .rightAligned());
    return title;
}

// The local budget's title: the approval, then child bands of the head and
// the budget, the signature and stamp, the headings with the department,
// and the unit with its office.
report::Band localTitle(common::Tdm &dm)
{
    const common::Settings &s = dm.settings;
    const double w = kSummaryWidth - kFundApprovalX;
    // Places are counted from 0 again in each child band. These 24 mm hold only the entries at 5
    // and 14, the second ending at 22.5; an entry added to a band needs that band's own height
    // raised.
    report::Band title(u"title", 24);
    title.add(Element::label(QStringLiteral("approve"), {kFundApprovalX, 0, w, kFundRow}, QStringLiteral("ЗАТВЕРДЖУЮ"))
                  .bold()
                  .centred());
    addApprovalLine(title, QStringLiteral("budgetKind"), 5, QStringLiteral("місцевий"),
                    QStringLiteral("(код бюджету)"));
    addApprovalLine(title, QStringLiteral("post"), 14, s.PKer.trimmed(), QStringLiteral("(найменування посади)"));

    report::Band headAndBudget(u"headAndBudget", 16);
    headAndBudget.add(
        Element::label(QStringLiteral("head"), {kFundApprovalX, 0, w, kFundRow}, s.Ker.trimmed()).centred());
    addApprovalLine(headAndBudget, QStringLiteral("budget"), 6, budgetNameOf(dm), QStringLiteral("(назва бюджету)"));
    title.addChild(headAndBudget);

    report::Band signature(u"signature", 16);
    addApprovalLine(signature, QStringLiteral("sign"), 0, QString(), QStringLiteral("(підпис)"));
    signature.add(Element::label(QStringLiteral("stamp"), {kFundApprovalX, 10, w, kFundRow},
                                 QStringLiteral("М.П. \"____\" _________________20___року")));
    title.addChild(signature);

    report::Band headings(u"headings", 30);
    // Heading and year make one line here, where the state title gives the year a line of its own,
    // so the register follows at once at 6 mm.
    const QString heading = common::estimateYearLine(QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ"), s);
    addCentred(headings, QStringLiteral("heading"), 0, [heading](const report::Row &) { return heading; });
    addCentred(headings, QStringLiteral("register"), 6, parts::registerLine);
    addCentred(headings, QStringLiteral("certificate"), 12, [](const report::Row &row) {
        return parts::certificateLine(row, QStringLiteral("(згідно з довідкою № "), true, QStringLiteral(")"));
    });
    // Starts 1 mm below the certificate's line, which takes 12 to 18, and its two rows of 5 end at
    // 29 of the band's 30.
    addDepartment(headings, dm, 19);
    title.addChild(headings);

    report::Band unit(u"unitAndOffice", 20);
    unit.add(Element::label(QStringLiteral("hryvnias"), {kSummaryWidth - 20, 0, 20, kFundRow}, QStringLiteral("(грн)"))
                 .rightAligned());
    addUnitAndOffice(unit, s, 0);
    title.addChild(unit);
    return title;
}

report::Band fundHeader(const FundForm &form)
{
    constexpr double top = 6;    // the change over all amounts
    constexpr double kinds = 10; // the kinds of revenue
    constexpr double groups = 5; // "у т.ч. за підгрупами"
    constexpr double codes = 5;  // the revenue codes
    // Adds up to 6 + 10 + 5 + 5 = 26 mm. Cells that are not divided further reach down to this
    // height, so a level changed above moves them along with the rest.
    constexpr double height = top + kinds + groups + codes;
    report::Band header(u"columnHeader", height);
    const auto cell = [&header](const QString &name, const QRectF &box, const QString &text) {
        header.add(Element::label(name, box, text).points(7).bold().centred().framed());
    };
    cell(QStringLiteral("hLevel"), {0, 0, kFundLevelWidth, height},
         QStringLiteral("Рівень розпоряд-ника / одержувача бюджетних коштів"));
    cell(QStringLiteral("hCode"), {kFundLevelWidth, 0, kProgrammeWidth, height},
         form.local ? QStringLiteral("КПК")
                    : QStringLiteral("Код прог-рамної класи-фікації видатків та кре-диту-вання (КПКВК)"));
    cell(QStringLiteral("hEconomic"), {kFundLevelWidth + kProgrammeWidth, 0, kEconomicCodeWidth, height},
         form.local ? QStringLiteral("КЕКВ/ КККБ") : QStringLiteral("КЕКВ / ККК"));
    // Eleven amount columns lie under this caption: 0 is the overall total, 1 to 5 are the fees
    // with their total first, 6 to 9 the other own sources in the same manner, and 10 the
    // remaining revenue. The detail cells have to come in this order.
    cell(QStringLiteral("hChange"), {kFirstAmountX, 0, 11 * kFundColumnWidth, top},
         QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    // Subgroup captions start at 6 + 10 = 16 mm and the codes under them at 16 + 5 = 21; a total's
    // cell runs from 16 to the bottom beside both.
    const double below = top + kinds;
    const double codeTop = below + groups;
    cell(QStringLiteral("hSpecialFund"), {amountX(0), top, kFundColumnWidth, height - top}, QStringLiteral("разом"));
    cell(QStringLiteral("hFees"), {amountX(1), top, 5 * kFundColumnWidth, kinds},
         QStringLiteral("надходження від плати за послуги, що надаються бюджетними установами згідно із "
                        "законодавством"));
    cell(QStringLiteral("hFeesTotal"), {amountX(1), below, kFundColumnWidth, height - below}, QStringLiteral("разом"));
    cell(QStringLiteral("hFeesGroups"), {amountX(2), below, 4 * kFundColumnWidth, groups},
         QStringLiteral("у т.ч. за підгрупами"));
    const char *const feeCodes[] = {"25010100", "25010200", "25010300", "25010400"};
    // Names count from 1 and places from column 2, since column 1 holds the total of the fees:
    // hFees1 stands at 54 + 2 * 21 = 96 mm.
    for (int i = 0; i < 4; ++i)
        cell(QStringLiteral("hFees%1").arg(i + 1), {amountX(2 + i), codeTop, kFundColumnWidth, codes},
             QLatin1String(feeCodes[i]));
    cell(QStringLiteral("hOwn"), {amountX(6), top, 4 * kFundColumnWidth, kinds},
         QStringLiteral("інші джерела власних надходжень бюджетних установ")
             + (form.local ? QStringLiteral("**") : QStringLiteral("*")));
    cell(QStringLiteral("hOwnTotal"), {amountX(6), below, kFundColumnWidth, height - below}, QStringLiteral("разом"));
    cell(QStringLiteral("hOwnGroups"), {amountX(7), below, 3 * kFundColumnWidth, groups},
         QStringLiteral("у т.ч. за підгрупами"));
    const char *const ownCodes[] = {"25020100", "25020200", "25020300"};
    // Here the total is column 6, so the three codes take 7 to 9 and the first of them stands at
    // 54 + 7 * 21 = 201 mm.
    for (int i = 0; i < 3; ++i)
        cell(QStringLiteral("hOwn%1").arg(i + 1), {amountX(7 + i), codeTop, kFundColumnWidth, codes},
             QLatin1String(ownCodes[i]));
    cell(QStringLiteral("hOther"), {amountX(10), top, kFundColumnWidth, height - top},
         QStringLiteral("Інші надходження"));

    // The local form leaves the economic code unnumbered.
    report::Band numbers(u"columnNumbers", 4);
    const double lefts[] = {0, kFundLevelWidth, kFundLevelWidth + kProgrammeWidth};
    const double widths[] = {kFundLevelWidth, kProgrammeWidth, kEconomicCodeWidth};
    int number = 0;
    // Fourteen columns are the three of codes and the eleven amounts, so index 3 becomes
    // amountX(0) and index 13 amountX(10).
    for (int column = 0; column < 14; ++column) {
        const QRectF box = column < 3 ? QRectF(lefts[column], 0, widths[column], 4)
                                      : QRectF(amountX(column - 3), 0, kFundColumnWidth, 4);
        // The counter grows only where a number is printed, so the blank cell leaves no gap: the
        // local form reads 1, 2, blank, then 3 to 13, the state form 1 to 14. Element names go by
        // the column instead and stay unique in both.
        const bool numbered = !(form.local && column == 2);
        numbers.add(
            Element::label(QStringLiteral("n%1").arg(column + 1), box, numbered ? QString::number(++number) : QString())
                .points(7)
                .centred()
                .framed());
    }
    header.addChild(numbers);
    return header;
}

report::Band fundDetail(const common::Settings &settings)
{
    report::Band detail(u"detail", kFundRow);
    // The level has a column in the header but no value in the rows; the empty framed cell keeps
    // the grid closed at the left.
    detail.add(
        Element::label(QStringLiteral("dLevel"), {0, 0, kFundLevelWidth, kFundRow}, QString()).framedToBandBottom());
    detail.add(Element::computed(QStringLiteral("dCode"), {kFundLevelWidth, 0, kProgrammeWidth, kFundRow},
                                 [settings](const report::Row &row) { return parts::programmeCell(settings, row); })
                   .centred()
                   .framedToBandBottom());
    detail.add(Element::computed(QStringLiteral("dEconomic"),
                                 {kFundLevelWidth + kProgrammeWidth, 0, kEconomicCodeWidth, kFundRow},
                                 parts::economicCell)
                   .centred()
                   .framedToBandBottom());
    // The cells start at 54 mm and step by 21, as the header's do. The callback receives the field
    // name and only formats the amount. The "R" given here has to stay the same as the one
    // fundAmounts appends, so that the cells look up the names the query was asked for.
    documents::addFundCells(detail, kFirstAmountX, kFundColumnWidth, 8, QStringLiteral("R"),
                            [settings](const report::Row &row, const QString &field) {
                                return parts::amountCell(settings, row, field);
                            });
    return detail;
}

// The state budget's form signs by the chief accountant alone.
report::Band accountantSummary(const common::Settings &s)
{
    report::Band summary(u"summary", 16);
    // Post, rule and name stand side by side at 0 to 90, 95 to 135 and 140 to 230 mm. The two
    // texts take 4 to 9 mm in height, so their boxes end level with the rule.
    summary.add(Element::label(QStringLiteral("buhPost"), {0, 4, 90, kFundRow}, s.PBuh.trimmed()));
    summary.add(Element::line(QStringLiteral("buhRule"), {95, 9, 135, 9}));
    summary.add(
        Element::label(QStringLiteral("buhSign"), {95, 9, 40, 3.5}, QStringLiteral("(підпис)")).points(6).centred());
    summary.add(Element::label(QStringLiteral("buh"), {140, 4, 90, kFundRow}, s.Buh.trimmed()));
    return summary;
}

report::Report fundReport(common::Tdm &dm, const FundForm &form)
{
    report::Report r;
    r.title = QStringLiteral("Зведення показників спеціального фонду");
    r.page.orientation = report::Orientation::Landscape;
    r.page.margins = {5, 8, 5, 5};
    r.font.pointSize = 9;
    // The form is read only while the report is being built and no row lambda keeps it, so the
    // caller can pass a temporary.
    r.titleBand = form.local ? localTitle(dm) : stateTitle(dm);
    r.columnHeader = fundHeader(form);
    r.detail = fundDetail(dm.settings);
    r.summary = form.local ? parts::signersSummary(dm.settings, kSummaryWidth) : accountantSummary(dm.settings);
    r.pageFooter = report::pageNumberFooter(u"page", {kSummaryWidth - 30, 0, 30, kFundRow}, report::HAlign::Right);
    return r;
}

QStringList fundAmounts()
{
    QStringList amounts;
    // The names come from the shared column list and not from literals, so a column added there is
    // asked of the query too. A column whose field is "X" becomes "XR".
    for (const common::FundColumn &column : common::fundColumns())
        amounts << column.field + u'R';
    return amounts;
}

// The special fund's rows of the register under the local or the state
// budget's form.
std::optional<report::LaidOutDocument> layOutFundRegister(common::Tdm &dm, bool local,
                                                          const std::function<void()> &rowsRead = {})
{
    // The local variant gives no `rowsRead`, and an empty std::function is then passed on as it
    // is. The flag is captured by value and the module by reference, so the module has to live
    // through the whole call.
    return parts::layOutRegister(dm,
                                 {.queryName = QStringLiteral("qrZminrTmp"),
                                  .amounts = fundAmounts(),
                                  .rows = parts::Rows::SpecialFund,
                                  .form = [&dm, local] { return fundReport(dm, {.local = local}); }},
                                 rowsRead);
}

} // namespace

std::optional<report::LaidOutDocument> layOutR_ikoshtZmZsfPr_DB(common::Tdm &dm, common::GaugeService &gauge)
{
    // Opens the gauge itself, where the other two registers only add a line to it. The callback
    // hides it again, so the call that shows it and the one that hides it stay together in this
    // function.
    gauge.ShowGauge(0, 100, 33, QStringLiteral("Формування звіту про зміни зведення показників СФ ..."));
    return layOutFundRegister(dm, false, [&gauge] { gauge.HideGauge(); });
}

std::optional<report::LaidOutDocument> layOutR_ikoshtZmZsfPr_MB(common::Tdm &dm)
{
    // Without a gauge there is nothing to hide, so no callback is given.
    return layOutFundRegister(dm, true);
}

void ShowR_ikoshtZmZsfPr_DB(common::Tdm &dm, common::GaugeService &gauge)
{
    // The layout is handed over as a call and not as a result, so that a failure while reading the
    // tables arises inside previewForm, which has the failure text at hand.
    ui::previewForm([&] { return layOutR_ikoshtZmZsfPr_DB(dm, gauge); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

void ShowR_ikoshtZmZsfPr_MB(common::Tdm &dm)
{
    ui::previewForm([&] { return layOutR_ikoshtZmZsfPr_MB(dm); },
                    {QStringLiteral("Інформація відсутня !"), common::loadFailureText(), true});
}

} // namespace estimate_change_editors
