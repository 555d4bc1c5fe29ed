/*
 * Declares the printed forms of a distribution: the local budget form, the open allocations form
 * and the register of transfers, each a report::Report made of bands, groups, sums and closures.
 * Nothing is printed here: the declare functions at the end lay out elements at fixed positions in
 * mm, and the beforePrint closures fill their texts by element name while the report runs. Heads,
 * cells and totals of a form share one column list, which keeps them aligned. Some closures hold
 * pointers to tables of common::Tdm, so it has to outlive the reports, with those tables still
 * filled during printing.
 */
#include "distributions/prints/distributionforms_p.h"

#include "common/codenames.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "distributions/prints/printbands.h"
#include "distributions/prints/printvalues.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/row.h"

#include <QDate>

#include <memory>

namespace distributions::printing {

namespace {

using report::Element;
using report::PrintContext;
using report::Row;

constexpr double kLandscapeWidth = 277; // mm between the margins of A4 landscape

// The totals a group footer prints, kept by the form: each row adds to
// them, and they are cleared once the footer is reached, printed or not.
struct GroupTotals {
    data::Money s0;
    data::Money s2;
};

QString text(const Row &row, QStringView field)
{
    return documents::textOf(row.value(field));
}

data::Money money(const Row &row, QStringView field)
{
    return documents::moneyOf(row.value(field));
}

void setLandscape(report::Report &r)
{
    r.page.orientation = report::Orientation::Landscape;
    // The two side margins of 10 mm leave 277 of the 297 mm of A4 landscape, which is
    // kLandscapeWidth. Changing a side margin means changing that constant and the column widths
    // that add up to it.
    r.page.margins = {10, 8, 10, 8};
}

// A caption under a value, small.
Element captionUnder(const QString &name, const QString &above, double width, const QString &text, double left = 0)
{
    Element e = Element::label(name, {left, 0, width, 4}, text).points(7);
    // Ties the caption to the element named `above` in the same band instead of a height of its
    // own, which is why the rectangle has a top of 0. The names have to match exactly.
    e.below = above;
    return e;
}

// Name + ", " + code of the budget of dm.dxMemR_ZPBudg with that code and
// KVK; blank for no code or none found.
QString budgetLine(const data::MemTable &budgets, const QString &code, qint64 kvk)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral(" ");
    // Both the code and the KVK have to match, since one code may stand under several KVK; the
    // first matching row wins. Codes are compared trimmed, so padding in the table does no harm.
    // For code "0210" and a row named "Budget" the result is "Budget, 0210".
    for (int row = 0; row < budgets.sourceRowCount(); ++row) {
        if (budgets.sourceValue(row, u"Code").toString().trimmed() == code.trimmed()
            && budgets.sourceValue(row, u"Kvk").toLongLong() == kvk)
            return budgets.sourceValue(row, u"Name").toString().trimmed() + QStringLiteral(", ") + code.trimmed();
    }
    return QStringLiteral(" ");
}

// NAMEK of the budget of dm.tbBudMF with that MF, over every row whatever
// the region picked last; empty for none.
QString transferBudgetName(const data::MemTable &budgets, const QString &mf)
{
    // A table without an MF field, as one that has not been set up may be, gives an empty name
    // before any row is read.
    if (budgets.fieldIndex(u"MF") < 0)
        return {};
    // Scans the source rows for each printed line and stops at the first match. Both sides are
    // trimmed before comparing, while letter case counts.
    for (int row = 0; row < budgets.sourceRowCount(); ++row) {
        if (budgets.sourceValue(row, u"MF").toString().trimmed() == mf.trimmed())
            return budgets.sourceValue(row, u"NAMEK").toString().trimmed();
    }
    return {};
}

// The signers of a summary: post and name on a line each, "(підпис)" under
// the name, from `top`.
void addSigner(report::Band &band, const QString &name, double top, const QString &post, const QString &person)
{
    // The element names are built from `name`: "Keru" gives PKeru for the post, lKeruSign for the
    // caption and Keru for the person. Two signers in one band therefore need different names. The
    // post ends at 120 mm, the signature caption takes 125 to 165, and the name starts at 170.
    band.add(Element::label(QStringLiteral("P") + name, {0, top, 120, 5}, post.trimmed()).points(9));
    band.add(Element::label(QStringLiteral("l") + name + QStringLiteral("Sign"), {125, top + 4, 40, 4},
                            QStringLiteral("(підпис)"))
                 .points(7));
    band.add(Element::label(name, {170, top, 90, 5}, person.trimmed()).points(9));
}

report::Formatter codeText(int width)
{
    // The width is captured by value, so the returned formatter stays usable after this call has
    // ended.
    return [width](const QVariant &value) { return zeroFill(value, width); };
}

// ---- TfrmR_DistrPr ----

const std::vector<Column> &localColumns()
{
    // The widths add up to 277 mm, the full kLandscapeWidth, so widening one column means
    // narrowing another. declareLocalMain takes S0 by its position, index 7, and localTitle passes
    // its captions in this same order.
    static const std::vector<Column> columns = columnsOf({{QStringLiteral("Territory"), 18},
                                                          {QStringLiteral("KOKPO"), 22},
                                                          {QStringLiteral("KPOL"), 22},
                                                          {QStringLiteral("POLUT"), 60},
                                                          {QStringLiteral("Programme"), 25},
                                                          {QStringLiteral("KEKV"), 15},
                                                          {QStringLiteral("Account"), 50},
                                                          {QStringLiteral("S0"), 30},
                                                          {QStringLiteral("NAZ"), 35}});
    return columns;
}

// The title of the local budget form. Texts from the settings are fixed when the form is declared;
// elements created with an empty text are filled from a row in beforePrint.
report::Band localTitle(const common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    report::Band title(u"title", 70);
    title.add(Element::label(QStringLiteral("NameK"), {0, 0, 150, 5}, settings.NameK).points(9));
    title.add(captionUnder(QStringLiteral("lNameK"), QStringLiteral("NameK"), 150,
                           QStringLiteral("(найменування органу Тарвель)")));
    Element budget = Element::label(QStringLiteral("Budget"), {0, 0, 150, 5}, {}).points(9);
    // The budget name, the NameR line and their captions form a chain, each placed below the one
    // before it. Removing or renaming a link breaks the position of the element that refers to it.
    budget.below = QStringLiteral("lNameK");
    budget.gap = 1;
    title.add(budget);
    title.add(captionUnder(QStringLiteral("lBudget"), QStringLiteral("Budget"), 150,
                           QStringLiteral("(назва бюджету, код бюджету)")));
    Element nameR = Element::label(QStringLiteral("NameR"), {0, 0, 150, 5}, settings.NameR).points(9);
    nameR.below = QStringLiteral("lBudget");
    nameR.gap = 1;
    title.add(nameR);
    title.add(captionUnder(QStringLiteral("lNameR"), QStringLiteral("NameR"), 150,
                           QStringLiteral("(найменування розпорядника бюджетних коштів)")));
    title.add(Element::label(QStringLiteral("lKvk"), {200, 0, 30, 5}, QStringLiteral("КВК")).points(9));
    title.add(Element::label(QStringLiteral("KVK"), {230, 0, 30, 5}, {}).points(9));
    title.add(Element::label(QStringLiteral("lSk"), {200, 6, 30, 5}, QStringLiteral("Код коштів")).points(9));
    title.add(Element::label(QStringLiteral("SK"), {230, 6, 30, 5}, {}).points(9));

    title.add(Element::label(QStringLiteral("lTitle"), {0, 32, kLandscapeWidth, 6}, QStringLiteral("РОЗПОДІЛ"))
                  .points(11)
                  .bold()
                  .centred());
    Element kind = Element::label(QStringLiteral("lKind"), {0, 38, kLandscapeWidth, 5},
                                  QStringLiteral("виділених бюджетних асигнувань"));
    kind.align = report::HAlign::Center;
    title.add(kind);
    Element fromAccount = Element::label(QStringLiteral("lAccount"), {60, 43, 60, 5}, QStringLiteral("з рахунку № "));
    fromAccount.align = report::HAlign::Right;
    title.add(fromAccount);
    title.add(Element::label(QStringLiteral("Account"), {120, 43, 90, 5}, {}));
    Element from = Element::label(QStringLiteral("lFrom"), {80, 48, 10, 5}, QStringLiteral("від"));
    from.align = report::HAlign::Right;
    title.add(from);
    title.add(Element::label(QStringLiteral("Date"), {90, 48, 50, 5}, {}));
    title.add(Element::label(QStringLiteral("lNo"), {140, 48, 8, 5}, QStringLiteral("№")));
    title.add(Element::label(QStringLiteral("NRGL"), {148, 48, 30, 5}, {}));
    // The heads start at 55 mm and are 15 mm high, so they end at 70, the height of the band. A
    // taller head needs a taller band.
    addHeads(title, localColumns(),
             {QStringLiteral("Код території"), QStringLiteral("Код за ЄДРПОУ"),
              QStringLiteral("Код розпорядника бюджетних коштів"),
              QStringLiteral("Найменування розпорядника бюджетних коштів"),
              QStringLiteral("Код програмної класиф.видатків та кредитування (КПКВК) "), QStringLiteral("КЕКВ"),
              QStringLiteral("№ рахунку розпорядника бюджетних коштів"), QStringLiteral("Сума ,грн"),
              QStringLiteral("Примітка*")},
             55, 15);
    // A pointer, not a copy: the budgets are looked up when the title is printed, so dm and the
    // rows of this table have to be there at that time.
    const data::MemTable *budgets = &dm.dxMemR_ZPBudg;
    // KVK, fund, account, date and number are read from the row that is current when the title is
    // printed. The form shows them once, so they are taken to be the same for the whole
    // distribution.
    title.beforePrint = [budgets](PrintContext &context) {
        const Row &row = context.row();
        context.element(u"Budget").text = budgetLine(*budgets, text(row, u"BUDGET"), row.value(u"KVK").toLongLong());
        context.element(u"KVK").text = zeroFill(row.value(u"KVK"), 2);
        context.element(u"SK").text = printedFund(row.value(u"SK"));
        context.element(u"Account").text = accountOrIban(row.value(u"NLSA"), row.value(u"IBANA"));
        context.element(u"Date").text = dateText(row.value(u"DAGL").toDate());
        context.element(u"NRGL").text = text(row, u"NRGL").trimmed();
    };
    return title;
}

// Builds the main local form: title, numbered column line, rows grouped by territory with a
// subtotal, and page numbers. The settings it needs in closures are copied out here, so changing
// them later does not affect a report already declared.
void declareLocalMain(report::Report &r, common::Tdm &dm)
{
    setLandscape(r);
    r.titleBand = localTitle(dm);
    report::Band numbers(u"columnHeader", 4);
    addNumbers(numbers, localColumns(), 0);
    r.columnHeader = std::move(numbers);

    // Shared between the detail closure, which adds to it, and the footer closures, which print
    // and clear it. The shared_ptr keeps it alive after this function returns, for as long as the
    // bands hold their closures.
    const auto totals = std::make_shared<GroupTotals>();
    const QString cxRiv = dm.settings.cxRiv.trimmed();
    report::Group territory;
    territory.name = QStringLiteral("territory");
    // The key joins UTRV and VTRV into the same code that the Territory cell prints, so a group
    // covers the lines with one visible code. Rows of one territory should come together, or its
    // header and subtotal would appear more than once.
    territory.key = [](const Row &row) { return territoryCode(row.value(u"UTRV"), row.value(u"VTRV")); };
    report::Band header(u"territoryHeader", 10);
    Element name = Element::label(QStringLiteral("TerritoryName"), {0, 1, 150, 5}, {}).points(9);
    name.font.bold = true;
    header.add(name);
    header.add(captionUnder(QStringLiteral("lTerritoryName"), QStringLiteral("TerritoryName"), 150,
                            QStringLiteral("(назва територіальної одиниці)")));
    header.beforePrint = [cxRiv](PrintContext &context) {
        const Row &row = context.row();
        context.element(u"TerritoryName").text = territoryName(cxRiv, row.value(u"NRA"), row.value(u"NOB"));
    };
    territory.header = std::move(header);

    const std::vector<Column> &columns = localColumns();
    report::Band footer(u"territoryFooter", 6);
    // The caption is as wide as the left edge of S0, so the subtotal next to it starts exactly
    // under the amounts.
    Element caption = Element::label(QStringLiteral("lTerritoryTotal"), {0, 0, columns[7].left, 5},
                                     QStringLiteral("Разом щодо територіальної одиниці"))
                          .points(9);
    caption.font.bold = true;
    footer.add(caption);
    Element total =
        Element::label(QStringLiteral("TerritoryTotal"), {columns[7].left, 0, columns[7].width, 5}, {}).points(9);
    total.font.bold = true;
    total.align = report::HAlign::Right;
    footer.add(total);
    footer.beforePrint = [totals](PrintContext &context) {
        context.element(u"TerritoryTotal").text = amountText(totals->s0, kGroupedMask);
    };
    // Runs after the text was taken from the totals. With rows of 100 and 50 the footer prints
    // 150, and the next territory starts again from zero. The flag is ignored, so the reset does
    // not depend on whether the band was printed.
    footer.afterPrint = [totals](PrintContext &, bool) { *totals = {}; };
    territory.footer = std::move(footer);
    r.groups.push_back(std::move(territory));

    report::Band detail(u"detail", 5);
    addCells(detail, columns, 5, {QStringLiteral("S0")});
    // With this budget kind the Programme column prints KFK at width 6; with any other it prints
    // KPK through programmeCode. It is decided once for the whole report.
    const bool functional = dm.settings.BudgetVidB.trimmed() == u"ТКВМБ";
    detail.beforePrint = [totals, functional](PrintContext &context) {
        const Row &row = context.row();
        // Writes a text into the cell named after its column. It captures the context by
        // reference, so it is good only inside this call.
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        set(u"Territory", QString::number(territoryCode(row.value(u"UTRV"), row.value(u"VTRV"))));
        set(u"KOKPO", text(row, u"KOKPO").trimmed());
        set(u"KPOL", zeroFill(row.value(u"KPOL"), 6));
        set(u"POLUT", common::FixUkrLetters(text(row, u"POLUT")));
        set(u"Programme", functional ? zeroFill(row.value(u"KFK"), 6) : programmeCode(row.value(u"KPK")));
        set(u"KEKV", documents::numberText(row.value(u"KEKV")));
        set(u"Account", accountOrIban(row.value(u"NLSK"), row.value(u"IBANK")));
        set(u"S0", amountText(money(row, u"S0"), kGroupedMask));
        set(u"NAZ", common::FixUkrLetters(text(row, u"NAZ")).trimmed());
        // The subtotal relies on this closure running once for each row. It adds the amount itself
        // and not the formatted text, so the mask does not affect the sum.
        totals->s0 += money(row, u"S0");
    };
    r.detail = std::move(detail);
    // The page number takes the last 30 mm: it starts at 247 and ends at 277, flush with the right
    // edge of the table.
    r.pageFooter = report::pageNumberFooter(u"Page", {kLandscapeWidth - 30, 0, 30, 5}, report::HAlign::Right, 8);
}

// The summary's code by the classifier.
QString summaryCode(const QString &budgetVidB, const QVariant &code)
{
    // The budget kind is compared as it is, so the caller passes it trimmed. The width is 6 for
    // the first kind and 7 for the second; any other kind, an empty one included, falls through to
    // programmeCode.
    if (budgetVidB == u"ТКВМБ")
        return zeroFill(code, 6);
    if (budgetVidB == u"ДБ")
        return zeroFill(code, 7);
    return programmeCode(code);
}

// The summary report's table: the title, the heads, the lines and the
// total; `width` of each column in mm.
const std::vector<Column> &summaryColumns()
{
    // The first two widths, 30 and 25, add up to 55, where the total of declareSummaryTable
    // starts, and the third, 40, is the width of that total. A change here has to be repeated
    // there.
    static const std::vector<Column> columns =
        columnsOf({{QStringLiteral("KPK"), 30}, {QStringLiteral("KEKV"), 25}, {QStringLiteral("S0"), 40}});
    return columns;
}

// Builds the small table that both summary reports share. The callers differ in the title, the
// heads, the total caption and `code`, which turns KPK into the printed text. It also creates the
// summary band, and the callers add their signers to it afterwards, so this has to be called
// first.
void declareSummaryTable(report::Report &r, const QString &titleText, const QStringList &heads,
                         const std::function<QString(const QVariant &)> &code, const QString &totalCaption)
{
    setLandscape(r);
    report::Band title(u"summaryTitle", 12);
    Element caption = Element::label(QStringLiteral("lSummary"), {0, 0, kLandscapeWidth, 5}, titleText);
    caption.font.bold = true;
    title.add(caption);
    r.titleBand = std::move(title);
    report::Band header(u"summaryHeader", 6);
    addHeads(header, summaryColumns(), heads, 0, 6);
    r.columnHeader = std::move(header);

    report::Band detail(u"summaryDetail", 5);
    addCells(detail, summaryColumns(), 5, {QStringLiteral("S0")});
    detail.beforePrint = [code](PrintContext &context) {
        const Row &row = context.row();
        context.element(u"KPK").text = code(row.value(u"KPK"));
        context.element(u"KEKV").text = documents::numberText(row.value(u"KEKV"));
        context.element(u"S0").text = amountText(money(row, u"S0"), kGroupedMask);
    };
    r.detail = std::move(detail);
    // Total is the name of the running sum over S0. The element in the summary band refers to it
    // by that name, and so does the closure in declareOpenAllocations that prints the amount in
    // words.
    r.addSum(u"Total", u"S0");

    // The band is 60 mm high although the total needs only the first 6: the rest is room for the
    // signers, the stamp and the notes of the callers.
    report::Band summary(u"summarySummary", 60);
    Element totalLabel = Element::label(QStringLiteral("lTotal"), {0, 1, 55, 5}, totalCaption).points(9);
    totalLabel.font.bold = true;
    summary.add(totalLabel);
    Element total = Element::sumField(u"Total", {55, 1, 40, 5}, u"Total",
                                      report::numberText(data::NumberFormat::parse(kGroupedMask)));
    total.font.bold = true;
    total.align = report::HAlign::Right;
    summary.add(total);
    r.summary = std::move(summary);
    r.pageFooter = report::pageNumberFooter(u"Page", {kLandscapeWidth - 30, 0, 30, 5}, report::HAlign::Right, 8);
}

// ---- TfrmR_DistrPrDbSF ----

const std::vector<Column> &openColumns()
{
    // The widths add up to 277 mm. Other code picks columns by position: 5 and 6 for the bank
    // details, 8 for the note, 10 for S0, 11 and 12 for S1 and S2. Inserting a column means moving
    // those indices and the captions in openTitle.
    static const std::vector<Column> columns = columnsOf({{QStringLiteral("RecNo"), 10},
                                                          {QStringLiteral("Territory"), 12},
                                                          {QStringLiteral("KOKPO"), 18},
                                                          {QStringLiteral("KPOL"), 16},
                                                          {QStringLiteral("POLUT"), 38},
                                                          {QStringLiteral("NAZB"), 30},
                                                          {QStringLiteral("Account"), 46},
                                                          {QStringLiteral("KOD"), 14},
                                                          {QStringLiteral("KPK"), 18},
                                                          {QStringLiteral("KEKV"), 12},
                                                          {QStringLiteral("S0"), 21},
                                                          {QStringLiteral("S1"), 21},
                                                          {QStringLiteral("S2"), 21}});
    return columns;
}

// The title of the open allocations form, including its two-level column heads. The heads are laid
// out by hand here because the bank and "of which" captions each stretch over two columns.
report::Band openTitle(const common::Tdm &dm)
{
    const std::vector<Column> &columns = openColumns();
    report::Band title(u"title", 72);
    Element nameR = Element::label(QStringLiteral("NameR"), {0, 0, 180, 5}, dm.settings.NameR).points(9);
    nameR.font.bold = true;
    title.add(nameR);
    title.add(captionUnder(QStringLiteral("lNameR"), QStringLiteral("NameR"), 180,
                           QStringLiteral("(найменування розпорядника бюджетних коштів)")));
    Element kvkCaption =
        Element::label(QStringLiteral("lKvk"), {0, 11, 150, 5},
                       QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)"))
            .points(9);
    kvkCaption.font.bold = true;
    title.add(kvkCaption);
    title.add(Element::label(QStringLiteral("KVK"), {150, 11, 20, 5}, {}).points(9));
    title.add(Element::label(QStringLiteral("lSk"), {0, 17, 30, 5}, QStringLiteral("Код коштів")).points(9));
    title.add(Element::label(QStringLiteral("SK"), {30, 17, 20, 5}, {}).points(9));
    title.add(Element::label(QStringLiteral("lTitle"), {0, 24, kLandscapeWidth, 6}, QStringLiteral("РОЗПОДІЛ"))
                  .points(11)
                  .bold()
                  .centred());
    title.add(
        Element::label(QStringLiteral("lKind"), {0, 30, kLandscapeWidth, 6}, QStringLiteral("ВІДКРИТИХ АСИГНУВАНЬ"))
            .points(11)
            .bold()
            .centred());
    Element date = Element::label(QStringLiteral("DateLine"), {0, 36, kLandscapeWidth, 5}, {});
    date.align = report::HAlign::Center;
    title.add(date);
    Element unit =
        Element::label(QStringLiteral("lUnit"), {kLandscapeWidth - 20, 41, 20, 4}, QStringLiteral("(грн.)")).points(8);
    unit.align = report::HAlign::Right;
    title.add(unit);

    // Two heads span two columns each, over their own captions.
    const double headTop = 46;
    // 46 and 26 add up to 72, the height of the band, so the heads reach its lower edge and meet
    // the line of column numbers below.
    const double headHeight = 26;
    const QStringList captions = {QStringLiteral("№ з/п"),
                                  QStringLiteral("Код тери-торії"),
                                  QStringLiteral("Код за ЄДРПОУ"),
                                  QStringLiteral("Код розпоряд-ника/ одержувача бюджетних коштів"),
                                  QStringLiteral("Найменування розпорядника/одержувача бюджетних коштів"),
                                  QStringLiteral("найменування банку"),
                                  QStringLiteral("номер рахунку"),
                                  QStringLiteral("Код надходжень СФ"),
                                  QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "),
                                  QStringLiteral("КЕКВ/ ККК"),
                                  QStringLiteral("Сума, усього"),
                                  QStringLiteral("перерахува-ння коштів"),
                                  QStringLiteral("оплата рахунків")};
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        // These four columns sit under a shared head. Their own heads start 8 mm lower and are 8
        // mm shorter, from 54 to 72, which leaves 46 to 54 for the captions placed by `over`.
        const bool under = c.name == u"NAZB" || c.name == u"Account" || c.name == u"S1" || c.name == u"S2";
        Element e =
            Element::label(QStringLiteral("h") + c.name,
                           {c.left, under ? headTop + 8 : headTop, c.width, under ? headHeight - 8 : headHeight},
                           captions.at(qsizetype(i)))
                .points(7)
                .framedToBandBottom();
        e.align = report::HAlign::Center;
        title.add(e);
    }
    const auto over = [&title, headTop](const QString &name, const Column &first, const Column &second,
                                        const QString &caption) {
        // The shared head starts at the left edge of the first column and is as wide as both: 30 +
        // 46 = 76 mm for the bank details and 21 + 21 = 42 mm for S1 and S2. The two columns have
        // to be neighbours.
        Element e = Element::label(name, {first.left, headTop, first.width + second.width, 8}, caption)
                        .points(7)
                        .centred()
                        .framed();
        title.add(e);
    };
    over(QStringLiteral("hBank"), columns[5], columns[6], QStringLiteral("Банківські реквізити"));
    over(QStringLiteral("hOfWhich"), columns[11], columns[12], QStringLiteral("У тому числі"));
    title.beforePrint = [](PrintContext &context) {
        const Row &row = context.row();
        context.element(u"KVK").text = zeroFill(row.value(u"KVK"), 2);
        context.element(u"SK").text = printedFund(row.value(u"SK"));
        context.element(u"DateLine").text = distributionDateLine(row.value(u"DAGL").toDate(), row.value(u"NRGL"));
    };
    return title;
}

