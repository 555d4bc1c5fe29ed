#pragma once

#include "period_plans/forming/combinationrows.h"

#include "common/documents/leftoutcodes.h"

#include <vector>

namespace common {
class Tdm;
}
namespace sql {
class Query;
}

namespace period_plans {

// The codes of a subset of the economic codes the data module selects
// (dm.qrSelKekvSh), ascending.
std::vector<int> fixedLineCodes(sql::Query &subset);

// Writes a line for each code of `codes`, in order, into the work table
// `lines` (the line columns of `source`, KEKVR, SKR, SUTVRR, SUTV1R ..
// SUTV12R): the codes and row code of the first of the source's rows of that
// code, in the year table's order, with the sums of all of them (Sutvr and
// the months); or the codes and row code of the first of all the source's
// rows with KEKVR the code and zeros. Rows of other codes are left out, and
// given back with their year's sums (Sutvr) for the form to say; without
// rows nothing is written.
documents::LeftOutCodes writeFixedLines(common::Tdm &dm, const CombinationRows &source, const std::vector<int> &codes,
                                        const QString &lines);

// The monthly plan of use of one combination and fund (`sk` 11 general, 12
// special) into "ZpvmiTmp.Dbf" (an empty copy of "Zzpvdbm.Dbf") for its
// form: the fixed lines of the codes of dm.qrSelKekvSh over the working
// year's plan-of-use table; gives back the codes of its rows it left out.
// Throws what the copies and statements throw.
documents::LeftOutCodes formMonthlyPlanLines(common::Tdm &dm, int sk, const PlanCombination &combination);

} // namespace period_plans
