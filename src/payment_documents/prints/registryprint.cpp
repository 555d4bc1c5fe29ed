/*
 * Lays out an exchange file as a print of two parts and previews it. The rows are read into a
 * memory table through a read-only connection, and the fields are checked before any is used by
 * name. That table feeds the list directly and the totals by account and KEKV through a second
 * table. The declare functions describe the bands, while texts computed from a row are set by the
 * beforePrint handlers. One helper chooses the payer account for both parts, so the title and the
 * totals follow the same rule.
 */
#include "payment_documents/prints/registryprint.h"

#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "payment_documents/prints/printrows_p.h"
#include "platform/core/error.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "platform/report/report.h"
#include "platform/report/row.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

#include <algorithm>

namespace payment_documents {

namespace {

using report::Element;

// Width of the summary's NLSA field, which takes the value of IBANA or NLSA alike, so it has to
// fit the longer of the two.
constexpr int kAccountWidth = 29;

// The handlers and FillKekvSummary read these by name; a field newly used there belongs here too,
// so that a file lacking it is refused before the layout starts.
const QStringList kRegistryFields = {
    QStringLiteral("ND"),    QStringLiteral("DA"),    QStringLiteral("NAMER"), QStringLiteral("SK"),
    QStringLiteral("POLUT"), QStringLiteral("S"),     QStringLiteral("NDOC"),  QStringLiteral("KEKV"),
    QStringLiteral("MFOP"),  QStringLiteral("IBANA"), QStringLiteral("NLSA"),  QStringLiteral("MFO"),
    QStringLiteral("IBANK"), QStringLiteral("NLSK"),
};

// An empty or non-numeric MFOP converts to 0 and so chooses IBANA as well.
QString payerAccount(const QVariant &mfop, const QVariant &ibana, const QVariant &nlsa)
{
    return (mfop.toLongLong() == 0 ? ibana : nlsa).toString();
}

// The same choice as for the payer, made from the payee's own fields: MFO 0 or empty gives IBANK,
// any other number NLSK.
QString payeeAccount(const report::Row &row)
{
    return (row.value(u"MFO").toLongLong() == 0 ? row.value(u"IBANK") : row.value(u"NLSK")).toString();
}

// SK as the authority numbers the funds: 1 is "0", 7 is "1".
QString fundText(const QVariant &sk)
{
    // Other numbers print as they are, 3 as "3"; an empty SK converts to 0 and prints "0", just
    // like fund 1.
    const qint64 fund = sk.toLongLong();
    return QString::number(fund == 1 ? 0 : fund == 7 ? 1 : fund);
}

report::Formatter moneyMask(const char *mask)
{
    return report::numberText(data::NumberFormat::parse(QString::fromLatin1(mask)));
}

// qrR_ZPR1: the list of the instructions.
void declareList(report::Report &r)
{
    r.page.margins = {10.7, 5, 8.89, 5};
    // What the side margins leave of a page 210 wide: 190.41.
    const double width = 210 - 10.7 - 8.89;

    report::Band title(u"title", 40);
    Element heading =
        Element::label(u"lTitle", {0, 0, width, 6},
                       QStringLiteral("Реєстр платіжних інструкцій розпорядників (одержувачів) бюджетних коштів "))
            .points(11);
    heading.font.bold = true;
    heading.align = report::HAlign::Center;
    title.add(heading);
    Element date = Element::label(u"DateLine", {0, 0, width, 5}, {}).points(9);
    date.align = report::HAlign::Center;
    // The title's lines are linked by name, each placed below the one before it with a top of 0,
    // so a line put in between must be linked into this chain.
    date.below = heading.name;
    title.add(date);
    Element namer = Element::label(u"NAMER", {0, 0, width, 5}, {}).points(9);
    namer.below = date.name;
    namer.gap = 2;
    namer.align = report::HAlign::Center;
    title.add(namer);
    Element namerCaption =
        Element::label(u"lNamer", {0, 0, width, 4}, QStringLiteral("Найменування розпорядника коштів")).points(7);
    namerCaption.below = namer.name;
    namerCaption.align = report::HAlign::Center;
    title.add(namerCaption);
    Element account = Element::label(u"Account", {0, 0, 90, 5}, {}).points(9);
    account.below = namerCaption.name;
    account.gap = 1;
    title.add(account);
    Element accountCaption =
        Element::label(u"lAccount", {0, 0, 90, 4}, QStringLiteral("Номер реєстраційного рахунку")).points(7);
    accountCaption.below = account.name;
    title.add(accountCaption);
    Element fundCaption = Element::label(u"lFund", {120, 0, 25, 5}, QStringLiteral("Код коштів:")).points(9);
    // Hangs below the same caption as the account, with the same gap, so that the fund code stands
    // on the account's line.
    fundCaption.below = namerCaption.name;
    fundCaption.gap = 1;
    title.add(fundCaption);
    Element fund = Element::label(u"SK", {145, 0, 20, 5}, {}).points(9);
    fund.below = namerCaption.name;
    fund.gap = 1;
    title.add(fund);
    // One row supplies the date, the name, the account and the fund for the whole list. Payer
    // accounts that differ between rows show up in the totals of the second part, not here.
    title.beforePrint = [](report::PrintContext &context) {
        const report::Row &row = context.row();
        context.element(u"DateLine").text =
            documents::dateLine(row.value(u"DA").toDate(), QStringLiteral("від "), QStringLiteral("р."));
        context.element(u"NAMER").text = row.value(u"NAMER").toString();
        context.element(u"Account").text = payerAccount(row.value(u"MFOP"), row.value(u"IBANA"), row.value(u"NLSA"));
        context.element(u"SK").text = fundText(row.value(u"SK"));
    };
    r.titleBand = std::move(title);

    struct Column {
        const char *name;
        double left, width;
        const char *caption;
    };
    // Built once, on the first call, with that call's width, so the width has to stay the same for
    // all calls. The last column takes what is left: 190.41 - 148 = 42.41.
    static const Column columns[] = {
        {"RecNo", 0, 8, "№ з\\п"},
        {"ND", 8, 18, "Номер документа"},
        {"POLUT", 26, 46, "Найменування одержувача"},
        {"AccountK", 72, 50, "Номер рахунку в банку"},
        {"S", 122, 26, "Сума (грн.)"},
        {"NDOC", 148, width - 148, "Номер докум. фін. зобов."},
    };
    report::Band header(u"columnHeader", 9);
    report::Band detail(u"detail", 5);
    for (const Column &c : columns) {
        Element caption =
            Element::label(QString::fromLatin1(c.name), {c.left, 0, c.width, 9}, QString::fromUtf8(c.caption))
                .points(8)
                .framedToBandBottom();
        caption.align = report::HAlign::Center;
        header.add(caption);
        // Starts as an empty label, which the handler below fills for ND, POLUT, AccountK and
        // NDOC. RecNo and S are replaced by elements that get their value from the report, so the
        // handler leaves them out.
        Element value =
            Element::label(QString::fromLatin1(c.name), {c.left, 0, c.width, 5}, {}).points(8).framedToBandBottom();
        if (QLatin1String(c.name) == QLatin1String("RecNo"))
            value = Element::systemField(u"RecNo", {c.left, 0, c.width, 5}, report::SystemValue::RecordNumber)
                        .framedToBandBottom();
        if (QLatin1String(c.name) == QLatin1String("S"))
            value = Element::dataField(u"S", {c.left, 0, c.width, 5}, u"S", moneyMask("#,##0.00")).framedToBandBottom();
        if (QLatin1String(c.name) == QLatin1String("S") || QLatin1String(c.name) == QLatin1String("RecNo"))
            value.align = report::HAlign::Right;
        // Set after the replacements, because the elements made for RecNo and S were not given a
        // size of their own.
        value.font.pointSize = 8;
        detail.add(value);
    }
    // Finds the elements by the names in the column table; a column renamed there must be renamed
    // here too.
    detail.beforePrint = [](report::PrintContext &context) {
        const report::Row &row = context.row();
        context.element(u"ND").text = row.value(u"ND").toString().trimmed();
        context.element(u"POLUT").text = row.value(u"POLUT").toString();
        context.element(u"AccountK").text = payeeAccount(row);
        // An NDOC of 60 characters without a blank prints its first 20, a blank and the next 30;
        // the last 10 are left out. One with a blank among its first 20 is printed whole.
        context.element(u"NDOC").text = printing::breakLongWord(row.value(u"NDOC").toString(), 20, 30);
    };
    r.columnHeader = std::move(header);
    r.detail = std::move(detail);

    r.addSum(u"Total", u"S");
    report::Band summary(u"summary", 6);
    // Left 122 and width 26 repeat those of column S, so that the total stands under its amounts.
    Element total = Element::sumField(u"Total", {122, 0, 26, 5}, u"Total", moneyMask("#,##0.00"));
    total.font.bold = true;
    total.font.pointSize = 8;
    total.align = report::HAlign::Right;
    summary.add(total);
    r.summary = std::move(summary);
}

// qrR_ZPR2: the amounts by account and KEKV, the counter and the signatures.
void declareSummary(report::Report &r, const common::Settings &settings, int count)
{
    r.page.margins = {10, 10, 10, 2};
    // The page width of 210 less the two side margins of 10.
    const double width = 190;

    report::Band title(u"kekvTitle", 7);
    Element caption = Element::label(u"lByKekv", {0, 0, 60, 6}, QStringLiteral("По КЕКВ:"));
    caption.font.bold = true;
    title.add(caption);
    r.titleBand = std::move(title);

    report::Band header(u"kekvHeader", 6);
    report::Band detail(u"kekvDetail", 5);
    struct Column {
        const char *name;
        double left, width;
        const char *caption;
    };
    // The detail elements below repeat these lefts and widths by hand, so a change to a column has
    // to be made in both places.
    static const Column columns[] = {{"NLSA", 0, 70, "Рахунок"}, {"KEKV", 70, 20, "КЕКВ"}, {"S", 90, 35, "Сума"}};
    for (const Column &c : columns) {
        Element e = Element::label(QString::fromLatin1(c.name), {c.left, 0, c.width, 6}, QString::fromUtf8(c.caption))
                        .points(8)
                        .framedToBandBottom();
        e.align = report::HAlign::Center;
        header.add(e);
    }
    detail.add(Element::dataField(u"NLSA", {0, 0, 70, 5}, u"NLSA").framedToBandBottom());
    // FillKekvSummary keeps KEKV as a number, which loses leading zeros; they are put back here up
    // to four digits. An empty KEKV was counted as 0 and prints as 0000.
    Element kekv = Element::dataField(u"KEKV", {70, 0, 20, 5}, u"KEKV", [](const QVariant &value) {
                       return common::PadLeft(QString::number(value.toLongLong()), 4, QLatin1Char('0'));
                   }).framedToBandBottom();
    kekv.align = report::HAlign::Center;
    detail.add(kekv);
    Element s = Element::dataField(u"S", {90, 0, 35, 5}, u"S", moneyMask("#,##0.00")).framedToBandBottom();
    s.align = report::HAlign::Right;
    detail.add(s);
    for (Element &e : detail.elements)
        e.font.pointSize = 8;
    r.columnHeader = std::move(header);
    r.detail = std::move(detail);

    r.addSum(u"Total", u"S");
    report::Band summary(u"kekvSummary", 50);
    // The count is that of the instructions in the file, not of the rows in this table: three
    // instructions merged into two rows still give 3.
    summary.add(Element::label(u"Count", {0, 1, 60, 5},
                               QStringLiteral("Введено:  ") + QString::number(count) + QStringLiteral(" док"))
                    .points(9));
    Element total = Element::sumField(u"Total", {90, 1, 35, 5}, u"Total", moneyMask("#,##0.00"));
    total.font.bold = true;
    total.align = report::HAlign::Right;
    summary.add(total);
    // Adds one signature to the summary band: the position on the left, cut to 155 characters, the
    // name from 130 on, and the small caption line. It writes into `summary` by reference, so its
    // calls must come before the band is moved into the report.
    const auto signature = [&summary, width](const char *position, const char *name, const char *line, double top,
                                             const QString &positionText, const QString &nameText,
                                             const QString &lineText) {
        summary.add(Element::label(QString::fromLatin1(position), {0, top, 110, 5}, positionText.trimmed().left(155))
                        .points(9));
        summary.add(Element::label(QString::fromLatin1(name), {130, top, width - 130, 5}, nameText).points(9));
        Element under = Element::label(QString::fromLatin1(line), {60, 0, width - 60, 4}, lineText).points(7);
        // Tied to the position rather than to a fixed top, so the caption follows the position's
        // text.
        under.below = QString::fromLatin1(position);
        summary.add(under);
    };
    signature("PKeru", "Keru", "lKeruLine", 10, settings.PKeru, settings.Keru,
              QStringLiteral("підпис                                                        прізвище "));
    signature("PBuh", "Buh", "lBuhLine", 25, settings.PBuh, settings.Buh,
              QStringLiteral("підпис                                                        прізвище"));
    summary.add(Element::label(u"lStamp", {0, 40, 20, 5}, QStringLiteral("М.П.")).points(9));
    r.summary = std::move(summary);

    r.pageFooter = report::pageNumberFooter(u"Page", {width - 30, 0, 30, 5});
}

} // namespace

int FillKekvSummary(const data::MemTable &instructions, data::MemTable &dxMemR_ZPS)
{
    // Rows keep the order in which their account and KEKV first appear. For one account, amounts
    // of 100.00 and 50.00 under KEKV 2210 and 30.00 under 2240 give two rows, 150.00 and 30.00,
    // and the function returns 3.
    std::vector<std::vector<QVariant>> rows;
    for (int row = 0; row < instructions.rowCount(); ++row) {
        const QString account = payerAccount(instructions.value(row, u"MFOP"), instructions.value(row, u"IBANA"),
                                             instructions.value(row, u"NLSA"));
        // An empty or non-numeric KEKV becomes 0, so such instructions of one account are summed
        // together in one row.
        const qint64 kekv = instructions.value(row, u"KEKV").toLongLong();
        const data::Money s = documents::moneyOf(instructions.value(row, u"S"));
        // Accounts are compared as exact text: two spellings that differ in a blank or in letter
        // case make separate rows.
        auto found = std::find_if(rows.begin(), rows.end(), [&](const std::vector<QVariant> &line) {
            return line[0].toString() == account && line[1].toLongLong() == kekv;
        });
        if (found == rows.end())
            rows.push_back({account, kekv, QVariant::fromValue(s)});
        else
            (*found)[2] = QVariant::fromValue((*found)[2].value<data::Money>() + s);
    }
    // The fields stand in the order in which the values were pushed above: account, KEKV, sum.
    // Changing one order means changing the other, and the indexes 0, 1 and 2 in the loop.
    dxMemR_ZPS.replaceContent({{QStringLiteral("NLSA"), data::MemFieldKind::Text, kAccountWidth},
                               {QStringLiteral("KEKV"), data::MemFieldKind::Integer, 4},
                               {QStringLiteral("S"), data::MemFieldKind::Money, 17}},
                              std::move(rows));
    dxMemR_ZPS.first();
    return instructions.rowCount();
}

report::LaidOutDocument layOutRegistry(common::Tdm &dm, const QString &path)
{
    // Read-only access, since the file is read where it lies.
    sql::Connection connection(QString(), sql::Connection::Access::ReadOnly);
    sql::Query qrSelR_ZP1(&connection, QStringLiteral("qrSelR_ZP1"));
    documents::openFileQuery(connection, qrSelR_ZP1, path, QStringLiteral(" SELECT *  from"));
    // Runs before the rows are loaded, so that an error thrown here stops the print before
    // anything is laid out.
    dbf::checkValuesReadable(dbf::DbfTable(path));
    data::MemTable instructions(QStringLiteral("qrSelR_ZP1"));
    sql::loadMemTable(qrSelR_ZP1, instructions);
    // Leaves before the field check, so a file without rows gives no pages and no error even when
    // it lacks a field.
    if (instructions.rowCount() == 0)
        return {};
    documents::requireFields(instructions, kRegistryFields);

    // Both tables are declared before the reports and stay alive until layOut has returned, as the
    // row sources are made from them.
    data::MemTable dxMemR_ZPS(QStringLiteral("dxMemR_ZPS"));
    const int count = FillKekvSummary(instructions, dxMemR_ZPS);

    report::Report qrR_ZPR1;
    qrR_ZPR1.title = QStringLiteral("Реєстр платіжних інструкцій");
    qrR_ZPR1.setRows(sql::rowSourceOf(instructions));
    declareList(qrR_ZPR1);
    report::Report qrR_ZPR2;
    qrR_ZPR2.setRows(sql::rowSourceOf(dxMemR_ZPS));
    declareSummary(qrR_ZPR2, dm.settings, count);
    // The order of the pointers puts the list before the totals.
    return report::layOut({&qrR_ZPR1, &qrR_ZPR2});
}

void PrintR_ZPR(common::Tdm &dm, const QString &path, QWidget *parent)
{
    // The preview is inside the block too, so a qz::Error from showing the pages is reported like
    // one from reading the file. Other exceptions pass on to the caller.
    try {
        const report::LaidOutDocument document = layOutRegistry(dm, path);
        if (!document.pages.empty())
            ui::showReportPreview(document, parent);
    } catch (const qz::Error &e) {
        ui::messages().error(e.message());
    }
}

} // namespace payment_documents
