/*
 * Describes the workbook Zmin.xltx as one sheet: 14 columns that identify a change, written out
 * here, then the shared estimate sums with both transfer columns and S204 added. The sums are
 * completed in their own list first and appended afterwards.
 */
#include "templates/columns_p.h"

#include <algorithm>

namespace fixtures {

using namespace columns;

// The change rows of both change registers as loaded; a row with KVK 0 is a
// removed one.
TemplateDescription zminTemplate()
{
    TemplateSheet changes = sheet("Зміни", "Зміни кошторису та плану асигнувань",
                                  {
                                      integer("№ з/п", "RecId", 7),
                                      text("Бюджет", "BUDGET", 12),
                                      integer("№ реєс.", "NR", 6),
                                      integer("Рів.розп.", "SRK", 6),
                                      text("№ довідки", "NOM", 12),
                                      date("Дата дов.", "DAT"),
                                      integer("Код одерж.", "KPOL", 8),
                                      integer("ГУТРВ", "UTRV", 6),
                                      integer("УТРВ", "VTRV", 6),
                                      integer("КВК", "KVK", 6),
                                      integer("КПК", "KPK", 9),
                                      integer("КФК", "KFK", 8),
                                      integer("КЕКВ", "KEKV", 7),
                                      integer("Вид розп.", "SK", 6),
                                  });
    // With the transfers there are 28 sums, and S204 makes 29, so the sheet has 43 columns, A to
    // AQ. Their "NN" text takes 229 of the 255 characters allowed, which leaves little room for
    // more fields.
    std::vector<TemplateColumn> sums = estimateSums(true);
    // A change row keeps S204 too, which the estimate's sums leave out.
    const auto s203 =
        std::find_if(sums.begin(), sums.end(), [](const TemplateColumn &column) { return column.field == u"S203"; });
    // Relies on S203 being in the shared list, since the position after it is used without a
    // check. The insertion makes `s203` invalid.
    sums.insert(s203 + 1, amount("25020400", "S204"));
    changes.columns.insert(changes.columns.end(), sums.begin(), sums.end());
    return {QStringLiteral("Zmin.xltx"), {changes}};
}

} // namespace fixtures
