/*
 * Condenses the rows of a distribution file into subtotals for the printed summary, grouped by
 * programme code and KEKV. Lines are gathered in a plain vector, sorted, and only then moved into
 * the target table, which so changes in a single step at the end.
 */
#include "distributions/prints/kpkkekvsummary.h"

#include "common/documents/printtexts.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QVariant>

#include <algorithm>
#include <vector>

namespace distributions {

void BuildKpkKekvSummary(const data::MemTable &rows, data::MemTable &dxMemR_RdS)
{
    // Checked before anything else, so rows that lack a field throw while dxMemR_RdS still holds
    // its former content.
    documents::requireFields(rows,
                             {QStringLiteral("KPK"), QStringLiteral("KEKV"), QStringLiteral("S0"),
                              QStringLiteral("KFK")});
    std::vector<std::vector<QVariant>> lines;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const qint64 kfk = rows.value(row, u"KFK").toLongLong();
        const qint64 code = kfk != 0 ? kfk : rows.value(row, u"KPK").toLongLong();
        const qint64 kekv = rows.value(row, u"KEKV").toLongLong();
        const data::Money s0 = documents::moneyOf(rows.value(row, u"S0"));
        // New lines are appended in the order met; S0 of 100.00 and 50.00 under code 813 and KEKV
        // 2210 end as one line of 150.00.
        auto found = std::find_if(lines.begin(), lines.end(), [code, kekv](const std::vector<QVariant> &line) {
            return line[0].toLongLong() == code && line[1].toLongLong() == kekv;
        });
        if (found == lines.end())
            lines.push_back({code, kekv, QVariant::fromValue(s0)});
        else
            (*found)[2] = QVariant::fromValue((*found)[2].value<data::Money>() + s0);
    }
    // Comparing codes alone and sorting stably leaves the KEKV lines of one code as gathered;
    // std::sort could shuffle them.
    std::stable_sort(lines.begin(), lines.end(), [](const std::vector<QVariant> &a, const std::vector<QVariant> &b) {
        return a[0].toLongLong() < b[0].toLongLong();
    });
    dxMemR_RdS.replaceContent({{QStringLiteral("KPK"), data::MemFieldKind::Integer, 7},
                               {QStringLiteral("KEKV"), data::MemFieldKind::Integer, 4},
                               {QStringLiteral("S0"), data::MemFieldKind::Money, 17}},
                              std::move(lines));
    dxMemR_RdS.first();
}

} // namespace distributions
