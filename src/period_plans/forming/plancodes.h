#pragma once

#include <vector>

namespace common {
class Tdm;
}

namespace period_plans {

// The distinct KEKVB of the live rows of row code `sk` of the working
// year's plan-of-use table, ascending: the economic codes the consolidated
// reports print one after the other.
std::vector<int> planCodes(common::Tdm &dm, int sk);

} // namespace period_plans