// Builds the main open allocations form: numbered rows, an optional note line below a row, and
// totals for each office. The detail closure gathers the office totals and the footer closures
// print and clear them, as in declareLocalMain.
void declareOpenMain(report::Report &r, common::Tdm &dm)
{
    setLandscape(r);
    const std::vector<Column> &columns = openColumns();
    r.titleBand = openTitle(dm);
    report::Band numbers(u"columnHeader", 4);
    addNumbers(numbers, columns, 0);
    r.columnHeader = std::move(numbers);

    const auto totals = std::make_shared<GroupTotals>();
    report::Band detail(u"detail", 5);
    addCells(detail, columns, 5,
             {QStringLiteral("RecNo"), QStringLiteral("S0"), QStringLiteral("S1"), QStringLiteral("S2")});
    // Replaces the plain cell of the first column by one that counts the rows, so RecNo has to
    // stay first in openColumns. The closure below therefore sets no text for it.
    detail.elements.front() = recordNumberCell(columns.front());
    detail.beforePrint = [totals](PrintContext &context) {
        const Row &row = context.row();
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        // Trimmed first, because the cell is left blank only for exactly "0"; any other code is
        // printed as it stands.
        const QString kod = text(row, u"KOD").trimmed();
        set(u"Territory", QString::number(territoryCode(row.value(u"UTRV"), row.value(u"VTRV"))));
        set(u"KOKPO", text(row, u"KOKPO").trimmed());
        set(u"KPOL", zeroFill(row.value(u"KPOL"), 6));
        set(u"POLUT", common::FixUkrLetters(text(row, u"POLUT")).trimmed());
        set(u"NAZB", common::FixUkrLetters(text(row, u"NAZB")));
        set(u"Account", accountOrIban(row.value(u"NLSK"), row.value(u"IBANK")));
        set(u"KOD", kod == u"0" ? QString() : kod);
        set(u"KPK", zeroFill(row.value(u"KPK"), 7));
        set(u"KEKV", documents::numberText(row.value(u"KEKV")));
        set(u"S0", amountText(money(row, u"S0"), kPlainMask));
        set(u"S1", amountText(money(row, u"S1"), kPlainMask));
        set(u"S2", amountText(money(row, u"S2"), kPlainMask));
        totals->s0 += money(row, u"S0");
        totals->s2 += money(row, u"S2");
    };
    // A second line under the row for its NAZ, added as a child of the detail band. It starts at
    // the KPK column, 184 mm from the left, and takes the remaining 93 mm.
    report::Band note(u"note", 5);
    const Column &from = columns[8];
    note.add(Element::label(QStringLiteral("NAZ"), {from.left, 0, kLandscapeWidth - from.left, 5}, {}).points(8));
    note.beforePrint = [](PrintContext &context) {
        // A blank or space-only note suppresses the whole band, so rows without a note take no
        // extra height. Otherwise the text is printed in brackets.
        const QString naz = text(context.row(), u"NAZ").trimmed();
        if (naz.isEmpty())
            context.suppress();
        else
            context.element(u"NAZ").text = QStringLiteral("( ") + naz + QStringLiteral(" )");
    };
    detail.addChild(std::move(note));
    r.detail = std::move(detail);

    report::Group office;
    office.name = QStringLiteral("office");
    // Offices are grouped by UTRV alone, not by the joined code of the local form, so rows that
    // differ only in VTRV share one total.
    office.setKeyField(QStringLiteral("UTRV"));
    report::Band footer(u"officeFooter", 6);
    Element caption = Element::label(QStringLiteral("OfficeName"), {0, 0, columns[10].left, 5}, {}).points(9);
    caption.font.bold = true;
    footer.add(caption);
    for (const char *field : {"S0", "S2"}) {
        // The second character of the field name picks the column: "S0" goes to index 10 and "S2"
        // to index 12. The names built from it, TotalS0 and TotalS2, are those the footer closure
        // fills.
        const Column &c = field[1] == '0' ? columns[10] : columns[12];
        Element total =
            Element::label(QStringLiteral("Total") + QLatin1String(field), {c.left, 0, c.width, 5}, {}).points(8);
        total.align = report::HAlign::Right;
        total.font.bold = true;
        footer.add(total);
    }
    const bool firstLevel = dm.settings.cxRiv.trimmed() == u"1";
    footer.beforePrint = [totals, firstLevel](PrintContext &context) {
        // At other levels the footer is switched off before its texts are set. The level is fixed
        // when the form is declared, so the band stays off for the whole report.
        if (!firstLevel) {
            context.band().enabled = false;
            return;
        }
        context.element(u"OfficeName").text =
            QStringLiteral("Разом щодо ") + common::FixUkrLettersPrint(text(context.row(), u"NOB"));
        context.element(u"TotalS0").text = amountText(totals->s0, kGroupedMask);
        context.element(u"TotalS2").text = amountText(totals->s2, kGroupedMask);
    };
    // The reset is in afterPrint and ignores the flag, so the totals start afresh for the next
    // office whether or not the footer appeared.
    footer.afterPrint = [totals](PrintContext &, bool) { *totals = {}; };
    office.footer = std::move(footer);
    r.groups.push_back(std::move(office));
    r.pageFooter = report::pageNumberFooter(u"Page", {kLandscapeWidth - 30, 0, 30, 5}, report::HAlign::Right, 8);
}

