#pragma once

#include <QString>

namespace common {
struct Settings;
}
namespace data {
class Money;
}

namespace period_plans {

// The amount in groups of three digits, with two decimals only when it has
// kopecks: "1 500", "1 500.50".
QString wholeOrFractional(const data::Money &amount);

// An amount of the individual plan forms: by SumK "коп." whole or
// fractional, otherwise rounded to whole hryvnias (half away from zero).
QString individualPlanAmount(const common::Settings &settings, const data::Money &amount);

// An amount of the certificates of changes: by the cell's mask (SumMask),
// its blanks removed, then by FormatSum; so with SumK "коп." always two
// decimals, otherwise rounded to whole hryvnias.
QString changeCertificateAmount(const common::Settings &settings, const data::Money &amount);

} // namespace period_plans
