/*
 * Describes two printed registers, the whole estimate and the special-fund breakdown, as data and
 * leaves the drawing to the shared consolidated form. Each kind function fills one
 * ConsolidatedRegisterKind with page, captions, header band, column places, amounts, the test of
 * which rows count and the pieces of its query. The layOut functions build that description from
 * dm.settings and pass it on with the mode. The widths tie the parts together: header cells,
 * column places and amounts use the same constants, so a change to one has to be followed through
 * the others. The Show functions wrap the same layout in a preview.
 */
#include "estimate_change_editors/registerprints/consolidatedregisters.h"

#include "estimate_change_editors/registerprints/consolidatedform.h"

#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"

#include <vector>

namespace estimate_change_editors {

namespace {

// The special-fund breakdown's columns.
constexpr double kFundIdWidth = 44; // mm: economic code, level and programme
// Eleven of these after the 44 mm of codes end at 44 + 11 * 21.8 = 283.8, just inside the 284 mm
// specialFundKind gives the page.
constexpr double kFundWidth = 21.8; // mm: one of the eleven amounts
// The whole estimate's columns.
constexpr double kLevelWidth = 14;
constexpr double kCodeWidth = 17;
constexpr double kKekvWidth = 13;
// 14 + 17 + 13 = 44 mm, the left edge of the first amount.
constexpr double kIdWidth = kLevelWidth + kCodeWidth + kKekvWidth;
// Three of these after the codes make 44 + 3 * 51 = 197, the page width in estimateKind; widening
// any column means changing that width too.
constexpr double kAmountWidth = 51;

// The whole estimate's three amounts: the general fund, the special fund,
// both.
std::vector<RegisterAmount> estimateAmounts()
{
    // The order here is the order of the columns, and estimateHeader pairs its captions with it by
    // index. The names also end up in the header cells' names, as "hGeneral".
    return {
        {QStringLiteral("General"), [](const report::Row &row) { return documents::moneyOf(row.value(u"SUTVGR")); },
         kAmountWidth},
        {QStringLiteral("Special"), [](const report::Row &row) { return documents::moneyOf(row.value(u"SUTVSGR")); },
         kAmountWidth},
        {QStringLiteral("Both"),
         [](const report::Row &row) {
             // The total is added up from the row's two fields, as the query selects no field for
             // it: 100.00 and -40.00 give 60.00.
             return documents::moneyOf(row.value(u"SUTVGR")) + documents::moneyOf(row.value(u"SUTVSGR"));
         },
         kAmountWidth},
    };
}

// The eleven special-fund amounts, each its field of the work table.
std::vector<RegisterAmount> specialFundAmounts()
{
    std::vector<RegisterAmount> amounts;
    // The field name serves as the column's name as well, and the lambda keeps its own copy
    // because it is called long after the loop variable is gone. A field reached here has to be
    // listed in the amountFields of specialFundKind too, or the rows would not carry it.
    for (const common::FundColumn &column : common::fundColumns()) {
        const QString field = column.field + u'R';
        amounts.push_back(
            {field, [field](const report::Row &row) { return documents::moneyOf(row.value(field)); }, kFundWidth});
    }
    return amounts;
}

// The three code cells take the full 16 mm; over the amounts the upper 8 mm hold one shared
// caption and the lower 8 mm a cell for each fund.
report::Band estimateHeader()
{
    const double h = 16;
    report::Band header(u"columnHeader", h);
    const double amountsX = kIdWidth;
    addRegisterHeaderCell(header, QStringLiteral("hLevel"), {0, 0, kLevelWidth, h},
                          QStringLiteral("Рівень розпорядника/ одержувача бюджетних коштів"));
    addRegisterHeaderCell(header, QStringLiteral("hCode"), {kLevelWidth, 0, kCodeWidth, h},
                          QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "));
    addRegisterHeaderCell(header, QStringLiteral("hKekv"), {kLevelWidth + kCodeWidth, 0, kKekvWidth, h},
                          QStringLiteral("КЕКВ/ ККК"));
    addRegisterHeaderCell(header, QStringLiteral("hChange"), {amountsX, 0, 3 * kAmountWidth, h / 2},
                          QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    // Same order as estimateAmounts; the loop below matches them by index, so both lists must keep
    // three entries in step.
    const char *const funds[] = {"загальний фонд", "спеціальний фонд", "усього"};
    const std::vector<RegisterAmount> amounts = estimateAmounts();
    // For i = 1 the cell starts at 44 + 51 = 95 mm, 8 mm down, and is 51 mm wide.
    for (int i = 0; i < 3; ++i)
        addRegisterHeaderCell(header, QStringLiteral("h") + amounts[size_t(i)].name,
                              {amountsX + i * kAmountWidth, h / 2, kAmountWidth, h / 2}, QString::fromUtf8(funds[i]));
    // Each pair is a column's left edge and width, repeating the cells above so that the numbers
    // stand under their captions; the last one ends at 44 + 3 * 51 = 197.
    const report::Band numbers = report::columnNumbers({{0, kLevelWidth},
                                                        {kLevelWidth, kCodeWidth},
                                                        {kLevelWidth + kCodeWidth, kKekvWidth},
                                                        {amountsX, kAmountWidth},
                                                        {amountsX + kAmountWidth, kAmountWidth},
                                                        {amountsX + 2 * kAmountWidth, kAmountWidth}},
                                                       7);
    header.addChild(numbers);
    return header;
}

// The economic code comes first here, at 0 to 11 mm, then the level to 26 and the programme to 44,
// which is kFundIdWidth. The same places are written out again in the columns of specialFundKind
// and have to agree with these.
report::Band specialFundHeader()
{
    const double h = 36;
    const double changeRow = 6;
    report::Band header(u"columnHeader", h);
    addRegisterHeaderCell(header, QStringLiteral("hKekv"), {0, 0, 11, h}, QStringLiteral("Показ-ники"));
    addRegisterHeaderCell(header, QStringLiteral("hLevel"), {11, 0, 15, h},
                          QStringLiteral("Рівень розпорядника бюджетних коштів"));
    addRegisterHeaderCell(header, QStringLiteral("hCode"), {26, 0, 18, h},
                          QStringLiteral("Код програм. класифікації видатків та кредитування (КПКВК) "));
    addRegisterHeaderCell(header, QStringLiteral("hChange"), {kFundIdWidth, 0, 11 * kFundWidth, changeRow},
                          QStringLiteral("Сума змін (зменшення \"-\", збільшення \"+\")"));
    // The fund cells are built in a band of their own, 36 - 6 = 30 mm high, because they are laid
    // from its top edge and the header's first 6 mm belong to the shared caption.
    report::Band funds(u"funds", h - changeRow);
    common::addFundHeader(funds, kFundIdWidth, kFundWidth, funds.height,
                          {QStringLiteral("Надходження від плати за послуги, що надаються бюджетними установами "
                                          "згідно із законодавством"),
                           QStringLiteral("інші джерела власних надходжень бюджетних установ"),
                           QStringLiteral("25020300")});
    // Each element is copied, moved down by those 6 mm and added to the real header. Only the
    // vertical place changes, as the cells were already given their left edge, kFundIdWidth.
    for (report::Element element : funds.elements) {
        element.box.translate(0, changeRow);
        header.add(element);
    }
    return header;
}

// Every row a footer totals is a row printed above it, so that each total
// adds up to the lines of its unit or office: the whole estimate leaves out
// the rows of a removed line (KVK 0), the special fund prints them.
ConsolidatedRegisterKind estimateKind(const common::Settings &settings)
{
    // Copied out of the settings, as are the year line and the settings themselves below: the
    // lambdas outlive this call, so they hold values and no references. A later change of the
    // settings does not reach a description already built.
    const QString vidB = settings.BudgetVidB;
    const double width = 197;
    const QString yearLine =
        common::estimateYearLine(QStringLiteral("РОЗПОДІЛУ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ"), settings);
    // The query is ordered by region, office and unit before any code, so that the rows of one
    // footer stand together; the programme, functional and economic codes only sort the lines
    // within a unit. The amount fields end with a comma because they are a fragment of a longer
    // select list. The columns are left edge and width for the level, the programme and the
    // economic code, then the width of all three: 0 and 14, 14 and 17, 31 and 13, 44.
    return {.page = {.orientation = report::Orientation::Portrait, .margins = {10, 5, 3, 5}},
            .pageWidth = width,
            .approval = {width - 80, width, QStringLiteral("( найменування посади )"),
                         QStringLiteral("М.П. \"____\" _________________20__ року"), 8},
            .registerSuffix = QString(),
            .subjectLines = {{QStringLiteral("estimates"), [yearLine](const report::Row &) { return yearLine; }}},
            .ministry = QStringLiteral(" МФУ"),
            .certificateAlways = false,
            .nameLinesByLength = false,
            .columnHeader = estimateHeader(),
            .kvkCaption = QStringLiteral("Разом щодо головного розпорядника бюджетних коштів"),
            .kvkHeaderPerChange = false,
            .regionCodePadded = true,
            .regionCaption = QStringLiteral("(найменування органу Тарвель)"),
            .regionFooterCode =
                [](const report::Row &row) { return documents::paddedCode(documents::codeOf(row, u"UTRVR"), 2); },
            .officeFooterCode =
                [](const report::Row &row) { return u'(' + documents::consolidatedOfficeCode(row) + u')'; },
            .unitCaption = QStringLiteral("(найменування  розпорядника/одержувача бюджетних коштів)"),
            .unitFooter = QStringLiteral("Разом щодо розпорядника бюдж.коштів"),
            .columns = {0, kLevelWidth, kLevelWidth, kCodeWidth, kLevelWidth + kCodeWidth, kKekvWidth, kIdWidth},
            .amounts = estimateAmounts(),
            .amountText = [settings](const report::Row &row,
                                     const data::Money &amount) { return registerAmountText(settings, row, amount); },
            .counted = [vidB](const report::Row &row) { return liveAndPrintedByKind(vidB, row); },
            .summaryHeight = 24,
            .summaryNote = QStringLiteral("* Якщо одержувачем бюджетних коштів є фізична особа - підприємець, "
                                          "зазначаються прізвище, власне ім’я фізичної особи - підприємця."),
            .table = QStringLiteral("ZminrTmp"),
            .amountFields = QStringLiteral("zr.SUTVGR, zr.SUTVSGR,\n"),
            .order = QStringLiteral("order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.kpkr, zr.kfkr, zr.Kekvr")};
}

// Reads the same work table as the whole estimate but tests rows with printedByKind, and sorts the
// economic code ahead of the programme within a unit, matching its first column.
ConsolidatedRegisterKind specialFundKind(const common::Settings &settings)
{
    const QString vidB = settings.BudgetVidB;
    const double width = 284;
    const QString yearLine =
        common::estimateYearLine(QStringLiteral("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ"), settings);
    // The columns still go level, programme, economic code, though the economic code is printed
    // leftmost: 11 and 15, 26 and 18, 0 and 11, then 44. The region's code is printed as a plain
    // number in brackets, so 5 gives "(5)", where the whole estimate pads it to two digits.
    return {.page = {.orientation = report::Orientation::Landscape, .margins = {5, 5, 8, 5}},
            .pageWidth = width,
            .approval = {width - 80, width,
                         vidB == u"ДБ" ? QStringLiteral("(найменування посади)") : QStringLiteral("(посада)"),
                         QStringLiteral("М.П. \"____\" ________________20__ року"), 8},
            .registerSuffix = QStringLiteral("р."),
            .subjectLines = {{QStringLiteral("estimates"), [yearLine](const report::Row &) { return yearLine; }}},
            .ministry = QStringLiteral("  МФУ"),
            .certificateAlways = true,
            .nameLinesByLength = true,
            .columnHeader = specialFundHeader(),
            .kvkCaption = QStringLiteral("Разом щодо голов. розпор. бюдж. коштів"),
            .kvkHeaderPerChange = true,
            .regionCodePadded = false,
            .regionCaption = QString(),
            .regionFooterCode =
                [](const report::Row &row) { return u'(' + QString::number(documents::codeOf(row, u"UTRVR")) + u')'; },
            .officeFooterCode =
                [](const report::Row &row) { return u'(' + documents::consolidatedOfficeCode(row) + u')'; },
            .unitCaption = QStringLiteral("(найменування  розпорядника бюджетних коштів)"),
            .unitFooter = QStringLiteral("Разом щодо розпор.бюдж.коштів"),
            .columns = {11, 15, 26, 18, 0, 11, kFundIdWidth},
            .amounts = specialFundAmounts(),
            .amountText = [settings](const report::Row &row,
                                     const data::Money &amount) { return registerAmountText(settings, row, amount); },
            .counted = [vidB](const report::Row &row) { return printedByKind(vidB, row); },
            .summaryHeight = 14,
            .summaryNote = QString(),
            .table = QStringLiteral("ZminrTmp"),
            .amountFields = QStringLiteral("zr.SUTVSGR, zr.SUTVSR, zr.S100R, zr.S101R, zr.S102R, "
                                           "zr.S103R, zr.S104R, zr.SUTVDR, zr.S200R, zr.S201R,\n"
                                           "zr.S202R, zr.S203R, zr.S204R, zr.S205R, zr.SUTVIR,\n"),
            .order = QStringLiteral("order by zr.Utrvr, zr.Vtrvr, zr.kpolr, zr.Kekvr, zr.kpkr, zr.kfkr")};
}

} // namespace

// The description is built anew from the current settings at each call, so a changed signer or
// classifier shows in the next layout.
std::optional<report::LaidOutDocument> layOutR_koshtZmPr(common::Tdm &dm, int mode)
{
    return layOutConsolidatedRegister(dm, estimateKind(dm.settings), mode);
}

// Uses the same form as layOutR_koshtZmPr without running its query. It does not test for an empty
// source and has no empty result to return, so a caller that wants to report missing rows has to
// check for them first.
report::LaidOutDocument layOutKoshtZmRows(common::Tdm &dm, std::shared_ptr<sql::RowSource> rows, int mode)
{
    report::Report form = consolidatedRegisterForm(dm, estimateKind(dm.settings), mode);
    // The form takes over this function's share of the rows; they have to be set before the layout
    // reads them.
    form.setRows(std::move(rows));
    return report::layOut(form);
}

void ShowR_koshtZmPr(common::Tdm &dm, int mode)
{
    // Set before the preview starts and not restored after it.
    dm.EditMode = mode;
    // dm is captured by reference and must live as long as the preview may call the layout; mode
    // is a copy, so the pages keep to the mode asked for even if dm.EditMode changes.
    ui::previewForm([&dm, mode] { return layOutR_koshtZmPr(dm, mode); }, consolidatedRegisterTexts());
}

// Takes the same path as layOutR_koshtZmPr; only the description differs.
std::optional<report::LaidOutDocument> layOutR_koshtZmZsfPr(common::Tdm &dm, int mode)
{
    return layOutConsolidatedRegister(dm, specialFundKind(dm.settings), mode);
}

void ShowR_koshtZmZsfPr(common::Tdm &dm, int mode)
{
    dm.EditMode = mode;
    // The layout runs inside the preview call, which is also given the texts for the cases without
    // pages.
    ui::previewForm([&dm, mode] { return layOutR_koshtZmZsfPr(dm, mode); }, consolidatedRegisterTexts());
}

} // namespace estimate_change_editors
