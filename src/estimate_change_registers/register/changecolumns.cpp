/*
 * Builds the column lists that the register's sheets show. Small helpers make a single code, text
 * or amount column; the two notice sheets share one run of leading columns and append their own
 * amounts, while the change sheet takes its order, captions and number formats from the profile
 * and the sum unit. Each list opens with the removed-row mark and carries a hidden record number,
 * and footer sums are attached only once the columns they name are in the list.
 */
#include "estimate_change_registers/register/changecolumns.h"

#include "estimate_change_registers/core/changeprofile.h"

#include "documentwindows/registergrid.h"

#include <utility>

namespace estimate_change_registers {

namespace {

// Each format has two parts, the one after the semicolon being for negative amounts. The comma
// groups the thousands and the zeros after the point fix the decimals, so -1234.5 with kopecks
// gets a minus, a grouped 1234 and ".50".
const QString kWhole = QStringLiteral(",0;-,0");
const QString kKopecks = QStringLiteral(",0.00;-,0.00");
const QString kThousands = QStringLiteral(",0.000;-,0.000");

// A code shows its digits only, never grouped as an amount.
ui::GridColumn code(const char *field, const char *caption)
{
    ui::GridColumn column = documentwindows::column(field, QString::fromUtf8(caption), "", 60);
    column.format = QStringLiteral("0;-0");
    // Only code columns carry this flag; text() and amount() leave it unset, as the register's
    // grids refuse edits in every row anyway.
    column.readOnly = true;
    return column;
}

ui::GridColumn text(const char *field, const char *caption, int width = 80)
{
    return documentwindows::column(field, QString::fromUtf8(caption), "", width);
}

// Takes a ready QString, not a literal like its neighbours, because the change sheet may
// lower-case a month's name before passing it.
ui::GridColumn amount(const char *field, const QString &caption, const QString &format)
{
    ui::GridColumn column = documentwindows::column(field, caption, "", 100);
    column.format = format;
    return column;
}

// The order here is the column order in both the monthly notice and the change sheet, so SUTV1 to
// SUTV12 must stay January to December.
const std::pair<const char *, const char *> kMonths[] = {
    {"SUTV1", "Січень"},   {"SUTV2", "Лютий"},    {"SUTV3", "Березень"},  {"SUTV4", "Квітень"},
    {"SUTV5", "Травень"},  {"SUTV6", "Червень"},  {"SUTV7", "Липень"},    {"SUTV8", "Серпень"},
    {"SUTV9", "Вересень"}, {"SUTV10", "Жовтень"}, {"SUTV11", "Листопад"}, {"SUTV12", "Грудень"},
};

// "*", "№ з/п" and the notice's first columns, the programme captioned
// `programme`.
std::vector<ui::GridColumn> noticeStart(const QList<QIcon> &images, const char *programme)
{
    // Only the caption of KPK varies between the callers, the field stays the same. RecNo comes
    // before the amounts the callers append, which does not show because it is hidden.
    return {documentwindows::removedRowColumn(images),
            code("RecId", "№ з/п"),
            text("BUDGET", "Бюджет"),
            text("DATVV", "Дата вводу"),
            text("NMIN", "№ дов.", 100),
            text("DTSP", "Дата дов."),
            code("KVK", "КВК"),
            code("KPK", programme),
            code("KFK", "КФК"),
            code("KEKV", "КЕКВ"),
            code("SK", "Вид розп."),
            ui::hiddenColumn(code("RecNo", "RecNo"))};
}

} // namespace

std::vector<ui::GridColumn> annualNoticeColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = noticeStart(images, "КПКВ");
    columns.push_back(amount("SUTVG", QStringLiteral("ЗФ"), kThousands));
    columns.push_back(amount("SUTVSG", QStringLiteral("СФ"), kThousands));
    // The footer refers to its columns by field name, so this has to follow the lines that add
    // SUTVG and SUTVSG.
    documentwindows::sumUnder(columns, {"SUTVG", "SUTVSG"}, {.kind = ui::GridSummary::Kind::Sum, .format = kThousands});
    return columns;
}

std::vector<ui::GridColumn> monthlyNoticeColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = noticeStart(images, "КПК");
    columns.push_back(amount("SUTVR", QStringLiteral("Всього на рік"), kThousands));
    for (const auto &[field, caption] : kMonths)
        columns.push_back(amount(field, QString::fromUtf8(caption), kThousands));
    // Only the year's total gets a footer sum; the twelve months have none.
    documentwindows::sumUnder(columns, {"SUTVR"}, {.kind = ui::GridSummary::Kind::Sum, .format = kThousands});
    return columns;
}