// ---- TfrmR_DistrPrDbMF ----

const std::vector<Column> &transferColumns()
{
    // The widths add up to 277 mm. The heads and the summary take columns by position: 4 for the
    // captions of the totals, 5 and 6 for the two funds. General and Special are not fields of the
    // row but amounts worked out by the two functions below.
    static const std::vector<Column> columns = columnsOf({{QStringLiteral("RecNo"), 12},
                                                          {QStringLiteral("MF"), 25},
                                                          {QStringLiteral("BudgetName"), 90},
                                                          {QStringLiteral("KEKV"), 20},
                                                          {QStringLiteral("Account"), 45},
                                                          {QStringLiteral("General"), 30},
                                                          {QStringLiteral("Special"), 30},
                                                          {QStringLiteral("NAZ"), 25}});
    return columns;
}

// A transfer's amount goes under the fund it was given from: the special
// fund for SK 6 or 7, the general fund for any other.
bool fromSpecialFund(const Row &row)
{
    return printedFund(row.value(u"SK")) == u"1";
}

// Together with specialAmount this splits S0: one of them gives the amount and the other an empty
// Money. For SK 7 and S0 of 250, General gets nothing and Special gets 250. The cells and the
// report sums use the same two functions, so the totals agree with the lines.
data::Money generalAmount(const Row &row)
{
    return fromSpecialFund(row) ? data::Money() : money(row, u"S0");
}

