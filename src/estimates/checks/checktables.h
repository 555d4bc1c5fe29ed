#pragma once

#include "common/kekvgroups.h"

#include <QString>

#include <vector>

namespace common {
class Tdm;
}

namespace estimates {

// The fund a plan check compares: "Z" the general fund, "S" the special one.
enum class CheckFund { General, Special };

// The work tables the estimate checks fill in the job folder, each from its
// empty template of the program folder (copied over the earlier one), from
// the year tables of the working year, never from the loaded working tables.
// Rows of KVK 0 (removed) of an estimate table take no part. A work table gets
// all its rows in one change (common::WorkTableRebuild): failures are thrown
// (qz::Error, sql::SqlError) with the work table as its template left it,
// and a kill half-way leaves it so too; no year table is ever written.
//
//     fillPlanCheck(dm, 1, CheckFund::General);   // then ShowKoshtZfCheckPr
//     if (specialFundScheduleExists(dm))
//         fillSpecialFundCheck(dm);               // then ShowRvSfCheckPr
//     fillScheduleCheck(dm, kind);                // then ShowRvdbCheckPr

// The groups of economic codes the plan checks of assignments compare, in
// the order their lines are formed: 5000 (2240 to 2260, 2410 to 2630, 2800
// to 9000 and 2210), 2110 (2111 to 2112), 2120, 2220, 2230, 2270 (2271 to
// 2276), 2281, 2282, 2700 (2710 to 2730).
const std::vector<common::KekvGroup> &planCheckGroups();

// "ZZdbchTm.Dbf" from "ZZdbch.Dbf": kind 1, the annual rows (SK 10) summed
// per unit and programme into each group of planCheckGroups() (KEKVR the
// group's code), then the plan rows of the fund (SK 11 or 12) code by code;
// kinds 2 and 3, their annual and plan rows of the fund code by code (SK 20
// and 22 or 23; 21 and 24 or 25).
void fillPlanCheck(common::Tdm &dm, int kind, CheckFund fund);

// "Rvsf_yy.dbf", the special-fund schedule of the working year.
QString specialFundScheduleName(const common::Tdm &dm);
bool specialFundScheduleExists(const common::Tdm &dm);

// "ZZrvsfTm.Dbf" from "ZZrvsf.Dbf": per KVK and KPK the special-fund sums
// S100 to S205 of the annual assignments (SK 10, SUTVSG not 0) into
// S100R to S205R, then every schedule row of an income code with its S1 in
// the column of that code (25010100 S101RR ... 25020500 S205RR); every
// column a statement does not fill is 0.
void fillSpecialFundCheck(common::Tdm &dm);

// "ZdbATmp.Dbf" from "ZzdbA.Dbf": the estimate table of the kind summed per
// BUDGET, KPK, KFK, KEKV, SK, then the schedule of the kind (the caller
// makes sure it exists) row by row with every sum negated: its rows of KFK
// 0, or under the classifier "ТКВМБ" those of KPK 0.
void fillScheduleCheck(common::Tdm &dm, int kind);

} // namespace estimates
