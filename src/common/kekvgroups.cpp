/*
 * Tests codes against groups of single codes and inclusive ranges, and turns one group into an SQL
 * condition with its parameters. The condition text and its bounds grow in the same pass, so each
 * placeholder has its value.
 */
#include "common/kekvgroups.h"

#include <QStringList>

#include <algorithm>

namespace common {

bool KekvGroup::contains(int kekv) const
{
    return std::ranges::find(codes, kekv) != codes.end()
        || std::ranges::any_of(ranges, [kekv](const KekvRange &r) { return r.from <= kekv && kekv <= r.to; });
}

const KekvGroup *groupOf(const std::vector<KekvGroup> &table, int kekv)
{
    const auto found = std::ranges::find_if(table, [kekv](const KekvGroup &group) { return group.contains(kekv); });
    // Points into the caller's table, so it holds only while that table lives unchanged.
    return found == table.end() ? nullptr : &*found;
}

KekvSelection kekvSelection(const KekvGroup &group, const QString &column)
{
    KekvSelection selection;
    QStringList alternatives;
    const auto bound = [&selection](int value) {
        // Numbered from the bounds already held: a range 2111 to 2112 and a code 2120 give
        // pa1Kekv, pa2Kekv and pa3Kekv.
        const QString name = QStringLiteral("pa%1Kekv").arg(selection.bounds.size() + 1);
        selection.bounds.emplace_back(name, value);
        return QLatin1Char(':') + name;
    };
    for (const KekvRange &range : group.ranges) {
        // Bound in its own statement because the evaluation order of arguments is unspecified, and
        // the lower end must take the lower number.
        const QString from = bound(range.from);
        alternatives << QStringLiteral("(%1 between %2 and %3)").arg(column, from, bound(range.to));
    }
    for (const int code : group.codes)
        alternatives << QStringLiteral("%1 = %2").arg(column, bound(code));
    selection.condition = alternatives.size() == 1 ? alternatives.front()
                                                   : QLatin1Char('(') + alternatives.join(u" or ") + QLatin1Char(')');
    return selection;
}

} // namespace common
