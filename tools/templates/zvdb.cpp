#include "templates/columns_p.h"

namespace fixtures {

using namespace columns;

// The estimate register: the schedule of the kind, then the annual estimate
// with its monthly plans; a row with KVK 0 is a removed one.
TemplateDescription zvdbTemplate()
{
    TemplateSheet schedule = sheet("Розпис", "Розпис видатків, надання і повернення кредитів бюджетів",
                                   {
                                       integer("№ з/п", "RecId", 7),
                                       text("Бюджет", "BUDGET", 12),
                                       integer("КВК", "KVK", 6),
                                       integer("КПК", "KPK", 9),
                                       integer("КФК", "KFK", 8),
                                       integer("КЕКВ", "KEKV", 7),
                                       integer("Вид розп.", "SK", 6),
                                       integer("Рів.розп.", "SRK", 6),
                                       integer("Код одерж.", "KPOL", 8),
                                   });
    // Every amount of the year table, the transfers and the hidden 25020400
    // too: the sheets show the working tables whole.
    std::vector<TemplateColumn> sums = estimateSums(true);
    for (auto at = sums.begin(); at != sums.end(); ++at) {
        if (at->field == QLatin1String("S203")) {
            sums.insert(at + 1, amount("25020400", "S204"));
            break;
        }
    }
    schedule.columns.insert(schedule.columns.end(), sums.begin(), sums.end());

    TemplateSheet estimate = sheet("Кошторис", "Річний кошторис та помісячний план", estimateKeys());
    estimate.columns.insert(estimate.columns.end(), sums.begin(), sums.end());
    return {QStringLiteral("Zvdb.xltx"), {schedule, estimate}};
}

} // namespace fixtures