data::Money specialAmount(const Row &row)
{
    return fromSpecialFund(row) ? money(row, u"S0") : data::Money();
}

// The title of the transfer register. It prints KVK, KPK and KKD once above the table, from the
// row that is current at that moment, so the rows of one register are taken to share them.
report::Band transferTitle(common::Tdm &dm)
{
    const std::vector<Column> &columns = transferColumns();
    report::Band title(u"title", 84);
    title.add(Element::label(QStringLiteral("lTitle"), {0, 0, kLandscapeWidth, 6}, QStringLiteral("РЕЄСТР"))
                  .points(11)
                  .bold()
                  .centred());
    title.add(Element::label(QStringLiteral("lKind"), {0, 6, kLandscapeWidth, 6},
                             QStringLiteral("на перерахування міжбюджетних трансфертів"))
                  .points(11)
                  .bold()
                  .centred());
    Element date = Element::label(QStringLiteral("DateLine"), {0, 12, kLandscapeWidth, 5}, {});
    date.align = report::HAlign::Center;
    title.add(date);
    Element kvkCaption =
        Element::label(QStringLiteral("lKvk"), {0, 19, 150, 5},
                       QStringLiteral("Код відомчої класифікації видатків та кредитування бюджету (КВК)"))
            .points(9);
    kvkCaption.font.bold = true;
    title.add(kvkCaption);
    title.add(Element::label(QStringLiteral("KVK"), {150, 19, 20, 5}, {}).points(9));
    Element nameR = Element::label(QStringLiteral("NameR"), {0, 25, 180, 5}, dm.settings.NameR).points(9);
    nameR.font.bold = true;
    title.add(nameR);
    title.add(captionUnder(QStringLiteral("lNameR"), QStringLiteral("NameR"), 180,
                           QStringLiteral("(найменування головного розпорядника бюджетних коштів)")));
    title.add(Element::label(QStringLiteral("lKpk"), {0, 36, 110, 5},
                             QStringLiteral("Код програмної класифікації видатків та кредитування (КПКВК) "))
                  .points(9));
    title.add(Element::label(QStringLiteral("KPK"), {110, 36, 20, 5}, {}).points(9));
    title.add(Element::label(QStringLiteral("KpkName"), {130, 36, kLandscapeWidth - 130, 5}, {}).points(9));
    title.add(Element::label(QStringLiteral("lKkd"), {0, 42, 110, 5}, QStringLiteral("Код класифікації доходів (ККД)"))
                  .points(9));
    title.add(Element::label(QStringLiteral("KKD"), {110, 42, 20, 5}, {}).points(9));
    Element unit =
        Element::label(QStringLiteral("lUnit"), {kLandscapeWidth - 20, 48, 20, 4}, QStringLiteral("(грн.)")).points(8);
    unit.align = report::HAlign::Right;
    title.add(unit);

    const double headTop = 53;
    const QStringList captions = {QStringLiteral("№ з/п"),
                                  QStringLiteral("Код бюджету"),
                                  QStringLiteral("Найменування бюджету"),
                                  QStringLiteral("КЕКВ/ ККК"),
                                  QStringLiteral("N рахунка"),
                                  QStringLiteral("загальний фонд"),
                                  QStringLiteral("спеціальний фонд"),
                                  QStringLiteral("Примітка")};
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        // The two fund heads start 7 mm lower and are 13 mm high instead of 20, so they end at 73
        // like the others. The gap above them is filled by the shared head hSum.
        const bool under = c.name == u"General" || c.name == u"Special";
        Element e = Element::label(QStringLiteral("h") + c.name,
                                   {c.left, under ? headTop + 7 : headTop, c.width, under ? 20.0 - 7 : 20.0},
                                   captions.at(qsizetype(i)))
                        .points(7)
                        .centred()
                        .framed();
        title.add(e);
    }
    // Covers General and Special together: 30 + 30 = 60 mm wide and 7 mm high. It relies on the
    // two columns standing side by side.
    Element sum =
        Element::label(QStringLiteral("hSum"), {columns[5].left, headTop, columns[5].width + columns[6].width, 7},
                       QStringLiteral("Сума"))
            .points(7)
            .centred()
            .framed();
    title.add(sum);
    // The column numbers belong to the title here and follow the heads at 53 + 20 = 73 mm. The
    // other two main forms put them in a column header band instead.
    addNumbers(title, columns, headTop + 20);

    // Taken once when the form is declared and kept by the closure, which needs it to turn KPK and
    // the budget code into a name.
    const common::NameCaches caches = dm.nameCaches();
    title.beforePrint = [caches](PrintContext &context) {
        const Row &row = context.row();
        context.element(u"DateLine").text = distributionDateLine(row.value(u"DAGL").toDate(), row.value(u"NRGL"));
        context.element(u"KVK").text = zeroFill(row.value(u"KVK"), 2);
        context.element(u"KPK").text = zeroFill(row.value(u"KPK"), 7);
        context.element(u"KpkName").text =
            common::KpkName(caches, row.value(u"KPK").toLongLong(), text(row, u"BUDGET").trimmed());
        context.element(u"KKD").text = zeroFill(row.value(u"KKD"), 7);
    };
    return title;
}

