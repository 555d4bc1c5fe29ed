#pragma once

#include "period_plans/planfixture.h"

#include <QString>

#include <map>

namespace plantests {

// A plan-of-use row of unit 350021 (budget 2600000000, KVK 350, office 26,
// VTRV 1, KPK 3501010, KFK 0, KEKVB 2281) with the values given over those;
// yearly rows (SK 10) carry their funds, monthly rows (SK 11, 12) SUTVR, the
// other sums 0.
fixtures::Row yearlyPlanRow(int kekv, const char *general, const std::map<QString, QString> &values = {});
fixtures::Row monthlyPlanRow(int kekv, int sk, const char *year, const std::map<QString, QString> &values = {});

// Puts the empty template "ZZpvCh.dbf" of the check's work table into the
// folder.
void addCheckTemplate(const PlanFolder &folder);

} // namespace plantests
