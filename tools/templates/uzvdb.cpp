#include "templates/columns_p.h"

namespace fixtures {

using namespace columns;

// The refined estimate: the estimate rows with their changes summed, one row
// per group, and the date of the group's last change.
TemplateDescription uzvdbTemplate()
{
    TemplateSheet refined = sheet("Уточнений кошторис",
                                  "Уточнений річний кошторис та помісячний план (з урахуванням змін)", estimateKeys());
    const std::vector<TemplateColumn> sums = estimateSums(false);
    refined.columns.insert(refined.columns.end(), sums.begin(), sums.end());
    refined.columns.push_back(date("Дата ост.змін", "DAGL"));
    return {QStringLiteral("Uzvdb.xltx"), {refined}};
}

} // namespace fixtures