report::Band transferSummary(const common::Settings &settings)
{
    const std::vector<Column> &columns = transferColumns();
    report::Band summary(u"summary", 48);
    // Adds a caption and both fund sums on one line. The suffix makes the element names unique,
    // such as GeneralTotal and GeneralGrandTotal, while the sum behind them is named by the fund
    // alone. The lambda holds references to locals, so it is used only inside this function.
    const auto totalLine = [&summary, &columns](const QString &suffix, double top, const QString &caption, bool bold) {
        Element label =
            Element::label(QStringLiteral("l") + suffix, {columns[4].left, top, columns[4].width, 5}, caption)
                .points(9);
        label.font.bold = bold;
        summary.add(label);
        for (const char *fund : {"General", "Special"}) {
            // The first letter of the fund picks its column: 'G' for General at index 5, otherwise
            // Special at index 6. The fund name is also the name of the sum that declareTransfers
            // adds.
            const Column &c = fund[0] == 'G' ? columns[5] : columns[6];
            Element e =
                Element::sumField(QLatin1String(fund) + suffix, {c.left, top, c.width, 5}, QString::fromLatin1(fund),
                                  report::numberText(data::NumberFormat::parse(kGroupedMask)));
            e.font.bold = bold;
            e.font.pointSize = 8;
            e.align = report::HAlign::Right;
            summary.add(e);
        }
    };
    totalLine(QStringLiteral("Total"), 0, QStringLiteral("Разом"), false);
    // Shows the same two sums as the line above, in bold: the register has no groups, so both
    // lines cover all of its rows.
    totalLine(QStringLiteral("GrandTotal"), 6, QStringLiteral("УСЬОГО"), true);
    // Differs from addSigner in having a caption under the person as well, in the distance between
    // the columns, and in cutting the post to 125 characters after trimming.
    const auto signer = [&summary](const QString &name, double top, const QString &post, const QString &person) {
        summary.add(Element::label(QStringLiteral("P") + name, {0, top, 120, 5}, post.trimmed().left(125)).points(9));
        summary.add(Element::label(QStringLiteral("l") + name + QStringLiteral("Sign"), {125, top + 5, 40, 4},
                                   QStringLiteral("(підпис)"))
                        .points(7));
        summary.add(Element::label(name, {180, top, 90, 5}, person.trimmed()).points(9));
        summary.add(Element::label(QStringLiteral("l") + name + QStringLiteral("Name"), {180, top + 5, 90, 4},
                                   QStringLiteral("(ініціали, прізвище)"))
                        .points(7));
    };
    signer(QStringLiteral("Ker"), 16, settings.PKer, settings.Ker);
    signer(QStringLiteral("Buh"), 30, settings.PBuh, settings.Buh);
    return summary;
}

} // namespace

