#include "templates/columns_p.h"

namespace fixtures {

using namespace columns;

// The refined estimate: the estimate rows with their changes summed, one row
// per group, and the date of the group's last change.
TemplateDescription uzvdbTemplate()
{
    TemplateSheet refined =
        sheet("Уточнений кошторис", "Уточнений річний кошторис та помісячний план (з урахуванням змін)",
              {
                  integer("№ з/п", "RecId", 7),
                  text("Бюджет", "BUDGET", 12),
                  integer("Рів.розп.", "SRK", 6),
                  integer("КВК", "KVK", 6),
                  integer("Код одерж.", "KPOL", 8),
                  integer("ГУТРВ", "UTRV", 6),
                  integer("УТРВ", "VTRV", 6),
                  integer("КПК", "KPK", 9),
                  integer("КФК", "KFK", 8),
                  integer("КЕКВ", "KEKV", 7),
                  integer("Вид розп.", "SK", 6),
              });
    const std::vector<TemplateColumn> sums = estimateSums(false);
    refined.columns.insert(refined.columns.end(), sums.begin(), sums.end());
    refined.columns.push_back(date("Дата ост.змін", "DAGL"));
    return {QStringLiteral("Uzvdb.xltx"), {refined}};
}

} // namespace fixtures