std::vector<ui::GridColumn> changeColumns(const ChangeProfile &profile, const QList<QIcon> &images, const QString &sumK)
{
    const bool ministry = profile.notices;
    std::vector<ui::GridColumn> columns = {documentwindows::removedRowColumn(images), code("RecId", "№ з/п"),
                                           text("BUDGET", "Бюджет")};
    // The two registers hold the same eight columns here in a different order: the ministry starts
    // with NR and puts KVK last, the main spending unit starts with SRK and puts KVK before KPOL.
    if (ministry) {
        columns.insert(columns.end(),
                       {code("NR", "№ реєс."), code("SRK", "Рів.розп."), text("NOM", "№ довідки", 100),
                        text("DAT", "Дата дов."), code("KPOL", "Код одерж."), code("UTRV", "ГУТРВ"),
                        code("VTRV", "УТРВ"), code("KVK", "КВК")});
    } else {
        columns.insert(columns.end(),
                       {code("SRK", "Рів.розп."), code("NR", "№ реєс."), text("NOM", "№ довідки", 100),
                        text("DAT", "Дата дов."), code("KVK", "КВК"), code("KPOL", "Код одерж."), code("UTRV", "ГУТРВ"),
                        code("VTRV", "УТРВ")});
    }
    columns.insert(columns.end(),
                   {code("KPK", "КПК"), code("KFK", "КФК"), code("KEKV", "КЕКВ"), code("SK", "Вид розп.")});
    // Kopecks need both conditions: with "коп." the main spending unit gets ",0.00;-,0.00", while
    // the ministry still gets the whole format and has its amounts written by the display function
    // set below.
    const QString format = !ministry && sumK == QStringLiteral("коп.") ? kKopecks : kWhole;
    // The order of this table is the order on the sheet. Two captions, of SUTVS and SUTVR, depend
    // on the profile; the fields are the same for both.
    const std::pair<const char *, const char *> amounts[] = {
        {"SUTVG", "Всього ЗФ"},
        {"SUTVSG", "Всього СФ"},
        {"SUTVS", ministry ? "Всьго Ф02" : "Всього Ф02"},
        {"S100", "Ф02 602100"},
        {"S101", "25010100"},
        {"S102", "25010200"},
        {"S103", "25010300"},
        {"S104", "25010400"},
        {"SUTVD", "Всього Ф03"},
        {"S200", "Ф03 602100"},
        {"S201", "25020100"},
        {"S202", "25020200"},
        {"S203", "25020300"},
        {"S204", "25020400"},
        {"S205", "25020500"},
        {"SUTVI", "Інші"},
        {"SUTVR", ministry ? "Рік" : "Всього на рік"},
    };
    // Totals and months both go through this lambda, so one sheet cannot mix two ways of writing
    // amounts.
    const auto changeAmount = [&](const char *field, const QString &caption) {
        ui::GridColumn column = amount(field, caption, format);
        // The ministry's rows write their amounts as its footer writes its sums.
        if (ministry)
            column.display = ui::yearTableAmount(sumK);
        return column;
    };
    for (const auto &[field, caption] : amounts) {
        const ui::GridColumn column = changeAmount(field, QString::fromUtf8(caption));
        // S204 stays in the list at its place but hidden. The comparison goes through
        // QLatin1String because == on two char pointers would compare addresses, not letters.
        columns.push_back(QLatin1String(field) == QLatin1String("S204") ? ui::hiddenColumn(column) : column);
    }
    // The ministry's register writes the months in lower case.
    for (const auto &[field, caption] : kMonths) {
        // The name becomes a QString first because toLower() works on characters; the literal's
        // UTF-8 bytes could not be lower-cased one by one for Cyrillic.
        const QString month = QString::fromUtf8(caption);
        columns.push_back(changeAmount(field, ministry ? month.toLower() : month));
    }
    columns.push_back(ui::hiddenColumn(code("RecNo", "RecNo")));
    // Rows and footer take their format from the same source in each branch: `sumK` for the
    // ministry, `format` for the main spending unit, whose totals therefore show two decimals
    // exactly when its rows do.
    if (ministry)
        documentwindows::sumUnder(columns, {"SUTVG", "SUTVSG", "SUTVS", "SUTVD"}, ui::yearTableSum(sumK));
    else
        documentwindows::sumUnder(columns, {"SUTVG", "SUTVSG", "SUTVS", "SUTVD", "SUTVI", "SUTVR"},
                                  {.kind = ui::GridSummary::Kind::Sum, .format = format});
    return columns;
}

} // namespace estimate_change_registers