// Fills both reports of the local budget: `main` with the rows by territory and `summary` with the
// amounts by code. The signers, the stamp and the note go only to the summary, so that report
// closes the printed document.
void declareLocalBudget(report::Report &main, report::Report &summary, common::Tdm &dm)
{
    declareLocalMain(main, dm);
    // Trimmed here because summaryCode compares the exact text. The closure keeps its own copy and
    // does not look at the settings again while printing.
    const QString budgetVidB = dm.settings.BudgetVidB.trimmed();
    declareSummaryTable(
        summary,
        QStringLiteral("у т.ч. в розрізі розпорядників бюджетних коштів (одержувачів бюджетних коштів) щодо КПКВК "
                       "та КЕКВ"),
        {QStringLiteral("КПК"), QStringLiteral("КЕКВ"), QStringLiteral("Сума")},
        [budgetVidB](const QVariant &code) { return summaryCode(budgetVidB, code); }, QStringLiteral("Сума усього:"));
    // The band exists because declareSummaryTable has just created it; dereferencing it before
    // that call would be undefined. The elements below start at 10 mm, under the total, which ends
    // at 6, and the note ends at 43, inside the 60 mm of the band.
    report::Band &band = *summary.summary;
    const common::Settings &settings = dm.settings;
    addSigner(band, QStringLiteral("Keru"), 10, settings.PKeru, settings.Keru);
    addSigner(band, QStringLiteral("Buh"), 20, settings.PBuh, settings.Buh);
    band.add(Element::label(QStringLiteral("lStamp"), {0, 30, 20, 5}, QStringLiteral("М.П.")).points(9));
    band.add(
        Element::label(QStringLiteral("lNote"), {0, 38, kLandscapeWidth, 5},
                       QStringLiteral("* Якщо перерахування коштів проводиться за цільовим спрямуванням, то робиться "
                                      "відповідна примітка щодо призначення коштів."))
            .points(8));
}

