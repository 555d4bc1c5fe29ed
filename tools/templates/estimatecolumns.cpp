/*
 * Supplies the column lists that several templates join into their sheets, keys first and sums
 * after them. The order in each list matters: it sets both the place of a column on the sheet and
 * the place of its field in "NN".
 */
#include "templates/columns_p.h"

namespace fixtures::columns {

std::vector<TemplateColumn> estimateKeys()
{
    // Eleven columns, A to K, so sums appended straight after them start in column L.
    return {
        integer("№ з/п", "RecId", 7), text("Бюджет", "BUDGET", 12),     integer("Рів.розп.", "SRK", 6),
        integer("КВК", "KVK", 6),     integer("Код одерж.", "KPOL", 8), integer("ГУТРВ", "UTRV", 6),
        integer("УТРВ", "VTRV", 6),   integer("КПК", "KPK", 9),         integer("КФК", "KFK", 8),
        integer("КЕКВ", "KEKV", 7),   integer("Вид розп.", "SK", 6),
    };
}

std::vector<TemplateColumn> estimateSums(bool withTransfers)
{
    std::vector<TemplateColumn> sums = {amount("Всього ЗФ", "SUTVG"), amount("Всього СФ", "SUTVSG"),
                                        amount("Всього Ф02", "SUTVS")};
    // The transfer columns go in between the other sums, so the list is built in steps: 26 columns
    // without them, 28 with them.
    if (withTransfers)
        sums.push_back(amount("Ф02 602100", "S100"));
    sums.insert(sums.end(),
                {amount("25010100", "S101"), amount("25010200", "S102"), amount("25010300", "S103"),
                 amount("25010400", "S104"), amount("Всього Ф03", "SUTVD")});
    if (withTransfers)
        sums.push_back(amount("Ф03 602100", "S200"));
    // S203 has to stay in this list: callers look it up to insert S204 right after it.
    sums.insert(sums.end(),
                {amount("25020100", "S201"), amount("25020200", "S202"), amount("25020300", "S203"),
                 amount("25020500", "S205"), amount("Інші", "SUTVI"), amount("Всього на рік", "SUTVR"),
                 amount("Січень", "SUTV1"), amount("Лютий", "SUTV2"), amount("Березень", "SUTV3"),
                 amount("Квітень", "SUTV4"), amount("Травень", "SUTV5"), amount("Червень", "SUTV6"),
                 amount("Липень", "SUTV7"), amount("Серпень", "SUTV8"), amount("Вересень", "SUTV9"),
                 amount("Жовтень", "SUTV10"), amount("Листопад", "SUTV11"), amount("Грудень", "SUTV12")});
    return sums;
}

} // namespace fixtures::columns
