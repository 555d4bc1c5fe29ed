#pragma once

#include "common/kekvgroups.h"

#include <QString>

#include <vector>

namespace common {
class Tdm;
}

namespace period_plans {

// The work table of the check of the yearly against the monthly plan of use
// in the job folder, an empty copy of "ZZpvCh.dbf" of the program folder.
inline const QString kPlanCheckTable = QStringLiteral("ZpvChTmp.Dbf");

// The groups of economic codes the monthly plan of use is held in, in the
// order their lines are formed: 5000 (2240 to 2260, 2410 to 2630, 2800 to
// 9000 and 2210), 2110 (2111 to 2112), 2120, 2220, 2230, 2270 (2271 to
// 2275), 2700 (2710 to 2730). Other codes, 2281 and 2282 among them, are in
// none.
const std::vector<common::KekvGroup> &planOfUseCheckGroups();

// Fills "ZpvChTmp.Dbf" from the working year's plan-of-use table, every
// KEKVB: the yearly rows (SK 10) summed per BUDGET, KPOL, UTRV, VTRV, KPK,
// KFK, KEKVB into each group (KEKVR the group's code, KVKR and SKR the
// highest, SUTVRR 0), then every monthly general-fund row (SK 11) as it is
// (KEKVR its KEKV). Removed rows (KVK 0), SK 12 rows and yearly codes in no
// group take no part. All rows go in one change of the work table
// (common::WorkTableRebuild); a missing template or year table throws with
// the work table as its template left it, and the year table is never
// written.
void fillPlanOfUseCheck(common::Tdm &dm);

// qrSelChKekv: the rows of "ZpvChTmp.Dbf" summed per the protocol's key
// (BUDGET, UTRV, KPOL, KPK, KFK, KEKVB, KEKVR; KVKR_ and VTRV_ the highest,
// SKR_ the lowest; SUTVGR_, SUTVSGR_, SUTVRR_), in the order of that key, so
// that a yearly group and the monthly row of its key meet whatever their
// VTRV.
QString planCheckRowsSql();

} // namespace period_plans