// Fills both reports of the open allocations. The summary prints its codes through codeText(7),
// the width the main form uses for its KPK column, so a code looks the same in both.
void declareOpenAllocations(report::Report &main, report::Report &summary, common::Tdm &dm)
{
    declareOpenMain(main, dm);
    declareSummaryTable(summary,
                        QStringLiteral("Сума, усього, у тому числі щодо Головних управлінь Тарвель в Автономній "
                                       "республіці Крим, областях, містах Києві та Севастополі, КПКВК та КЕКВ/ККК"),
                        {QStringLiteral("КПКВК"), QStringLiteral("КЕКВ/ККК"), QStringLiteral("Сума")}, codeText(7),
                        QStringLiteral("Сума, всього:"));
    report::Band &band = *summary.summary;
    band.add(Element::label(QStringLiteral("lWords"), {0, 7, 30, 5}, QStringLiteral("Суму словами:")).points(9));
    band.add(Element::label(QStringLiteral("Words"), {30, 7, kLandscapeWidth - 30, 5}, {}).points(9));
    // The words are made from the same sum Total that the figure above shows, so the two cannot
    // differ. It is read when the summary band is printed, after the rows have been added up.
    band.beforePrint = [](PrintContext &context) { context.element(u"Words").text = wordsOf(context.sum(u"Total")); };
    const common::Settings &settings = dm.settings;
    // The signers stand 6 mm lower than in the local form because the line with the amount in
    // words takes the place from 7 to 12 mm.
    addSigner(band, QStringLiteral("Keru"), 16, settings.PKeru, settings.Keru);
    addSigner(band, QStringLiteral("Buh"), 26, settings.PBuh, settings.Buh);
    band.add(Element::label(QStringLiteral("lStamp"), {0, 36, 20, 5}, QStringLiteral("М.П.")).points(9));
}

