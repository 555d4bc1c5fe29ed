#pragma once

#include "distributions/grid/rowcorrection.h"

#include <functional>

namespace distributions {

class DistributionRegister;

// The row editors the register opens, given by the caller; while one is
// missing, adding a row of its kind opens nothing and the add button stays
// disabled. Each is given the open register and dm.EditMode (1 add, 0 edit),
// works on dm.dxMemR_DR and stores each row it saves through
// insertDistributionRow (rowinsert.h).
struct DistributionWindows {
    // Allocations at network levels "2" and "3".
    std::function<void(DistributionRegister &, int editMode)> ShowDistrib{};
    // Allocations at level "1".
    std::function<void(DistributionRegister &, int editMode)> ShowDistribR{};
    // Interbudget transfers.
    std::function<void(DistributionRegister &, int editMode)> ShowDistribT{};
    // The picks of the rows grid's "…" buttons.
    RowPicks picks = dictionaryRowPicks();
};

} // namespace distributions
