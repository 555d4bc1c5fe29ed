/*
 * Builds the column lists of the register grids. The schedule, estimate and refined lists end
 * their code columns with one shared block of sums and months, so a change to that block shows in
 * all three; the estimate and refined lists share their code columns as well. Each public function
 * then adds what is its own: footer sums, the way amounts are written, the removed-row column or
 * the date column.
 */
#include "estimates/core/estimatecolumns.h"

#include "documentwindows/registergrid.h"
#include "platform/ui/gridcolumn.h"

namespace estimates {

namespace {

// Besides being the format of whole amounts, this string is how estimateColumns recognises an
// amount column, so a code column must not be given it.
const QString kWhole = QStringLiteral(",0;-,0");

ui::GridColumn codeColumn(const char *field, const char *caption, int width = 60)
{
    return documentwindows::column(field, QString::fromUtf8(caption), "", width);
}

// The sums and months both tabs show, in order, S204 hidden.
std::vector<ui::GridColumn> amountColumns()
{
    const std::pair<const char *, const char *> amounts[] = {
        {"SUTVG", "Всього ЗФ"}, {"SUTVSG", "Всього СФ"}, {"SUTVS", "Всього Ф02"},    {"S101", "25010100"},
        {"S102", "25010200"},   {"S103", "25010300"},    {"S104", "25010400"},       {"SUTVD", "Всього Ф03"},
        {"S201", "25020100"},   {"S202", "25020200"},    {"S203", "25020300"},       {"S204", "25020400"},
        {"S205", "25020500"},   {"SUTVI", "Інші"},       {"SUTVR", "Всього на рік"}, {"SUTV1", "Січень"},
        {"SUTV2", "Лютий"},     {"SUTV3", "Березень"},   {"SUTV4", "Квітень"},       {"SUTV5", "Травень"},
        {"SUTV6", "Червень"},   {"SUTV7", "Липень"},     {"SUTV8", "Серпень"},       {"SUTV9", "Вересень"},
        {"SUTV10", "Жовтень"},  {"SUTV11", "Листопад"},  {"SUTV12", "Грудень"},
    };
    std::vector<ui::GridColumn> columns;
    for (const auto &[field, caption] : amounts) {
        ui::GridColumn amount = documentwindows::column(field, QString::fromUtf8(caption), "", 100);
        amount.format = kWhole;
        amount.visible = QLatin1String(field) != QLatin1String("S204");
        columns.push_back(amount);
    }
    return columns;
}

// RecId is not a stored field: the load queries number the rows with row_number(), so the number
// belongs to one load and does not identify a stored row.
ui::GridColumn runningNumber()
{
    return codeColumn("RecId", "№ з/п", 50);
}

// `codes` followed by the amount columns.
std::vector<ui::GridColumn> withAmounts(std::vector<ui::GridColumn> codes)
{
    const std::vector<ui::GridColumn> amounts = amountColumns();
    codes.insert(codes.end(), amounts.begin(), amounts.end());
    return codes;
}

// The columns of the estimate tab after its "*" column, the amounts whole.
std::vector<ui::GridColumn> estimateRowColumns()
{
    return withAmounts({
        runningNumber(),
        codeColumn("BUDGET", "Бюджет", 80),
        codeColumn("SRK", "Рів.розп.", 60),
        codeColumn("KVK", "КВК", 40),
        codeColumn("KPOL", "Код одерж. ", 70),
        codeColumn("UTRV", "ГУТРВ", 50),
        codeColumn("VTRV", "УТРВ", 50),
        codeColumn("KPK", "КПК"),
        codeColumn("KFK", "КФК"),
        codeColumn("KEKV", "КЕКВ"),
        codeColumn("SK", "Вид розп.", 60),
    });
}

} // namespace

std::vector<ui::GridColumn> scheduleColumns()
{
    std::vector<ui::GridColumn> columns = withAmounts({
        runningNumber(),
        codeColumn("BUDGET", "Бюджет", 80),
        codeColumn("KVK", "КВК", 40),
        codeColumn("KPK", "", 60),
        codeColumn("KFK", "КФК"),
        codeColumn("KEKV", "КЕКВ"),
        codeColumn("SK", "Вид розп.", 60),
        codeColumn("SRK", "Рів.розп.", 60),
        codeColumn("KPOL", "Код одерж.", 70),
    });
    // The schedule sums three totals where the estimate lists sum six, and always whole, since no
    // sumK reaches this function.
    documentwindows::sumUnder(columns, {"SUTVG", "SUTVSG", "SUTVR"},
                              {.kind = ui::GridSummary::Kind::Sum, .format = kWhole});
    return columns;
}

std::vector<ui::GridColumn> estimateColumns(const QList<QIcon> &images, const QString &sumK)
{
    std::vector<ui::GridColumn> columns = estimateRowColumns();
    // The rows write their amounts as the footer writes its sums.
    for (ui::GridColumn &column : columns) {
        // The format picks out the columns made by amountColumns. The "*" column is inserted only
        // after this loop, so it is never tested here.
        if (column.format == kWhole)
            column.display = ui::yearTableAmount(sumK);
    }
    // Put at the front, which makes the running number the second column of this list, while it
    // stays first in the refined one.
    columns.insert(columns.begin(), documentwindows::removedRowColumn(images));
    documentwindows::sumUnder(columns, {"SUTVG", "SUTVSG", "SUTVS", "SUTVD", "SUTVI", "SUTVR"}, ui::yearTableSum(sumK));
    return columns;
}

std::vector<ui::GridColumn> refinedColumns(const QString &sumK)
{
    std::vector<ui::GridColumn> columns = estimateRowColumns();
    columns.push_back(codeColumn("DAGL", "Дата ост.змін", 90));
    // Only the footer follows sumK here. With "коп." a sum of 1234.5 is written with two decimals,
    // as 1234.50 plus separators, while the amounts in the rows keep the whole format from
    // amountColumns.
    const QString format = sumK == QStringLiteral("коп.") ? QStringLiteral(",0.00;-,0.00") : kWhole;
    documentwindows::sumUnder(columns, {"SUTVG", "SUTVSG", "SUTVS", "SUTVD", "SUTVI", "SUTVR"},
                              {.kind = ui::GridSummary::Kind::Sum, .format = format});
    return columns;
}

const QStringList &detailScheduleColumns()
{
    // Field names as scheduleColumns spells them: the level, the recipient and the breakdown of
    // the special fund. SUTVG, SUTVSG, SUTVR and the months are not listed and so stay visible.
    // The list is built once and handed out by reference.
    static const QStringList fields = {u"SRK"_qs,  u"KPOL"_qs, u"SUTVS"_qs, u"S101"_qs, u"S102"_qs,
                                       u"S103"_qs, u"S104"_qs, u"SUTVD"_qs, u"S201"_qs, u"S202"_qs,
                                       u"S203"_qs, u"S204"_qs, u"S205"_qs,  u"SUTVI"_qs};
    return fields;
}

} // namespace estimates