// Fills the transfer register, which is a single report: its totals and signers are in its own
// summary band, and no separate summary table is declared.
void declareTransfers(report::Report &main, common::Tdm &dm)
{
    setLandscape(main);
    const std::vector<Column> &columns = transferColumns();
    main.titleBand = transferTitle(dm);
    report::Band detail(u"detail", 5);
    addCells(detail, columns, 5, {QStringLiteral("RecNo"), QStringLiteral("General"), QStringLiteral("Special")});
    // The first cell becomes the row counter, as in declareOpenMain, so RecNo has to stay the
    // first of transferColumns.
    detail.elements.front() = recordNumberCell(columns.front());
    // Read row by row while printing, so dm.tbBudMF has to stay filled until the report is done. A
    // code not found there leaves the budget name empty.
    const data::MemTable *budgets = &dm.tbBudMF;
    detail.beforePrint = [budgets](PrintContext &context) {
        const Row &row = context.row();
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        set(u"MF", text(row, u"MF").trimmed());
        set(u"BudgetName", transferBudgetName(*budgets, text(row, u"MF")));
        set(u"KEKV", documents::numberText(row.value(u"KEKV")));
        set(u"General", amountText(generalAmount(row), kPlainMask));
        set(u"Special", amountText(specialAmount(row), kPlainMask));
        set(u"NAZ", text(row, u"NAZ").trimmed());
    };
    main.detail = std::move(detail);
    // The sums are computed by function because no field holds the amounts already split by fund.
    // Their names are those the summary band refers to; a name changed here has to change in
    // transferSummary too.
    main.addSum(u"General", [](const Row &row) { return QVariant::fromValue(generalAmount(row)); });
    main.addSum(u"Special", [](const Row &row) { return QVariant::fromValue(specialAmount(row)); });
    main.summary = transferSummary(dm.settings);
    main.pageFooter = report::pageNumberFooter(u"Page", {kLandscapeWidth - 30, 0, 30, 5}, report::HAlign::Right, 8);
}

} // namespace distributions::printing
