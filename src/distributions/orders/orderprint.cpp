/*
 * Prints an order from an exchange file: readOrderFile loads the rows into a memory table,
 * declareOrder builds the bands of the form over them, and report::layOut turns the two into
 * pages. Bands are declared with fixed captions and empty elements, whose texts are set by name in
 * the beforePrint functions once a row is at hand, so the names used there must match the declared
 * ones. layOutOrderFile gives the pages without any dialog, while ShowR_OrderPr adds the file
 * choice, the preview and the error message.
 */
#include "distributions/orders/orderprint.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "distributions/prints/printbands.h"
#include "distributions/prints/printvalues.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"

#include <QDate>
#include <QStringList>

namespace distributions {

namespace {

using printing::Column;
using report::Element;
using report::PrintContext;
using report::Row;

// A4 is 210 mm wide, and the left and right margins of 10 mm set in declareOrder leave 190.
constexpr double kPortraitWidth = 190; // mm between the margins of A4 portrait

// Used for texts in all bands, so that blanks padding a dBase character field do not reach the
// page.
QString orderField(const Row &row, QStringView field)
{
    return documents::textOf(row.value(field)).trimmed();
}

// The widths add up to kPortraitWidth: 8 + 14 + 32 + 14 + 16 + 11 + 46 + 23 + 26 = 190, so a
// column can only grow at the cost of another. The heads, the column numbers and the cells are all
// built from this list, which keeps them aligned. "Programme" and "Account" are names of cells,
// not fields of the file; the detail band fills them itself.
const std::vector<Column> &orderColumns()
{
    static const std::vector<Column> columns = printing::columnsOf({{QStringLiteral("RecNo"), 8},
                                                                    {QStringLiteral("KPOL"), 14},
                                                                    {QStringLiteral("POLUT"), 32},
                                                                    {QStringLiteral("KVK"), 14},
                                                                    {QStringLiteral("Programme"), 16},
                                                                    {QStringLiteral("KEKV"), 11},
                                                                    {QStringLiteral("Account"), 46},
                                                                    {QStringLiteral("S0"), 23},
                                                                    {QStringLiteral("NAZ"), 26}});
    return columns;
}

// The budget's name (the fourth part of BUDG, empty until a budget is
// chosen), ", " and the row's budget code.
QString orderBudgetLine(const QString &budg, const QString &budget)
{
    // Parts are counted from 0, so 3 is the fourth. With BUDG "1-2-3-City" and the row's code
    // "0100" the line is "City, 0100"; with an empty BUDG it is ", 0100".
    return budg.section(u'-', 3, 3).trimmed() + QStringLiteral(", ") + budget;
}

// A "ТКВМБ" order's file has no functional code but the typical one, so
// that column shows TPKVKMB; any other classifier the programme code.
QString orderProgramme(bool functional, const Row &row)
{
    return functional ? orderField(row, u"TPKVKMB") : programmeCode(row.value(u"KPK"));
}

// The small centred text under a line to be filled in, naming what stands above it.
Element smallCaption(const QString &name, const QRectF &box, const QString &text)
{
    Element e = Element::label(name, box, text).points(7);
    e.align = report::HAlign::Center;
    return e;
}

// Only NameK is known while the band is built; the other values come from a row of the file and
// stay empty until beforePrint.
report::Band orderTitle(const common::Tdm &dm)
{
    const common::Settings &settings = dm.settings;
    report::Band title(u"title", 96);
    title.add(Element::label(QStringLiteral("NameK"), {0, 0, 110, 5}, settings.NameK).points(9));
    title.add(smallCaption(QStringLiteral("lNameK"), {0, 5, 110, 4}, QStringLiteral("(найменування органу Тарвель)")));
    title.add(Element::label(QStringLiteral("Budget"), {0, 11, 110, 5}, {}).points(9));
    title.add(smallCaption(QStringLiteral("lBudget"), {0, 16, 110, 4}, QStringLiteral("(назва бюджету, код бюджету)")));

    // The approval block takes the right 70 mm, from 120 to 190, clear of the 110 mm used by the
    // institution and the budget on the left.
    const double right = 120;
    const double blockWidth = kPortraitWidth - right;
    title.add(Element::label(QStringLiteral("lApprove"), {right, 0, blockWidth, 5}, QStringLiteral("ЗАТВЕРДЖУЮ")));
    title.add(Element::label(QStringLiteral("PON"), {right, 6, blockWidth, 5}, {}).points(9));
    title.add(smallCaption(QStringLiteral("lPon"), {right, 11, blockWidth, 4}, QStringLiteral("( посада )")));
    title.add(Element::label(QStringLiteral("FN"), {right, 15, blockWidth, 5}, {}).points(9));
    title.add(smallCaption(QStringLiteral("lFn"), {right, 20, blockWidth, 4}, QStringLiteral("(підпис)")));
    title.add(Element::label(QStringLiteral("lStamp"), {right, 25, blockWidth, 5},
                             QStringLiteral("М.П. \"____\" _________________20__ року"))
                  .points(9));

    title.add(Element::label(QStringLiteral("lTitle"), {0, 34, kPortraitWidth, 6}, QStringLiteral("Розпорядження"))
                  .points(12)
                  .bold()
                  .centred());
    // The fund text is aligned right and ends at 128, where the account begins, so the two read as
    // one line whatever the length of the text. Together they fill the width: 128 + 62 = 190.
    Element fund = Element::label(QStringLiteral("FundLine"), {0, 41, 128, 5}, {});
    fund.align = report::HAlign::Right;
    title.add(fund);
    Element account = Element::label(QStringLiteral("NLSA"), {128, 41, 62, 5}, {});
    account.font.bold = true;
    title.add(account);
    Element from = Element::label(QStringLiteral("lFrom"), {40, 48, 10, 5}, QStringLiteral("від"));
    from.align = report::HAlign::Right;
    title.add(from);
    title.add(Element::label(QStringLiteral("Date"), {50, 48, 50, 5}, {}));
    title.add(Element::label(QStringLiteral("lNo"), {100, 48, 8, 5}, QStringLiteral("№ ")));
    title.add(Element::label(QStringLiteral("NRGL"), {108, 48, 30, 5}, {}));
    title.add(smallCaption(QStringLiteral("lDate"), {50, 53, 50, 4}, QStringLiteral("(число, місяць, рік)")));
    Element unit =
        Element::label(QStringLiteral("lUnit"), {kPortraitWidth - 20, 53, 20, 4}, QStringLiteral("(грн.)")).points(8);
    unit.align = report::HAlign::Right;
    title.add(unit);

    // The captions follow the order of orderColumns. The seventh, over "Account", is empty because
    // its wording depends on the row's SK; beforePrint sets it through the element "hAccount". The
    // last two numbers add up to the band's height, 58 + 38 = 96, so a change of one asks for a
    // change of the others.
    printing::addHeads(title, orderColumns(),
                       {QStringLiteral("№ з/п"), QStringLiteral("Код головного розпорядника бюджетних коштів"),
                        QStringLiteral("Найменування головного розпорядника бюджетних коштів"),
                        QStringLiteral("Код відомчої класиф. видатків та кредитування бюджету (КВК)"),
                        QStringLiteral("Код програмної класиф. видатків та кредитування (КПКВК) "),
                        QStringLiteral("КЕКВ"), QString(), QStringLiteral("Сума"), QStringLiteral("Примітка*")},
                       58, 38);
    // The budget text is copied into the function below, which therefore keeps no reference to dm.
    const QString budg = settings.BUDG;
    title.beforePrint = [budg](PrintContext &context) {
        const Row &row = context.row();
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        set(u"Budget", orderBudgetLine(budg, orderField(row, u"BUDGET")));
        set(u"PON", orderField(row, u"PON"));
        set(u"FN", orderField(row, u"FN"));
        set(u"FundLine", orderFundLine(row.value(u"SK")));
        set(u"NLSA", orderField(row, u"NLSA"));
        set(u"Date", dateText(row.value(u"DAGL").toDate()));
        set(u"NRGL", orderField(row, u"NRGL"));
        set(u"hAccount", orderAccountHead(row.value(u"SK")));
    };
    return title;
}

// "Усього" and the words of the total, kept on the page of the closing note
// and the signer that follow it.
report::Band orderSummary()
{
    report::Band total(u"summary", 12);
    total.keepWithNext = true;
    Element caption = Element::label(QStringLiteral("lTotal"), {0, 1, 20, 5}, QStringLiteral("Усього"));
    caption.font.bold = true;
    total.add(caption);
    total.add(Element::label(QStringLiteral("Words"), {20, 1, kPortraitWidth - 20, 5}, {}));
    total.add(
        smallCaption(QStringLiteral("lWords"), {20, 6, kPortraitWidth - 20, 4}, QStringLiteral("(сума словами)")));
    // The total exists only after the detail rows have been counted in, so its words are made when
    // the band is printed. "Total" is the sum that declareOrder registers with addSum.
    total.beforePrint = [](PrintContext &context) { context.element(u"Words").text = wordsOf(context.sum(u"Total")); };

    report::Band closing(u"closing", 24);
    closing.add(
        Element::label(QStringLiteral("lNote"), {0, 1, kPortraitWidth, 8},
                       QStringLiteral("* Реквізити банку, в якому відкритий рахунок, на який спрямовуються кошти за "
                                      "операціями із фінансування, та інша інформація"))
            .points(8));
    closing.add(Element::label(QStringLiteral("lResponsible"), {0, 14, 50, 5}, QStringLiteral("Відповідальна особа"))
                    .points(9));
    closing.add(Element::label(QStringLiteral("lSign"), {60, 14, 30, 5}, QStringLiteral("(підпис) ")).points(9));
    closing.add(Element::label(QStringLiteral("FB"), {100, 14, 90, 5}, {}).points(9));
    // The signer is taken from the row at hand when the closing band prints, not from the
    // settings, so the form shows who signed the order in the file.
    closing.beforePrint = [](PrintContext &context) {
        context.element(u"FB").text = common::FixUkrLettersPrint(orderField(context.row(), u"FB"));
    };
    // The closing note is a child of the total and is moved into it, so nothing may be added to
    // `closing` after this point.
    total.addChild(std::move(closing));
    return total;
}

// Puts the bands together. dm is read only while they are being built: what the print functions
// need later, the budget text and the classifier flag, is copied into them.
void declareOrder(report::Report &r, const common::Tdm &dm)
{
    r.title = QStringLiteral("Розпорядження");
    r.page.orientation = report::Orientation::Portrait;
    r.page.margins = {10, 8, 10, 8};
    r.titleBand = orderTitle(dm);
    report::Band numbers(u"columnHeader", 4);
    // The row of column numbers is a column header of its own, apart from the heads, which belong
    // to the title.
    printing::addNumbers(numbers, orderColumns(), 0);
    r.columnHeader = std::move(numbers);

    report::Band detail(u"detail", 5);
    printing::addCells(detail, orderColumns(), 5, {QStringLiteral("S0")});
    // Replaces the first cell made by addCells, since the file is read without a RecNo field and
    // the number has to be counted while printing. This relies on RecNo being the first column and
    // must come after addCells.
    detail.elements.front() = printing::recordNumberCell(orderColumns().front());
    // The classifier is the same for the whole order, so it is looked up once and not for each
    // row.
    const bool functional = dm.settings.BudgetVidB.trimmed() == u"ТКВМБ";
    // Fills the eight cells after the record number. The names passed to set are those of
    // orderColumns; "Programme" comes from TPKVKMB or KPK, and "Account" from NLSK, the
    // recipient's account, whereas the title shows NLSA.
    detail.beforePrint = [functional](PrintContext &context) {
        const Row &row = context.row();
        const auto set = [&context](QStringView name, const QString &value) { context.element(name).text = value; };
        set(u"KPOL", zeroFill(row.value(u"KPOL"), 6));
        set(u"POLUT", orderField(row, u"POLUT"));
        set(u"KVK", zeroFill(row.value(u"KVK"), 2));
        set(u"Programme", orderProgramme(functional, row));
        set(u"KEKV", documents::numberText(row.value(u"KEKV")));
        set(u"Account", orderField(row, u"NLSK"));
        set(u"S0", printing::amountText(documents::moneyOf(row.value(u"S0")), printing::kGroupedMask));
        set(u"NAZ", orderField(row, u"NAZ"));
    };
    r.detail = std::move(detail);
    // Adds up S0 over the rows under the name that orderSummary asks for; the two names must stay
    // the same.
    r.addSum(u"Total", u"S0");
    r.summary = orderSummary();
    r.pageFooter = report::pageNumberFooter(u"Page", {kPortraitWidth - 30, 0, 30, 5}, report::HAlign::Right, 8);
}

} // namespace

// Fills `rows` in three steps: open the query on the file, check the stored values, load. An
// exception from either of the first two leaves `rows` as it was.
void readOrderFile(const QString &path, data::MemTable &rows)
{
    // The same 18 fields as in the select below. A field added to the query belongs here too, or
    // its values go into the form unchecked.
    static const QStringList kRead =
        QStringLiteral("Nrgl Dagl Nlsa Kpol Polut Kvk tpkvkmb Kpk Kekv Nlsk S0 Naz Sk Fn Pon Fb Pob Budget")
            .split(u' ');
    // Opened for reading only, as the file is used where it lies. The connection is declared
    // before the query that points to it, so it is destroyed after it.
    sql::Connection connection(QString(), sql::Connection::Access::ReadOnly);
    sql::Query qrSelR_Order(&connection, QStringLiteral("qrSelR_Order"));
    // The statement comes in two pieces, and the file is put between them: the first ends with
    // "from", the second begins with the alias fr that the field names use. The sort order also
    // decides which row comes first and so fills the title.
    documents::openFileQuery(connection, qrSelR_Order, path,
                             QStringLiteral("select fr.Nrgl, fr.Dagl, fr.Nlsa, fr.Kpol, fr.Polut, fr.Kvk, fr.tpkvkmb, "
                                            "fr.Kpk, fr.Kekv,\n"
                                            "       fr.Nlsk, fr.S0, fr.Naz, fr.Sk, fr.Fn, fr.Pon, fr.Fb, fr.Pob, "
                                            "fr.Budget\n"
                                            "from"),
                             QStringLiteral(" fr\norder by fr.Kpol, fr.Nlsk, fr.Kekv"));
    // Reads the file a second time, directly as a dBase table, before any row is loaded.
    dbf::checkValuesReadable(dbf::DbfTable(path), kRead);
    sql::loadMemTable(qrSelR_Order, rows);
}

report::LaidOutDocument layOutOrder(common::Tdm &dm, data::MemTable &rows)
{
    // An order without rows has nothing to fill its title from, so an empty document is returned
    // before a report is built.
    if (rows.rowCount() == 0)
        return {};
    report::Report order;
    order.setRows(sql::rowSourceOf(rows));
    declareOrder(order, dm);
    return report::layOut(order);
}

// Goes from path to pages with no dialog or message; errors of reading pass on to the caller.
report::LaidOutDocument layOutOrderFile(common::Tdm &dm, const QString &path)
{
    data::MemTable rows(QStringLiteral("qrSelR_Order"));
    readOrderFile(path, rows);
    return layOutOrder(dm, rows);
}

void ShowR_OrderPr(common::Tdm &dm, QWidget *parent)
{
    // The six question marks of the second pattern stand for the ddMMyy part of a name made by
    // orderExchangeFile, such as fr050326.dbf.
    const QString path =
        ui::chooseFileToOpen(parent, QStringLiteral("Документи в файлі DBF"),
                             QStringLiteral("Файл бази даних (*.dbf) (Fr??????.dbf)"), ui::exportFolder());
    if (path.isEmpty())
        return;
    // Reading, laying out and the preview are all covered, so a qz::Error from any of them ends in
    // the one message below; exceptions of other types pass through.
    try {
        data::MemTable rows(QStringLiteral("qrSelR_Order"));
        readOrderFile(path, rows);
        // Checked here as well as in layOutOrder, because an empty document would otherwise still
        // open a preview.
        if (rows.rowCount() == 0)
            return;
        ui::showReportPreview(layOutOrder(dm, rows), parent);
    } catch (const qz::Error &error) {
        ui::messages().error(common::loadFailureText() + QLatin1Char('\r') + error.message());
    }
}

} // namespace distributions
